#!/usr/bin/env python3
"""Makes the depots of levels 2 and 3 from level 1's scene.

Levels 2 and 3 take level 1's features as they are (ports, upgrade stations, workers, drones,
hover board, gift room, office, tasks, daily rewards, boost offers) and give each depot its
own package kinds, a deeper back hall with more machines, and its own prices. Level 2 ends at
a next-level zone; level 3, the last level of the build, has none. This script is the source of
levels 2 and 3: edit it (or level 1) and run it again rather than editing their files.

Usage: scripts/make-levels.py   (from the repository root)
"""
import copy
import json
import re
from pathlib import Path

SCENES = Path("assets/scenes")

# Level 1's kinds and the kinds that take their places; the first machine stays oranges.
LEVELS = {
    2: {
        "kinds": {"Egg": "Coffee", "Apple": "Soda", "Gold": "Diamond", "Meat": "Pink Drink"},
        # the back hall's added lines: kind, colour of the sign
        "extra": [("Cold Coffee", [0.45, 0.3, 0.2]), ("Meat", [0.75, 0.3, 0.3])],
        "hall_depth": 14,
        "price_factor": 2.0,
        "extra_prices": [1000, 1600],
        "next_level_price": 1500,
    },
    3: {
        "kinds": {"Egg": "Egg", "Apple": "Cold Coffee", "Gold": "Money", "Meat": "Soda"},
        "extra": [("Pink Drink", [0.95, 0.5, 0.7]), ("Diamond", [0.6, 0.85, 0.95]),
                  ("Coffee", [0.35, 0.22, 0.12])],
        "hall_depth": 16,
        "price_factor": 1.2,
        "extra_prices": [500, 800, 1100],
        "next_level_price": None,
    },
}

HALL_FRONT = -12.0  # the back hall starts behind the depot's south wall
EXTRA_LINE_X = [-3, 5, 5]
EXTRA_LINE_Z = [-18, -18, -24]


def rename_kinds(text, kinds):
    """Level 1's kind names, also in plural ("Deliver Eggs"), become the level's own."""
    renamed = [k for k in kinds if kinds[k] != k]
    if not renamed:
        return text
    pattern = re.compile(r"\b(" + "|".join(renamed) + r")(s?)\b")
    return pattern.sub(lambda m: kinds[m.group(1)] + m.group(2), text)


def scaled(value, factor):
    return int(round(value * factor / 10.0)) * 10 if value >= 10 else value


def scale_prices(node, factor):
    """Every price of a zone, station and upgrade list, scaled."""
    if isinstance(node, dict):
        for key, value in node.items():
            if key == "price" and isinstance(value, int):
                node[key] = scaled(value, factor)
            elif key.endswith("PriceList") and isinstance(value, list):
                node[key] = [scaled(v, factor) for v in value]
            else:
                scale_prices(value, factor)
    elif isinstance(node, list):
        for item in node:
            scale_prices(item, factor)


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
    raise KeyError(name)


def zone_component(zone):
    return zone["overrides"][""]["components"]


def show_price(zone, price):
    zone["overrides"].setdefault("Display/Price", {"components": {"Text": {}}})
    zone["overrides"]["Display/Price"]["components"]["Text"]["text"] = str(price)


def package_template(templates, kind):
    name = kind + " Package"
    for t in templates:
        if t["name"] == name:
            return
    meat = next(t for t in templates if t["name"] == "Meat Package") if any(
        t["name"] == "Meat Package" for t in templates) else None
    base = copy.deepcopy(meat) if meat else {"prefab": "package"}
    base["name"] = name
    base.setdefault("overrides", {}).setdefault("", {})["tag"] = "New " + kind + " Package"
    templates.append(base)


def next_level_zone(price, position):
    return {
        "name": "Next Level Zone", "active": False, "position": position,
        "components": [
            {"type": "Collider", "shape": "box", "center": [0, 0.5, 0], "size": [2.4, 1, 2.4],
             "isTrigger": True},
            {"type": "UnlockNextLevel", "price": price, "unlockUI": "Next Level Zone/Display",
             "gameManager": "Game Manager", "unlockPriceText": "Next Level Zone/Display/Price",
             "player": "Courier", "unlockMoneyTemplate": "templates/Money Bill"}],
        "children": [{"name": "Display", "children": [
            {"name": "Pad", "position": [0, 0.02, 0], "components": [
                {"type": "MeshRenderer", "primitive": "plane", "size": [2.4, 0, 2.4],
                 "color": [0.95, 0.75, 0.1, 0.8]}]},
            {"name": "Title", "position": [0, 1, 0], "components": [
                {"type": "Text", "text": "NEXT LEVEL", "fontSize": 30, "color": [1, 0.95, 0.7]}]},
            {"name": "Price", "position": [0, 0.4, 0], "components": [
                {"type": "Text", "text": str(price), "fontSize": 40, "color": [1, 1, 1]}]}]}],
    }


