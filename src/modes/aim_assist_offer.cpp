/*
 * Records a match result and, when the settings say so, builds a modal panel over the given screen
 * with two buttons that lead to Accept or Decline. Both close it by destroying the root object,
 * and only Accept changes the setting.
 */
#include "modes/aim_assist_offer.h"

#include "data/game_settings.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "modes/hud_widgets.h"

namespace fw {

using engine::Anchor;
using engine::Color;
using engine::GameObject;

AimAssistOffer* AimAssistOffer::AfterMatch(GameObject& screen, bool won) {
    // This call does the counting, so AfterMatch has to run after wins as well as losses; null
    // means there is no offer this time.
    if (!GameSettings::RecordMatchResult(won)) return nullptr;
    GameObject* root = screen.CreateChild("AimAssistOffer");
    auto* shade = root->AddComponent<engine::Sprite>("ui_white", 1920.0f, 1080.0f);
    shade->anchor = Anchor::Center;
    shade->color = Color{0.0f, 0.0f, 0.0f, 0.45f};
    // The shade spans the whole 1920 × 1080 layout, so presses beside the panel do not reach the
    // result screen.
    shade->blocksInput = true;
    shade->depth = 50;
    auto* offer = root->AddComponent<AimAssistOffer>();
    // The callbacks test this reference, so a press after the offer is destroyed does nothing.
    engine::Ref<AimAssistOffer> self(offer);

    GameObject* panel = root->CreateChild("Panel");
    panel->AddComponent<engine::Sprite>("ui_panel_dark", 1120.0f, 560.0f);
    engine::Label* title = hud::AddLabel(*panel, "Title", Anchor::None, {0.0f, -200.0f}, 52);
    title->text = "Aim assist?";
    title->color = Color::FromBytes(255, 214, 70);
    title->width = 1000.0f;
    engine::Label* text = hud::AddLabel(*panel, "Text", Anchor::None, {0.0f, -50.0f}, 34);
    text->text =
        "Three hard matches in a row. Aim assist draws the whole flight of your arrow, up to what it would hit. "
        "You can turn it off again in More settings.";
    text->maxWidth = 980.0f;
    text->width = 980.0f;
    text->height = 190.0f;
    engine::Button* yes = hud::AddButton(*panel, "TurnOn", "ui_btn_green", Anchor::None, {-230.0f, 170.0f},
                                         {400.0f, 120.0f}, "Turn on", 44);
    yes->onClick.Add([self] {
        if (AimAssistOffer* o = self.Get()) o->Accept();
    });
    engine::Button* no = hud::AddButton(*panel, "NotNow", "ui_btn_normal", Anchor::None, {230.0f, 170.0f},
                                        {360.0f, 120.0f}, "Not now", 44);
    no->onClick.Add([self] {
        if (AimAssistOffer* o = self.Get()) o->Decline();
    });
    return offer;
}

void AimAssistOffer::Accept() {
    GameSettings::SetAimAssist(true);
    // Shade and panel belong to this object and go with it.
    engine::Destroy(gameObject);
}

void AimAssistOffer::Decline() { engine::Destroy(gameObject); }

}  // namespace fw
