#!/usr/bin/env python3
"""Writes the levels of data/game.json: each level's landscape, animal mix and boss, and every
sub-level's wave sized to the board the aiming bot holds there (tools/balance measures it).

    tools/balance/make_levels.py [data/game.json]

A wave's health is  pace(level) x board(level) x seconds(level) x ramp(sub-level): the board's
attack per volley, the battle's length, and a share of the damage an aiming player deals in
that time, so a random tapper falls behind. A level's animals are scaled so that each stands
up to a volley or two (else every volley kills one animal, and only the rate of taps counts).
Spawns spread over the battle; the boss comes last. From the second battle of level 2 on,
chasers leap the palisade for the leader: more of them, and tougher kinds, as the game goes on.
"""
import json
import math
import sys

# level: (landscape name, kind, variant, animal mix, boss)
LEVELS = [
    ("Pine edge", "FOREST", 0, ["BOAR"], "BOAR_2"),
    ("Birch glade", "FOREST", 1, ["BOAR", "BOAR_2"], "Z1_BOARD_3"),
    ("Fern hollow", "FOREST", 2, ["BOAR_2", "WOLF"], "BEAR"),
    ("Windy downs", "HILLS", 0, ["BOAR_2", "WOLF", "Z1_BOARD_3"], "BEAR"),
    ("Stone ridge", "HILLS", 1, ["WOLF", "Z1_BOARD_3", "BEAR"], "WOLF2"),
    ("Heather moor", "HILLS", 2, ["WOLF", "BEAR", "TIGER"], "ELEPHANT"),
    ("Dry savanna", "AFRICAPLANE", 0, ["Z1_BOARD_3", "TIGER", "WOLF2"], "TIGER_2"),
    ("Acacia plain", "AFRICAPLANE", 1, ["TIGER", "WOLF2", "ELEPHANT"], "ELEPHANT"),
    ("Red dunes", "AFRICAPLANE", 2, ["WOLF2", "TIGER_2", "ELEPHANT"], "ELEPHANT_2"),
    ("Deep forest", "FOREST", 3, ["WOLF2", "BEAR_2", "WOLF3"], "ELEPHANT_2"),
    ("High pass", "HILLS", 3, ["WOLF3", "TIGER_2", "BEAR_2"], "ELEPHANT_3"),
    ("River delta", "AFRICAPLANE", 3, ["TIGER_2", "WOLF3", "ELEPHANT"], "ELEPHANT_3"),
    ("Autumn wood", "FOREST", 4, ["BOAR_2", "BEAR_2", "WOLF3"], "BEAR_2"),
    ("Golden hills", "HILLS", 4, ["TIGER", "BEAR_2", "ELEPHANT"], "TIGER_2"),
    ("Oasis", "AFRICAPLANE", 5, ["ELEPHANT", "TIGER_2", "WOLF2"], "ELEPHANT_2"),
    ("Misty marsh", "FOREST", 6, ["WOLF3", "Z1_BOARD_3", "BEAR_2"], "ELEPHANT_2"),
    ("Lake hills", "HILLS", 5, ["BEAR_2", "TIGER_2", "WOLF3"], "ELEPHANT_3"),
    ("Salt flat", "AFRICAPLANE", 4, ["ELEPHANT_2", "WOLF3", "TIGER_2"], "ELEPHANT_3"),
    ("Blossom vale", "FOREST", 7, ["BEAR_2", "WOLF3", "ELEPHANT"], "BEAR_2"),
    ("Green terraces", "HILLS", 7, ["TIGER_2", "ELEPHANT_2", "BEAR_2"], "ELEPHANT_3"),
    ("Rocky canyon", "AFRICAPLANE", 6, ["ELEPHANT_2", "TIGER_2", "WOLF3"], "ELEPHANT_3"),
    ("Snowy pines", "FOREST", 5, ["WOLF3", "BEAR_2", "ELEPHANT_2"], "BEAR_2"),
    ("Snowfield", "HILLS", 6, ["BEAR_2", "WOLF3", "ELEPHANT_3"], "ELEPHANT_3"),
    ("Green rains", "AFRICAPLANE", 8, ["ELEPHANT_2", "TIGER_2", "ELEPHANT_3"], "ELEPHANT_3"),
    ("Dusk wood", "FOREST", 8, ["WOLF3", "BEAR_2", "ELEPHANT_3"], "ELEPHANT_3"),
    ("Dusk ridge", "HILLS", 8, ["TIGER_2", "ELEPHANT_3", "BEAR_2"], "ELEPHANT_3"),
    ("Dusk savanna", "AFRICAPLANE", 7, ["ELEPHANT_3", "TIGER_2", "WOLF3"], "ELEPHANT_3"),
    ("Frozen lake", "FOREST", 9, ["WOLF3", "ELEPHANT_3", "BEAR_2"], "ELEPHANT_3"),
    ("Glacier pass", "HILLS", 9, ["ELEPHANT_3", "BEAR_2", "TIGER_2"], "ELEPHANT_3"),
    ("Ash plain", "AFRICAPLANE", 9, ["ELEPHANT_3", "WOLF3", "TIGER_2", "BEAR_2"], "ELEPHANT_3"),
]

