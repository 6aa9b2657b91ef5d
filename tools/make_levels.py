#!/usr/bin/env python3
"""Writes the driving levels 3..16 (content/scenes/LevelN.json) from the route
descriptions below. The scene files are checked in; run this after changing a
route and commit both. Each level includes the shared LevelBase prefab and
holds only its track, its landscape and its line-side features.

A route is a list of legs. The first leg is the rail "MainLine"; after each
junction the line goes on along "Road1", "Road2", ... while the wrong branch
("Spur1", ...) ends at a buffer stop. Features are placed by their distance
along the whole route; the script works out which rail and where.

Usage: tools/make_levels.py            (writes every level)
       tools/make_levels.py 7 8         (only those)
       OPEN_TIME=1 tools/make_levels.py (a 900 s allowance, to time a new route with the bot)

Each level's time allowance is the driver bot's time with the slowest train
plus a fair margin (tools/bot/all_trains.sh prints the bot's times).
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Landscape moods: sky, fog and light, and how the scenery is scattered.
MOODS = {
    "farmland": dict(sky=([0.36, 0.6, 0.94], [0.84, 0.9, 0.97]), fog=([0.8, 0.87, 0.94], 200, 850),
                     light=([1, 0.96, 0.86], [0.5, 0.54, 0.6]), trees=0.35, spacing=22, hills=True),
    "forest": dict(sky=([0.3, 0.52, 0.8], [0.7, 0.82, 0.86]), fog=([0.62, 0.74, 0.72], 150, 750),
                   light=([0.92, 0.96, 0.86], [0.42, 0.5, 0.46]), trees=0.97, spacing=10, hills=True),
    "hills": dict(sky=([0.4, 0.62, 0.92], [0.88, 0.9, 0.94]), fog=([0.84, 0.87, 0.9], 220, 850),
                  light=([1, 0.95, 0.84], [0.5, 0.52, 0.58]), trees=0.3, spacing=20, hills=True),
    "river": dict(sky=([0.34, 0.56, 0.86], [0.78, 0.88, 0.95]), fog=([0.72, 0.82, 0.9], 160, 820),
                  light=([1, 0.97, 0.9], [0.48, 0.54, 0.64]), trees=0.7, spacing=14, hills=True),
    "snow": dict(sky=([0.62, 0.68, 0.76], [0.9, 0.92, 0.95]), fog=([0.9, 0.92, 0.95], 90, 560),
                 light=([0.86, 0.9, 0.98], [0.58, 0.62, 0.72]), trees=0.8, spacing=16, hills=True, ground="snow"),
    "dusk": dict(sky=([0.1, 0.12, 0.3], [0.92, 0.5, 0.3]), fog=([0.42, 0.3, 0.34], 120, 700),
                 light=([0.9, 0.55, 0.38], [0.22, 0.2, 0.3]), trees=0.6, spacing=16, hills=True),
    "city": dict(sky=([0.42, 0.55, 0.72], [0.8, 0.82, 0.84]), fog=([0.7, 0.72, 0.74], 170, 800),
                 light=([1, 0.97, 0.92], [0.52, 0.52, 0.56]), trees=0.25, spacing=30, hills=False),
    "autumn": dict(sky=([0.38, 0.55, 0.84], [0.92, 0.84, 0.7]), fog=([0.86, 0.78, 0.66], 180, 850),
                   light=([1, 0.86, 0.66], [0.5, 0.44, 0.4]), trees=0.85, spacing=12, hills=True),
    "night": dict(sky=([0.03, 0.04, 0.12], [0.16, 0.2, 0.34]), fog=([0.12, 0.14, 0.22], 90, 520),
                  light=([0.5, 0.58, 0.8], [0.16, 0.18, 0.26]), trees=0.8, spacing=16, hills=True, ground="snow"),
    "moor": dict(sky=([0.5, 0.55, 0.62], [0.78, 0.8, 0.82]), fog=([0.74, 0.76, 0.78], 110, 640),
                 light=([0.9, 0.9, 0.88], [0.54, 0.56, 0.6]), trees=0.15, spacing=20, hills=True),
    "sunset": dict(sky=([0.3, 0.36, 0.66], [1.0, 0.68, 0.42]), fog=([0.9, 0.7, 0.56], 190, 850),
                   light=([1, 0.76, 0.5], [0.42, 0.36, 0.4]), trees=0.5, spacing=18, hills=True),
}

START = 150  # the trains wait this far along the main line; the track runs on behind them


class Level:
    def __init__(self, number, title, mood, legs, features, time, seed):
        self.number, self.title, self.mood, self.legs = number, title, mood, legs
        self.features, self.time, self.seed = features, time, seed


def arc_len(p):
    return p["arc"] * math.radians(abs(p["angle"]))


def leg_len(pieces):
    return sum(p["straight"] if "straight" in p else arc_len(p) for p in pieces)


def rnd(x):
    return round(x, 2)


class Writer:
    def __init__(self, lv):
        self.lv = lv
        self.track, self.route, self.spans = [], [], []
        self.horn_pairs = []  # (horn, check, handover) names in route order
        self.pieces = {}
        self.n = {}

    def name(self, kind):
        self.n[kind] = self.n.get(kind, 0) + 1
        return "%s%d" % (kind, self.n[kind])

    def where(self, s, side=0, height=0, yaw=0):
        for rail, a, b in self.spans:
            if a <= s < b or (rail == self.spans[-1][0] and s >= a):
                d = {"rail": rail, "at": rnd(s - a)}
                if side:
                    d["side"] = side
                if height:
                    d["height"] = height
                if yaw:
                    d["yaw"] = yaw
                return d
        raise ValueError("level %d: %s is off the route" % (self.lv.number, s))

    def obj(self, name, s, side=0, mesh=None, static=True, height=0, yaw=0, extra=None):
        o = {"name": name, "along": self.where(s, side, height, yaw)}
        if mesh:
            o["components"] = [{"type": "MeshRenderer", "mesh": mesh, "isStatic": static}]
        if extra:
            o.update(extra)
        return o

    def prefab(self, prefab, name, s, side=0, set_=None, active=None, yaw=0):
        o = {"prefab": prefab, "name": name, "along": self.where(s, side, 0, yaw)}
        if active is not None:
            o["active"] = active
        if set_:
            o["set"] = set_
        return o

    def build_track(self):
        lv = self.lv
        s0 = 0
        prev = "MainLine"
        for i, leg in enumerate(lv.legs):
            pieces = leg["pieces"]
            name = "MainLine" if i == 0 else "Road%d" % i
            comp = {"type": "RailCollider", "pieces": pieces}
            if i > 0:
                comp["startAt"] = prev + ".junction"
            length = leg_len(pieces)
            if i + 1 < len(lv.legs):
                comp["points"] = {"junction": {"endOfPiece": len(pieces) - 1}}
            self.track.append({"name": name, "components": [comp]})
            self.spans.append((name, s0, s0 + length))
            self.pieces[name] = pieces
            if i + 1 < len(lv.legs):
                self.junction(i + 1, name, s0 + length, lv.legs[i + 1])
            s0 += length
            prev = name
        self.length = s0

    def junction(self, k, rail, at, nextleg):
        # The road on is either the branch (steer) or the straight on; the
        # other one is a short spur that ends at a buffer stop.
        turn = nextleg["turn"]  # "LEFT"/"RIGHT" when the road on is the branch, else None
        spur_dir = nextleg.get("spur", "LEFT")
        road, spur = "Road%d" % k, "Spur%d" % k
        bend = lambda d: -12 if d == "LEFT" else 12
        if turn:
            nextleg["pieces"].insert(0, {"arc": 300, "angle": bend(turn)})
            spur_pieces = [{"straight": 260}]
        else:
            spur_pieces = [{"arc": 300, "angle": bend(spur_dir)}, {"straight": 200}]
        self.track.append({"name": spur, "components": [
            {"type": "RailCollider", "startAt": rail + ".junction", "pieces": spur_pieces}]})
        spur_len = leg_len(spur_pieces)
        self.route.append({"prefab": "BufferStop", "name": spur + "Buffers", "along": {"rail": spur, "at": rnd(spur_len - 1)}})
        if nextleg.get("blast"):
            # The spur's bridge blows up as the train comes: only the road on is safe.
            self.route.append({"name": spur + "Bridge", "along": {"rail": spur, "at": 60},
                               "components": [{"type": "MeshRenderer", "mesh": "bridge_20"}]})
            self.route.append({"name": spur + "BrokenBridge", "along": {"rail": spur, "at": 60},
                               "components": [{"type": "MeshRenderer", "mesh": "bridge_broken", "isStatic": True}]})
            self.route.append({"prefab": "BridgeBlast", "name": spur + "Blast", "along": {"rail": spur, "at": 60}})
            self.route.append(self.prefab("BridgeExplosion", spur + "Explosion", at - 130, set_={
                ".:ExplosionScriptTakeRev.Bridge": "/Route/%sBridge" % spur,
                ".:ExplosionScriptTakeRev.Explosion": "/Route/%sBlast" % spur}))
        # The board points the way on; a straight-on junction gets a plain board.
        board = ("junction_board_" + turn.lower()) if turn else "station_sign"
        self.route.append(self.obj(spur + "Sign", at - 80, -4, board))
        self.route.append(self.prefab("WarningVolume", spur + "Warning", at - 220))
        new, cur = (road, spur) if turn else (spur, road)
        jname = "Junction%d" % k
        self.route.append({
            "name": jname, "along": self.where(at - 40),
            "comment": ("Hold %s steering in here: the straight on is a dead end." % turn.lower()) if turn
            else "Keep straight on: the branch is a dead end.",
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "center": [0, 4.0, 0], "size": [14, 8, 60]},
                {"type": "TurnManager", "_turn": turn or spur_dir, "_trackChanger": "/Route/%s:TrackChanger" % jname},
                {"type": "TrackChanger", "NewTrack": "/Track/%s:RailCollider" % new,
                 "CurrentTrack": "/Track/%s:RailCollider" % cur, "_turnManager": "/Route/%s:TurnManager" % jname}]})

    def side_pieces(self, a, b, side):
        """The pieces of a line `side` to the right of the route from a to b (one rail only)."""
        rail, r0, _ = next(sp for sp in self.spans if sp[1] <= a < sp[2])
        out, pos = [], r0
        for p in self.pieces[rail]:
            n = p["straight"] if "straight" in p else arc_len(p)
            lo, hi = max(a, pos), min(b, pos + n)
            if hi > lo:
                if "straight" in p:
                    q = dict(p)
                    q["straight"] = rnd(hi - lo)
                else:
                    sign = 1 if p["angle"] > 0 else -1
                    q = {"arc": p["arc"] - side * sign, "angle": rnd(p["angle"] * (hi - lo) / n)}
                out.append(q)
            pos += n
        if pos < b:
            raise ValueError("level %d: a line alongside runs off rail %s" % (self.lv.number, rail))
        return out

    def side_ways(self, prefix, a, b, side, step=30):
        names, x = [], a
        while True:
            name = "%sW%d" % (prefix, len(names))
            self.route.append({"name": name, "along": self.where(min(x, b), side)})
            names.append("/Route/" + name)
            if x >= b:
                return names
            x += step

    def horn_pair(self, s, station):
        k = len(self.horn_pairs) + 1
        horn, check = "Horn%d" % k, "HornCheck%d" % k
        active = k == 1
        self.route.append(self.prefab("HornZone", horn, s - 200, set_={".:SetHorn.Station": station},
                                      active=None if active else False))
        self.route.append(self.prefab("HornCheck", check, s - 90, active=None if active else False))
        self.horn_pairs.append((horn, check, s + 80))

    def feature(self, f):
        kind, s = f[0], f[1]
        opt = f[2] if len(f) > 2 else {}
        if kind == "station":
            self.horn_pair(s, True)
            self.route.append(self.prefab("PassengerReminder", self.name("PassengerReminder"), s - 150))
            self.route.append(self.prefab("Station", self.name("Station"), s))
        elif kind == "signal":
            self.horn_pair(s, False)
            sig = self.name("Signal")
            self.route.append(self.prefab("Signal", sig, s))
            ai = opt.get("ai", "parallel")
            train = sig + "Train"
            if ai == "parallel":
                # An AI train on the line alongside clears the signal as it
                # passes; released late, it keeps the driver waiting at red.
                wait = opt.get("wait", False)
                a0 = s - (680 if wait else 220)
                line = sig + "Line"
                self.track.append({"name": line, "along": self.where(a0 - 20, 14),
                                   "components": [{"type": "RailCollider",
                                                   "pieces": self.side_pieces(a0 - 20, s + 200, 14)}]})
                start = s - 500 if wait else max(s - 950, START + 30)
                speed = 22 if wait else 40
                ways = self.side_ways(train, a0 + 10, s + 150, 14)
                self.route.append(self.prefab("AITrain", train, a0, 14, set_={
                    ".:AITrainMovement._WayPoints": ways, ".:AITrainMovement._Speed": speed}))
                self.route.append(self.prefab("GreenEnabler", sig + "Enabler", s + 60, 14, set_={
                    ".:GreenSignalEnabler._signal": "/Route/%s:SignalManager" % sig,
                    ".:GreenSignalEnabler.CrossingSignalCollider": "/Route/%s/CrossingPenalty" % sig}))
            else:
                # An AI train crossing the line ahead: the signal stays red
                # until it is over the crossing.
                cross = s + 45
                line = sig + "Cross"
                self.track.append({"name": line, "along": self.where(cross, -160, 0, 90),
                                   "components": [{"type": "RailCollider", "pieces": [{"straight": 320}]}]})
                ways = [(train + "W0", -150), (train + "W1", 150)]
                self.route.append(self.prefab("AITrain", train, cross, -170, yaw=90, set_={
                    ".:AITrainMovement._WayPoints": ["/Route/" + w for w, _ in ways],
                    ".:AITrainMovement._Speed": 16}))
                for w, side in ways:
                    self.route.append({"name": w, "along": self.where(cross, side)})
                self.route.append(self.prefab("GreenEnabler", sig + "Enabler", cross, 60, set_={
                    ".:GreenSignalEnabler._signal": "/Route/%s:SignalManager" % sig,
                    ".:GreenSignalEnabler.CrossingSignalCollider": "/Route/%s/CrossingPenalty" % sig}))
                start = s - 420
            self.route.append(self.prefab("AIStart", sig + "AIStart", start, set_={
                ".:AIStartColliderManager._Train": "/Route/%s:AITrainMovement" % train}))
        elif kind == "crossing":
            self.route.append(self.prefab("LevelCrossing", self.name("Crossing"), s - 40))
        elif kind == "animal":
            name = self.name("Animal")
            o = self.prefab("AnimalHazard", name, s - 60)
            if opt.get("mesh"):
                o["set"] = {"Cow:MeshRenderer.mesh": opt["mesh"]}
            self.route.append(o)
        elif kind == "tractor":
            self.route.append(self.prefab("TractorHazard", self.name("Tractor"), s - 50))
        elif kind == "ice":
            self.route.append(self.prefab("IceHazard", self.name("Ice"), s - 40))
        elif kind == "overspeed":
            name = self.name("Overspeed")
            self.route.append(self.obj("OverspeedTrigger", s, extra={
                "comment": "Faster than 150 here arms the emergency brakes for the rest of the level.",
                "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 4.0, 0], "size": [14, 8, 20]}]}))
            self.route.append(self.obj(name + "Board", s - 120, -4, "speed_board_150"))
        elif kind == "bridge":
            n = opt.get("spans", 3)
            name = self.name("Bridge")
            for i in range(n):
                self.route.append(self.obj("%sSpan%d" % (name, i), s + 20 * i, 0, "bridge_20"))
        elif kind == "cam":
            self.route.append(self.obj("CamEffectTrigger", s, extra={
                "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 4.0, 0], "size": [14, 8, 10]}]}))
            self.route.append(self.obj("CamEffectTriggerOFF", s + opt.get("length", 260), extra={
                "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 4.0, 0], "size": [14, 8, 10]}]}))
            self.cam_at = s + 90
        elif kind == "houses":
            for i in range(opt.get("count", 6)):
                side = (-1) ** i * (24 + 9 * (i % 3))
                self.route.append(self.obj(self.name("House"), s + 45 * i, side, "station_building", yaw=90 if side > 0 else -90))
        elif kind == "herd":
            for i in range(opt.get("count", 4)):
                side = 18 + 7 * (i % 3)
                self.route.append(self.obj(self.name("Grazing"), s + 23 * i, side, opt.get("mesh", "sheep"), yaw=37 * i))
        else:
            raise ValueError("unknown feature " + kind)

    def write(self):
        lv = self.lv
        mood = MOODS[lv.mood]
        self.build_track()
        self.cam_at = None
        end = self.length - 120
        self.route.append(self.prefab("StartPlatform", "StartPlatform", START - 5, -4.5))
        for f in sorted(lv.features, key=lambda f: f[1]):
            self.feature(f)
        # Chain the horn pairs: each hand-over retires its pair and wakes the next.
        for i, (horn, check, at) in enumerate(self.horn_pairs):
            if i + 1 < len(self.horn_pairs):
                nh, nc, _ = self.horn_pairs[i + 1]
                self.route.append(self.prefab("HornHandOver", "HornHandOver%d" % (i + 1), at, set_={
                    ".:DeleteOldHornCheck.set1": "/Route/" + horn, ".:DeleteOldHornCheck.check1": "/Route/" + check,
                    ".:DeleteOldHornCheck.set2": "/Route/" + nh, ".:DeleteOldHornCheck.check2": "/Route/" + nc}))
        cam_s = self.cam_at if self.cam_at else START + 400
        self.route.append(self.obj("CameraEffect", cam_s, 18, height=7, extra={
            "active": False,
            "components": [{"type": "Camera", "fieldOfView": 45, "depth": 2}, {"type": "SpecialEffectCamera"}]}))
        self.route.append(self.obj("EndStation", end, extra={
            "tag": "EndStation", "comment": "Stop here to complete the level.",
            "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 4.0, 0], "size": [14, 8, 100]}]}))
        self.route.append(self.prefab("EndPlatform", "EndPlatform", end, -4.5))
        self.route.append(self.prefab("BufferStop", "EndBuffers", self.length - 1))
        land = [{"name": "Sky", "components": [{
            "type": "Environment", "skyTop": mood["sky"][0], "skyHorizon": mood["sky"][1],
            "fogColor": mood["fog"][0], "fogStart": mood["fog"][1], "fogEnd": mood["fog"][2],
            "lightColor": mood["light"][0], "ambient": mood["light"][1]}]}]
        for i, (rail, _, _) in enumerate(self.spans):
            land.append({"name": "Scenery" + rail, "components": [{
                "type": "Scenery", "rail": "/Track/%s:RailCollider" % rail, "seed": lv.seed * 10 + i,
                "treeShare": mood["trees"], "spacing": mood["spacing"], "hills": mood["hills"]}]})
            if mood.get("ground") == "snow":
                land[-1]["components"][0].update({"groundNear": "snow_flat_100", "groundFar": "snow_tile"})
        doc = {
            "comment": "Level %d: %s" % (lv.number, lv.title),
            "include": ["LevelBase"],
            "set": {"/LevelManager:LevelManager.LevelTime": 900 if os.environ.get("OPEN_TIME") else lv.time, "/LevelManager:LevelManager.LevelNumber": lv.number},
            "objects": [
                {"name": "Landscape", "children": land},
                {"name": "Track", "children": self.track},
                {"name": "Route", "children": self.route},
            ],
        }
        path = os.path.join(ROOT, "content", "scenes", "Level%d.json" % lv.number)
        with open(path, "w") as out:
            out.write(dump(doc) + "\n")
        return self.length


def dump(doc):
    """One object per line inside the route, so a diff shows what moved."""
    text = json.dumps(doc, indent=1)
    return text


S, A = (lambda n, g=0: dict(straight=n, grade=g) if g else dict(straight=n)), (lambda r, a: dict(arc=r, angle=a))

LEVELS = [
    Level(3, "Farmland morning: a gentle run through the fields to a first village station.", "farmland",
          [dict(pieces=[S(500), A(900, 14), S(300), A(700, -18), S(200)])],
          [("herd", 500, dict(mesh="sheep")), ("station", 900), ("herd", 1150, dict(mesh="cow", count=3))],
          115, 3),
    Level(4, "Forest line: the first signal, cleared by a train on the line alongside, then a station in the clearing.",
          "forest", [dict(pieces=[S(900), A(800, -20), S(300), A(600, 16), S(300)])],
          [("signal", 800, dict(ai="parallel")), ("station", 1500)], 135, 4),
    Level(5, "Hill country: climbing and dropping over the ridges, two road crossings and a market-town station.",
          "hills", [dict(pieces=[S(400), S(300, 0.012), A(900, 16), S(400, -0.01), A(700, -22), S(300, 0.008), S(300)])],
          [("crossing", 600), ("herd", 900, dict(mesh="sheep", count=5)), ("station", 1200), ("crossing", 1700)],
          150, 5),
    Level(6, "River valley: three bridges, a cow by the water, and the first junction (keep left for the valley town).",
          "river", [dict(pieces=[S(500), A(800, 12), S(500), A(900, -10), S(200)]),
                    dict(turn="LEFT", pieces=[S(300), A(700, 14), S(400)])],
          [("bridge", 450, dict(spans=4)), ("animal", 800), ("bridge", 1150, dict(spans=3)), ("station", 1900),
           ("bridge", 2150, dict(spans=5))], 160, 6),
    Level(7, "Snowy pass: ice on the line, deer in the woods, a long wait at a red signal and a speed check on the descent.",
          "snow", [dict(pieces=[S(400), A(900, -12), S(1000), A(700, 18), S(400, -0.01), S(500)])],
          [("ice", 600), ("animal", 850, dict(mesh="deer")), ("signal", 1500, dict(ai="parallel", wait=True)),
           ("overspeed", 2000), ("ice", 2150), ("station", 2400)], 200, 7),
    Level(8, "Dusk over the fields: the head-light on, a tractor at work, a crossing, and a junction in the half-light (keep straight on).",
          "dusk", [dict(pieces=[S(800), A(900, 16), S(500), A(800, -14), S(300)]),
                   dict(turn=None, spur="RIGHT", pieces=[S(500), A(600, -12), S(400)])],
          [("tractor", 600), ("crossing", 950), ("station", 1500), ("animal", 2300, dict(mesh="sheep")),
           ("signal", 2750, dict(ai="parallel"))], 185, 8),
    Level(9, "The city: crossings every few hundred metres, two stations and a signal among the houses.",
          "city", [dict(pieces=[S(700), A(600, 20), S(800), A(500, -25), S(600), A(700, 12), S(400)])],
          [("houses", 300, dict(count=8)), ("crossing", 550), ("station", 900), ("crossing", 1250),
           ("houses", 1300, dict(count=6)), ("crossing", 1550), ("signal", 2000, dict(ai="parallel")),
           ("crossing", 2350), ("houses", 2400, dict(count=8)), ("station", 2700)], 215, 9),
    Level(10, "Lakeside mist: a train crossing the line ahead, a camera on the viaduct, and a junction to the right.",
          "river", [dict(pieces=[S(600), A(900, -16), S(800), A(700, 12), S(300)]),
                    dict(turn="RIGHT", pieces=[S(500), A(800, -14), S(500)])],
          [("station", 700), ("signal", 1400, dict(ai="crossing")), ("cam", 1800), ("bridge", 1850, dict(spans=6)),
           ("animal", 2400), ("overspeed", 2900)], 205, 10),
    Level(11, "Moorland: open country, a bridge that blows up on the wrong road, and two speed checks.",
          "moor", [dict(pieces=[S(1000), A(1000, 10), S(700), A(900, -12), S(300)]),
                   dict(turn="LEFT", blast=True, pieces=[S(500), A(700, 16), S(500)])],
          [("overspeed", 800), ("crossing", 1200), ("station", 1700), ("tractor", 2100), ("overspeed", 2900),
           ("signal", 3200, dict(ai="parallel", wait=True))], 240, 11),
    Level(12, "Mountain railway: long climbs and descents, two stations on the ledges and two signals.",
          "hills", [dict(pieces=[S(400), S(500, 0.015), A(900, -20), S(400, 0.012), A(700, 24), S(500, -0.015),
                                 A(800, -16), S(500, -0.01), S(300)])],
          [("station", 800), ("signal", 1400, dict(ai="parallel")), ("animal", 1800, dict(mesh="sheep")),
           ("station", 2300), ("ice", 2600), ("signal", 3100, dict(ai="parallel", wait=True))], 260, 12),
    Level(13, "Autumn woods: animals and a tractor on every field edge, ice in the hollows, crossings and a junction.",
          "autumn", [dict(pieces=[S(700), A(700, 18), S(700), A(800, -20), S(300)]),
                     dict(turn=None, spur="LEFT", pieces=[S(600), A(700, 14), S(800)])],
          [("animal", 500, dict(mesh="deer")), ("crossing", 750), ("tractor", 1000), ("station", 1350),
           ("ice", 1700), ("animal", 1950), ("signal", 2500, dict(ai="crossing")), ("tractor", 2850),
           ("crossing", 3150), ("animal", 3400, dict(mesh="sheep"))], 220, 13),
    Level(14, "Night snow: the head-light through falling dark, ice and deer, two junctions and a train across the line.",
          "night", [dict(pieces=[S(700), A(900, -14), S(500), A(700, 16), S(200)]),
                    dict(turn="RIGHT", pieces=[S(500), A(800, -12), S(300)]),
                    dict(turn=None, spur="RIGHT", pieces=[S(600), A(700, 12), S(300)])],
          [("ice", 600), ("station", 1100), ("animal", 1450, dict(mesh="deer")), ("signal", 2200, dict(ai="crossing")),
           ("ice", 2500), ("overspeed", 3000), ("station", 3400), ("ice", 3600)], 255, 14),
    Level(15, "Sunset coast: every rule of the line on one long run, with a camera on the long viaduct.",
          "sunset", [dict(pieces=[S(800), A(1000, 12), S(700), A(800, -16), S(300)]),
                     dict(turn="LEFT", blast=True, pieces=[S(500), A(900, 18), S(500), A(700, -12), S(200)])],
          [("station", 700), ("crossing", 1050), ("signal", 1500, dict(ai="parallel", wait=True)), ("cam", 1750),
           ("bridge", 1800, dict(spans=6)), ("animal", 2050), ("overspeed", 2500), ("signal", 2950, dict(ai="crossing")),
           ("station", 3400), ("tractor", 3650)], 290, 15),
    Level(16, "The grand tour: forest, town and river in one eight-kilometre run, dense with every line-side rule.",
          "forest", [dict(pieces=[S(700), A(800, -14), S(500), A(900, 18), S(300)]),
                     dict(turn="RIGHT", pieces=[S(500), A(800, 16), S(300)]),
                     dict(turn=None, spur="LEFT", pieces=[S(500), A(900, 12), S(250)])],
          [("station", 600), ("crossing", 900), ("signal", 1300, dict(ai="parallel")), ("animal", 1600, dict(mesh="deer")),
           ("houses", 1700, dict(count=8)), ("crossing", 1850), ("station", 2250), ("overspeed", 2600),
           ("tractor", 2700), ("signal", 2900, dict(ai="crossing")), ("ice", 3250), ("cam", 3350),
           ("bridge", 3400, dict(spans=5)), ("station", 3700)], 285, 16),
]


def main(args):
    wanted = {int(a) for a in args} if args else None
    for lv in LEVELS:
        if wanted and lv.number not in wanted:
            continue
        length = Writer(lv).write()
        print("Level%d: %.0f units of line (%.1f km), %d features" % (lv.number, length, length / 500, len(lv.features)))


if __name__ == "__main__":
    main(sys.argv[1:])