def make_level(level1, number, setup):
    text = rename_kinds(json.dumps(level1), setup["kinds"])
    scene = json.loads(text)
    scene["name"] = "Level %d" % number
    objects, templates = scene["objects"], scene["templates"]
    scale_prices(objects, setup["price_factor"])
    for kind in setup["kinds"].values():
        package_template(templates, kind)
    for zone in objects:
        if zone.get("prefab") in ("machine-zone", "port-zone"):
            for kind in ("UnlockMachine", "UnlockPort"):
                if kind in zone_component(zone):
                    show_price(zone, zone_component(zone)[kind]["price"])

    # A deeper back hall with more lines, each opened by a zone after the one before.
    depth = setup["hall_depth"]
    centre = HALL_FRONT - depth / 2
    hall = find(objects, "Back Hall")
    for part in hall["children"]:
        if part["name"] == "Floor":
            part["position"][2] = centre
            for c in part["components"]:
                c["size"][2] = depth
        elif part["name"].startswith("Wall"):
            part["position"][2] = centre
            for c in part["components"]:
                c["size"][2] = depth + 0.4
    find(objects, "Back Hall Wall")["position"][2] = HALL_FRONT - depth - 0.2
    first_line = next(p for p in hall["children"] if p.get("prefab") == "machine")
    first_zone = next(p for p in hall["children"] if p.get("prefab") == "machine-zone")
    previous = first_zone
    for i, ((kind, colour), price) in enumerate(zip(setup["extra"], setup["extra_prices"])):
        package_template(templates, kind)
        x, z = EXTRA_LINE_X[i], EXTRA_LINE_Z[i]
        line = copy.deepcopy(first_line)
        line["name"] = kind + " Line"
        line["position"] = [x, 0, z]
        line["overrides"]["Machine"]["components"]["PackageMaker"]["packageTemplate"] = (
            "templates/" + kind + " Package")
        line["overrides"]["Machine/Sign"]["components"]["MeshRenderer"]["color"] = colour
        zone = copy.deepcopy(first_zone)
        zone["name"] = kind + " Zone"
        zone["position"] = [x, 0, z + 3.5]
        machine = zone_component(zone)["UnlockMachine"]
        base = "Back Hall/" + line["name"]
        machine.update({"price": price, "targetMachine": base + "/Machine",
                        "workerPosition": base + "/Stock Table", "stockTable": base + "/Stock Table",
                        "mover": base + "/Belt", "machineName": kind + " Machine"})
        zone["active"] = False
        show_price(zone, price)
        previous_machine = zone_component(previous)["UnlockMachine"]
        previous_machine["nextMachineAvailable"] = True
        previous_machine["nextMachine"] = "Back Hall/" + zone["name"]
        hall["children"] += [line, zone]
        previous = zone

    # The next-level zone comes with the last port.
    last_port = zone_component(find(objects, "Port 5 Zone"))["UnlockPort"]
    objects[:] = [o for o in objects if o["name"] != "Next Level Zone"]  # level 1's
    if setup["next_level_price"]:
        objects.append(next_level_zone(setup["next_level_price"], [10.5, 0, 1.5]))
        last_port["nextMachineAvailable"] = True
        last_port["nextMachine"] = "Next Level Zone"
    else:
        last_port.pop("nextMachine", None)
        last_port.pop("nextMachineAvailable", None)
    return scene


def main():
    level1 = json.loads((SCENES / "level1.json").read_text())
    for number, setup in LEVELS.items():
        scene = make_level(level1, number, setup)
        lines = ['{', '  "name": %s,' % json.dumps(scene["name"]), '  "objects": [']
        lines.append(",\n".join("    " + json.dumps(o) for o in scene["objects"]))
        lines += ['  ],', '  "templates": [']
        lines.append(",\n".join("    " + json.dumps(t) for t in scene["templates"]))
        lines += ['  ]', '}', '']
        (SCENES / ("level%d.json" % number)).write_text("\n".join(lines))


if __name__ == "__main__":
    main()
