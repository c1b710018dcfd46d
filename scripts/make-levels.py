#!/usr/bin/env python3
"""Makes the five depot levels from one description per depot.

Each depot is described once below (DEPOTS): its hall (width, depth, inner walls), its port
row, its machine lines and their package kinds, where its stations, hover board, gift room,
office, drones and courier stand, its prices and upgrade ladders, its chain of tasks, and its
theme (floor, walls, props, outdoor surroundings, the sky and the light's colour). Every kind has its own package model
(KIND_MODELS), also shown as the icon on top of its machine.

What is the same on every level (managers, HUD, popups, panels, the ads manager, the task
panel's frame, the car, worker, drone and bonus templates) is read from the base file,
assets/scenes/level1.json, and copied into every level: objects the generator makes are
replaced, a few shared ones get their places and lists set, everything else is kept as it is.
Made anew (see is_generated): Depot, Back Hall, Back Hall Wall, Surroundings, Port 3 Offer, the
next-level gate, the trophy zone and hall, every "... Line", "... Pad" (but the gift room's),
"Port ..." (but Port 1 Extras) and "... Zone" (but the gift room's and the office's), the
package templates and the task rows. Set in place (see place_features): the courier's start
and maxHold (always the first of the courier station's capacities), the camera, the central
position, Port 1 Extras' stations and ladders, the game manager's first machine, the hover
board, gift room, office, drones, tutorial pointer and the task manager's first task.
The generator is idempotent, so after editing level 1's shared parts run it again:

Usage: scripts/make-levels.py   (from the repository root; rewrites levels 1 to 5 and build.json)
"""
import copy
import json
import math
from pathlib import Path

SCENES = Path("assets/scenes")
BASE = SCENES / "level1.json"
NORTH = 12.0  # the ports' side of every hall; the road runs beyond it
PORT_Z = 12.0
PORT_ZONE_Z = 10.8

# The money a car pays per kind (the game's kind table), for pricing and task rewards.
KIND_MONEY = {"Orange": 1, "Egg": 2, "Meat": 3, "Apple": 3, "Coffee": 4, "Soda": 5,
              "Pink Drink": 5, "Cold Coffee": 6, "Gold": 7, "Diamond": 7, "Money": 8}
# What a task title calls a kind's packages; it always contains the kind's name in lower case.
KIND_WORDS = {"Orange": "oranges", "Egg": "eggs", "Meat": "meat trays", "Apple": "apples",
              "Coffee": "coffee cups", "Soda": "soda cans", "Pink Drink": "pink drinks",
              "Cold Coffee": "cold coffees", "Gold": "gold bars", "Diamond": "diamonds",
              "Money": "money bags"}


def mesh(primitive, size, color, offset=None):
    m = {"type": "MeshRenderer", "primitive": primitive, "size": size, "color": color}
    if offset:
        m["offset"] = offset
    return m


def part(name, position, primitive, size, color, rotation=None, children=None):
    o = {"name": name, "position": position, "components": [mesh(primitive, size, color)]}
    if rotation:
        o["rotation"] = rotation
    if children:
        o["children"] = children
    return o


def obstacle(name, position, size, color):
    return {"name": name, "position": position, "components": [
        {"type": "NavSurface", "kind": "obstacle", "size": size}, mesh("box", size, color)]}


def text(name, position, words, size, color):
    return {"name": name, "position": position,
            "components": [{"type": "Text", "text": words, "fontSize": size, "color": color}]}


# ---- package models: the box of the package prefab (0.7 x 0.48 x 0.7, tape on top) gets its
# colour and shape per kind, and the kind's goods on top. No two kinds share a look.
KIND_MODELS = {
    "Orange": {"box": {"color": [0.86, 0.66, 0.42]}, "tape": [0.95, 0.55, 0.1], "goods": [
        part("Orange 1", [-0.15, 0.6, 0], "sphere", [0.24, 0.24, 0.24], [1, 0.55, 0.1]),
        part("Orange 2", [0.15, 0.6, 0.05], "sphere", [0.24, 0.24, 0.24], [1, 0.6, 0.12]),
        part("Leaf", [0.15, 0.73, 0.05], "sphere", [0.1, 0.04, 0.06], [0.2, 0.6, 0.2])]},
    "Egg": {"box": {"size": [0.75, 0.3, 0.62], "offset": [0, 0.15, 0],
                    "color": [0.97, 0.93, 0.8]}, "tape": [0.85, 0.8, 0.65], "tape_y": 0.305,
            "goods": [
        part("Egg 1", [-0.2, 0.38, 0], "sphere", [0.16, 0.2, 0.16], [1, 0.98, 0.92]),
        part("Egg 2", [0, 0.38, 0.05], "sphere", [0.16, 0.2, 0.16], [0.96, 0.86, 0.7]),
        part("Egg 3", [0.2, 0.38, -0.02], "sphere", [0.16, 0.2, 0.16], [1, 0.98, 0.92])]},
    "Apple": {"box": {"color": [0.55, 0.75, 0.35]}, "tape": [0.85, 0.1, 0.15], "goods": [
        part("Apple", [0, 0.62, 0], "sphere", [0.3, 0.27, 0.3], [0.85, 0.1, 0.15]),
        part("Stem", [0, 0.79, 0], "cylinder", [0.03, 0.1, 0.03], [0.4, 0.25, 0.1]),
        part("Leaf", [0.06, 0.8, 0], "sphere", [0.1, 0.03, 0.05], [0.2, 0.65, 0.2])]},
    "Meat": {"box": {"size": [0.74, 0.2, 0.56], "offset": [0, 0.1, 0],
                     "color": [0.95, 0.95, 0.95]}, "tape": [0.8, 0.25, 0.25], "tape_y": 0.205,
             "goods": [
        part("Steak", [0, 0.27, 0], "sphere", [0.52, 0.14, 0.38], [0.72, 0.18, 0.18]),
        part("Fat", [0.12, 0.31, 0.05], "sphere", [0.18, 0.06, 0.12], [0.98, 0.9, 0.85]),
        part("Film", [0, 0.3, 0], "box", [0.7, 0.02, 0.52], [0.9, 0.95, 1, 0.35])]},
    "Coffee": {"box": {"size": [0.62, 0.36, 0.62], "offset": [0, 0.18, 0],
                       "color": [0.42, 0.26, 0.14]}, "tape": [0.9, 0.85, 0.75], "tape_y": 0.365,
               "goods": [
        part("Cup", [0, 0.56, 0], "cylinder", [0.28, 0.36, 0.28], [0.98, 0.97, 0.94]),
        part("Sleeve", [0, 0.54, 0], "cylinder", [0.3, 0.14, 0.3], [0.55, 0.35, 0.18]),
        part("Lid", [0, 0.76, 0], "cylinder", [0.31, 0.05, 0.31], [0.25, 0.15, 0.1])]},
    "Soda": {"box": {"size": [0.7, 0.22, 0.7], "offset": [0, 0.11, 0],
                     "color": [0.2, 0.3, 0.7]}, "tape": [0.85, 0.85, 0.9], "tape_y": 0.225,
             "goods": [
        part("Can 1", [-0.16, 0.45, 0], "cylinder", [0.22, 0.44, 0.22], [0.9, 0.1, 0.12]),
        part("Top 1", [-0.16, 0.68, 0], "cylinder", [0.2, 0.03, 0.2], [0.85, 0.85, 0.88]),
        part("Can 2", [0.16, 0.45, 0], "cylinder", [0.22, 0.44, 0.22], [0.9, 0.1, 0.12]),
        part("Top 2", [0.16, 0.68, 0], "cylinder", [0.2, 0.03, 0.2], [0.85, 0.85, 0.88])]},
    "Pink Drink": {"box": {"size": [0.6, 0.26, 0.6], "offset": [0, 0.13, 0],
                           "color": [0.98, 0.85, 0.92]}, "tape": [0.95, 0.4, 0.65],
                   "tape_y": 0.265, "goods": [
        part("Bottle", [0, 0.55, 0], "cylinder", [0.26, 0.5, 0.26], [0.96, 0.45, 0.7, 0.9]),
        part("Neck", [0, 0.86, 0], "cylinder", [0.12, 0.14, 0.12], [0.96, 0.45, 0.7, 0.9]),
        part("Cap", [0, 0.95, 0], "cylinder", [0.14, 0.05, 0.14], [1, 1, 1]),
        part("Label", [0, 0.55, 0], "cylinder", [0.27, 0.16, 0.27], [1, 0.95, 0.98])]},
    "Cold Coffee": {"box": {"size": [0.64, 0.3, 0.64], "offset": [0, 0.15, 0],
                            "color": [0.55, 0.8, 0.95]}, "tape": [0.35, 0.22, 0.12],
                    "tape_y": 0.305, "goods": [
        part("Cup", [0, 0.52, 0], "cylinder", [0.3, 0.42, 0.3], [0.62, 0.42, 0.26, 0.85]),
        part("Dome", [0, 0.74, 0], "sphere", [0.31, 0.14, 0.31], [0.9, 0.95, 1, 0.6]),
        part("Straw", [0.05, 0.9, 0], "cylinder", [0.04, 0.34, 0.04], [0.2, 0.7, 0.3])]},
    "Gold": {"box": {"size": [0.6, 0.38, 0.6], "offset": [0, 0.19, 0],
                     "color": [0.25, 0.22, 0.3]}, "tape": [1, 0.84, 0.1], "tape_y": 0.385,
             "goods": [
        part("Bar 1", [-0.1, 0.43, 0], "box", [0.34, 0.09, 0.16], [1, 0.84, 0.1]),
        part("Bar 2", [0.12, 0.43, 0.02], "box", [0.34, 0.09, 0.16], [1, 0.8, 0.08]),
        part("Bar 3", [0, 0.52, 0.01], "box", [0.34, 0.09, 0.16], [1, 0.88, 0.2])]},
    "Diamond": {"box": {"size": [0.56, 0.3, 0.56], "offset": [0, 0.15, 0],
                        "color": [0.35, 0.1, 0.4]}, "tape": [0.8, 0.8, 0.85], "tape_y": 0.305,
                "goods": [
        part("Gem", [0, 0.55, 0], "box", [0.26, 0.26, 0.26], [0.6, 0.9, 1, 0.9], [45, 0, 45]),
        part("Sparkle", [0.1, 0.7, 0.05], "sphere", [0.06, 0.06, 0.06], [1, 1, 1])]},
    "Money": {"box": {"size": [0.7, 0.16, 0.5], "offset": [0, 0.08, 0],
                      "color": [0.2, 0.45, 0.25]}, "tape": [0.95, 0.85, 0.3], "tape_y": 0.165,
              "goods": [
        part("Bills", [0, 0.26, 0], "box", [0.6, 0.2, 0.34], [0.55, 0.8, 0.5]),
        part("Band", [0, 0.26, 0], "box", [0.12, 0.21, 0.35], [0.95, 0.85, 0.3]),
        part("Coin", [0.22, 0.4, 0.05], "cylinder", [0.16, 0.03, 0.16], [1, 0.84, 0.1])]},
}


