#!/usr/bin/env python3
"""Writes assets/levelmap.json, the campaign's worlds, levels and missions.

Run from anywhere: python3 tools/make_levelmap.py [output]. The output is deterministic, so the
committed file only changes when this script does.

The level map keeps the keys the game reads: a root array of worlds, each with "id", "ten"
(name), "gia" (price) and "levels"; each level has "do_kho" ("min-max" enemy difficulty),
"bat_dau" (enemies at the start), "boss" ("hasBoss-bow-outfit-jewel") and "nhiem_vu", a list of
missions whose "noi_dung" is "kind-amount" and "phan_thuong" is "rewardType-amount".
The first mission of every level is the Kill mission: its amount is the level's enemy count.
"""

import json
import math
import os
import sys

KILL, HEADSHOT, ARROW, TIME, KILLSTREAK, SKILL_USE, SKILL_KILL = range(7)
GOLD, DIAMOND = 0, 1

# name, price, level count, first min difficulty, rise of min across the world, min-max spread,
# kill target at the first and at the last level, coin base, diamond base, and the enemies on
# the field at the start of the world's fourth and of its last level (odd levels bring one more).
# Difficulty is an enemy's level: its health grows 8 % a level against 5 % for the player's
# upgraded items, so late worlds climb slowly or their matches turn into minutes of shooting.
# Danger comes from the crowd instead: many archers on the field at once, which also shortens a
# match, since the player's arrows find someone. Kill targets stay near ten a level at most for
# the same reason. The figures come from fw_balance runs (docs/balance.md).
WORLDS = [
    ("Greenmeadow Vale", 0, 20, 0, 1, 1, 2, 5, 100, 2, 1, 1),
    ("Sunscar Dunes", 500, 22, 11, 5, 3, 5, 8, 200, 3, 4, 7),
    ("Frostpeak Pass", 1500, 22, 15, 7, 4, 6, 9, 350, 4, 5, 8),
    ("Emberfang Ridge", 3000, 24, 19, 7, 5, 6, 9, 550, 5, 5, 8),
    ("Moonveil Keep", 6000, 24, 26, 6, 5, 8, 11, 800, 7, 7, 10),
    ("Starfall Citadel", 10000, 25, 31, 7, 5, 8, 11, 1100, 10, 7, 10),
]

# Bosses by world: (bow, outfit, jewel) for the bosses inside the world, then the world's last
# boss. No boss wears an item that hurts its attacker: reflection hands back the whole hit, and
# a player's Lethal arrow would then kill the player outright (checked in make_map). Nor do the
# last world's bosses wear Lethal jewels: one lucky arrow of theirs ends any match at once.
# Bosses of the later worlds carry single-arrow bows at their worlds' ends: a four-arrow volley
# with a crowd behind it made those levels walls of ten tries and more.
BOSSES = [
    [(1, 1, 0), (2, 2, 1), (4, 24, 2)],
    [(5, 3, 3), (6, 4, 5), (3, 25, 4), (7, 6, 6)],
    [(7, 7, 8), (9, 8, 9), (10, 9, 6), (11, 22, 8)],
    [(10, 11, 3), (14, 12, 12), (15, 21, 4), (14, 10, 5)],
    [(16, 13, 13), (32, 10, 11), (17, 16, 13), (15, 12, 13)],
    [(20, 17, 15), (18, 13, 11), (30, 16, 12), (19, 16, 14), (29, 11, 6)],
]

# The extra missions in turn, so every kind shows up in every world; world 0 starts with the
# gentle ones and brings in streaks and skills once the player has met them.
EXTRA_KINDS = [
    [ARROW, TIME], [ARROW, HEADSHOT], [TIME, HEADSHOT], [ARROW, SKILL_USE], [HEADSHOT, TIME],
    [SKILL_USE, ARROW], [KILLSTREAK, TIME], [HEADSHOT, SKILL_USE], [ARROW, KILLSTREAK],
    [SKILL_KILL, TIME], [HEADSHOT, KILLSTREAK], [SKILL_USE, SKILL_KILL],
]


def lerp(a, b, t):
    return a + (b - a) * t


