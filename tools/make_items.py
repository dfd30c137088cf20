#!/usr/bin/env python3
"""Writes assets/items.json, the item catalogue: outfits (blue and red storages), bows, jewels.

Run from anywhere: python3 tools/make_items.py [output]. The output is deterministic.

Every outfit is listed in both storages under the same id: the blue entry is the left-side look
(the player's, and every menu's), the red entry the right-side look (enemies, bosses, the second
duel player). Only the look differs between the two.

Items the shop packs grant and that chests never draw: outfits 10, 19, 20, 21, 23; bows 13, 29,
30, 31, 33; jewel 7.
"""

import json
import os
import sys

BLUE_BODY = "#132EA3"
RED_BODY = "#A32213"

# Effects are written as (kind, amount); kind names are the Equipment_Effect_Type members.
# Effects that stack across the three pieces are kept small: Life_Regen sums to at most 3 % of
# health a second (outfit and jewel), Lethal to at most 5 % an arrow (outfit, bow and jewel).
# More made late fights safe and the enemies' health meaningless.


def effects(*pairs):
    return [{"eType": kind, "Effect_Amount": amount} for kind, amount in pairs]


def item(ident, name, rank, chest, price, damage, health, mana, fx):
    return {
        "EquipmentName": name,
        "ID": ident,
        "Rank": rank,
        "AvailableInChest": chest,
        "basePrice": price,
        "baseDamage": damage,
        "baseHealth": health,
        "baseMana": mana,
        "levelMultiple": 1.05,
        "rankMultiple": 1.1,
        "eEffects": effects(*fx),
    }


# Coins for the first level of an item, by rank; every level costs 5 % more than the last.
# A rank brings about half as much again in stats as the one below it, and each level the same
# 5 %, so a level of a high rank may cost a few times a low rank's, never tens of times: with
# the steeper ladder a rank-1 item at level 40 cost what a rank-5 item at level 3 did and was
# twice as strong, and nobody had a reason to climb ranks.
PRICE = {1: 200, 2: 320, 3: 500, 4: 750, 5: 1100}