def package_template(kind):
    model = KIND_MODELS[kind]
    box = dict(model["box"])
    overrides = {"": {"tag": "New %s Package" % kind, "components": {"MeshRenderer": box}},
                 "Tape": {"position": [0, model.get("tape_y", 0.485), 0],
                          "components": {"MeshRenderer": {"color": model["tape"]}}}}
    return {"prefab": "package", "name": kind + " Package", "overrides": overrides,
            "children": copy.deepcopy(model["goods"])}


def kind_icon(kind):
    """The kind's model on top of its machine, large, so a line tells its kind from afar."""
    model = KIND_MODELS[kind]
    box = model["box"]
    size = box.get("size", [0.7, 0.48, 0.7])
    offset = box.get("offset", [0, 0.24, 0])
    crate = {"name": "Crate", "components": [mesh("box", size, box["color"], offset)]}
    return {"name": "Icon", "position": [0, 3.05, 0], "scale": [1.5, 1.5, 1.5],
            "children": [crate] + copy.deepcopy(model["goods"])}


# ---- the upgrade stations: a desk with a terminal behind the pad the courier stands on, and a
# sign board on two posts, in the machines' steel with the station's own colour. The two stations
# stand side by side, so each one's board (and the label on it) leans to its outer side: their
# labels stay apart on a phone held upright.
STATION_STEEL = [0.36, 0.4, 0.48]
STATION_DARK = [0.22, 0.24, 0.28]
STATION_FRAME = [0.95, 0.95, 0.92]
STATION_LOOKS = {  # pad and trim, screen, the board's side (metres across from the pad's middle)
    "Courier Station": ([0.95, 0.75, 0.1], [1, 0.92, 0.6], -1.3),
    "Worker Station": ([0.3, 0.8, 0.95], [0.7, 0.95, 1], 1.3)}
STATION_PARTS = ("Pad", "Desk", "Terminal", "Post Left", "Post Right", "Board", "Sign")


def station_parts(name, words):
    trim, screen, side = STATION_LOOKS[name]
    return [
        part("Pad", [0, 0.02, 0], "plane", [2.2, 0, 2.2], trim + [0.85]),
        part("Desk", [0, 0.42, 1.45], "bevelled box", [1.9, 0.84, 0.7], STATION_STEEL, children=[
            part("Top", [0, 0.44, 0], "bevelled box", [2.0, 0.08, 0.8], trim),
            part("Band", [0, 0.1, -0.36], "box", [1.92, 0.12, 0.02], trim),
            part("Base", [0, -0.4, 0], "bevelled box", [2.0, 0.06, 0.8], STATION_DARK)]),
        part("Terminal", [0, 1.22, 1.5], "bevelled box", [0.9, 0.58, 0.08], STATION_DARK,
             rotation=[20, 0, 0], children=[
                 part("Screen", [0, 0.01, -0.05], "box", [0.76, 0.44, 0.02], screen),
                 part("Stand", [0, -0.38, 0.06], "cylinder", [0.12, 0.3, 0.12], STATION_DARK)]),
        part("Post Left", [side - 0.9, 0.72, 1.85], "cylinder", [0.1, 1.44, 0.1], STATION_STEEL),
        part("Post Right", [side + 0.9, 0.72, 1.85], "cylinder", [0.1, 1.44, 0.1], STATION_STEEL),
        part("Board", [side, 1.45, 1.85], "bevelled box", [1.9, 0.46, 0.08], trim, children=[
            part("Frame", [0, 0, 0.02], "bevelled box", [2.02, 0.58, 0.05], STATION_FRAME)]),
        text("Sign", [side, 1.45, 1.75], words, 30, [1, 1, 1])]


def dress_station(station, words):
    """Replaces the station's drawn parts, keeping what the game uses (its start position)."""
    kept = [c for c in station.get("children", []) if c["name"] not in STATION_PARTS]
    station["children"] = station_parts(station["name"], words) + kept


# ---- the depots