# First level of each band of chasers, and the kinds that band sends in turn.
CHASER_BANDS = [
    (2, ["WOLF"]),
    (6, ["TIGER", "WOLF2"]),
    (9, ["TIGER_2", "WOLF2"]),
    (13, ["WOLF3", "TIGER_2"]),
    (21, ["TIGER_2", "WOLF3"]),
]
MOST_CHASERS = 5
RAMP = [0.86, 0.93, 1.0, 1.06, 1.12]  # within a level; the boss battle last
BOSS_HEALTH = 2.0  # the game doubles a boss's health
MOST_ANIMALS = 40


def board(level):
    """The aiming bot's board attack per volley at a level (measured, a little under): it grows
    with the coins, faster once level-4 and level-5 groups are drawn, until every area holds a
    level-5 group."""
    if level <= 16:
        return 100.0 + 330.0 * (level - 1)
    return min(5050.0 + 640.0 * (level - 16), 9600.0)


def seconds(level):
    """Length of a battle at a level."""
    return 34.0 + 4.0 * (level - 1)


def pace(level):
    """Wave health per second of battle, in board attacks: an aiming player deals about 1.3."""
    return [0.15, 0.22, 0.49, 0.65][level - 1] if level <= 4 else 0.76


def target(level, sub):
    return pace(level) * board(level) * seconds(level) * RAMP[sub - 1]


def kinds(level, sub, mix, count):
    return [mix[(i + sub) % len(mix)] for i in range(count)]


def health_scale(level, mix, health):
    """Sets the level's animals so that the middle battle holds a fifth of its seconds in
    animals and the wave's target health."""
    if level == 1:
        return 1.0
    count = max(3, round(seconds(level) / 5.0))
    base = sum(health[k] for k in kinds(level, 3, mix, count))
    return target(level, 3) / base


