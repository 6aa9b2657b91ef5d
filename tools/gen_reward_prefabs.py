#!/usr/bin/env python3
"""Writes the reward prefabs (content/prefabs/DailyRewardPanel.json,
SpinWheelPanel.json, GarageRewards.json). The calendar's fourteen days and
the wheel's six labels are laid out here rather than by hand."""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "prefabs")

INK, CARD, DEEP = "#16263d", "#22344f", "#1a2940"
GOLD, PALE, GREEN, BLUE, RED = "#ffd34d", "#c9d6e8", "#3fbf5f", "#3a7bd5", "#e0483e"


def img(size, color, sprite=None, corner=None, raycast=None, **extra):
    c = {"type": "Image", "size": size, "color": color}
    if sprite:
        c["sprite"] = sprite
    if corner is not None:
        c["cornerRadius"] = corner
    if raycast is not None:
        c["raycastTarget"] = raycast
    c.update(extra)
    return c


def text(size, s, font, color="#ffffff", **extra):
    c = {"type": "Text", "size": size, "text": s, "fontSize": font, "color": color}
    c.update(extra)
    return c


def button(size, target, method, arg=None):
    b = {"target": target, "method": method}
    if arg is not None:
        b["arg"] = arg
    return {"type": "Button", "size": size, "onClick": [b]}


