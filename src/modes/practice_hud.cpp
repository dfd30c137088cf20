/*
 * Builds the practice screen once and then keeps it in step with the game. Create makes the
 * widgets under one root object, stores references to those that change, wires the buttons and
 * ends with a first Update. Update copies health, mana, kills, deaths and costs into the stored
 * widgets. The button callbacks hold a Ref to the game, not to a fighter, and look up the current
 * player or controller each time they run.
 */
#include "modes/practice_hud.h"

#include <string>

#include "combat/player_controller.h"
#include "combat/stickman.h"
#include "combat/stickman_ai.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "modes/game_sprites.h"
#include "modes/handed_layout.h"
#include "modes/hud_widgets.h"
#include "modes/practice_game.h"
#include "modes/skill_buttons.h"

namespace fw {

using engine::Anchor;
using UColor = engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// A maximum of zero or less gives an empty bar instead of a division by zero; 30 of 120 gives
// 0.25. The result is not clamped.
float Ratio(float v, float max) { return max > 0.0f ? v / max : 0.0f; }

}  // namespace

PracticeHud* PracticeHud::Create(PracticeGame& g) {
    RegisterGameSprites();
    GameObject* rootObj = GameObject::Create("PracticeHUD");
    rootObj->AddComponent<engine::UIRoot>();
    auto* hud = rootObj->AddComponent<PracticeHud>();
    // Must be set before the Update at the end, which returns at once without a game and would
    // leave its labels unfilled.
    hud->game = &g;

    const UColor red = UColor::FromBytes(226, 64, 52);
    const UColor blue = UColor::FromBytes(64, 128, 240);
    // Names carry a dark rim and the bars an opaque trough, so neither fades into the clouds.
    hud->playerText_ = hud::AddLabel(*rootObj, "PlayerName", Anchor::TopLeft, {40, 40}, 34, engine::TextAlignH::Left);
    hud->playerText_->pivot = {0.0f, 0.5f};
    hud->playerText_->width = 600.0f;
    // x is 40 + 600 / 2: the name's left edge plus half the bar's width. The opponent's bar has
    // the same numbers with the sign turned.
    hud->playerHealth_ = hud::AddBar(*rootObj, "PlayerHealth", Anchor::TopLeft, {340, 100}, {600, 44}, red);
    hud->playerMana_ = hud::AddBar(*rootObj, "PlayerMana", Anchor::TopLeft, {340, 152}, {600, 30}, blue);
    hud->opponentText_ =
        hud::AddLabel(*rootObj, "OpponentName", Anchor::TopRight, {-40, 40}, 34, engine::TextAlignH::Right);
    hud->opponentText_->pivot = {1.0f, 0.5f};
    hud->opponentText_->width = 600.0f;
    hud->opponentHealth_ = hud::AddBar(*rootObj, "OpponentHealth", Anchor::TopRight, {-340, 100}, {600, 44}, red);
    engine::Sprite* plate = hud::AddPlate(*rootObj, "ScorePlate", Anchor::Top, {0, 58}, {240.0f, 76.0f});
    hud->score_ = hud::AddLabel(*plate->gameObject, "Score", Anchor::None, {0, -2}, 44);

    // The four skills, right to left from the corner: flash, rain, shield, heal.
    engine::Ref<PracticeGame> gameRef(&g);
    // i is the place in kSkillButtons, in skills_ and in Update's costs, so the three share one
    // order. The skill at 0 stands farthest from the corner, at -110 - 3 * 190 = -680, and the one
    // at 3 at -110; buttons 170 wide every 190 units leave gaps of 20.
    for (int i = 0; i < 4; ++i) {
        const SkillButtonDef& sk = kSkillButtons[i];
        auto* button =
            HudActionButton::Create(*rootObj, std::string("Skill") + sk.name, sk.sprite, Anchor::BottomRight,
                                    {-110.0f - static_cast<float>(3 - i) * 190.0f, -100.0f}, {170.0f, 150.0f}, sk.name);
        // A pointer to a member of Stickman, so the price is read from the current fighter on each
        // call. Mana equal to the cost is enough.
        auto cost = sk.cost;
        button->usable = [gameRef, cost] {
            const PracticeGame* pg = gameRef.Get();
            const Stickman* p = pg ? pg->player.Get() : nullptr;
            return p && p->IsAlive() && p->PlayerCurrentMana >= static_cast<float>((*p).*cost);
        };
        // Also a pointer to member, called on whichever controller the game holds at the press.
        // The action itself tests neither life nor mana; those conditions are in usable.
        auto press = sk.press;
        button->action = [gameRef, press] {
            if (PracticeGame* pg = gameRef.Get())
                if (PlayerController* pc = pg->controller.Get()) (pc->*press)();
        };
        hud->skills_[i] = button;
    }

    auto* potion = HudActionButton::Create(*rootObj, "ManaPotion", "ui_btn_normal", Anchor::BottomLeft,
                                           {110.0f, -100.0f}, {170.0f, 150.0f}, "");
    potion->SetIcon("ui_mana_potion", {76.0f, 76.0f});
    potion->usable = [gameRef] {
        const PracticeGame* pg = gameRef.Get();
        const Stickman* p = pg ? pg->player.Get() : nullptr;
        return p && p->IsAlive();
    };
    // Practice pays nothing: the potion here fills the mana without spending potions or coins.
    potion->action = [gameRef] {
        PracticeGame* pg = gameRef.Get();
        PlayerController* pc = pg ? pg->controller.Get() : nullptr;
        Stickman* archer = pc ? pc->archer.Get() : nullptr;
        // A non-null archer was reached through pc, so this one test covers pc for the event below
        // as well.
        if (!archer) return;
        archer->RestoreMana(archer->PlayerMaxMana, true);
        pc->OnUseMana.Invoke();
    };
    hud->potion_ = potion;

    // Said plainly under the score: this is practice.
    auto* note = hud::AddLabel(*rootObj, "PracticeNote", Anchor::Top, {0, 205}, 28, engine::TextAlignH::Center);
    note->text = "PRACTICE  [C8D2E6FF]\xC2\xB7  nothing is paid, won or saved[-]";
    GameObject* pause = rootObj->CreateChild("Pause");
    auto* pauseButton = pause->AddComponent<engine::Button>("ui_btn_normal", 110.0f, 84.0f);
    pauseButton->anchor = Anchor::Top;
    pause->transform.SetLocalPosition({205.0f, 58.0f});
    hud::AddLabel(*pause, "Bars", Anchor::None, {0, -3}, 40)->text = "II";
    hud->pauseButton_ = pauseButton;

    // Left-handed: the skills and the potion to the left edge, the two sides' bars across.
    auto* hands = rootObj->AddComponent<HandedLayout>();
    for (engine::Component* piece : {static_cast<engine::Component*>(hud->playerText_.Get()),
                                     static_cast<engine::Component*>(hud->opponentText_.Get())})
        hands->Mirror(*piece->gameObject);
    // The stored sprite is the bar's fill; its parent is what moves, so the whole bar goes across
    // together.
    for (engine::Sprite* fill : {hud->playerHealth_.Get(), hud->playerMana_.Get(), hud->opponentHealth_.Get()})
        hands->Mirror(*fill->gameObject->Parent());
    for (const auto& b : hud->skills_) hands->Mirror(*b->gameObject);
    // The mirrored skills take the bottom-left corner, so the potion gets a left-handed place of
    // its own, 190 units above its usual -100.
    hands->Place(*potion->gameObject, Anchor::BottomLeft, {110.0f, -290.0f});
    hud->Update();
    return hud;
}