def mission_amount(kind, target, world, t):
    """Goal of a mission for a level with `target` enemies; `t` is progress in the world 0..1."""
    hardness = (world + t) / len(WORLDS)  # 0 at the first level of the game, about 1 at the last
    if kind == HEADSHOT:
        return max(1, math.ceil(target * lerp(0.25, 0.6, hardness)))
    if kind == ARROW:
        # The first world is where aiming is learnt: about six shots a kill, then down to 2.2.
        per_kill = lerp(6.0, 4.0, t) if world == 0 else lerp(4.0, 2.2, hardness)
        return max(target + 1, round(target * per_kill))
    if kind == TIME:
        return max(20, round(target * lerp(30.0, 11.0, hardness)))
    if kind == KILLSTREAK:
        return 1 + round(lerp(0, 2, hardness))
    if kind == SKILL_USE:
        return 1 + round(lerp(0, 4, hardness))
    if kind == SKILL_KILL:
        return 1 + round(lerp(0, 2, hardness))
    raise ValueError(kind)


def reward(kind, world, level, coin_base, diamond_base):
    """Coins for most missions; the hard kinds pay diamonds on every third level."""
    if kind in (KILLSTREAK, SKILL_KILL) or (kind == HEADSHOT and level % 3 == 2):
        return DIAMOND, diamond_base + level // 8
    share = {KILL: 1.0, ARROW: 0.6, TIME: 0.6, HEADSHOT: 0.8, SKILL_USE: 0.5}[kind]
    growth = 1.0 + 0.5 * level / 20
    return GOLD, int(round(coin_base * share * growth / 10.0)) * 10


def make_level(world, level, row, boss_cursor):
    name, price, count, min0, rise, spread, t0, t1, coin_base, diamond_base, crowd0, crowd1 = row
    t = level / (count - 1)
    lo = min0 + round(rise * t)
    hi = lo + spread
    target = round(lerp(t0, t1, t))
    # The first world brings in one enemy at a time. Later worlds start with a crowd, always
    # leaving room for the boss to be the last enemy; their first three levels are a gentler
    # crowd (one enemy at a time made them long and safe).
    crowd = round(lerp(crowd0, crowd1, t)) + (level % 2 == 1)
    if level < 3:
        crowd = 2 + level
    start = 1 if world == 0 else max(1, min(target - 1, crowd))

    last = level == count - 1
    has_boss = last or level % 5 == 4
    if has_boss:
        bosses = BOSSES[world]
        bow, outfit, jewel = bosses[-1] if last else bosses[min(boss_cursor, len(bosses) - 2)]
        boss = f"1-{bow}-{outfit}-{jewel}"
        # A boss level asks for one more kill: the boss comes after the regular enemies.
        target += 1
    else:
        boss = "0-0-0-0"

    missions = []
    kinds = [KILL] + EXTRA_KINDS[(level + world * 5) % len(EXTRA_KINDS)]
    if world == 0 and level < 3:
        kinds = [KILL, ARROW, TIME]
    for kind in kinds:
        amount = target if kind == KILL else mission_amount(kind, target, world, t)
        r_type, r_amount = reward(kind, world, level, coin_base, diamond_base)
        missions.append({"noi_dung": f"{kind}-{amount}", "phan_thuong": f"{r_type}-{r_amount}"})

    return {"do_kho": f"{lo}-{hi}", "bat_dau": start, "boss": boss, "nhiem_vu": missions}, has_boss


def check_bosses():
    """No boss item may carry Damage_Attacker (the catalogue's pickers keep them from computer
    opponents for the same reason)."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    sys.dont_write_bytecode = True
    import make_items
    reflect_outfits = {e[0] for e in make_items.OUTFITS if any(n == "Damage_Attacker" for n, _ in e[7])}
    reflect_bows = {e[0] for e in make_items.BOWS if any(n == "Damage_Attacker" for n, _ in e[5])}
    reflect_jewels = {e[0] for e in make_items.JEWELS if any(n == "Damage_Attacker" for n, _ in e[7])}
    for w, bosses in enumerate(BOSSES):
        for bow, outfit, jewel in bosses:
            if outfit in reflect_outfits or jewel in reflect_jewels or bow in reflect_bows:
                raise SystemExit(f"world {w}: boss ({bow}, {outfit}, {jewel}) wears a Damage_Attacker item")


def make_map():
    check_bosses()
    worlds = []
    for w, row in enumerate(WORLDS):
        name, price, count = row[0], row[1], row[2]
        levels = []
        boss_cursor = 0
        for level in range(count):
            record, has_boss = make_level(w, level, row, boss_cursor)
            if has_boss:
                boss_cursor += 1
            levels.append(record)
        worlds.append({"id": w, "ten": name, "gia": price, "levels": levels})
    return worlds


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "levelmap.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(make_map(), f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
