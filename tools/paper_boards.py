#!/usr/bin/env python3
"""Writes the paper-train puzzle's prefabs and its ten board scenes.

The boards are described below as tracks (straights and arcs from a start
pose, or leaving from a named point of another track), switches, signals,
spawn points and finishes; the script turns them into readable scene files.
Run it from the repository root after changing a board: python3 tools/paper_boards.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PREFABS = os.path.join(ROOT, "content", "prefabs")
SCENES = os.path.join(ROOT, "content", "scenes")

CAR_GAP = 2.9          # between car centres
TRAIN_COLOURS = {"Small": [1.0, 0.78, 0.18, 1], "Large": [0.25, 0.55, 1.0, 1], "VeryLong": [0.95, 0.3, 0.55, 1]}
TRAIN_CARS = {"Small": 2, "Large": 4, "VeryLong": 6}


def dump(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# --- widgets -------------------------------------------------------------------------------

def rect(anchor, size, extra=None):
    d = {"anchorMin": anchor, "anchorMax": anchor, "size": size}
    if extra:
        d.update(extra)
    return d


def image(anchor, size, **kw):
    c = {"type": "Image"}
    c.update(rect(anchor, size))
    c.update(kw)
    return c


def text(anchor, size, value, font, colour="#ffffff", **kw):
    c = {"type": "Text", "text": value, "fontSize": font, "color": colour}
    c.update(rect(anchor, size))
    c.update(kw)
    return c


def button(name, pos, size, target, label=None, icon=None, anchor=(0.5, 0.5), colour="#2f6fd6",
           method="OnButtonClick", arg=None, press=False, release_arg=None, font=34):
    anchor = list(anchor)
    binding = {"target": target, "method": method}
    if arg is not None:
        binding["arg"] = arg
    b = {"type": "Button"}
    b.update(rect(anchor, size))
    if press:
        b["onPress"] = [binding]
        b["onRelease"] = [{"target": target, "method": method, "arg": release_arg}]
    else:
        b["onClick"] = [binding]
    obj = {"name": name, "position": [pos[0], pos[1], 0],
           "components": [image(anchor, size, color=colour, cornerRadius=min(size) * 0.22), b],
           "children": []}
    if icon:
        s = min(size) * (0.62 if not label else 0.55)
        obj["children"].append({"name": "Icon", "position": [0 if not label else -size[0] * 0.32, 0, 0],
                                "components": [image([0.5, 0.5], [s, s], sprite=icon, raycastTarget=False)]})
    if label:
        x = 0 if not icon else size[0] * 0.16
        w = size[0] - 20 if not icon else size[0] * 0.6
        obj["children"].append({"name": "Label", "position": [x, 0, 0],
                                "components": [text([0.5, 0.5], [w, size[1] - 10], label, font)]})
    return obj


def panel(name, card_size, children, active=False, dim=0.55):
    return {"name": name, "active": active,
            "components": [{"type": "Image", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
                            "color": [0.05, 0.07, 0.12, dim]}],
            "children": [{"name": "Card", "components": [image([0.5, 0.5], card_size, color="#fbf7ea",
                                                               cornerRadius=28)],
                          "children": children}]}


# --- prefabs ---------------------------------------------------------------------------------

def hud_prefab():
    hud = ".:InGameManager"
    top = {"name": "TopBar", "components": [{"type": "Image", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                              "pivot": [0.5, 1], "size": [0, 84],
                                              "color": [0.16, 0.27, 0.45, 0.88], "raycastTarget": False}],
           "children": [
               {"name": "LevelCounter", "position": [150, -42, 0],
                "components": [text([0, 1], [260, 60], "", 38, alignment="Left", pivot=[0, 0.5])]},
               {"name": "Timer", "position": [0, -42, 0],
                "components": [text([0.5, 1], [220, 70], "00:00", 52)]},
               {"name": "TrainIcon", "position": [-230, -42, 0],
                "components": [image([1, 1], [60, 60], sprite="icon_train", raycastTarget=False)]},
               {"name": "Trains", "position": [-110, -42, 0],
                "components": [text([1, 1], [160, 60], "0/0", 44)]},
           ]}
    pause = button("Pause", (70, -42), [100, 72], hud, icon="pause", anchor=(0, 1), colour="#ef8a2a")
    # Held, not tapped: it lives in the top bar, clear of the tracks.
    boost = button("BoostPressed", (-360, -42), [160, 72], hud, label="FAST", icon="next", anchor=(1, 1),
                   colour="#2faa5a", press=True, release_arg="BoostReleased", font=30)
    pause_panel = panel("PausePanel", [560, 470], [
        {"name": "Title", "position": [0, 165, 0], "components": [text([0.5, 0.5], [480, 80], "PAUSED", 56, "#23324d")]},
        button("Resume", (0, 60), [380, 96], "PausePanel:PauseScreenScript", label="RESUME", icon="play", colour="#2faa5a"),
        button("Retry", (0, -50), [380, 96], "PausePanel:PauseScreenScript", label="RETRY", icon="retry", colour="#2f6fd6"),
        button("Home", (0, -160), [380, 96], "PausePanel:PauseScreenScript", label="HOME", icon="home", colour="#ef8a2a"),
    ])
    pause_panel["components"].append({"type": "PauseScreenScript"})
    stars = []
    for i, x in enumerate((-140, 0, 140)):
        stars.append({"name": "StarBack%d" % (i + 1), "position": [x, 145 + (12 if i == 1 else 0), 0],
                      "components": [image([0.5, 0.5], [120, 120], sprite="star_empty", raycastTarget=False)]})
    for i, x in enumerate((-140, 0, 140)):
        stars.append({"name": "Star%d" % (i + 1), "position": [x, 145 + (12 if i == 1 else 0), 0],
                      "components": [image([0.5, 0.5], [120, 120], sprite="star_full", raycastTarget=False)]})
    rows = []
    for i, (lbl, name) in enumerate((("Time", "Timer"), ("Trains", "Trains"), ("Bonus", "LevelBonus"))):
        y = 40 - i * 62
        rows.append({"name": name + "Lbl", "position": [-110, y, 0],
                     "components": [text([0.5, 0.5], [220, 56], lbl, 38, "#52607a", alignment="Left")]})
        rows.append({"name": name + "Txt", "position": [110, y, 0],
                     "components": [text([0.5, 0.5], [220, 56], "", 42, "#23324d", alignment="Right")]})
    complete = panel("LevelComplete", [620, 620], [
        {"name": "LCTitle", "position": [0, 255, 0],
         "components": [text([0.5, 0.5], [560, 76], "BOARD CLEAR!", 54, "#2faa5a")]},
    ] + stars + rows + [
        button("Next", (135, -215), [240, 100], "LevelComplete:LevelCompleteScript", label="NEXT", icon="next",
               colour="#2faa5a"),
        button("Home", (-135, -215), [240, 100], "LevelComplete:LevelCompleteScript", label="HOME", icon="home",
               colour="#ef8a2a"),
    ])
    complete["components"].append({
        "type": "LevelCompleteScript", "LevelTime": [0] * 10, "LevelBonus": 100,
        "LCTitle": "LevelComplete/Card/LCTitle", "NextBtn": "LevelComplete/Card/Next",
        "HomeBtn": "LevelComplete/Card/Home",
        "Star1": "LevelComplete/Card/Star1", "Star2": "LevelComplete/Card/Star2", "Star3": "LevelComplete/Card/Star3",
        "TimerLbl": "LevelComplete/Card/TimerLbl", "TrainsLbl": "LevelComplete/Card/TrainsLbl",
        "LevelBonusLbl": "LevelComplete/Card/LevelBonusLbl",
        "TimerTxt": "LevelComplete/Card/TimerTxt:Text", "TrainsTxt": "LevelComplete/Card/TrainsTxt:Text",
        "LevelBonusTxt": "LevelComplete/Card/LevelBonusTxt:Text"})
    fail = panel("LevelFail", [600, 470], [
        {"name": "LFTitle", "position": [0, 160, 0], "components": [text([0.5, 0.5], [540, 80], "CRASH!", 60, "#e2463c")]},
        {"name": "LfTitle1", "position": [0, 70, 0],
         "components": [text([0.5, 0.5], [540, 56], "Two trains met. Try again!", 34, "#52607a")]},
        button("Retry", (0, -40), [380, 96], "LevelFail:LevelFailScript", label="RETRY", icon="retry", colour="#2f6fd6"),
        button("Home", (0, -150), [380, 96], "LevelFail:LevelFailScript", label="HOME", icon="home", colour="#ef8a2a"),
    ])
    fail["components"].append({"type": "LevelFailScript", "LFTitle": "LevelFail/Card/LFTitle",
                               "LfTitle1": "LevelFail/Card/LfTitle1", "RetryBtn": "LevelFail/Card/Retry",
                               "HomeBtn": "LevelFail/Card/Home"})
    return {"comment": "The board's HUD: level label, timer, trains counter, pause and boost, and the pause, complete and failed panels. Board scenes set LevelComplete's LevelTime and, on tutorial boards, the Help pictures.",
            "object": {"name": "HUD",
                       "components": [{"type": "Canvas", "sortOrder": 5},
                                      {"type": "InGameManager", "Pause": "PausePanel",
                                       "LevelComplete": "LevelComplete", "LevelFail": "LevelFail",
                                       "TimerTxt": "TopBar/Timer:Text", "TrainsTxt": "TopBar/Trains:Text",
                                       "LevelCounterTxt": "TopBar/LevelCounter:Text"}],
                       "children": [top, pause, boost, pause_panel, complete, fail]}}


def board_prefab():
    return {"comment": "Everything a paper-train board shares: the camera straight above a ruled sheet on a desk, the referee with its sound player and the board's clips, and the HUD. A board scene sets the referee's total_train and current_level.",
            "object": {"name": "PaperBoard", "children": [
                {"name": "MainCamera", "position": [0, 36, -0.6], "rotation": [90, 0, 0],
                 "components": [{"type": "Camera", "fieldOfView": 40, "nearClip": 5, "farClip": 120}]},
                {"name": "Look", "components": [{"type": "Environment", "skyTop": [0.55, 0.42, 0.3],
                                                  "skyHorizon": [0.6, 0.45, 0.32], "fogColor": [0.6, 0.45, 0.32],
                                                  "fogStart": 200, "fogEnd": 400,
                                                  "lightDirection": [-0.35, -1, 0.45], "lightColor": [1, 0.98, 0.93],
                                                  "ambient": [0.62, 0.62, 0.66], "groundColor": [0.55, 0.4, 0.28]}]},
                {"name": "Desk", "components": [{"type": "MeshRenderer", "mesh": "paper_desk", "isStatic": True}]},
                {"name": "Sheet", "components": [{"type": "MeshRenderer", "mesh": "paper_sheet", "isStatic": True}]},
                {"name": "Referee", "components": [
                    {"type": "LevelManagerPaperTrain", "total_train": 2, "current_level": 1},
                    {"type": "AudioSource", "volume": 0.9},
                    {"type": "SoundManagerPaperTrain"},
                    {"type": "Audios", "_trainEngine": "mg_engine", "trainBake": "mg_brakehorn",
                     "LC_Sound": "mg_complete", "LF_Sound": "mg_failed"}]},
                {"prefab": "PaperTrainHud"},
            ]}}


def car(name, z, engine, last, colour, followers=()):
    comps = [{"type": "RailRider"},
             {"type": "AddForce", "isEngine": engine, "isLastBogi": last},
             {"type": "BoxCollider", "center": [0, 0.45, 0], "size": [1.1, 0.9, 2.3]},
             {"type": "MeshRenderer", "mesh": "paper_engine" if engine else "paper_coach", "color": colour,
              "castShadow": True, "shadowRadius": 1.3}]
    if engine:
        comps += [{"type": "DetectChild", "child": list(followers)},
                  {"type": "AudioSource", "clip": "mg_engine", "loop": True, "volume": 0.35, "group": 1},
                  {"type": "SoundManagerPaperTrain"}]
    return {"name": name, "position": [0, 0, z], "components": comps, "children": [
        {"name": "Frontdir", "position": [0, 0.4, 1]},
        {"name": "Backdir", "position": [0, 0.4, -1]},
        {"name": "BodyCapsule", "tag": "TrainBody",
         "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 0.45, 0], "size": [1.0, 0.8, 2.2]}]}]}


def train_prefab(kind):
    n = TRAIN_CARS[kind]
    names = ["TrainEngine"] + ["TrainEngine%d" % i for i in range(1, n)]
    cars = [car(names[0], 0, True, False, TRAIN_COLOURS[kind], names[1:])]
    for i in range(1, n):
        cars.append(car(names[i], -CAR_GAP * i, False, i == n - 1, TRAIN_COLOURS[kind]))
    return {"comment": "A %s paper train: an engine and %d cars behind it, each riding the enabled track on its own." % (kind, n - 1),
            "object": {"name": "PaperTrain" + kind, "children": cars}}


def small_prefabs():
    return {
        "PaperSignal": {"comment": "A tappable signal: a stop line across the track and a big lamp beside it; its volume covers both.",
                        "object": {"name": "Signal", "components": [
                            {"type": "SignalManagerPaperTrain", "SignalOff": False, "_red": "paper_signal_red",
                             "_green": "paper_signal_green"},
                            {"type": "MeshRenderer", "mesh": "paper_signal_green"},
                            {"type": "BoxCollider", "isTrigger": True, "center": [1.0, 0.6, 0], "size": [3.6, 1.2, 0.6]}]}},
        "PaperFinish": {"comment": "The finish line: a train counts once its last car is over it.",
                        "object": {"name": "Finish", "components": [
                            {"type": "MeshRenderer", "mesh": "paper_finish"},
                            {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.5, 0], "size": [1.6, 1, 0.6]}]}},
        "PaperTunnel": {"comment": "A paper hill the track runs into at the sheet's edge, hiding trains off the board.",
                        "object": {"name": "Tunnel", "scale": [1, 1, 9],
                                   "components": [{"type": "MeshRenderer", "mesh": "paper_tunnel"}]}},
        "PaperBlot": {"comment": "An ink blot at the end of a siding: a train that runs into it crashes.",
                      "object": {"name": "Blot", "tag": "Obstacle", "components": [
                          {"type": "MeshRenderer", "mesh": "paper_blot"},
                          {"type": "BoxCollider", "center": [0, 0.4, 0], "size": [1.4, 0.8, 1.0]}]}},
        "PaperSpawn": {"comment": "A spawn point; the board sets which kinds it sends and how often.",
                       "object": {"name": "Spawn", "components": [
                           {"type": "AI_Spawn", "small_Train": "prefab:PaperTrainSmall",
                            "large_Train": "prefab:PaperTrainLarge", "Very_long_Train": "prefab:PaperTrainVeryLong"}]}},
        "Explosion": {"comment": "Shown for a moment where trains crash (loaded by name when a car starts).",
                      "object": {"name": "Explosion", "components": [{"type": "MeshRenderer", "mesh": "paper_burst"}]}},
    }


def level_page_prefab():
    buttons = []
    for i in range(10):
        col, row = i % 5, i // 5
        x, y = -360 + col * 180, 75 - row * 165
        buttons.append({"name": "Level%d" % (i + 1), "position": [x, y, 0], "components": [
            image([0.5, 0.5], [150, 150], sprite="level_open"),
            {"type": "Button", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [150, 150],
             "onClick": [{"target": ".:MiniGameLevelManager", "method": "LoadMiniGame", "arg": i + 1}]}],
            "children": [{"name": "Number", "components": [text([0.5, 0.5], [130, 90], str(i + 1), 60, "#23324d", shadow=False)]}]})
    return {"comment": "The garage's puzzle page: ten board buttons (the open ones show their number and take taps) and the play-next button.",
            "object": {"name": "LevelPage", "active": False, "components": [
                {"type": "Image", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0], "size": [0, -150],
                 "color": [0.98, 0.96, 0.9, 1]},
                {"type": "MiniGameLevelManager", "_sprites": ["level_open", "level_locked"],
                 "LevelButton": ["Grid/Level%d" % (i + 1) for i in range(10)]},
                {"type": "MiniGameLoader"}],
                "children": [
                    {"name": "Heading", "position": [0, 240, 0],
                     "components": [text([0.5, 0.5], [800, 80], "PAPER TRAINS", 56, "#23324d", shadow=False)]},
                    {"name": "Body", "position": [0, 185, 0],
                     "components": [text([0.5, 0.5], [900, 50], "Tap signals and switches so every train gets home.", 30, "#52607a", shadow=False)]},
                    {"name": "Grid", "position": [0, 0, 0], "children": buttons},
                    button("PlayNext", (0, -200), [420, 96], ".:MiniGameLoader", label="PLAY NEXT", icon="play",
                           method="PlayMiniGame", colour="#2faa5a"),
                ]}}


# --- boards --------------------------------------------------------------------------------

class Board:
    def __init__(self, n, trains, level_time):
        self.n = n
        self.trains = trains
        self.level_time = level_time
        self.rails = []
        self.things = []
        self.extra = []

    def rail(self, name, pieces, pos=None, heading=0, start_at="", points=None, drawn=True):
        comp = {"type": "RailCollider", "pieces": pieces, "drawTrack": False}
        if start_at:
            comp["startAt"] = start_at
        if points:
            comp["points"] = points
        obj = {"name": name, "components": [comp]}
        if pos is not None:
            obj["position"] = [pos[0], 0, pos[1]]
            obj["rotation"] = [0, heading, 0]
        if drawn:
            obj["components"].append({"type": "RailLineRenderer"})
        self.rails.append(obj)

    def along(self, prefab, name, rail, at, side=0, yaw=0, sets=None, height=0):
        o = {"prefab": prefab, "name": name, "along": {"rail": rail, "at": at, "side": side, "yaw": yaw, "height": height}}
        if sets:
            o["set"] = sets
        self.things.append(o)

    def signal(self, name, rail, at, yaw=0, stop=False):
        # The signal object itself must be called "Signal" (the cars know it by that name);
        # a holder named after its place gives each one a path of its own.
        self.things.append({"name": name, "along": {"rail": rail, "at": at, "yaw": yaw}, "children": [
            {"prefab": "PaperSignal", "set": {".:SignalManagerPaperTrain.SignalOff": stop,
                                              ".:MeshRenderer.mesh": "paper_signal_red" if stop else "paper_signal_green"}}]})

    def spawn(self, name, rail, at, kind, period, yaw=0):
        key = {"Small": ("is_smallTrain", "small_train_time"), "Large": ("is_largeTrain", "large_train_time"),
               "VeryLong": ("is_very_longTrain", "very_long_train_time")}[kind]
        self.along("PaperSpawn", name, rail, at, yaw=yaw, sets={".:AI_Spawn." + key[0]: True, ".:AI_Spawn." + key[1]: period})

    def finish(self, rail, at):
        self.along("PaperFinish", "Finish", rail, at)

    def tunnel(self, rail, at, yaw=0):
        # The hill's mouth at `at`, its body running back along yaw 180 from the board.
        self.along("PaperTunnel", "Tunnel", rail, at, yaw=yaw)

    def blot(self, rail, at):
        self.along("PaperBlot", "Blot", rail, at)

    def switch(self, name, straight, turning, rail, at, side):
        """A switch token beside the node at `at` on `rail`, `side` units to the right;
        its body covers the first units of both tracks."""
        self.things.append({
            "name": name, "along": {"rail": rail, "at": at, "side": side},
            "components": [
                {"type": "SwithchManager", "track1": "/Tracks/%s:RailCollider" % straight,
                 "track2": "/Tracks/%s:RailCollider" % turning,
                 "track1_render": "/Tracks/%s:RailLineRenderer" % straight,
                 "track2_render": "/Tracks/%s:RailLineRenderer" % turning},
                {"type": "MeshRenderer", "mesh": "paper_switch", "color": [1, 0, 0, 1]},
                {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.6, 0], "size": [2.2, 1.2, 2.2]}],
            "children": [{"name": "Body", "position": [-side, 0, 2.6], "components": [
                {"type": "SwitchCollision"},
                {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [3.4, 1, 5.0]}]}]})

    def tutorial(self, cards, refs):
        """Tutorial pictures on a canvas under the HUD; `refs` names the HUD fields they fill."""
        self.extra.append({"name": "Tutorial", "components": [{"type": "Canvas", "sortOrder": 2}], "children": cards})
        self.help_refs = refs

    def write(self):
        sets = {"Referee:LevelManagerPaperTrain.total_train": self.trains,
                "Referee:LevelManagerPaperTrain.current_level": self.n,
                "HUD/LevelComplete:LevelCompleteScript.LevelTime": [LEVEL_TIMES.get(i, 60) for i in range(1, 11)]}
        for field, path in getattr(self, "help_refs", {}).items():
            sets["HUD:InGameManager." + field] = path
        objects = [{"prefab": "GameManager"},
                   {"prefab": "PaperBoard", "set": sets},
                   {"name": "Tracks", "children": self.rails},
                   {"name": "Board", "children": self.things}] + self.extra
        dump(os.path.join(SCENES, "Level%d_PaperTrain.json" % self.n),
             {"comment": "Paper-train board %d: %d trains; three stars under %g s." % (self.n, self.trains, LEVEL_TIMES[self.n]),
              "objects": objects})


# Three-star time of each board: its solving script's time plus a little, so
# three stars take good play (or the boost).
LEVEL_TIMES = {1: 25, 2: 32, 3: 34, 4: 36, 5: 40, 6: 35, 7: 69, 8: 49, 9: 55, 10: 57}


def card(name, anchor, pos, size, value, active=True):
    return {"name": name, "active": active, "position": [pos[0], pos[1], 0],
            "components": [image(anchor, size, color=[0.99, 0.97, 0.88, 0.95], cornerRadius=22, raycastTarget=False)],
            "children": [{"name": "Text", "components": [text([0.5, 0.5], [size[0] - 30, size[1] - 16], value, 30, "#23324d",
                                                             shadow=False)]}]}


def arrow(name, anchor, pos, turn, active=True, size=90):
    return {"name": name, "active": active, "position": [pos[0], pos[1], 0], "rotation": [0, 0, turn],
            "components": [image(anchor, [size, size], sprite="arrow_up", color="#2faa5a", raycastTarget=False)]}


def straight_line(b, name, start, heading, length=84):
    b.rail(name, [{"straight": length}], pos=start, heading=heading)


def board1():
    b = Board(1, 2, 0)
    straight_line(b, "East", (-42, -2), 90)
    straight_line(b, "North", (2, -40), 0, 76)
    b.spawn("SpawnEast", "East", 22, "Small", 30)
    b.spawn("SpawnNorth", "North", 18, "Small", 30)
    b.signal("SignalNorth", "North", 33, yaw=0)
    b.finish("East", 58)
    b.finish("North", 48.5)
    b.tunnel("East", 25)
    b.tunnel("East", 59, yaw=180)
    b.tunnel("North", 28)
    b.tunnel("North", 50.5, yaw=180)
    # The tutorial: a prompt at the start, then slow motion and a ring around the signal as the
    # second train comes out of its tunnel, until the player sets the signal to stop.
    b.tutorial([
        card("Help1", [0, 1], [350, -160], [580, 110], "Trains run on their own.\nKeep them from crashing!"),
        card("Help2", [0, 0], [250, 150], [420, 150], "Tap a signal:\nred stops trains,\ngreen lets them go."),
        arrow("HelpArrow", [0, 0], [520, 150], -90),
        card("Help4", [1, 1], [-230, -205], [380, 110], "Every train must\nreach the finish."),
        arrow("HelpArrow1", [1, 1], [-130, -118], 0, size=60),
    ], {"Help1": "/Tutorial/Help1", "Help2": "/Tutorial/Help2", "HelpArrow": "/Tutorial/HelpArrow",
        "Help4": "/Tutorial/Help4", "HelpArrow1": "/Tutorial/HelpArrow1"})
    b.things.append({"name": "SignalPointer", "active": False, "along": {"rail": "North", "at": 33, "side": 1.7},
                     "components": [{"type": "MeshRenderer", "mesh": "paper_pointer"}]})
    b.things.append({"name": "SignalHelp", "along": {"rail": "North", "at": 27.5},
                     "components": [{"type": "SignalHelpManager", "greenButton": "/Board/SignalPointer",
                                     "help1": "/Tutorial/Help1"},
                                    {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.5, 0], "size": [1.6, 1, 0.6]}]})
    return b


def hline(b, name, z, east=True, kind="Small", period=30, spawn=True, spawn_at=22):
    """A line across the sheet at height z, trains running east (or west)."""
    b.rail(name, [{"straight": 84}], pos=(-42, z) if east else (42, z), heading=90 if east else 270)
    if spawn:
        b.spawn("Spawn" + name, name, spawn_at, kind, period)
    b.finish(name, 58)
    b.tunnel(name, 25)
    b.tunnel(name, 59, yaw=180)


def vline(b, name, x, north=True, kind="Small", period=30, spawn=True, spawn_at=None):
    """A line up (or down) the sheet at x."""
    if north:
        b.rail(name, [{"straight": 76}], pos=(x, -40), heading=0)
        if spawn:
            b.spawn("Spawn" + name, name, spawn_at or 18, kind, period)
        b.finish(name, 48.5)
        b.tunnel(name, 28)
        b.tunnel(name, 50.5, yaw=180)
    else:
        b.rail(name, [{"straight": 76}], pos=(x, 36), heading=180)
        if spawn:
            b.spawn("Spawn" + name, name, spawn_at or 21, kind, period)
        b.finish(name, 47)
        b.tunnel(name, 25.5)
        b.tunnel(name, 48, yaw=180)


def split_line(b, name, z, node_x, kind="Small", period=30, up=True, blot=True, spawn=True, spawn_at=22):
    """A line from the west that splits at node_x: straight on into a siding that ends in an
    ink blot, or (switched) an S-curve to a line `+-4.7` units over that runs to the finish."""
    turn = -45 if up else 45
    b.rail(name, [{"straight": node_x + 42}], pos=(-42, z), heading=90, points={"sw": node_x + 42})
    b.rail(name + "Straight", [{"straight": 4}], start_at=name + ".sw", points={"end": 4})
    b.rail(name + "Siding", [{"straight": 9 if blot else 60}], start_at=name + "Straight.end")
    b.rail(name + "Turn", [{"arc": 8, "angle": turn}], start_at=name + ".sw", points={"end": 6.2832})
    b.rail(name + "Out", [{"arc": 8, "angle": -turn}, {"straight": 70}], start_at=name + "Turn.end")
    b.switch("Switch" + name, name + "Straight", name + "Turn", name, node_x + 42, 2.2 if up else -2.2)
    if blot:
        b.blot(name + "Siding", 6.5)
    else:
        b.finish(name + "Siding", 16 - (node_x + 4))
        b.tunnel(name + "Siding", 17 - (node_x + 4), yaw=180)
    if spawn:
        b.spawn("Spawn" + name, name, spawn_at, kind, period)
    b.tunnel(name, 25)
    out_x = node_x + 2 * 8 * 0.70711  # where the S-curve ends
    b.finish(name + "Out", 6.2832 + 16 - out_x)
    b.tunnel(name + "Out", 6.2832 + 17 - out_x, yaw=180)


def board2():
    b = Board(2, 3, 0)
    hline(b, "East", -2, kind="Small", period=11)
    vline(b, "North", 2, kind="Large", period=40)
    b.signal("SignalNorth", "North", 33)
    return b


def board3():
    b = Board(3, 2, 0)
    split_line(b, "Main", -3, -4, kind="Small", period=12)
    b.tutorial([
        card("Help3", [0.5, 1], [0, -170], [700, 110], "Tap a switch to change the track:\nred goes straight, green turns."),
        arrow("HelpArrow", [0.5, 0.5], [-110, -235], 0),
    ], {"Help3": "/Tutorial/Help3", "HelpArrow": "/Tutorial/HelpArrow"})
    return b


def board4():
    b = Board(4, 4, 0)
    hline(b, "East", -2, kind="Small", period=8)
    vline(b, "North", 2, kind="Small", period=12)
    b.signal("SignalNorth", "North", 33)
    b.signal("SignalEast", "East", 37)
    return b


def board5():
    b = Board(5, 5, 0)
    split_line(b, "Main", -4, -8, kind="Small", period=9)
    vline(b, "North", 6, kind="Large", period=14)
    b.signal("SignalNorth", "North", 33)
    b.signal("SignalMain", "Main", 30)
    return b


def board6():
    b = Board(6, 6, 0)
    hline(b, "East", -5, kind="Small", period=7)
    hline(b, "West", 3, east=False, kind="Large", period=10)
    vline(b, "North", 0, kind="Small", period=30)
    b.signal("SignalNorth", "North", 28.5)
    b.signal("SignalMiddle", "North", 38.5)
    b.signal("SignalWest", "West", 33)
    return b


def board7():
    b = Board(7, 7, 0)
    split_line(b, "Main", -3, -6, kind="Large", period=10, blot=False, spawn_at=12)
    vline(b, "North", 8, kind="VeryLong", period=14, spawn_at=8)
    b.signal("SignalNorth", "North", 29)
    b.signal("SignalMain", "Main", 30)
    return b


def board8():
    b = Board(8, 8, 0)
    split_line(b, "Upper", 3, -10, kind="Small", period=8, up=False, blot=True, spawn_at=14)
    split_line(b, "Lower", -8, -2, kind="Large", period=12, up=True, blot=False, spawn_at=12)
    vline(b, "North", 10, kind="Small", period=10, spawn_at=10)
    b.signal("SignalNorth", "North", 28.5)
    b.signal("SignalLower", "Lower", 30)
    return b


def board9():
    b = Board(9, 10, 0)
    split_line(b, "Upper", 4, -9, kind="Large", period=12, up=False, blot=False, spawn_at=6)
    split_line(b, "Lower", -7, -12, kind="Small", period=8, up=True, blot=True, spawn_at=14)
    vline(b, "North", 9, kind="Small", period=9, spawn_at=10)
    b.signal("SignalNorth", "North", 28.5)
    b.signal("SignalLower", "Lower", 27)
    b.signal("SignalUpper", "Upper", 28)
    return b


def board10():
    b = Board(10, 12, 0)
    split_line(b, "Upper", 4, -9, kind="Large", period=12, up=False, blot=False, spawn_at=6)
    split_line(b, "Lower", -7, -12, kind="Small", period=8, up=True, blot=True, spawn_at=14)
    vline(b, "North", 9, kind="Small", period=9, spawn_at=10)
    hline(b, "West", 7.5, east=False, kind="VeryLong", period=30, spawn_at=22)
    b.signal("SignalNorth", "North", 28.5)
    b.signal("SignalLower", "Lower", 27)
    b.signal("SignalUpper", "Upper", 28)
    return b


BOARDS = [board1, board2, board3, board4, board5, board6, board7, board8, board9, board10]


def main():
    dump(os.path.join(PREFABS, "PaperTrainHud.json"), hud_prefab())
    dump(os.path.join(PREFABS, "PaperBoard.json"), board_prefab())
    dump(os.path.join(PREFABS, "MiniGameLevelPage.json"), level_page_prefab())
    for kind in TRAIN_CARS:
        dump(os.path.join(PREFABS, "PaperTrain%s.json" % kind), train_prefab(kind))
    for name, data in small_prefabs().items():
        dump(os.path.join(PREFABS, name + ".json"), data)
    for make in BOARDS:
        make().write()


if __name__ == "__main__":
    main()