DEPOTS = [
    {   # 1: a green meadow, a square hall
        "number": 1, "name": "Meadow Depot",
        "hall": {"x": 0, "width": 28, "depth": 24, "back_depth": 12, "wall_height": 1.5},
        "ports": [-10, -5, 0, 5, 10],
        "port_prices": [50, 120, 400, 400, 400],
        "car_prices": [40, 80, 150], "car_capacities": [10, 14, 18, 24],
        "lines": [  # kind, x, z, price (0: open from the start), where its zone stands
            ("Orange", -11, 4, 0), ("Egg", -11, -4, 60), ("Apple", 2, 4, 200, [2, 0, 1.2])],
        "vip": ("Gold", 2, -4),
        "back_lines": [("Meat", -11, -18, 300)],
        "inner": [],
        "stations": {"courier": [-5, 7], "workers": [-1.5, 7]},
        "hover": [-2.5, -9], "gift_room": [11.9, -9], "office": [-11.8, -9.8],
        "drone_spots": [[-13, -6.5], [-6, -11.3], [12.5, -1], [12.5, 6]], "next_spot": [10.5, 1.5],
        "courier": [-4, 0], "camera": {"offset": [0, 22, -13], "pitch": 52, "fov": 52},
        "gift_price": 250, "office_price": 200, "next_price": 500,
        "ladders": {
            "capacity": ([8, 10, 12, 15, 18, 22], [40, 100, 200, 320, 450]),
            "speed": ([0.06, 0.07, 0.08, 0.09, 0.1], [50, 150, 260, 380]),
            "machines": ([10, 14, 18, 24], [80, 220, 380]),
            "worker_capacity": ([3, 4, 6, 8], [100, 240, 380]),
            "worker_speed": ([2.0, 2.5, 3.0, 3.5], [80, 220, 380]),
            "hire": ([0, 1, 2, 3, 4], [150, 250, 380, 450])},
        "task_reward": 40,
        "tasks": [("deliver", "Orange", 50), ("cars", 10), ("open", "Egg"),
                  ("deliver", "Egg", 60), ("zones", 5), ("open", "Apple"),
                  ("deliver", "Apple", 80), ("cars", 40), ("open", "Meat"),
                  ("deliver", "Orange", 400), ("deliver", "Meat", 150), ("zones", 10),
                  ("cars", 100)],
        "theme": {
            "floor": [0.78, 0.77, 0.72], "back_floor": [0.72, 0.72, 0.68],
            "walls": [0.55, 0.5, 0.45], "fences": [0.9, 0.75, 0.2],
            "ground": [0.47, 0.72, 0.36], "sidewalk": [0.7, 0.7, 0.68],
            "stripes": [0.95, 0.8, 0.2], "props": "meadow",
            "sky": [0.56, 0.8, 0.95], "light": [1, 1, 1],
            "gift_walls": [0.7, 0.45, 0.75], "office": [0.85, 0.88, 0.92],
            "office_roof": [0.3, 0.45, 0.7]},
    },
    {   # 2: a harbour quay, a wide and shallow hall; income counts double here
        "number": 2, "name": "Harbour Depot",
        "price_factor": 0.82,
        "hall": {"x": 1, "width": 36, "depth": 20, "back_depth": 14, "wall_height": 1.6},
        "ports": [-13, -6, 1, 8, 15],
        "port_prices": [80, 300, 900, 1200, 1500],
        "car_prices": [80, 160, 300, 500],
        "lines": [("Orange", -15, 5, 0), ("Coffee", -15, -1.5, 150),
                  ("Apple", 4, 5, 500, [4, 0, 2])],
        "vip": ("Diamond", 4, -3),
        "back_lines": [("Meat", -15, -14, 1000), ("Egg", -5, -14, 1500),
                       ("Soda", 6, -14, 2000)],
        "inner": [("Bollard 1", [-4, 0.6, 1], [0.8, 1.2, 0.8]),
                  ("Bollard 2", [12, 0.6, 1], [0.8, 1.2, 0.8])],
        "stations": {"courier": [-7, 8], "workers": [-3, 8]},
        "hover": [11.5, 6.5], "gift_room": [16.9, -4], "office": [-15, -5.8],
        "drone_spots": [[-8, -6], [0, -6.5], [11, -3], [-1, 4]], "next_spot": [15.5, 1.5],
        "courier": [-6, 1], "camera": {"offset": [0, 24, -13], "pitch": 55, "fov": 54},
        "gift_price": 700, "office_price": 600, "next_price": 3000,
        "ladders": {
            "capacity": ([8, 10, 12, 14, 17, 20, 24], [80, 200, 400, 650, 900, 1200]),
            "speed": ([0.06, 0.07, 0.08, 0.09, 0.1, 0.11], [100, 300, 520, 760, 1000]),
            "machines": ([10, 14, 18, 24, 30], [160, 440, 760, 1100]),
            "worker_capacity": ([2, 3, 4, 6, 8], [200, 480, 760, 1100]),
            "worker_speed": ([2.0, 2.5, 3.0, 3.5, 4.0], [160, 440, 760, 1100]),
            "hire": ([0, 1, 2, 3, 4, 5], [300, 500, 760, 900, 1200])},
        "task_reward": 80,
        "tasks": [("deliver", "Orange", 60), ("open", "Coffee"), ("cars", 15),
                  ("deliver", "Coffee", 80), ("open", "Apple"), ("zones", 6),
                  ("deliver", "Apple", 120), ("open", "Meat"), ("cars", 50),
                  ("open", "Egg"), ("deliver", "Meat", 150), ("open", "Soda"),
                  ("deliver", "Egg", 200), ("cars", 120)],
        "theme": {
            "floor": [0.62, 0.68, 0.74], "back_floor": [0.55, 0.6, 0.66],
            "walls": [0.16, 0.25, 0.45], "fences": [0.95, 0.95, 0.95],
            "ground": [0.2, 0.45, 0.7], "sidewalk": [0.55, 0.5, 0.42],
            "stripes": [1, 1, 1], "props": "harbour",
            "sky": [0.6, 0.76, 0.9], "light": [0.94, 1.0, 1.08],
            "gift_walls": [0.2, 0.55, 0.75], "office": [0.95, 0.95, 0.98],
            "office_roof": [0.85, 0.2, 0.2]},
    },
    {   # 3: a desert outpost, a narrow and deep hall with pillars
        "number": 3, "name": "Desert Depot",
        "price_factor": 0.27,
        "hall": {"x": 0, "width": 26, "depth": 28, "back_depth": 14, "wall_height": 1.4},
        "ports": [-9, -4.5, 0, 4.5, 9],
        "port_prices": [150, 700, 2000, 3000, 4000],
        "car_prices": [150, 300, 600, 900, 1300],
        "lines": [("Soda", -10, 5, 0), ("Pink Drink", -10, -1.5, 500),
                  ("Cold Coffee", -10, -8, 1200), ("Diamond", 3, 4, 2000, [3, 0, 1])],
        "vip": ("Coffee", 3, -5),
        "back_lines": [("Money", -10, -20, 3500), ("Gold", 3, -20, 4500),
                       ("Egg", -10, -27, 5000)],
        "inner": [("Pillar 1", [-2.5, 0.7, 0], [0.9, 1.4, 0.9]),
                  ("Pillar 2", [-2.5, 0.7, -9], [0.9, 1.4, 0.9]),
                  ("Pillar 3", [10.5, 0.7, 5], [0.9, 1.4, 0.9])],
        "stations": {"courier": [-5, 8], "workers": [-1.5, 8]},
        "hover": [3, -12], "gift_room": [10.9, -11], "office": [-10.8, -13],
        "drone_spots": [[-5, -14], [0, -9], [1.5, 7], [-1, -4]], "next_spot": [10, -1.5],
        "courier": [-4, 3], "camera": {"offset": [0, 21, -12], "pitch": 54, "fov": 54},
        "gift_price": 1500, "office_price": 1200, "next_price": 6000,
        "ladders": {
            "capacity": ([14, 16, 18, 21, 24, 28, 32, 36],
                         [150, 400, 800, 1300, 1800, 2400, 3000]),
            "speed": ([0.06, 0.07, 0.08, 0.09, 0.1, 0.11, 0.12],
                      [200, 600, 1000, 1500, 2000, 2600]),
            "machines": ([10, 14, 18, 24, 30, 36], [300, 900, 1500, 2200, 3000]),
            "worker_capacity": ([3, 4, 6, 8, 10, 12], [400, 900, 1500, 2200, 3000]),
            "worker_speed": ([2.0, 2.5, 3.0, 3.5, 4.0, 4.5], [300, 900, 1500, 2200, 3000]),
            "hire": ([0, 1, 2, 3, 4, 5, 6], [500, 900, 1400, 1900, 2500, 3200])},
        "task_reward": 150,
        "tasks": [("deliver", "Soda", 60), ("open", "Pink Drink"), ("cars", 15),
                  ("deliver", "Pink Drink", 100), ("open", "Cold Coffee"), ("zones", 6),
                  ("deliver", "Cold Coffee", 120), ("open", "Diamond"), ("cars", 60),
                  ("open", "Money"), ("deliver", "Diamond", 200), ("open", "Gold"),
                  ("deliver", "Money", 200), ("open", "Egg"), ("cars", 140)],
        "theme": {
            "floor": [0.82, 0.6, 0.42], "back_floor": [0.76, 0.55, 0.38],
            "walls": [0.7, 0.45, 0.3], "fences": [0.45, 0.3, 0.18],
            "ground": [0.93, 0.8, 0.55], "sidewalk": [0.8, 0.66, 0.45],
            "stripes": [0.55, 0.3, 0.15], "props": "desert",
            "sky": [0.98, 0.8, 0.56], "light": [1.12, 1.0, 0.84],
            "gift_walls": [0.9, 0.55, 0.2], "office": [0.95, 0.88, 0.72],
            "office_roof": [0.6, 0.3, 0.15]},
    },
    {   # 4: a snowy mountain yard, a broad hall with a planter
        "number": 4, "name": "Snow Depot",
        "price_factor": 0.14,
        "hall": {"x": 0, "width": 32, "depth": 26, "back_depth": 14, "wall_height": 1.6},
        "ports": [-12, -6, 0, 6, 12],
        "port_prices": [250, 1200, 3500, 5000, 6500],
        "car_prices": [250, 500, 900, 1400, 2000, 2700],
        "lines": [("Cold Coffee", -13, 5, 0), ("Apple", -13, -3, 900),
                  ("Gold", -13, -11, 2000), ("Money", 3, 5, 3000, [3, 0, 2]),
                  ("Diamond", 3, -4, 3800, [3, 0, -1.2])],
        "vip": ("Egg", 3, -11),
        "back_lines": [("Soda", -13, -20, 5500), ("Pink Drink", 3, -20, 6500),
                       ("Coffee", -13, -26.5, 7500)],
        "inner": [("Planter", [-7, 0.5, 1], [1.2, 1, 1.2])],
        "stations": {"courier": [-6, 8], "workers": [-2, 8]},
        "hover": [11, 6.5], "gift_room": [13.9, -9], "office": [-4, -11],
        "drone_spots": [[-7, -6], [2, -13.5], [14, 5], [10, -2]], "next_spot": [12.5, 1.5],
        "courier": [-4, 1], "camera": {"offset": [0, 23, -14], "pitch": 52, "fov": 55},
        "gift_price": 2500, "office_price": 2000, "next_price": 15000,
        "ladders": {
            "capacity": ([14, 16, 18, 21, 24, 28, 32, 36, 40],
                         [250, 700, 1300, 2000, 2800, 3600, 4500, 5500]),
            "speed": ([0.06, 0.07, 0.08, 0.09, 0.1, 0.11, 0.12, 0.13],
                      [300, 900, 1600, 2400, 3200, 4000, 5000]),
            "machines": ([10, 14, 18, 24, 30, 36, 42], [500, 1400, 2400, 3400, 4500, 5800]),
            "worker_capacity": ([3, 4, 6, 8, 10, 12, 14],
                                [600, 1400, 2300, 3300, 4400, 5600]),
            "worker_speed": ([2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0],
                             [500, 1300, 2200, 3200, 4300, 5500]),
            "hire": ([0, 1, 2, 3, 4, 5, 6, 7], [800, 1400, 2100, 2900, 3800, 4800, 6000])},
        "task_reward": 250,
        "tasks": [("deliver", "Cold Coffee", 60), ("open", "Apple"), ("cars", 15),
                  ("deliver", "Apple", 100), ("open", "Gold"), ("zones", 6),
                  ("open", "Money"), ("deliver", "Gold", 150), ("cars", 60),
                  ("open", "Diamond"), ("deliver", "Money", 200), ("open", "Soda"),
                  ("open", "Pink Drink"), ("deliver", "Diamond", 250), ("cars", 160)],
        "theme": {
            "floor": [0.86, 0.92, 0.97], "back_floor": [0.8, 0.87, 0.93],
            "walls": [0.62, 0.22, 0.18], "fences": [0.35, 0.22, 0.12],
            "ground": [0.96, 0.97, 1.0], "sidewalk": [0.75, 0.8, 0.86],
            "stripes": [0.2, 0.5, 0.85], "props": "snow",
            "sky": [0.8, 0.87, 0.96], "light": [0.94, 1.0, 1.1],
            "gift_walls": [0.3, 0.6, 0.9], "office": [0.6, 0.4, 0.25],
            "office_roof": [0.95, 0.97, 1.0]},
    },
    {   # 5: a city block at dusk, an L-shaped hall; the last depot ends with its trophy hall
        "number": 5, "name": "City Depot",
        "price_factor": 0.12,
        "hall": {"x": 1, "width": 34, "depth": 28, "back_depth": 14, "wall_height": 1.8,
                 "corner": {"x": 13, "z": -10.5, "width": 7, "depth": 6}},
        "ports": [-12.5, -6, 0.5, 7, 13.5],
        "port_prices": [400, 2000, 4500, 5500, 6500],
        "car_prices": [400, 800, 1400, 2100, 2900, 3800],
        "lines": [("Money", -13, 5, 0), ("Diamond", -13, -3, 1500),
                  ("Pink Drink", -13, -11, 3000), ("Gold", 3, 5, 4500, [3, 0, 2]),
                  ("Cold Coffee", 3, -4, 6000, [3, 0, -1.2])],
        "vip": ("Meat", -4, -13),
        "back_lines": [("Soda", -9, -20, 6000), ("Coffee", 3, -20, 7000),
                       ("Egg", -9, -27, 8000), ("Apple", 3, -27, 9000)],
        "inner": [],
        "stations": {"courier": [-6, 8], "workers": [-2, 8]},
        "hover": [10.5, 7], "gift_room": [15.9, 1], "office": [-13.8, -14.4],
        "drone_spots": [[-7, -7], [4, -9], [15, 8], [-1, 2]],
        "courier": [-4, 1], "camera": {"offset": [0, 24, -14], "pitch": 54, "fov": 56},
        "gift_price": 4000, "office_price": 3000, "next_price": None,
        "trophy": {"price": 60000, "zone": [12.5, -5.3]},
        "ladders": {
            "capacity": ([16, 18, 20, 23, 26, 30, 34, 38, 42, 46],
                         [400, 1000, 1800, 2700, 3700, 4800, 6000, 7300, 8700]),
            "speed": ([0.06, 0.07, 0.08, 0.09, 0.1, 0.11, 0.12, 0.13, 0.14],
                      [500, 1300, 2200, 3200, 4300, 5500, 6800, 8200]),
            "machines": ([10, 14, 18, 24, 30, 36, 42, 48],
                         [800, 2000, 3300, 4700, 6200, 7800, 9500]),
            "worker_capacity": ([3, 4, 6, 8, 10, 12, 14, 16],
                                [900, 2000, 3200, 4500, 5900, 7400, 9000]),
            "worker_speed": ([2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0, 5.5],
                             [800, 1800, 3000, 4300, 5700, 7200, 8800]),
            "hire": ([0, 1, 2, 3, 4, 5, 6, 7, 8],
                     [1200, 2000, 2900, 3900, 5000, 6200, 7500, 9000])},
        "task_reward": 400,
        "tasks": [("deliver", "Money", 60), ("open", "Diamond"), ("cars", 15),
                  ("deliver", "Diamond", 100), ("open", "Pink Drink"), ("zones", 6),
                  ("open", "Gold"), ("deliver", "Pink Drink", 150), ("cars", 60),
                  ("open", "Cold Coffee"), ("deliver", "Gold", 200), ("open", "Soda"),
                  ("open", "Coffee"), ("deliver", "Cold Coffee", 300), ("cars", 200),
                  ("open", "Trophy")],
        "theme": {
            "floor": [0.3, 0.32, 0.38], "back_floor": [0.27, 0.28, 0.34],
            "walls": [0.12, 0.12, 0.16], "fences": [0.95, 0.3, 0.75],
            "ground": [0.2, 0.2, 0.23], "sidewalk": [0.45, 0.45, 0.5],
            "stripes": [0.2, 0.95, 0.95], "props": "city",
            "sky": [0.3, 0.24, 0.46], "light": [0.86, 0.8, 1.02],
            "gift_walls": [0.95, 0.3, 0.75], "office": [0.3, 0.35, 0.5],
            "office_roof": [0.2, 0.95, 0.95]},
    },
]