void PracticeHud::Update() {
    PracticeGame* g = game.Get();
    if (!g) return;
    const Stickman* p = g->player.Get();
    const Stickman* o = g->opponent.Get();
    // Without a fighter the bars go to empty and the numbers to 0 rather than keeping old values.
    if (engine::Sprite* s = playerHealth_.Get())
        s->fillAmount = p ? Ratio(p->PlayerCurrentHealth, p->PlayerMaxHealth) : 0.0f;
    if (engine::Sprite* s = playerMana_.Get()) s->fillAmount = p ? Ratio(p->PlayerCurrentMana, p->PlayerMaxMana) : 0.0f;
    if (engine::Sprite* s = opponentHealth_.Get())
        s->fillAmount = o ? Ratio(o->PlayerCurrentHealth, o->PlayerMaxHealth) : 0.0f;
    if (engine::Label* l = playerText_.Get()) l->text = g->settings.autoplay ? "You (computer)" : "You";
    if (engine::Label* l = opponentText_.Get())
        l->text = "Computer archer · level " + std::to_string(g->settings.aiLevel);
    if (engine::Label* l = score_.Get())
        l->text = std::to_string(p ? p->kills : 0) + "  :  " + std::to_string(g->playerDeaths);
    // Same order as kSkillButtons: heal, shield, rain, flash. Reordering one without the other
    // would print a cost on the wrong button.
    const int costs[4] = {p ? p->healthManaCost : 0, p ? p->shieldManaCost : 0, p ? p->arrowRainManaCost : 0,
                          p ? p->flashManaCost : 0};
    for (int i = 0; i < 4; ++i) {
        HudActionButton* b = skills_[i].Get();
        engine::Label* l = b ? b->Detail() : nullptr;
        if (!l) continue;
        std::string text = std::to_string(costs[i]);
        text += " mana";
        l->text = std::move(text);
    }
    if (HudActionButton* b = potion_.Get())
        if (engine::Label* l = b->Detail()) l->text = "FREE";
}

}  // namespace fw
