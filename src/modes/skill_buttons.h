#pragma once

#include <cstdint>

#include "combat/player_controller.h"
#include "data/outfit_item.h"

namespace fw {

/// One of the four skill buttons of a match's HUD: its name (also its caption), its button
/// look, what pressing it asks of the player's controller, and the outfit's mana cost it needs.
struct SkillButtonDef {
    const char* name;
    const char* sprite;
    void (PlayerController::*press)();
    std::int32_t OutfitItem::*cost;
};

/// The HUD's skills from left to right: heal, shield, arrow rain, flash.
inline constexpr SkillButtonDef kSkillButtons[4] = {
    {"Heal", "ui_btn_green", &PlayerController::RestoreHealth, &OutfitItem::healthManaCost},
    {"Shield", "ui_btn_yellow", &PlayerController::OpenShield, &OutfitItem::shieldManaCost},
    {"Rain", "ui_btn_green", &PlayerController::RainArrow, &OutfitItem::arrowRainManaCost},
    {"Flash", "ui_btn_yellow", &PlayerController::Flash, &OutfitItem::flashManaCost}};

}  // namespace fw
