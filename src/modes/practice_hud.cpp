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
#include "modes/practice_game.h"

namespace fw {

using engine::Anchor;
using UColor = engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

engine::Label* AddLabel(GameObject& parent, const char* name, Anchor anchor, Vec2 pos, int size,
                        engine::TextAlignH align, bool bold = true) {
    GameObject* obj = parent.CreateChild(name);
    auto* label = obj->AddComponent<engine::Label>();
    label->anchor = anchor;
    label->fontSize = size;
    label->bold = bold;
    label->alignment = align;
    label->color = UColor::White;
    obj->transform.SetLocalPosition(pos);
    return label;
}

// A bar: a dark back and a fill sprite whose fill amount is the ratio.
engine::Sprite* AddBar(GameObject& parent, const char* name, Anchor anchor, Vec2 pos, Vec2 size, UColor fill) {
    GameObject* back = parent.CreateChild(name);
    auto* bg = back->AddComponent<engine::Sprite>("ui_progress_back", size.x, size.y);
    bg->anchor = anchor;
    back->transform.SetLocalPosition(pos);
    GameObject* front = back->CreateChild("Fill");
    auto* f = front->AddComponent<engine::Sprite>("ui_white", size.x - 10.0f, size.y - 10.0f);
    f->color = fill;
    return f;
}

float Ratio(float v, float max) { return max > 0.0f ? v / max : 0.0f; }

}  // namespace

PracticeHud* PracticeHud::Create(PracticeGame& g) {
    GameObject* rootObj = GameObject::Create("PracticeHUD");
    rootObj->AddComponent<engine::UIRoot>();
    auto* hud = rootObj->AddComponent<PracticeHud>();
    hud->game = &g;

    const UColor red = UColor::FromBytes(226, 64, 52);
    const UColor blue = UColor::FromBytes(64, 128, 240);
    hud->playerText_ = AddLabel(*rootObj, "PlayerName", Anchor::TopLeft, {40, 40}, 34, engine::TextAlignH::Left);
    hud->playerHealth_ = AddBar(*rootObj, "PlayerHealth", Anchor::TopLeft, {340, 100}, {600, 44}, red);
    hud->playerMana_ = AddBar(*rootObj, "PlayerMana", Anchor::TopLeft, {340, 152}, {600, 30}, blue);
    hud->opponentText_ = AddLabel(*rootObj, "OpponentName", Anchor::TopRight, {-40, 40}, 34, engine::TextAlignH::Right);
    hud->opponentHealth_ = AddBar(*rootObj, "OpponentHealth", Anchor::TopRight, {-340, 100}, {600, 44}, red);
    // The score sits on a dark plate so it reads over clouds and sky alike.
    GameObject* plate = rootObj->CreateChild("ScorePlate");
    auto* plateSprite = plate->AddComponent<engine::Sprite>("ui_panel_dark", 240.0f, 76.0f);
    plateSprite->anchor = Anchor::Top;
    plate->transform.SetLocalPosition({0, 58});
    hud->score_ = AddLabel(*plate, "Score", Anchor::None, {0, 0}, 44, engine::TextAlignH::Center);

    // The four skills, right to left from the corner: flash, rain, shield, heal.
    struct Skill {
        const char* name;
        const char* sprite;
        void (PlayerController::*press)();
    };
    static constexpr Skill kSkills[4] = {{"Heal", "ui_btn_green", &PlayerController::RestoreHealth},
                                         {"Shield", "ui_btn_yellow", &PlayerController::OpenShield},
                                         {"Rain", "ui_btn_green", &PlayerController::RainArrow},
                                         {"Flash", "ui_btn_yellow", &PlayerController::Flash}};
    for (int i = 0; i < 4; ++i) {
        GameObject* obj = rootObj->CreateChild(std::string("Skill") + kSkills[i].name);
        auto* button = obj->AddComponent<engine::Button>(kSkills[i].sprite, 170.0f, 150.0f);
        button->anchor = Anchor::BottomRight;
        obj->transform.SetLocalPosition({-110.0f - static_cast<float>(3 - i) * 190.0f, -100.0f});
        engine::Ref<PracticeGame> gameRef(&g);
        auto press = kSkills[i].press;
        button->onClick.Add([gameRef, press] {
            if (PracticeGame* pg = gameRef.Get())
                if (PlayerController* pc = pg->controller.Get()) (pc->*press)();
        });
        auto* title = AddLabel(*obj, "Name", Anchor::None, {0, -24}, 34, engine::TextAlignH::Center);
        title->text = kSkills[i].name;
        hud->costs_[i] = AddLabel(*obj, "Cost", Anchor::None, {0, 26}, 30, engine::TextAlignH::Center);
    }

    GameObject* potion = rootObj->CreateChild("ManaPotion");
    auto* potionButton = potion->AddComponent<engine::Button>("ui_btn_normal", 170.0f, 150.0f);
    potionButton->anchor = Anchor::BottomLeft;
    potion->transform.SetLocalPosition({110.0f, -100.0f});
    GameObject* icon = potion->CreateChild("Icon");
    icon->AddComponent<engine::Sprite>("ui_mana_potion", 80.0f, 80.0f);
    icon->transform.SetLocalPosition({0.0f, -18.0f});
    hud->potions_ = AddLabel(*potion, "Count", Anchor::None, {0, 44}, 30, engine::TextAlignH::Center);
    engine::Ref<PracticeGame> gameRef(&g);
    // Practice pays nothing: the potion here fills the mana without spending potions or coins.
    potionButton->onClick.Add([gameRef] {
        PracticeGame* pg = gameRef.Get();
        PlayerController* pc = pg ? pg->controller.Get() : nullptr;
        Stickman* archer = pc ? pc->archer.Get() : nullptr;
        if (!archer) return;
        archer->RestoreMana(archer->PlayerMaxMana, true);
        pc->OnUseMana.Invoke();
    });

    // Said plainly under the score: this is practice.
    auto* note = AddLabel(*rootObj, "PracticeNote", Anchor::Top, {0, 130}, 30, engine::TextAlignH::Center);
    note->text = "PRACTICE  [C8D2E6FF]\xC2\xB7  nothing is paid, won or saved[-]";
    GameObject* pause = rootObj->CreateChild("Pause");
    auto* pauseButton = pause->AddComponent<engine::Button>("ui_btn_normal", 110.0f, 84.0f);
    pauseButton->anchor = Anchor::Top;
    pause->transform.SetLocalPosition({205.0f, 58.0f});
    AddLabel(*pause, "Bars", Anchor::None, {0, -3}, 40, engine::TextAlignH::Center)->text = "II";
    hud->pauseButton_ = pauseButton;
    hud->Update();
    return hud;
}