def chasers(level, sub):
    """The animals that go for the leader: none in the first battles, one from 2-2, one more
    every six levels and in a boss battle, spread over the battle's first half."""
    if level == 1 or (level == 2 and sub == 1):
        return []
    mix = [kinds for first, kinds in CHASER_BANDS if first <= level][-1]
    count = min(MOST_CHASERS, 1 + (level - 2) // 6 + (1 if sub == 5 else 0))
    first, last = 8.0 + 0.3 * sub, seconds(level) * 0.6
    times = [first + (last - first) * i / max(1, count - 1) for i in range(count)] if count > 1 else [first]
    return [{"enemyType": mix[i % len(mix)], "spawnTimeDelay": float(round(t))}
            for i, t in enumerate(times)]


def wave(level, sub, mix, boss, health, scale, at_least):
    if level == 1 and sub == 1:
        # The first battle: three boars, one at a time; any rhythm of taps wins it.
        return [{"enemyType": "BOAR", "spawnTimeDelay": t, "isBoss": False} for t in (2.0, 5.0, 8.0)], []
    want = target(level, sub)
    boss_entries = []
    if sub == 5:
        want = max(want - health[boss] * BOSS_HEALTH * scale, want * 0.5)
    # The count whose animals come nearest the wave's health, never below the wave before.
    boss_hp = health[boss] * BOSS_HEALTH * scale if sub == 5 else 0.0
    total = lambda n: sum(health[k] for k in kinds(level, sub, mix, n)) * scale + boss_hp
    counts = [n for n in range(3, MOST_ANIMALS + 1) if total(n) >= at_least * 1.001] or [MOST_ANIMALS]
    count = min(counts, key=lambda n: abs(total(n) - boss_hp - want))
    last = seconds(level) * 0.65
    entries = []
    for i, kind in enumerate(kinds(level, sub, mix, count)):
        t = 2.0 + (last - 2.0) * i / max(1, count - 1)
        # Whole seconds: the data ships in the web download, and finer times buy nothing (the
        # animals of a wave come seconds apart).
        entries.append({"enemyType": kind, "spawnTimeDelay": float(round(t)), "isBoss": False})
    if sub == 5:
        boss_entries.append({"enemyType": boss, "spawnTimeDelay": float(round(last + 3.0)),
                             "isBoss": True})
    return entries, boss_entries


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "data/game.json"
    with open(path) as f:
        data = json.load(f)
    health = {a["enemyType"]: a["startHealth"] for a in data["animals"]}
    levels, landscapes = [], []
    opening = 0.0  # health of the last level's first wave: no level opens weaker
    for index, (name, kind, variant, mix, boss) in enumerate(LEVELS):
        level = index + 1
        subs = []
        scale = health_scale(level, mix, health)
        floor = opening
        for sub in range(1, 6):
            normal, bosses = wave(level, sub, mix, boss, health, scale, floor)
            floor = sum(health[e["enemyType"]] * scale * (BOSS_HEALTH if e["isBoss"] else 1.0)
                        for e in normal + bosses)
            if sub == 1:
                opening = floor
            subs.append({"levelType": "BOSS" if sub == 5 else "NORMAL", "sceneType": kind,
                         "enemyConfigs": normal, "bossEnemyConfigs": bosses,
                         "chaseEnemyConfigs": chasers(level, sub)})
        levels.append({"healthScale": round(scale, 3), "subLevelConfigs": subs})
        landscapes.append({"name": name, "sceneType": kind, "index": variant})
    with open(path) as f:
        text = f.read()
    # Only the two tables change; the rest of the file keeps its hand-made layout.
    begin = text.index('  "landscapes": [')
    end = text.index('  "links": {')
    with open(path, "w") as f:
        f.write(text[:begin] + tables(landscapes, levels) + text[end:])


def entry(e):
    """An entry as the data file keeps it: no isBoss when false, whole seconds without '.0'
    (the tables ship in the web download)."""
    short = {k: v for k, v in e.items() if not (k == "isBoss" and v is False)}
    if "spawnTimeDelay" in short and float(short["spawnTimeDelay"]).is_integer():
        short["spawnTimeDelay"] = int(short["spawnTimeDelay"])
    return json.dumps(short, ensure_ascii=False)


def tables(landscapes, levels):
    out = ['  "landscapes": [']
    out.append(",\n".join("    " + entry(l) for l in landscapes))
    out.append("  ],")
    out.append('  "levelConfigs": [')
    level_texts = []
    for level in levels:
        sub_texts = []
        for sub in level["subLevelConfigs"]:
            lines = ["        {",
                     f'          "levelType": "{sub["levelType"]}",',
                     f'          "sceneType": "{sub["sceneType"]}",']
            keys = ["enemyConfigs", "bossEnemyConfigs"] + (["chaseEnemyConfigs"] if sub["chaseEnemyConfigs"] else [])
            for key in keys:
                items = sub[key]
                comma = "," if key != keys[-1] else ""
                if not items:
                    lines.append(f'          "{key}": []{comma}')
                    continue
                lines.append(f'          "{key}": [')
                lines.append(",\n".join("            " + entry(e) for e in items))
                lines.append(f"          ]{comma}")
            lines.append("        }")
            sub_texts.append("\n".join(lines))
        # A level without healthScale keeps its kinds' health.
        scale = level["healthScale"]
        head = f'      "healthScale": {scale},\n' if scale != 1.0 else ""
        level_texts.append('    {\n' + head + '      "subLevelConfigs": [\n' +
                           ",\n".join(sub_texts) + "\n      ]\n    }")
    out.append(",\n".join(level_texts))
    out.append("  ],")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    main()