# ---- building blocks

def hall_edges(d):
    h = d["hall"]
    west = h["x"] - h["width"] / 2
    east = h["x"] + h["width"] / 2
    south = NORTH - h["depth"]
    return west, east, south


def depot_object(d):
    h, t = d["hall"], d["theme"]
    west, east, south = hall_edges(d)
    cx, width, depth, wh = h["x"], h["width"], h["depth"], h["wall_height"]
    cz = NORTH - depth / 2
    floor = {"name": "Floor", "position": [cx, -0.25, cz], "components": [
        {"type": "NavSurface", "kind": "walkable", "size": [width, 0.5, depth]},
        mesh("box", [width, 0.5, depth], t["floor"])]}
    children = [floor,
                obstacle("Wall West", [west - 0.2, wh / 2, cz], [0.4, wh, depth + 0.8], t["walls"]),
                obstacle("Wall East", [east + 0.2, wh / 2, cz], [0.4, wh, depth + 0.8], t["walls"]),
                obstacle("Wall South", [cx, wh / 2, south - 0.2], [width + 0.8, wh, 0.4],
                         t["walls"])]
    # fences between the ports, leaving each port's dock open
    edges = [west] + [x for p in d["ports"] for x in (p - 1.5, p + 1.5)] + [east]
    for i in range(0, len(edges), 2):
        a, b = edges[i], edges[i + 1]
        children.append(obstacle("Fence %d" % (i // 2), [(a + b) / 2, 0.5, NORTH + 0.3],
                                 [b - a, 1, 0.3], t["fences"]))
    corner = h.get("corner")
    if corner:  # a walled-off corner makes the hall an L
        x, z, w, dd = corner["x"], corner["z"], corner["width"], corner["depth"]
        children.append(obstacle("Corner Block", [x, wh / 2, z], [w, wh, dd], t["walls"]))
        children.append(part("Corner Roof", [x, wh + 0.05, z], "box", [w + 0.2, 0.1, dd + 0.2],
                             t["fences"]))
        if d.get("trophy"):  # the showroom of the last depot's trophy
            children.append(text("Corner Sign", [x, wh + 0.6, z + dd / 2], "TROPHY HALL", 34,
                                 [1, 0.9, 0.4]))
    for name, position, size in d["inner"]:
        children.append(obstacle(name, position, size, t["walls"]))
    # painted walkways: a lane in front of the ports and one down the hall
    children.append(part("Port Lane", [cx, 0.011, PORT_ZONE_Z - 2.2], "plane",
                         [width - 1, 0, 0.25], t["stripes"]))
    children.append(part("Hall Lane", [cx - width / 2 + 7.5, 0.011, cz - 1], "plane",
                         [0.25, 0, depth - 6], t["stripes"]))
    return {"name": "Depot", "components": [
        {"type": "NavigationSystem", "agentRadius": 0.4, "agentHeight": 2, "cellSize": 0.2,
         "cellHeight": 0.1, "maxClimb": 0.3}], "children": children}


def back_hall(d, lines, zones):
    h, t = d["hall"], d["theme"]
    _, _, south = hall_edges(d)
    cx, width, depth, wh = h["x"], h["width"], h["back_depth"], h["wall_height"]
    cz = south - depth / 2
    west, east = cx - width / 2, cx + width / 2
    children = [
        {"name": "Floor", "position": [cx, -0.25, cz], "components": [
            {"type": "NavSurface", "kind": "walkable", "size": [width, 0.5, depth]},
            mesh("box", [width, 0.5, depth], t["back_floor"])]},
        obstacle("Wall West", [west - 0.2, wh / 2, cz], [0.4, wh, depth + 0.4], t["walls"]),
        obstacle("Wall East", [east + 0.2, wh / 2, cz], [0.4, wh, depth + 0.4], t["walls"])]
    hall = {"name": "Back Hall", "active": False, "children": children + lines + zones}
    wall = obstacle("Back Hall Wall", [cx, wh / 2, south - depth - 0.2], [width + 0.8, wh, 0.4],
                    t["walls"])
    wall["active"] = False
    return hall, wall


def line_object(kind, x, z, opened, vip=False):
    line = {"prefab": "machine", "name": kind + " Line", "position": [x, 0, z],
            "overrides": {}, "children": [kind_icon(kind)]}
    maker = {"packageTemplate": "templates/%s Package" % kind}
    if vip:
        maker["vipMachine"] = True
    machine = {"components": {"PackageMaker": maker}}
    if not opened:
        machine["active"] = False
        line["overrides"]["Belt"] = {"active": False}
        line["overrides"]["Stock Table"] = {"active": False}
    line["overrides"]["Machine"] = machine
    line["overrides"]["Machine/Sign"] = {"components": {"MeshRenderer": {
        "color": KIND_MODELS[kind]["box"]["color"]}}}
    line["overrides"]["Machine/Sign/Box Picture/Tape"] = {"components": {"MeshRenderer": {
        "color": KIND_MODELS[kind]["tape"]}}}
    return line


def machine_zone(kind, position, price, base_path, next_zone=None, expand=False):
    machine = {"price": price, "targetMachine": base_path + kind + " Line/Machine",
               "workerPosition": base_path + kind + " Line/Stock Table",
               "stockTable": base_path + kind + " Line/Stock Table",
               "mover": base_path + kind + " Line/Belt", "machineName": kind + " Machine"}
    if next_zone:
        machine.update({"nextMachineAvailable": True, "nextMachine": next_zone})
    if expand:
        machine.update({"expand": True, "nextArea": "Back Hall",
                        "seperationObject": "Depot/Wall South", "newSeperator": "Back Hall Wall",
                        "newSeperatorAvailable": True})
    return {"prefab": "machine-zone", "name": kind + " Zone", "position": position,
            "overrides": {"": {"components": {"UnlockMachine": machine}},
                          "Display/Price": {"components": {"Text": {"text": str(price)}}}},
            "active": False}


def trophy_objects(d):
    """The last depot's end: a trophy hall behind a dear zone, and the game saying so."""
    trophy = d["trophy"]
    x, z = trophy["zone"]
    t = d["theme"]
    corner = d["hall"]["corner"]  # the showroom: the trophy stands on the walled-off corner
    top = d["hall"]["wall_height"] + 0.1
    hall = {"name": "Trophy Hall", "active": False,
            "position": [corner["x"], top, corner["z"] + 1.2], "children": [
        part("Plinth", [0, 0.3, -1.2], "box", [2.4, 0.6, 1.6], [0.15, 0.15, 0.2]),
        part("Cup", [0, 1.35, -1.2], "cylinder", [0.8, 0.9, 0.8], [1, 0.84, 0.1], children=[
            part("Rim", [0, 0.48, 0], "cylinder", [1.0, 0.08, 1.0], [1, 0.9, 0.3]),
            part("Handle Left", [-0.5, 0.1, 0], "sphere", [0.25, 0.5, 0.12], [1, 0.84, 0.1]),
            part("Handle Right", [0.5, 0.1, 0], "sphere", [0.25, 0.5, 0.12], [1, 0.84, 0.1])]),
        part("Stem", [0, 0.75, -1.2], "cylinder", [0.3, 0.3, 0.3], [1, 0.84, 0.1]),
        part("Star", [0, 2.3, -1.2], "box", [0.35, 0.35, 0.35], t["stripes"], [45, 0, 45]),
        text("Complete", [0, 3.2, -1.2], "DEPOT COMPLETE!", 44, [1, 0.95, 0.4]),
        text("Thanks", [0, 2.8, -1.2], "Every line, port and room is yours", 26,
             [1, 1, 1])]}
    zone = {"prefab": "machine-zone", "name": "Trophy Zone", "position": [x, 0, z],
            "active": False, "overrides": {
                "": {"components": {"UnlockMachine": {
                    "price": trophy["price"], "targetMachine": "Trophy Hall",
                    "workerPosition": "Trophy Hall/Plinth", "stockTable": "Trophy Hall/Plinth",
                    "mover": "Trophy Hall/Stem", "machineName": "Trophy Hall",
                    "vipMachine": True}}},
                "Display/Price": {"components": {"Text": {"text": str(trophy["price"])}}}}}
    return zone, hall


def next_level_gate(d):
    price = d["next_price"]
    x, z = d["next_spot"]
    t = d["theme"]
    return {
        "name": "Next Level Zone", "active": False, "position": [x, 0, z],
        "components": [
            {"type": "Collider", "shape": "box", "center": [0, 0.5, 0], "size": [2.4, 1, 2.4],
             "isTrigger": True},
            {"type": "UnlockNextLevel", "price": price, "unlockUI": "Next Level Zone/Display",
             "gameManager": "Game Manager", "unlockPriceText": "Next Level Zone/Display/Price",
             "player": "Courier", "unlockMoneyTemplate": "templates/Money Bill"}],
        "children": [{"name": "Display", "children": [
            {"name": "Pad", "position": [0, 0.02, 0], "components": [
                mesh("plane", [2.4, 0, 2.4], [0.95, 0.75, 0.1, 0.8])]},
            part("Gate Left", [-1.45, 1.3, 0], "box", [0.3, 2.6, 0.3], t["fences"]),
            part("Gate Right", [1.45, 1.3, 0], "box", [0.3, 2.6, 0.3], t["fences"]),
            part("Gate Top", [0, 2.7, 0], "box", [3.3, 0.35, 0.35], t["fences"]),
            text("Title", [0, 1.9, 0], "NEXT LEVEL", 30, [1, 0.95, 0.7]),
            text("Price", [0, 0.4, 0], str(price), 40, [1, 1, 1])]}]}


def office_room(d):
    t = d["theme"]
    x, z = d["office"]
    # The office rises from below the floor to height 1 when bought: its parts sit 1 lower.
    return {"name": "Office", "position": [x, -3, z], "children": [
        part("Floor", [0, -0.98, 0], "box", [3.6, 0.04, 3.2], [0.5, 0.45, 0.4]),
        part("Back Wall", [-1.7, 0, 0], "box", [0.2, 2, 3.2], t["office"]),
        part("Side Wall North", [0, 0, 1.5], "box", [3.6, 2, 0.2], t["office"]),
        part("Side Wall South", [0, 0, -1.5], "box", [3.6, 2, 0.2], t["office"]),
        part("Roof", [0, 1.1, 0], "box", [3.9, 0.2, 3.5], t["office_roof"]),
        part("Desk", [-0.5, -0.6, 0], "box", [0.8, 0.8, 1.6], [0.55, 0.38, 0.22]),
        part("Screen", [-0.65, -0.05, 0], "box", [0.08, 0.4, 0.6], [0.15, 0.2, 0.3]),
        part("Chair", [0.3, -0.7, 0], "box", [0.5, 0.6, 0.5], [0.2, 0.2, 0.25]),
        part("Plant", [1.2, -0.6, 1.1], "sphere", [0.5, 0.7, 0.5], [0.2, 0.6, 0.3]),
        text("Sign", [0, 1.5, 0], "OFFICE", 30, [1, 1, 1])]}


def props(d):
    """The outdoor surroundings of the depot's theme."""
    t = d["theme"]
    west, east, south = hall_edges(d)
    far = south - d["hall"]["back_depth"]
    kids = [part("Ground", [0, -0.07, 0], "box", [240, 0.1, 240], t["ground"]),
            part("Sidewalk", [2.5, -0.02, 23.6], "box", [90, 0.1, 1.4], t["sidewalk"])]
    style = t["props"]
    spots = [(-30, 26), (-22, 27), (-12, 26), (-4, 27.5), (6, 26), (15, 27), (24, 26),
             (33, 27.5), (west - 5, -4), (west - 7, 8), (west - 4, -16), (east + 6, -6),
             (east + 5, 6), (east + 8, -18), (west - 6, far - 4), (east + 4, far - 6)]
    for i, (x, z) in enumerate(spots):
        height = [1.9, 2.3, 2.6][i % 3]
        name = "Prop %d" % i
        if style == "meadow":
            kids.append(part(name, [x, height / 2, z], "cylinder", [0.5, height, 0.5],
                             [0.45, 0.3, 0.18], children=[
                                 part("Crown", [0, height / 2 + 0.9, 0], "sphere",
                                      [2.6, 2.4, 2.6], [0.25, 0.62, 0.3])]))
        elif style == "harbour":  # containers and bollards by the water
            colour = [[0.85, 0.3, 0.2], [0.2, 0.5, 0.8], [0.95, 0.7, 0.15]][i % 3]
            kids.append(part(name, [x, 1.3, z], "box", [6, 2.6, 2.5], colour,
                             rotation=[0, 90 * (i % 2), 0], children=[
                                 part("Ribs", [0, 0, 0], "box", [6.05, 2.2, 2.2],
                                      [c * 0.8 for c in colour])]))
        elif style == "desert":  # cacti and rocks
            if i % 2:
                kids.append(part(name, [x, height / 2, z], "cylinder", [0.6, height, 0.6],
                                 [0.3, 0.6, 0.3], children=[
                                     part("Arm", [0.45, 0.2, 0], "cylinder", [0.35, 1, 0.35],
                                          [0.3, 0.6, 0.3])]))
            else:
                kids.append(part(name, [x, 0.5, z], "sphere", [2.4, 1.2, 1.8],
                                 [0.7, 0.5, 0.35]))
        elif style == "snow":  # snowy pines and snowmen
            kids.append(part(name, [x, 0.6, z], "cylinder", [0.4, 1.2, 0.4], [0.4, 0.28, 0.18],
                             children=[
                                 part("Low", [0, 1.1, 0], "sphere", [2.4, 1.6, 2.4],
                                      [0.15, 0.4, 0.3]),
                                 part("High", [0, 2.1, 0], "sphere", [1.6, 1.4, 1.6],
                                      [0.18, 0.45, 0.32]),
                                 part("Snow", [0, 2.75, 0], "sphere", [0.9, 0.5, 0.9],
                                      [1, 1, 1])]))
        else:  # city: buildings with lit windows and street lamps
            tall = 4 + 3 * (i % 4)
            kids.append(part(name, [x, tall / 2, z], "box", [4, tall, 4],
                             [[0.3, 0.3, 0.4], [0.4, 0.35, 0.45], [0.25, 0.3, 0.35]][i % 3],
                             children=[part("Windows", [0, 0.5, -2.01], "box",
                                            [3, tall - 2, 0.02], [1, 0.85, 0.4, 0.8])]))
    if style == "harbour":
        kids.append(part("Pier", [-35, 0.1, -2], "box", [4, 0.2, 30], [0.55, 0.4, 0.25]))
        kids.append(part("Crane", [east + 7, 4, -12], "box", [0.6, 8, 0.6], [0.95, 0.7, 0.1],
                         children=[part("Arm", [2.5, 4, 0], "box", [6, 0.5, 0.5],
                                        [0.95, 0.7, 0.1])]))
    if style == "city":
        for i, x in enumerate([-20, -8, 4, 16, 28]):
            kids.append(part("Lamp %d" % i, [x, 1.6, 23], "cylinder", [0.15, 3.2, 0.15],
                             [0.2, 0.2, 0.22], children=[
                                 part("Light", [0, 1.7, 0], "sphere", [0.5, 0.5, 0.5],
                                      [1, 0.95, 0.6])]))
    # crates by the west wall, a sign of the depot's name above its front
    kids.append(part("Crate 0", [west - 2, 0.5, 2], "box", [1, 1, 1], [0.72, 0.5, 0.28]))
    kids.append(part("Crate 1", [west - 2.2, 0.5, 3.3], "box", [1, 1, 1], [0.68, 0.46, 0.25]))
    kids.append(text("Depot Name", [d["hall"]["x"], 3.5, south - 1], d["name"].upper(), 60,
                     t["stripes"]))
    return {"name": "Surroundings", "children": kids}


def port_objects(d):
    ports, prices = d["ports"], d["port_prices"]
    objects, zones, stations = [], [], []
    for i, x in enumerate(ports, start=1):
        objects.append({"prefab": "port", "name": "Port %d" % i, "position": [x, 0, PORT_Z]})
        unlock = {"price": prices[i - 1], "portNumber": i,
                  "portWorkerPosition": "Port %d/Stop Position" % i,
                  "unlockMoneyTarget": "Port %d/Stop Position" % i,
                  "upgradeUI": "Port 1 Extras" if i == 1 else "Port %d Station" % i}
        if i < len(ports):
            unlock.update({"nextPortAvailable": True, "nextPort": "Port %d Zone" % (i + 1)})
        zone = {"prefab": "port-zone", "name": "Port %d Zone" % i,
                "position": [x, 0, PORT_ZONE_Z],
                "overrides": {"": {"components": {"UnlockPort": unlock}},
                              "Display/Price": {"components": {"Text": {
                                  "text": str(prices[i - 1])}}}}}
        if i > 1:
            zone["active"] = False
        zones.append(zone)
        if i > 1:
            stations.append({"prefab": "car-capacity-station", "name": "Port %d Station" % i,
                             "position": [x - 2.3, 0, PORT_ZONE_Z],
                             "overrides": {"": {"components": {"UpgradeCar": {
                                 "portNumber": i, "upgradePriceList": d["car_prices"],
                                 "carCapacityList": car_capacities(d)}}},
                                 "Price": {"components": {"Text": {
                                     "text": str(d["car_prices"][0])}}}}})
    return objects, zones, stations


def car_capacities(d):
    """From 10 to the car's 24 slots, one step per price."""
    if "car_capacities" in d:
        return d["car_capacities"]
    steps = len(d["car_prices"])
    return [10 + round(14 * i / steps) for i in range(steps + 1)]


def port3_offer(d, price):
    x = d["ports"][2]
    return {"name": "Port 3 Offer", "active": False, "position": [x, 0, 0], "children": [
        {"prefab": "video-port-pad", "name": "Video Pad", "position": [0, 0, 6.2], "overrides": {
            "": {"components": {"UnlockPortWithRV": {
                "unlockUI": "Port 3 Zone", "portWorkerPosition": "Port 3/Stop Position",
                "portNumber": 3, "upgradeUI": "Port 3 Station", "nextPort": "Port 4 Zone",
                "nextPortAvailable": True}}}}, "children": [
            {"name": "Zone Pad", "position": [0, 0.02, 4.6], "components": [
                mesh("plane", [2.4, 0, 2.4], [0.15, 0.45, 0.9, 0.8])]},
            {"name": "Zone Fill", "position": [0, 0.03, 4.6], "scale": [2.2, 1, 2.2],
             "components": [{"type": "Image", "picture": "floor fill", "fillAmount": 0,
                             "color": [0.5, 0.8, 1, 0.9]}]},
            text("Price", [0, 0.4, 4.6], str(price), 40, [1, 1, 1])]}]}


# ---- tasks

def task_title(step, reward):
    what = step[0]
    if what == "deliver":
        return "Deliver %d %s  $%d" % (step[2], KIND_WORDS[step[1]], reward)
    if what == "open":
        if step[1] == "Trophy":
            return "Open the trophy hall  $%d" % reward
        return "Open the %s line  $%d" % (step[1].lower(), reward)
    if what == "cars":
        return "Send %d cars  $%d" % (step[1], reward)
    return "Open %d zones  $%d" % (step[1], reward)


def task_name(step, taken):
    """The task's stored name: what it asks, with its target when the depot asks it twice."""
    what = step[0]
    if what == "deliver":
        name = "Deliver %ss" % step[1]
    elif what == "open":
        name = "Open Trophy Hall" if step[1] == "Trophy" else "Open %s Line" % step[1]
    elif what == "cars":
        name = "Send Cars"
    else:
        name = "Open Zones"
    if name in taken:
        name += " %d" % task_binding(step)[2]
    taken.add(name)
    return name


def task_binding(step):
    """Event, subject and target of a step."""
    what = step[0]
    if what == "deliver":
        return "packageLoaded", step[1] + " Ready Package", step[2]
    if what == "open":
        return "zoneOpened", step[1] + " Zone", 1
    if what == "cars":
        return "carSent", "", step[1]
    return "zoneOpened", "", step[1]


def task_rows(d):
    rows = []
    taken = set()
    steps = d["tasks"]
    for i, step in enumerate(steps):
        reward = int(round(d["task_reward"] * (1.3 ** i) / 10.0)) * 10
        event, subject, target = task_binding(step)
        name = "Task %02d" % (i + 1)
        task = {"targetCount": target, "rewardCount": reward,
                "taskName": task_name(step, taken),
                "countEvent": event, "countSubject": subject}
        if i + 1 < len(steps):
            task["nextTask"] = "Tasks Panel/Task %02d" % (i + 2)
        row = {"prefab": "task-row", "name": name, "overrides": {
            "": {"components": {"UiRect": {"offset": [0, 420]}, "SingleTask": task}},
            "Title": {"components": {"Text": {"text": task_title(step, reward), "fontSize": 34}}},
            "Target": {"components": {"Text": {"text": "/ %d" % target}}},
            "Slider": {"components": {"Slider": {"maxValue": target}}}}}
        if step[0] in ("deliver", "open"):  # the kind's package, drawn from its model
            row["children"] = [{"name": "Icon", "components": [
                {"type": "Image", "picture": "templates/%s Package" % step[1]},
                {"type": "UiRect", "anchor": [0, 0.5], "pivot": [0.5, 0.5], "offset": [0, 10],
                 "size": [96, 96]}]}]
        if i > 0:
            row["active"] = False
        rows.append(row)
    return rows


# ---- the level

def ladder(values, prices):
    """A station's list and its prices, one price per step and the top's repeated."""
    return list(values), list(prices) + [prices[-1]]


def place_features(d, by_name):
    """Sets the places and lists of the shared objects that each depot arranges its own way."""
    cx, cz = d["courier"]
    courier = by_name["Courier"]
    courier["position"] = [cx, 0, cz]
    camera = by_name["Main Camera"]
    offset = d["camera"]["offset"]
    camera["position"] = [cx + offset[0], offset[1], cz + offset[2]]
    camera["rotation"] = [d["camera"]["pitch"], 0, 0]
    for c in camera["components"]:
        if c["type"] == "Camera":
            c["fieldOfView"] = d["camera"]["fov"]
            c["skyColor"] = d["theme"]["sky"]
            c["lightTint"] = d["theme"]["light"]

    west, east, south = hall_edges(d)
    central = by_name["Central Position"]
    central["position"] = [d["hall"]["x"], 1, 7.5]
    central["components"][0]["size"] = [d["hall"]["width"], 2, 1]

    extras = by_name["Port 1 Extras"]
    for child in extras["children"]:
        if child["name"] == "Port 1 Station":
            child["position"] = [d["ports"][0] - 2.3, 0, PORT_ZONE_Z]
            child.setdefault("overrides", {}).setdefault("", {}).setdefault("components", {})
            child["overrides"][""]["components"]["UpgradeCar"] = {
                "portNumber": 1, "upgradePriceList": d["car_prices"],
                "carCapacityList": car_capacities(d)}
            child["overrides"]["Price"] = {"components": {"Text": {
                "text": str(d["car_prices"][0])}}}
        elif child["name"] == "Courier Station":
            child["position"] = [*d["stations"]["courier"][:1], 0, d["stations"]["courier"][1]]
            dress_station(child, "UPGRADES")
            up = next(c for c in child["components"] if c["type"] == "UpgradePlayer")
            lad = d["ladders"]
            up["playerCapacityList"], up["playerCapacityPriceList"] = ladder(*lad["capacity"])
            up["playerSpeedList"], up["playerSpeedPriceList"] = ladder(*lad["speed"])
            up["machinesCapacityList"], up["machinesCapacityPriceList"] = ladder(
                *lad["machines"])
            for c in courier["components"]:
                if c["type"] == "PlayerController":
                    c["maxHold"] = up["playerCapacityList"][0]
        elif child["name"] == "Worker Station":
            child["position"] = [d["stations"]["workers"][0], 0, d["stations"]["workers"][1]]
            dress_station(child, "WORKERS")
            up = next(c for c in child["components"] if c["type"] == "UpgradeWorkers")
            lad = d["ladders"]
            up["workerCapacityList"], up["workerCapacityPriceList"] = ladder(
                *lad["worker_capacity"])
            up["workerSpeedList"], up["workerSpeedPriceList"] = ladder(*lad["worker_speed"])
            up["hireList"], up["hirePriceList"] = ladder(*lad["hire"])
    manager = next(c for c in by_name["Game Manager"]["components"] if c["type"] == "GameManager")
    manager["machinesMaxCapacity"] = d["ladders"]["machines"][0][0]
    manager["activeMachines"] = [d["lines"][0][0] + " Line/Stock Table"]

    hx, hz = d["hover"]
    by_name["Hover Board Area"]["position"] = [hx, 0, hz]
    gx, gz = d["gift_room"]
    t = d["theme"]
    room = by_name["Gift Room"]
    room["position"] = [gx, 0, gz]
    for c in room["components"]:
        if c["type"] == "BonusManager":
            c["outPosition"] = [gx - 4.1, 0, gz + 0.1]
    for child in room["children"]:
        if child["name"].startswith("Wall"):
            for c in child["components"]:
                if c["type"] == "MeshRenderer":
                    c["color"] = t["gift_walls"]
    gift_zone = by_name["Gift Room Zone"]
    gift_zone["position"] = [gx - 3.6, 0, gz + 2]
    set_zone_price(gift_zone, "UnlockBonus", d["gift_price"])
    by_name["Gift Room Pad"]["position"] = [gx - 4.1, 0, gz - 2]
    ox, oz = d["office"]
    office_zone = by_name["Office Zone"]
    office_zone["position"] = [ox + 3.6, 0, oz + 0.3]
    set_zone_price(office_zone, "UnlockOffice", d["office_price"])

    drones = by_name["Drones"]
    for child in drones["children"]:
        if child["name"] == "Start":
            child["position"] = [cx, 4.5, cz - 6]
        elif child["name"] == "Gift Spots":
            child["children"] = [
                {"name": "Spot %d" % (i + 1), "position": [x, 0, z], "components": [
                    mesh("plane", [1, 0, 1], [0.65, 0.25, 0.9, 0.7])]}
                for i, (x, z) in enumerate(d["drone_spots"])]
    for child in by_name["Tutorial"]["children"]:
        if child["name"] == "Pointer":
            child["position"] = [d["ports"][0], 0.6, PORT_ZONE_Z]

    panel = by_name["Tasks Panel"]
    panel["children"] = [c for c in panel["children"] if c.get("prefab") != "task-row"]
    close = next(i for i, c in enumerate(panel["children"]) if c["name"] == "Close Button")
    panel["children"][close:close] = task_rows(d)
    manager = next(c for c in by_name["Tasks Manager"]["components"]
                   if c["type"] == "TasksManager")
    manager["orangesTask"] = "Tasks Panel/Task 01"


def set_zone_price(zone, kind, price):
    for c in zone["components"]:
        if c["type"] == kind:
            c["price"] = price
    for child in zone["children"]:
        if child["name"] == "Display":
            for item in child["children"]:
                if item["name"] == "Price":
                    item["components"][0]["text"] = str(price)


def generated_objects(d):
    """The depot's own objects: the hall, its lines, ports, zones and surroundings."""
    lines, zones = [], []
    front = d["lines"]
    back = d["back_lines"]
    first = front[0]
    lines.append(line_object(first[0], first[1], first[2], True))
    locked = front[1:]
    vip_kind, vx, vz = d["vip"]
    for i, entry in enumerate(locked):
        kind, x, z, price = entry[:4]
        position = entry[4] if len(entry) > 4 else [x, 0, z + 3]
        last = i == len(locked) - 1
        next_zone = ("Back Hall/%s Zone" % back[0][0]) if last else locked[i + 1][0] + " Zone"
        lines.append(line_object(kind, x, z, False))
        zones.append(machine_zone(kind, position, price, "", next_zone, expand=last))
    lines.append(line_object(vip_kind, vx, vz, False, vip=True))
    vip_pad = {"prefab": "video-machine-pad", "name": vip_kind + " Pad",
               "position": [vx, 0, vz + 2.7], "active": False, "overrides": {"": {"components": {
                   "UnlockMachineWithRV": {
                       "targetMachine": vip_kind + " Line/Machine",
                       "workerPosition": vip_kind + " Line/Stock Table",
                       "stockTable": vip_kind + " Line/Stock Table",
                       "mover": vip_kind + " Line/Belt", "machineName": vip_kind + " Machine",
                       "vipMachine": True}}}}}
    back_lines, back_zones = [], []
    for i, (kind, x, z, price) in enumerate(back):
        next_zone = ("Back Hall/%s Zone" % back[i + 1][0]) if i + 1 < len(back) else None
        back_lines.append(line_object(kind, x, z, False))
        back_zones.append(machine_zone(kind, [x, 0, z + 3.5], price, "Back Hall/", next_zone))
    hall, hall_wall = back_hall(d, back_lines, back_zones)

    ports, port_zones, stations = port_objects(d)
    unlock = lambda zone: zone["overrides"][""]["components"]["UnlockPort"]  # noqa: E731
    first_locked = locked[0][0] + " Zone"
    unlock(port_zones[0]).update({"nextMachineAvailable": True, "nextMachine": first_locked})
    unlock(port_zones[1]).update({"nextMachineAvailable": True, "nextMachine": vip_kind + " Pad"})
    port3 = unlock(port_zones[2])
    port3.update({"unlockUI": "Port 3 Offer", "unlockPriceText": "Port 3 Offer/Video Pad/Price",
                  "unlockFill": "Port 3 Offer/Video Pad/Zone Fill"})
    unlock(port_zones[3]).update({"nextMachineAvailable": True, "nextMachine": "Gift Room Zone"})
    last_port = unlock(port_zones[4])
    ending = []
    if d["next_price"]:
        last_port.update({"nextMachineAvailable": True, "nextMachine": "Next Level Zone"})
        ending.append(next_level_gate(d))
    else:
        last_port.update({"nextMachineAvailable": True, "nextMachine": "Trophy Zone"})
        ending.extend(trophy_objects(d))

    world = [depot_object(d)] + lines + ports
    unlocks = zones + [vip_pad] + port_zones + [port3_offer(d, d["port_prices"][2])]
    return {"world": world, "unlocks": unlocks, "stations": stations,
            "hall": [hall, hall_wall], "ending": ending, "surroundings": [props(d)]}


# Where each group of generated objects goes among the shared ones: before the named object.
ANCHORS = {"world": "Road", "unlocks": "Port 1 Extras", "stations": "Port 1 Extras",
           "hall": "Tutorial", "ending": "Level Up Popup", "surroundings": None}


def is_generated(name):
    return (name in ("Depot", "Back Hall", "Back Hall Wall", "Surroundings", "Next Level Zone",
                     "Port 3 Offer", "Trophy Zone", "Trophy Hall")
            or name.endswith((" Line", " Pad")) and name != "Gift Room Pad"
            or name.startswith("Port ") and name != "Port 1 Extras"
            or name.endswith(" Zone") and name not in ("Gift Room Zone", "Office Zone"))


def nice(value):
    """A price rounded to two significant digits (at least 10)."""
    if value < 10:
        return 10
    digits = 10 ** (len(str(int(value))) - 2)
    return int(round(value / digits)) * digits


def priced(d):
    """The depot with every price multiplied by its price factor."""
    d = copy.deepcopy(d)
    f = d.get("price_factor", 1.0)
    if f == 1.0:
        return d
    scale = lambda values: [nice(v * f) for v in values]  # noqa: E731
    d["port_prices"] = scale(d["port_prices"])
    d["car_prices"] = scale(d["car_prices"])
    for key in ("lines", "back_lines"):
        d[key] = [(e[0], e[1], e[2], nice(e[3] * f) if e[3] else 0) + tuple(e[4:])
                  for e in d[key]]
    for key in ("gift_price", "office_price", "next_price"):
        if d[key]:
            d[key] = nice(d[key] * f)
    d["ladders"] = {k: (values, scale(prices)) for k, (values, prices) in d["ladders"].items()}
    d["task_reward"] = nice(d["task_reward"] * f)
    return d


def total_price(d):
    """Everything the depot sells for money, for pricing it against its income."""
    total = sum(d["port_prices"]) + sum(e[3] for e in d["lines"] + d["back_lines"])
    total += 4 * sum(d["car_prices"]) + d["gift_price"] + d["office_price"]
    total += sum(sum(prices) for _, prices in d["ladders"].values())
    return total + (d["next_price"] or 0)


def make_level(base, d):
    d = priced(d)
    scene = copy.deepcopy(base)
    scene["name"] = "Level %d" % d["number"]
    shared = [o for o in scene["objects"] if not is_generated(o["name"])]
    by_name = {o["name"]: o for o in shared}
    place_features(d, by_name)
    by_name["Office"].clear()
    by_name["Office"].update(office_room(d))
    groups = generated_objects(d)
    objects = []
    for o in shared:
        for group, anchor in ANCHORS.items():
            if anchor == o["name"]:
                objects += groups[group]
        objects.append(o)
    objects += groups["surroundings"]
    scene["objects"] = objects
    kinds = [entry[0] for entry in d["lines"] + d["back_lines"]] + [d["vip"][0]]
    templates = [t for t in scene["templates"]
                 if not (t["name"].endswith(" Package") and t["name"] != "Bonus Package")]
    templates += [package_template(kind) for kind in kinds]
    scene["templates"] = templates
    return scene


def write_scene(path, scene):
    lines = ['{', '  "name": %s,' % json.dumps(scene["name"]), '  "objects": [']
    lines.append(",\n".join("    " + json.dumps(o) for o in scene["objects"]))
    lines += ['  ],', '  "templates": [']
    lines.append(",\n".join("    " + json.dumps(t) for t in scene["templates"]))
    lines += ['  ]', '}', '']
    path.write_text("\n".join(lines))


def main():
    base = json.loads(BASE.read_text())
    scenes = []
    for d in DEPOTS:
        print("level %d: %d to spend" % (d["number"], total_price(priced(d))))
        scene = make_level(base, d)
        write_scene(SCENES / ("level%d.json" % d["number"]), scene)
        scenes.append("level%d.json" % d["number"])
    (SCENES / "build.json").write_text(
        json.dumps({"scenes": ["start.json"] + scenes}) + "\n")


if __name__ == "__main__":
    main()