# ---------------------------------------------------------------------------------------------
# Outfits: id, name, rank, in chests, damage, health, mana, effects,
#          skill costs (heal, shield, arrow rain, flash), streak window, look
# look: accent, headgear, headgear colour, cape colour or None, wings or "none", wing colour, glow
OUTFITS = [
    (0, "Recruit Tunic", 1, True, 5, 0, 0, [], (35, 20, 45, 15), 3.0,
     ("#8A8F98", "none", "#8A8F98", None, "none", "#FFFFFF", False)),
    (1, "Hedge Scout", 1, True, 6, 20, 0, [("Dodge", 5)], (35, 20, 45, 12), 3.0,
     ("#4C9A2A", "hood", "#3B7A20", None, "none", "#FFFFFF", False)),
    (2, "Lantern Keeper", 1, True, 4, 10, 10, [("Mana_Regen", 1)], (32, 20, 42, 15), 3.0,
     ("#E0B040", "hat", "#6B4A2A", None, "none", "#FFFFFF", False)),
    (25, "Ashen Nomad", 1, True, 6, 25, 0, [("Resist_Fire", 30)], (35, 20, 45, 15), 3.0,
     ("#B5651D", "bandana", "#C94A2A", None, "none", "#FFFFFF", False)),
    (3, "Fenwarden", 2, True, 7, 45, 0, [("Damage_Reduce", 8)], (38, 18, 48, 16), 3.0,
     ("#5E7F5A", "helmet", "#7D8C7A", None, "none", "#FFFFFF", False)),
    (4, "Quickstring", 2, True, 11, 10, 0, [("Critical", 8)], (36, 22, 45, 10), 3.5,
     ("#D9D9D9", "bandana", "#2E2E2E", None, "none", "#FFFFFF", False)),
    (5, "Thornmantle", 2, True, 8, 35, 0, [("Damage_Attacker", 15)], (38, 20, 48, 16), 3.0,
     ("#6B3F2A", "hood", "#4E6B2A", "#3F5A22", "none", "#FFFFFF", False)),
    (24, "Shadow Duelist", 2, True, 10, 15, 0, [("Critical", 6), ("Dodge", 6)], (36, 22, 44, 12), 3.5,
     ("#3A3A48", "mask", "#1E1E26", None, "none", "#FFFFFF", False)),
    (6, "Duneshade", 3, True, 13, 40, 0, [("Dodge", 12), ("Burn", 10)], (38, 22, 46, 12), 3.5,
     ("#D8B26A", "mask", "#A8702A", "#C9964A", "none", "#FFFFFF", False)),
    (7, "Glacier Warden", 3, True, 10, 90, 0, [("Cant_Be_Frozen", 0), ("Damage_Reduce", 10)],
     (40, 18, 50, 18), 3.0, ("#9BD3F0", "helmet", "#D8EEF8", None, "none", "#FFFFFF", False)),
    (8, "Hexweaver", 3, True, 9, 30, 25, [("Mana_Cost_Reduce", 80), ("Mana_Regen", 2)],
     (34, 20, 40, 14), 3.0, ("#7A3FB0", "hood", "#4A2270", "#5A2A8A", "none", "#FFFFFF", False)),
    (9, "Bloodfletcher", 3, True, 16, 30, 0, [("Life_Steal", 10)], (38, 22, 46, 15), 3.5,
     ("#8E1B1B", "horns", "#E6DCC8", None, "none", "#FFFFFF", False)),
    (22, "Gilded Prospector", 3, True, 11, 40, 0, [("Bonus_Gold", 30)], (36, 20, 45, 15), 3.0,
     ("#E8C547", "hat", "#B8902A", None, "none", "#FFFFFF", False)),
    (10, "Vanguard of Dawn", 4, False, 20, 120, 10, [("Life_Regen", 1), ("Critical", 10)],
     (38, 20, 46, 15), 3.5, ("#F2C14E", "helmet", "#F7E3A1", "#E8A33D", "none", "#FFFFFF", False)),
    (11, "Cinderlord", 4, True, 26, 80, 0, [("Burn", 20), ("Resist_Fire", 50)], (40, 22, 48, 16), 3.5,
     ("#E2582B", "horns", "#3A1E14", "#7A1F10", "ember", "#FF8A3D", False)),
    (12, "Venomglass Stalker", 4, True, 22, 70, 0, [("Poison", 20), ("Resist_Poison", 50), ("Dodge", 8)],
     (38, 22, 46, 12), 4.0, ("#3FBF5A", "mask", "#1F6B30", "#2A8A3F", "none", "#FFFFFF", False)),
    (13, "Stormcaller", 4, True, 16, 60, 40, [("Mana_Steal", 5), ("Mana_Cost_Reduce", 75)],
     (34, 18, 40, 12), 3.5, ("#4F8FE6", "hood", "#2A4F8A", "#3A6FCF", "none", "#FFFFFF", False)),
    (14, "Ironbark Sentinel", 4, True, 14, 200, 0, [("Damage_Reduce", 20), ("Damage_Attacker", 20)],
     (44, 16, 52, 20), 3.0, ("#7A5A3A", "helmet", "#5A6B4A", None, "none", "#FFFFFF", False)),
    (21, "Frostbell Ranger", 4, False, 20, 90, 15, [("Freeze", 10), ("Bonus_Gold", 25)],
     (36, 20, 44, 14), 3.5, ("#D93A3A", "hat", "#F4F4F4", "#2E8B57", "none", "#FFFFFF", False)),
    (15, "Sunforged Paladin", 5, True, 30, 300, 20,
     [("Immunue_Lethal", 0), ("Life_Regen", 1), ("Damage_Reduce", 15)],
     (40, 18, 48, 16), 3.5, ("#FFD86B", "crown", "#FFC93C", "#F2F2F2", "feather", "#FFF6D8", True)),
    (16, "Nightglass Reaper", 5, True, 45, 150, 20, [("Lethal", 2), ("Critical", 15)],
     (38, 22, 46, 12), 4.0, ("#2B1F3A", "hood", "#130D1C", "#1C1428", "bat", "#3A2A52", True)),
    (17, "Frostcrown Sovereign", 5, True, 32, 220, 40,
     [("Freeze", 12), ("Cant_Be_Frozen", 0), ("Mana_Regen", 3)],
     (36, 18, 44, 14), 3.5, ("#A8E0FF", "crown", "#DDF4FF", "#7FC4EE", "crystal", "#CFF0FF", True)),
    (18, "Phoenix Ascendant", 5, True, 38, 180, 30,
     [("Immortal", 0), ("Burn", 25), ("Resist_Fire", 60)],
     (38, 20, 46, 14), 3.5, ("#FF7A1A", "halo", "#FFD23F", "#E8491D", "ember", "#FFB347", True)),
    (19, "Abyssal Warlord", 5, False, 50, 260, 20,
     [("Life_Steal", 15), ("Damage_Attacker", 25), ("Lethal", 2)],
     (40, 22, 46, 15), 4.0, ("#5A0F1E", "horns", "#1A1A1A", "#3A0A12", "bat", "#4A0E1A", True)),
    (20, "Seraph of the Vow", 5, False, 40, 240, 40,
     [("Immortal", 0), ("Life_Regen", 2), ("Dodge", 10)],
     (36, 18, 44, 12), 3.5, ("#F5F1E3", "halo", "#FFE27A", "#FFFFFF", "feather", "#FFFFFF", True)),
    (23, "Yuletide Warden", 5, False, 36, 260, 30,
     [("Bonus_Gold", 40), ("Cant_Be_Frozen", 0), ("Life_Regen", 1)],
     (38, 18, 46, 14), 3.5, ("#C8102E", "hat", "#FFFFFF", "#0B6E3A", "crystal", "#E6FFF2", True)),
]