void PracticeHud::Update() {
    PracticeGame* g = game.Get();
    if (!g) return;
    const Stickman* p = g->player.Get();
    const Stickman* o = g->opponent.Get();
    if (engine::Sprite* s = playerHealth_.Get()) s->fillAmount = p ? Ratio(p->PlayerCurrentHealth, p->PlayerMaxHealth) : 0.0f;
    if (engine::Sprite* s = playerMana_.Get()) s->fillAmount = p ? Ratio(p->PlayerCurrentMana, p->PlayerMaxMana) : 0.0f;
    if (engine::Sprite* s = opponentHealth_.Get())
        s->fillAmount = o ? Ratio(o->PlayerCurrentHealth, o->PlayerMaxHealth) : 0.0f;
    if (engine::Label* l = playerText_.Get()) l->text = g->settings.autoplay ? "You (computer)" : "You";
    if (engine::Label* l = opponentText_.Get())
        l->text = "Computer archer · level " + std::to_string(g->settings.aiLevel);
    if (engine::Label* l = score_.Get())
        l->text = std::to_string(p ? p->kills : 0) + "  :  " + std::to_string(g->playerDeaths);
    const int costs[4] = {p ? p->healthManaCost : 0, p ? p->shieldManaCost : 0, p ? p->arrowRainManaCost : 0,
                          p ? p->flashManaCost : 0};
    for (int i = 0; i < 4; ++i) {
        engine::Label* l = costs_[i].Get();
        if (!l) continue;
        l->text = "[6FB8FFFF]";
        l->text += std::to_string(costs[i]);
        l->text += "[-] mana";
        l->color = p && p->PlayerCurrentMana >= static_cast<float>(costs[i]) ? UColor::White : UColor::Gray;
    }
    if (engine::Label* l = potions_.Get()) l->text = "FREE";
}

}  // namespace fw
