#!/usr/bin/env python3
"""Writes the shipped levels (content/templates/levels/levelN.json) and the level list
(content/levels.json: the order and the names) from the table below: one entry per level with its road (spline points) and what stands
on it, by distance along the road and sideways offset.

    tools/levels/make_levels.py            # rewrite the files
    build/release/bin/wobble validate && build/release/bin/wobble bot

Item forms (distance d along the road, offset x across it, + right):
    ("growth", from, to, x, width)   ("melt", from, to, x, width)
    ("grinder", d, x)  ("press", d, x)  ("hammer", d, phase)  ("flame", d, "left"|"right")
    ("diamond", d, x)  ("diamonds", d, x, count, spacing)   a run along the road (written in
                                                          the short form, "along")
    ("enemy", d, x, kg, variant 1-4)
    ("finish", d)
"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")

FULL = 7  # a growth or melt stretch across the whole road

LEVELS = [
    {"name": "First Steps",
     "about": "A gentle start: growth stretches, three diamonds in a row, one grinder on the left.",
     "points": [[0, 0, 0], [0, 0, 60], [10, 0, 120], [-6, 0, 180], [0, 0, 250]],
     "items": [("growth", 4, 34, 0, FULL), ("diamonds", 42, 0, 3, 3),
               ("grinder", 66, -1.7), ("growth", 84, 108, 1.6, 3.8),
               ("diamonds", 116, 1.6, 2, 3), ("growth", 140, 168, 0, FULL),
               ("finish", 200)]},
    {"name": "Side Steps",
     "about": "Two grinders on alternate sides and a melt stretch to keep off.",
     "points": [[0, 0, 0], [0, 0, 50], [-12, 1, 110], [8, 0, 170], [0, 0, 260]],
     "items": [("growth", 4, 30, 0, FULL), ("grinder", 46, 1.7), ("diamonds", 56, -1.8, 3, 3),
               ("melt", 74, 96, 1.6, 3.8), ("grinder", 108, -1.7), ("diamond", 118, 1.8),
               ("growth", 140, 172, 0, FULL), ("finish", 208)]},
    {"name": "Little Ones",
     "about": "Small enemies to absorb beside a grinder in the middle; a running start helps.",
     "points": [[0, 0, 0], [0, 0, 40], [14, 2, 100], [0, 0, 160], [-10, 0, 220], [0, 0, 270]],
     "items": [("growth", 4, 28, 0, FULL), ("enemy", 40, -1.9, 10, 1), ("enemy", 40, 1.9, 12, 2),
               ("grinder", 60, 0), ("diamonds", 72, 2.0, 3, 3), ("melt", 90, 104, -1.6, 3.8),
               ("enemy", 116, 1.8, 18, 3), ("growth", 130, 160, 0, FULL), ("diamond", 170, -1.8),
               ("finish", 214)]},
    {"name": "Hammer Time",
     "about": "A hammer swinging over the road: wait for its swing by taking the side it leaves.",
     "points": [[0, 0, 0], [0, 0, 60], [-10, 0, 120], [10, 3, 190], [0, 0, 270], [0, 0, 300]],
     "items": [("growth", 4, 30, 0, FULL), ("grinder", 44, 0), ("diamonds", 52, -2.0, 2, 3),
               ("hammer", 70, 0.0), ("growth", 84, 104, -1.6, 3.8), ("enemy", 114, 1.8, 20, 1),
               ("hammer", 128, 0.5), ("melt", 140, 156, 0, 3.0), ("growth", 166, 196, 0, FULL),
               ("diamond", 204, 0), ("finish", 232)]},
    {"name": "Stamping Ground",
     "about": "Presses in their frames on either side of the road, and a heavy enemy in the middle.",
     "points": [[0, 0, 0], [0, 0, 50], [12, 0, 110], [12, 2, 160], [-8, 0, 230], [0, 0, 310]],
     "items": [("growth", 4, 32, 0, FULL), ("press", 46, -1.6), ("diamonds", 46, 2.2, 2, 3),
               ("enemy", 66, 0, 90, 2), ("press", 84, 1.6), ("growth", 96, 118, -1.6, 3.8),
               ("grinder", 132, 1.6), ("diamond", 132, -2.2), ("melt", 146, 166, -1.6, 3.8),
               ("growth", 180, 210, 0, FULL), ("enemy", 222, -1.8, 25, 4), ("finish", 246)]},
    {"name": "Fire Walk",
     "about": "Flame jets from each edge in turn, and a grinder between them.",
     "points": [[0, 0, 0], [0, 0, 60], [-14, 0, 130], [6, 2, 200], [-4, 0, 260], [0, 0, 320]],
     "items": [("growth", 4, 30, 0, FULL), ("flame", 44, "left"), ("flame", 56, "right"),
               ("grinder", 70, 0), ("diamonds", 80, 2.0, 3, 3), ("flame", 100, "right"),
               ("enemy", 100, -2.0, 30, 3), ("growth", 114, 138, 1.6, 3.8), ("flame", 150, "left"),
               ("melt", 162, 178, -1.6, 3.8), ("hammer", 190, 0.25),
               ("growth", 204, 232, 0, FULL), ("finish", 258)]},
    {"name": "Heavyweights",
     "about": "Enemies of every look, heavier and lighter side by side: the lighter side grows.",
     "points": [[0, 0, 0], [0, 0, 50], [10, 1, 120], [-10, 0, 200], [6, 0, 270], [0, 0, 340]],
     "items": [("growth", 4, 28, 0, FULL), ("enemy", 40, -1.9, 15, 1), ("enemy", 40, 1.9, 80, 2),
               ("grinder", 58, -0.6), ("enemy", 74, -1.9, 90, 3), ("enemy", 74, 1.9, 20, 4),
               ("diamonds", 86, 1.9, 3, 3), ("melt", 104, 122, 0, 3.0),
               ("enemy", 134, 1.9, 120, 1), ("diamond", 134, -2.3),
               ("growth", 150, 180, 0, FULL), ("press", 196, 0), ("enemy", 212, -1.9, 30, 2),
               ("enemy", 212, 1.9, 140, 4), ("growth", 226, 250, 0, FULL), ("finish", 276)]},
    {"name": "The Gauntlet",
     "about": "Grinders, a hammer and a press close together; diamonds sit next to the blades.",
     "points": [[0, 0, 0], [0, 0, 40], [-12, 0, 100], [-12, 3, 150], [10, 0, 220], [0, 0, 330]],
     "items": [("growth", 4, 30, 0, FULL), ("grinder", 42, -1.6), ("grinder", 54, 1.6),
               ("diamond", 54, -0.9), ("hammer", 70, 0.6), ("press", 86, -1.6),
               ("diamond", 86, 1.2), ("grinder", 100, 0), ("growth", 110, 130, -1.6, 3.8),
               ("flame", 142, "right"), ("enemy", 156, -1.8, 40, 1), ("melt", 168, 184, 0, 3.0),
               ("growth", 196, 226, 0, FULL), ("enemy", 236, 1.8, 35, 2), ("finish", 262)]},
    {"name": "Switchback",
     "about": "Tight bends with growth and melt stretches swapping sides.",
     "points": [[0, 0, 0], [0, 0, 40], [16, 0, 80], [-10, 2, 130], [14, 0, 180], [-8, 0, 240],
                [0, 0, 330]],
     "items": [("growth", 4, 26, 0, FULL), ("growth", 34, 52, -1.6, 3.8), ("melt", 34, 52, 1.6, 3.8),
               ("grinder", 64, 0), ("melt", 76, 94, -1.6, 3.8), ("growth", 76, 94, 1.6, 3.8),
               ("flame", 106, "left"), ("enemy", 118, -1.8, 45, 3), ("diamonds", 118, 2.0, 3, 3),
               ("hammer", 136, 0.1), ("press", 152, 1.6), ("diamond", 152, -2.2),
               ("growth", 166, 196, 0, FULL), ("enemy", 208, 0, 60, 4), ("diamond", 208, 2.3),
               ("growth", 220, 244, 0, FULL), ("finish", 270)]},
    {"name": "Everything Goes",
     "about": "Every track object on one road; the heavy enemies force a side.",
     "points": [[0, 0, 0], [0, 0, 50], [-14, 0, 110], [8, 3, 170], [12, 0, 230], [-6, 0, 300],
                [0, 0, 380]],
     "items": [("growth", 4, 30, 0, FULL), ("grinder", 42, 0), ("diamonds", 50, -2.0, 2, 3),
               ("flame", 62, "right"), ("enemy", 76, -1.9, 25, 1), ("enemy", 76, 1.9, 95, 2),
               ("hammer", 92, 0.3), ("melt", 104, 120, -1.6, 3.8), ("growth", 104, 120, 1.6, 3.8),
               ("press", 134, -1.6), ("diamond", 134, 1.9), ("flame", 148, "left"),
               ("enemy", 162, 0, 120, 3), ("enemy", 162, 2.3, 20, 4), ("grinder", 178, 1.6),
               ("growth", 192, 222, 0, FULL), ("enemy", 234, -1.8, 40, 1), ("diamond", 234, 1.9),
               ("growth", 244, 270, 0, FULL), ("finish", 296)]},
    {"name": "Melting Point",
     "about": "Long melt stretches with narrow growth lanes; grow on the right line to pass x5.",
     "points": [[0, 0, 0], [0, 0, 60], [12, 2, 130], [-12, 0, 200], [8, 3, 270], [0, 0, 360],
                [0, 0, 400]],
     "items": [("growth", 4, 30, 0, FULL), ("melt", 40, 70, 0, 3.0), ("diamonds", 44, 2.4, 3, 4),
               ("grinder", 80, -1.6), ("enemy", 80, 2.2, 20, 2), ("hammer", 96, 0.7),
               ("flame", 110, "left"), ("melt", 122, 140, 1.6, 3.8), ("growth", 122, 140, -1.6, 3.8),
               ("press", 152, 1.6), ("enemy", 152, -1.9, 30, 3), ("grinder", 168, 0),
               ("flame", 182, "right"), ("enemy", 196, 0, 130, 4), ("diamond", 196, -2.3),
               ("growth", 210, 236, 0, FULL), ("enemy", 248, 1.8, 35, 1), ("diamond", 248, -1.9),
               ("growth", 258, 290, 0, FULL), ("finish", 318)]},
    {"name": "Grand Finale",
     "about": "The longest road: every hazard twice, enemies of all four looks, diamonds on the risky lines.",
     "points": [[0, 0, 0], [0, 0, 50], [-14, 0, 110], [10, 3, 180], [14, 0, 250], [-10, 2, 320],
                [4, 0, 400], [0, 0, 440]],
     "items": [("growth", 4, 30, 0, FULL), ("grinder", 42, 1.6), ("diamond", 42, -0.9),
               ("flame", 56, "left"), ("enemy", 70, -1.9, 20, 1), ("enemy", 70, 1.9, 90, 2),
               ("hammer", 86, 0.4), ("press", 102, -1.6), ("diamond", 102, 1.4),
               ("melt", 114, 132, 1.6, 3.8), ("growth", 114, 132, -1.6, 3.8),
               ("grinder", 144, 0), ("flame", 158, "right"), ("enemy", 172, 1.9, 30, 3),
               ("enemy", 172, -1.9, 110, 4), ("hammer", 188, 0.8), ("press", 204, 1.6),
               ("diamond", 204, -2.2), ("melt", 216, 232, 0, 3.0), ("grinder", 244, -1.6),
               ("enemy", 244, 2.2, 25, 2), ("growth", 258, 284, 0, FULL),
               ("enemy", 296, -1.8, 45, 1), ("diamond", 296, 1.9), ("growth", 306, 334, 0, FULL),
               ("finish", 362)]},
]

HEAD = [
    {"id": "spline", "name": "Spline", "components": [
        {"type": "MeshRenderer", "fields": {"_mesh": "Named", "_meshName": "SplineRibbon",
                                            "_meshBoundsSize": [8, 0.2, 1], "_materials": ["Road"],
                                            "_colorProperties": ["_Color"], "_colorValues": ["#5A5F66FF"]}},
        {"type": "Spline", "fields": {"_points": None}}]},
    {"template": "templates/player/player.json", "id": "player", "name": "Player", "overrides": [
        {"type": "SplineFollower", "fields": {"_spline": {"ref": "spline"}}},
        {"type": "SimpleSplinePlayer", "fields": {"_spline": {"ref": "spline"}}}]},
    {"template": "templates/player/camera_rig.json", "id": "cameraRig", "name": "CameraRig", "overrides": [
        {"type": "SplineFollower", "fields": {"_spline": {"ref": "spline"}}},
        {"type": "SplineCameraFollower", "fields": {"splinePlayer": {"ref": "player"}}}]},
]


def placed(template, name, d, x, overrides=None):
    entry = {"template": "templates/track/" + template, "name": name,
             "components": [{"type": "SplinePlacement", "fields": {
                 "_spline": {"ref": "spline"}, "_distance": d, "_offset": [x, 0]}}]}
    if overrides:
        entry["overrides"] = overrides
    return entry


def strip(template, name, a, b, x, width):
    return {"template": "templates/track/" + template, "name": name, "overrides": [
        {"type": "SplineStrip", "fields": {"_spline": {"ref": "spline"}, "_from": a, "_to": b,
                                            "_offset": x, "_width": width}}]}


def children_of(items):
    counts = {}
    out = []

    def name(kind):
        counts[kind] = counts.get(kind, 0) + 1
        return kind + str(counts[kind])

    for item in items:
        kind = item[0]
        if kind == "growth":
            out.append(strip("growth_ribbon.json", name("Growth"), *item[1:]))
        elif kind == "melt":
            out.append(strip("melt_ribbon.json", name("Melt"), *item[1:]))
        elif kind == "grinder":
            out.append(placed("grinder.json", name("Grinder"), item[1], item[2]))
        elif kind == "press":
            out.append(placed("press.json", name("Press"), item[1], item[2]))
        elif kind == "hammer":
            out.append(placed("hammer.json", name("Hammer"), item[1], 0, [
                {"path": "Pivot", "type": "HazardMotion", "fields": {"_phase": item[2]}}]))
        elif kind == "flame":
            side = item[2]
            out.append(placed("flame_%s.json" % side, name("Flame" + side.capitalize()), item[1], 0))
        elif kind == "diamond":
            out.append(placed("diamond.json", name("Diamond"), item[1], item[2]))
        elif kind == "diamonds":
            # The short form: one entry for the whole run, which the loader makes into `count`
            # diamonds, named on from the level's count, exactly as if each were written out.
            d, x, count, spacing = item[1:]
            first = counts.get("Diamond", 0) + 1
            counts["Diamond"] = first + count - 1
            out.append({"template": "templates/track/diamond.json", "name": "Diamond",
                        "along": {"spline": "spline", "from": d, "to": d + (count - 1) * spacing,
                                  "every": spacing, "offset": x, "numberFrom": first}})
        elif kind == "enemy":
            d, x, kg, variant = item[1:]
            out.append(placed("enemy.json", name("Enemy"), d, x, [
                {"type": "Enemy", "fields": {"_level": kg, "_enemyCharacters": "Enemy%d" % variant}}]))
        elif kind == "finish":
            out.append(placed("finish_row.json", "FinishRow", item[1], 0))
        else:
            sys.exit("unknown item kind " + kind)
    return out


def level_document(number, level):
    head = json.loads(json.dumps(HEAD))
    head[0]["components"][1]["fields"]["_points"] = level["points"]
    return {
        "// about": "Level %d, \"%s\": %s Written by tools/levels/make_levels.py." % (
            number, level["name"], level["about"]),
        "objects": [{"name": "Level%d" % number,
                     "components": [{"type": "Level", "fields": {
                         "levelSpline": {"ref": "spline"}, "playerFollower": {"ref": "player"},
                         "splineCameraFollower": {"ref": "cameraRig"}}}],
                     "children": head + children_of(level["items"])}]}


def write(path, document):
    """One child per line keeps the files readable and their diffs small."""
    root = document["objects"][0]
    compact = {"separators": (", ", ": ")}
    children = ",\n".join("       " + json.dumps(c, **compact) for c in root["children"])
    text = ('{\n  "// about": %s,\n  "objects": [\n    {"name": %s,\n     "components": %s,\n'
            '     "children": [\n%s\n     ]}\n  ]\n}\n') % (
        json.dumps(document["// about"]), json.dumps(root["name"]),
        json.dumps(root["components"], **compact), children)
    with open(path, "w") as f:
        f.write(text)


def write_level_list(path, levels):
    """The game plays the levels in this order; the bot, the validator and the map read it too."""
    entries = ",\n".join(
        '       {"name": %s, "components": [{"type": "LevelEntry", "fields": {"_level": '
        '{"file": "templates/levels/level%d.json"}}}]}' % (json.dumps(level["name"]), number)
        for number, level in enumerate(levels, 1))
    text = ('{\n  "// about": %s,\n  "objects": [\n    {"name": "Levels",\n'
            '     "components": [{"type": "LevelList"}],\n     "children": [\n%s\n     ]}\n  ]\n}\n') % (
        json.dumps("The levels in playing order, one child per level named after it: the game "
                   "scene's level manager plays this list, and wobble bot, validate and map read "
                   "it. Written by tools/levels/make_levels.py."), entries)
    with open(path, "w") as f:
        f.write(text)


def main():
    for number, level in enumerate(LEVELS, 1):
        write(os.path.join(ROOT, "templates", "levels", "level%d.json" % number),
              level_document(number, level))
    write_level_list(os.path.join(ROOT, "levels.json"), LEVELS)


if __name__ == "__main__":
    main()