# ---------------------------------------------------------------------------------------------
# Bows: id, name, rank, in chests, damage, effects, numArrow, repeatArrow, aimRange, velocity,
#       arc size, arc colour, string colour, shaft colour, head colour, trail
BOWS = [
    (0, "Ashwood Shortbow", 1, True, 20, [], 1, 1, 5, 70, 2.2, "#8B5A2B", "#F0F0F0", "#C8A070", "#9A9A9A", "none"),
    (1, "Willow Recurve", 1, True, 22, [("Critical", 3)], 1, 1, 6, 72, 2.3, "#A67C45", "#EDE6D6", "#D2B48C", "#A0A0A0", "none"),
    (2, "Hunter's Flatbow", 1, True, 19, [], 1, 1, 8, 76, 2.4, "#6E4B2A", "#E8E0C8", "#B8946A", "#8C8C8C", "none"),
    (3, "Twinleaf Bow", 2, True, 13, [], 2, 1, 5, 72, 2.4, "#4E8A3A", "#DDF0C8", "#9CC27A", "#7A9A6A", "none"),
    (4, "Briarstring", 2, True, 24, [("Poison", 10)], 1, 1, 6, 74, 2.4, "#3F6B2A", "#B8F08A", "#6B8A4A", "#4CBF4C", "poison"),
    (5, "Emberlash", 2, True, 24, [("Burn", 10)], 1, 1, 6, 74, 2.4, "#8A2E1A", "#FFB070", "#7A4A3A", "#FF7A2A", "fire"),
    (6, "Marsh Longbow", 2, True, 28, [], 1, 1, 9, 80, 2.7, "#5A4A2A", "#E0D8B8", "#A89868", "#8A8A7A", "none"),
    (7, "Rimefrost Bow", 3, True, 30, [("Freeze", 6)], 1, 1, 8, 80, 2.6, "#7FB8E0", "#E8F6FF", "#B8D8EE", "#A8E0FF", "frost"),
    (8, "Trident Volley", 3, True, 14, [], 3, 1, 6, 76, 2.6, "#5A5A7A", "#D0D0F0", "#9A9AB8", "#C0C0D8", "none"),
    (9, "Echo Recurve", 3, True, 18, [], 1, 2, 7, 82, 2.5, "#4A6A8A", "#C8E0F8", "#8AA8C8", "#B8C8D8", "spark"),
    (10, "Leechwood Bow", 3, True, 28, [("Life_Steal", 8)], 1, 1, 7, 78, 2.5, "#5A1E2A", "#E8A8B8", "#7A3A4A", "#C8283A", "none"),
    (11, "Duskpiercer", 3, True, 34, [("Critical", 8)], 1, 1, 10, 86, 2.7, "#3A2A4A", "#C8A8E8", "#6A5A7A", "#B89AD8", "shadow"),
    (12, "Stormcoil", 4, True, 16, [("Mana_Steal", 2)], 2, 2, 7, 85, 2.8, "#2A4A8A", "#9AD8FF", "#5A7AB8", "#7AC8FF", "spark"),
    (13, "Dawnbreaker", 4, False, 40, [("Critical", 10), ("Life_Steal", 5)], 1, 1, 10, 88, 2.9, "#E8B84A", "#FFF2C8", "#D8B870", "#FFE08A", "spark"),
    (14, "Wyrmbone Greatbow", 4, True, 46, [("Burn", 15)], 1, 1, 8, 90, 3.0, "#D8CFB8", "#FF9A4A", "#B8A888", "#FF6A2A", "fire"),
    (15, "Serpent's Kiss", 4, True, 40, [("Poison", 20)], 1, 1, 9, 86, 2.8, "#2A7A4A", "#8AFF9A", "#4A8A5A", "#3AE05A", "poison"),
    (16, "Glacial Trinity", 4, True, 20, [("Freeze", 5)], 3, 1, 7, 84, 2.9, "#8AC8F0", "#F0FAFF", "#C0E0F8", "#D8F2FF", "frost"),
    (32, "Gale Warden Bow", 4, True, 30, [("Dodge", 6)], 1, 2, 9, 92, 2.8, "#7AA88A", "#E8FFF0", "#A8C8B0", "#D0F0DA", "spark"),
    (17, "Voidstring", 5, True, 60, [("Lethal", 1)], 1, 1, 12, 96, 3.1, "#1A0F2A", "#B070FF", "#3A2A5A", "#9A5AFF", "shadow"),
    (18, "Starfall Arc", 5, True, 24, [("Critical", 10)], 3, 2, 8, 92, 3.2, "#2A2A5A", "#FFF0A0", "#6A6AA8", "#FFE45A", "spark"),
    (19, "Heartseeker", 5, True, 56, [("Critical", 18), ("Life_Steal", 10)], 1, 1, 12, 98, 3.1, "#B01E3A", "#FFC8D8", "#D85A7A", "#FF3A6A", "none"),
    (20, "Thunderhowl", 5, True, 36, [("Mana_Steal", 4)], 1, 3, 10, 94, 3.0, "#3A5AB0", "#E0F0FF", "#7A9AD8", "#A8D8FF", "spark"),
    (29, "Infernal Maw", 5, False, 58, [("Burn", 25), ("Life_Steal", 8)], 1, 2, 10, 94, 3.2, "#4A0A0A", "#FF5A1A", "#6A1A1A", "#FF3A0A", "fire"),
    (30, "Halo Longbow", 5, False, 62, [("Critical", 15), ("Mana_Steal", 5)], 1, 1, 14, 100, 3.3, "#F8F0D8", "#FFE27A", "#E8DCB8", "#FFFFFF", "spark"),
    (31, "Hollyberry Bow", 4, False, 22, [("Freeze", 8), ("Bonus_Gold", 15)], 2, 1, 8, 86, 2.8, "#1E6B3A", "#FF4A4A", "#3A8A5A", "#E02A2A", "frost"),
    (33, "Evergreen Tempest", 5, False, 28, [("Freeze", 10), ("Bonus_Gold", 20)], 3, 1, 9, 92, 3.2, "#0B5A2E", "#FFD84A", "#2E7A4A", "#FFFFFF", "frost"),
]