def obj(name, pos=None, components=None, children=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [pos[0], pos[1], 0]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def fullscreen(color, raycast):
    return {"type": "Image", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "color": color,
            "raycastTarget": raycast}


def menu_button(name, pos, icon, label, target, method, badge_key):
    return obj(name, pos, [
        img([190, 190], CARD, corner=34),
        button([190, 190], target, method),
        {"type": "RewardBadge", "badge": f"{ROOT}/{name}/Badge", "key": badge_key},
    ], [
        obj("Icon", (0, 22), [img([100, 100], "#ffffff", icon, raycast=False)]),
        obj("Label", (0, -62), [text([180, 46], label, 34)]),
        obj("Badge", (78, 78), [img([46, 46], RED, "circle", raycast=False)],
            [obj("Mark", (0, 0), [text([46, 46], "!", 32, shadow=False)])], active=False),
    ])


def close_button(name, pos, target, method):
    return obj(name, pos, [img([96, 96], [0, 0, 0, 0]), button([96, 96], target, method)],
               [obj("Disc", (0, 0), [img([80, 80], DEEP, "circle", raycast=False)]),
                obj("Cross", (0, 0), [img([42, 42], PALE, "close", raycast=False)])])


# ---------------------------------------------------------------- calendar
ROOT = "/Canvas/DailyReward"
DAY_REWARDS = [("coin", "1000"), ("coin", "2000"), ("bar", "1 BAR"), ("coin", "3000"), ("bar", "2 BARS"),
               ("coin", "4000"), ("coin", "5000"), ("gift", "TRAIN 4"), ("bar", "5 BARS"), ("coin", "6000"),
               ("bar", "10 BARS"), ("coin", "8000"), ("coin", "10000"), ("gift", "TRAIN 5")]


def day_button(n):
    icon, amount = DAY_REWARDS[n - 1]
    row, col = (n - 1) // 7, (n - 1) % 7
    big = icon == "gift"
    return obj(f"Day{n}", (-435 + 145 * col, 80 - 170 * row), [
        img([132, 154], "#2d4566" if big else DEEP, corner=20, raycast=False),
        {"type": "RewardPulse", "enabled": False},
    ], [
        obj("Number", (0, 52), [text([124, 34], f"DAY {n}", 24, PALE)]),
        obj("Icon", (0, 4), [img([60, 60], GOLD if icon == "gift" else "#ffffff", icon, raycast=False)]),
        obj("Amount", (0, -48), [text([128, 34], amount, 24, GOLD if big else "#ffffff")]),
        obj("Stamp", (0, 4), [img([72, 72], "#ffffff", "claimed_stamp", raycast=False)], active=False),
    ])


def calendar():
    panel = f"{ROOT}/DailyRewardPanel"
    card = f"{panel}/Card"
    mgr = f"{ROOT}:DailyRewardManager"
    days = [day_button(n) for n in range(1, 15)]
    return {
        "comment": "The daily-reward calendar: the menu buttons of the calendar and of the wheel, each with a badge "
                   "while its reward waits, and the panel of fourteen days. Sits under the menu's Canvas, before its pop-ups. Written by tools/gen_reward_prefabs.py.",
        "object": obj("DailyReward", None, [
            fullscreen([0, 0, 0, 0], False),
            {"type": "DailyRewardManager",
             "rewardBtn": [f"{card}/Day{n}" for n in range(1, 15)],
             "ClaimBtn": f"{card}/ClaimBtn",
             "claimedStamp": [f"{card}/Day{n}/Stamp:Image" for n in range(1, 15)],
             "panel": panel,
             "dayLabel": f"{card}/DayLabel:Text"},
        ], [
            menu_button("DailyRewardBtn", (-440, -40), "calendar", "DAILY", mgr, "OpenPanel", "ClaimDone"),
            menu_button("SpinWheelBtn", (440, -40), "prize_wheel", "SPIN", "/Canvas/SpinWheel:ScreenControl", "Show",
                        "SpinDone"),
            obj("DailyRewardPanel", None, [fullscreen([0, 0, 0, 0.7], True), {"type": "ModalPanel", "closes": True}], [
                obj("Card", (0, 0), [img([1060, 600], CARD, corner=30)], [
                    obj("Heading", (0, 248), [text([700, 64], "DAILY REWARD", 50, GOLD)]),
                    obj("DayLabel", (0, 196), [text([760, 40], "", 28, PALE)]),
                    *days,
                    obj("ClaimBtn", (0, -226), [img([320, 96], GREEN, corner=26), button([320, 96], mgr, "ClaimReward")],
                        [obj("Label", (0, 0), [text([320, 96], "CLAIM", 46)])]),
                    close_button("DailyClose", (476, 246), mgr, "ClosePanel"),
                ]),
            ], active=False),
        ]),
    }


# ---------------------------------------------------------------- wheel
PRIZES = [("", "FREE\nSPIN"), ("coin", "5000"), ("bar", "2"), ("coin", "1000"), ("bar", "5"), ("", "NO\nLUCK")]


def wheel():
    global ROOT
    ROOT = "/Canvas/SpinWheel"
    panel = f"{ROOT}/SpinWheelPanel"
    card = f"{panel}/Card"
    wheel_path = f"{card}/Wheel:SpinWheel"
    labels = []
    for k, (icon, label) in enumerate(PRIZES):
        kids = [obj("Icon", (0, 30), [img([50, 50], "#ffffff", icon, raycast=False)])] if icon else []
        labels.append(obj(f"Prize{k}", (0, 0), [text([130, 70 if not icon else 40], label, 30 if icon else 26,
                                                        shadow=True)], kids))
    return {
        "comment": "The spin wheel's panel (its menu button is with the calendar's): the wheel, its pointer, upright prize labels that ride round with it, the spin and watch-video buttons "
                   "and the no-spin-left overlay. Sits under the menu's Canvas, before its pop-ups. Written by "
                   "tools/gen_reward_prefabs.py.",
        "object": obj("SpinWheel", None, [fullscreen([0, 0, 0, 0], False),
                                          {"type": "ScreenControl", "panel": panel}], [
            obj("SpinWheelPanel", None, [fullscreen([0, 0, 0, 0.7], True), {"type": "ModalPanel", "closes": True}], [
                obj("Card", (0, 0), [img([1040, 600], CARD, corner=30)], [
                    obj("Wheel", (-230, -22), [
                        img([500, 500], "#ffffff", "prize_wheel", raycast=False),
                        {"type": "SpinWheel", "prize": [0, 1, 2, 3, 4, 5],
                         "animationCurves": ["easeOutQuad", "easeOutCubic", "easeOutQuart", "easeOutQuint",
                                             "easeOutSine", "easeOutCirc"],
                         "NoSpinLeft": f"{card}/NoSpinLeft",
                         "videosNotAvailable": f"{card}/VideosNotAvailable",
                         "segmentLabels": [f"{card}/Prize{k}" for k in range(6)],
                         "labelRadius": 160},
                    ]),
                    *labels,
                    obj("Pointer", (-230, 244), [img([64, 64], "#ffffff", "wheel_pointer", raycast=False)]),
                    obj("NoSpinLeft", (-230, -22), [img([500, 500], [0.05, 0.08, 0.13, 0.72], "circle", raycast=False)], [
                        obj("Plate", (0, 0), [img([430, 160], DEEP, corner=26, raycast=False)], [
                            obj("Title", (0, 28), [text([400, 60], "NO SPIN LEFT", 46, GOLD)]),
                            obj("Body", (0, -34), [text([400, 44], "Come back tomorrow", 28, PALE)]),
                        ]),
                    ], active=False),
                    obj("Heading", (255, 200), [text([460, 64], "SPIN THE WHEEL", 46, GOLD)]),
                    obj("Body", (255, 140), [text([460, 40], "One free spin every reward day", 26, PALE)]),
                    obj("SpinBtn", (255, 30), [img([320, 110], "#ffb52e", corner=30), button([320, 110], wheel_path, "DoSpin")],
                        [obj("Label", (0, 0), [text([320, 110], "SPIN", 56, INK, shadow=False)])]),
                    obj("WatchVideo", (255, -100), [img([420, 90], BLUE, corner=24),
                                                    button([420, 90], wheel_path, "ShowRewardedVideo")], [
                        obj("Icon", (-168, 0), [img([50, 50], "#ffffff", "video", raycast=False)]),
                        obj("Label", (28, 0), [text([320, 90], "VIDEO: ONE MORE SPIN", 24)]),
                    ]),
                    obj("VideosNotAvailable", (255, -185), [text([460, 40], "No video available right now", 26, "#ff8a7a")],
                        active=False),
                    obj("Hint", (255, -245), [text([460, 36], "Space bar: spin", 22, PALE)]),
                    close_button("WheelClose", (466, 246), f"{ROOT}:ScreenControl", "Hide"),
                ]),
            ], active=False),
        ]),
    }


# ---------------------------------------------------------------- garage
def garage():
    root = "/Canvas/GarageRewards"
    handler = "/Garage:TrainSelectionHandler"

    def corner(name, anchor_x, pos, size, comps, kids):
        for c in comps:
            c["anchorMin"] = [anchor_x, 0]
            c["anchorMax"] = [anchor_x, 0]
        return obj(name, pos, comps, kids)

    return {
        "comment": "The garage's free rewards: the subscribe button (7000 coins once) and the no-video message. Sits under the garage's Canvas, "
                   "before its pop-ups. Written by tools/gen_reward_prefabs.py.",
        "object": obj("GarageRewards", None, [fullscreen([0, 0, 0, 0], False),
                                              {"type": "RewardedAd", "notAvailable": f"{root}/AdsNotAvailable"}], [
            corner("Subscribe", 0, (125, 188), [210, 90],
                   [img([210, 90], RED, corner=22), button([210, 90], handler, "SubscribeYoutube")],
                   [obj("Label", (0, 14), [text([200, 40], "SUBSCRIBE", 28)]),
                    obj("Reward", (0, -20), [text([200, 30], "+7000", 24, GOLD)])]),
            obj("AdsNotAvailable", (0, 170), [img([600, 60], DEEP, corner=30, raycast=False)],
                [obj("Label", (0, 0), [text([580, 56], "No video available right now", 28, "#ff8a7a")])], active=False),
        ]),
    }


def main():
    for name, data in (("DailyRewardPanel", calendar()), ("SpinWheelPanel", wheel()), ("GarageRewards", garage())):
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