# Shoot point offsets from the bow's centre, in world units: the arrows fly away from the centre,
# so the side points fan a multi-arrow volley out.
SHOOT_POINTS = [[0.9, 0.0], [0.85, 0.22], [0.85, -0.22]]

# ---------------------------------------------------------------------------------------------
# Jewels: id, name, rank, in chests, damage, health, mana, effects
JEWELS = [
    (0, "Pebble Charm", 1, True, 0, 10, 0, []),
    (1, "Copper Ring", 1, True, 3, 0, 0, [("Critical", 2)]),
    (2, "Moss Amulet", 1, True, 0, 0, 10, [("Mana_Regen", 1)]),
    (3, "Flint Pendant", 2, True, 0, 20, 0, [("Resist_Fire", 40)]),
    (4, "Viper Fang", 2, True, 2, 0, 0, [("Resist_Poison", 40), ("Poison", 8)]),
    (5, "Owl Feather", 2, True, 0, 0, 0, [("Dodge", 8)]),
    (6, "Garnet Heart", 3, True, 0, 40, 0, [("Life_Steal", 8)]),
    (8, "Frozen Tear", 3, True, 0, 20, 0, [("Cant_Be_Frozen", 0), ("Freeze", 5)]),
    (9, "Sapphire Well", 3, True, 0, 0, 30, [("Mana_Regen", 4)]),
    (10, "Bramble Brooch", 3, True, 0, 30, 0, [("Damage_Attacker", 10), ("Damage_Reduce", 8)]),
    (7, "Dragon's Eye", 4, False, 10, 0, 0, [("Critical", 12), ("Lethal", 1)]),
    (11, "Obsidian Ward", 4, True, 0, 80, 0, [("Damage_Reduce", 18), ("Immunue_Lethal", 0)]),
    (12, "Gold Beetle", 4, True, 0, 0, 0, [("Bonus_Gold", 35), ("Mana_Steal", 3)]),
    (13, "Wraith Locket", 4, True, 5, 0, 0, [("Dodge", 15), ("Lethal", 1)]),
    (14, "Phoenix Plume", 5, True, 0, 60, 0, [("Immortal", 0), ("Life_Regen", 1)]),
    (15, "Crown of Tides", 5, True, 0, 0, 50, [("Mana_Steal", 8), ("Mana_Regen", 5)]),
    (16, "Titan's Heart", 5, True, 0, 250, 0, [("Damage_Reduce", 20), ("Immunue_Lethal", 0)]),
    (17, "Eclipse Shard", 5, True, 25, 0, 0, [("Critical", 20), ("Lethal", 2)]),
]


def outfit(entry, body):
    (ident, name, rank, chest, damage, health, mana, fx, costs, streak, look) = entry
    accent, headgear, headgear_colour, cape, wings, wing_colour, glow = look
    record = item(ident, name, rank, chest, PRICE[rank], damage, health, mana, fx)
    record.update({
        "healthManaCost": costs[0],
        "shieldManaCost": costs[1],
        "arrowRainManaCost": costs[2],
        "flashManaCost": costs[3],
        "streakTimeMax": streak,
        "look": {
            "bodyColor": body,
            "accentColor": accent,
            "headgear": headgear,
            "headgearColor": headgear_colour,
            "cape": cape is not None,
            "capeColor": cape or accent,
            "wings": wings,
            "wingsColor": wing_colour,
            "glow": glow,
        },
    })
    return record


def bow(entry):
    (ident, name, rank, chest, damage, fx, num, repeat, aim, velocity,
     arc, arc_colour, string_colour, shaft, head, trail) = entry
    record = item(ident, name, rank, chest, PRICE[rank], damage, 0, 0, fx)
    record.update({
        "numArrow": num,
        "repeatArrow": repeat,
        "aimRange": aim,
        "bowMaxVelocity": float(velocity),
        "shootPositions": SHOOT_POINTS[:max(num, 1)],
        "look": {"arcSize": arc, "arcColor": arc_colour, "stringColor": string_colour,
                 "glow": rank == 5},
        "arrowSkin": {"shaftColor": shaft, "headColor": head, "trail": trail},
    })
    return record


def jewel(entry):
    (ident, name, rank, chest, damage, health, mana, fx) = entry
    return item(ident, name, rank, chest, PRICE[rank], damage, health, mana, fx)


def check_stacking():
    """The sums a player can wear stay sensible: effects of one kind on the outfit, the bow and the
    jewel add up, so the worst combination is checked, not each item."""
    def amounts(rows, fx_index, kind):
        return [sum(a for n, a in r[fx_index] if n == kind) for r in rows]

    def worst(kind, *sources):
        return sum(max(amounts(rows, i, kind)) for rows, i in sources)

    worn = [(OUTFITS, 7), (BOWS, 5), (JEWELS, 7)]
    limits = {"Life_Regen": 3, "Lethal": 5, "Resist_Fire": 100, "Resist_Poison": 100}
    for kind, limit in limits.items():
        if worst(kind, *worn) > limit:
            raise SystemExit(f"{kind}: the strongest outfit, bow and jewel together give {worst(kind, *worn)}, "
                             f"more than {limit}")
    # Mana_Cost_Reduce is the share of a skill's cost that is left, so two of them would add up
    # to a dearer skill: only outfits carry it.
    if any(amounts(BOWS, 5, "Mana_Cost_Reduce")) or any(amounts(JEWELS, 7, "Mana_Cost_Reduce")):
        raise SystemExit("Mana_Cost_Reduce belongs on outfits only")


def make_items():
    check_stacking()
    by_id = lambda rows: sorted(rows, key=lambda r: r[0])
    return {
        "bowStorage": [bow(b) for b in by_id(BOWS)],
        "stickStorageBlue": [outfit(o, BLUE_BODY) for o in by_id(OUTFITS)],
        "stickStorageRed": [outfit(o, RED_BODY) for o in by_id(OUTFITS)],
        "jewelStorage": [jewel(j) for j in by_id(JEWELS)],
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "items.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(make_items(), f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
