/*
 * Assembles a demonstration menu from hand-placed objects and wires their tweens to the animation
 * components. The menu is built inactive and enabled last, so MenuAnimation::OnEnable finds
 * everything in place. The end of the title's fade then starts both button sequences and lights
 * the offer. PreviewKeys replays that chain by switching the menu off and on, and toggles the
 * dialog, which sits outside the menu.
 */
#include "menu/menu_preview_scene.h"

#include <string>

#include <SDL_scancode.h>

#include "data/game_data.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "engine/ui/ui_root.h"
#include "menu/menu_animation.h"
#include "modes/animated_background_controller.h"
#include "modes/dialog_animations.h"
#include "modes/light_animation.h"
#include "modes/panel_animations.h"

namespace fw {

using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::Vec2;

namespace {

// The position is local to the parent, so children of the title or the panel are given as offsets
// from it.
GameObject* Place(GameObject* parent, const char* name, Vec2 at) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform.SetLocalPosition(at);
    return o;
}

// Each text gets a child object of its own, so it can be offset from the sprite it labels. The
// label is returned for the caller to set its colour.
engine::Label* Text(GameObject* parent, const std::string& text, int size, Vec2 at = {}) {
    auto* l = Place(parent, "text", at)->AddComponent<engine::Label>();
    l->text = text;
    l->fontSize = size;
    l->bold = true;
    return l;
}

// Pops in from nothing, overshooting a little.
engine::TweenScale* PopIn(GameObject* obj, float seconds) {
    // Only sets the tween up. The caller must hand the result to a component that plays it, such
    // as MenuAnimation or DialogAnimations.
    auto* t = obj->AddComponent<engine::TweenScale>();
    t->from = {0.0f, 0.0f};
    t->to = {1.0f, 1.0f};
    t->duration = seconds;
    t->ease = Ease::BackOut;
    t->ignoreTimeScale = false;
    return t;
}

// Shows and hides the preview's dialog with D, and replays the whole entrance with Enter.
struct PreviewKeys : engine::Component {
    // This component lives on an object of its own: placed on the menu, it would be switched off
    // together with it. Both targets are checked for null at each key press.
    engine::Ref<GameObject> menu;
    engine::Ref<GameObject> dialog;
    void Update() override {
        if (engine::Input::GetKeyDown(SDL_SCANCODE_RETURN))
            if (GameObject* m = menu.Get()) {
                // Both calls are needed, because the entrance is rewound and played in OnEnable,
                // which needs the menu to go from inactive to active.
                m->SetActive(false);
                m->SetActive(true);
            }
        if (engine::Input::GetKeyDown(SDL_SCANCODE_D))
            if (GameObject* d = dialog.Get()) d->SetActive(!d->ActiveSelf());
    }
};

}  // namespace

void BuildMenuPreviewScene() {
    // An existing GameData is kept, so its state carries into the preview; one is created only
    // when the scene starts without it.
    if (!GameData::instance) GameObject::Create("GameData")->AddComponent<GameData>();
    GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    int world = 0;
    // World 0 is used both when there is no App and when the option is absent.
    if (const engine::App* app = engine::App::instance) world = app->Options().GetInt("world", 0);
    AnimatedBackgroundController::Ensure()->ShowBackground(world);

    GameObject* ui = GameObject::Create("UI");
    ui->AddComponent<engine::UIRoot>();
    // Built hidden and shown at the end, as a menu scene shows its menu: the entrance plays then.
    GameObject* menu = Place(ui, "Menu", {0.0f, 0.0f});
    menu->SetActive(false);
    auto* anim = menu->AddComponent<MenuAnimation>();

    // The title fades and grows in; when it is in, the buttons follow.
    GameObject* title = Place(menu, "Title", {960.0f, 250.0f});
    engine::Label* name = title->AddComponent<engine::Label>();
    name->text = "Fletch War";
    name->fontSize = 132;
    name->bold = true;
    name->color = Color::FromBytes(255, 246, 222);
    auto* alpha = title->AddComponent<engine::TweenAlpha>();
    alpha->from = 0.0f;
    alpha->to = 1.0f;
    alpha->duration = 0.6f;
    alpha->ease = Ease::EaseOut;
    auto* grow = title->AddComponent<engine::TweenScale>();
    grow->from = {0.6f, 0.6f};
    grow->to = {1.0f, 1.0f};
    grow->duration = 0.6f;
    grow->ease = Ease::BackOut;
    // OnEnable rewinds and plays exactly these two references. The fade also carries the callback
    // that continues the entrance, so without it the buttons would stay at zero scale.
    anim->tittleAlpha = alpha;
    anim->titleScaler = grow;

    // Stars round the title blink in party colours.
    auto* lights = title->AddComponent<LightAnimation>();
    lights->lightColor = {Color::FromBytes(255, 220, 90), Color::FromBytes(255, 120, 150),
                          Color::FromBytes(130, 220, 255), Color::FromBytes(170, 255, 140)};
    for (int k = 0; k < 10; ++k) {
        // Five columns in two rows around the title: k % 5 gives x = -470, -235, 0, 235, 470, and
        // k below 5 selects the upper row. For k = 7 the star lands at (0, 95).
        const float x = -470.0f + 940.0f * static_cast<float>(k % 5) / 4.0f;
        const float y = k < 5 ? -105.0f : 95.0f;
        GameObject* star = Place(title, "light", {x, y});
        lights->uiLights.emplace_back(star->AddComponent<engine::Sprite>("ui_star_on", 40.0f, 40.0f));
    }

    const char* captions[] = {"Campaign", "Survival", "Two players", "Practice"};
    for (int i = 0; i < 4; ++i) {
        // The buttons stack downwards at y = 470, 590, 710 and 830, 20 pixels apart at a height of
        // 100.
        GameObject* b = Place(menu, "button", {960.0f, 470.0f + 120.0f * static_cast<float>(i)});
        b->AddComponent<engine::Sprite>(i == 0 ? "ui_btn_green" : "ui_btn_yellow", 420.0f, 100.0f);
        Text(b, captions[i], 44)->color = Color::FromBytes(255, 255, 255);
        // The order of insertion is the order of play. Starts are 0.2 s apart and each pop lasts
        // 0.3 s, so neighbouring buttons overlap by 0.1 s.
        anim->tweeners.emplace_back(PopIn(b, 0.3f));
    }
    const char* icons[] = {"ui_coin", "ui_diamond", "ui_energy"};
    for (int i = 0; i < 3; ++i) {
        GameObject* icon = Place(menu, "currency", {1560.0f + 110.0f * static_cast<float>(i), 80.0f});
        icon->AddComponent<engine::Sprite>(icons[i], 80.0f, 80.0f);
        // These go in the second list, which runs beside the first with its shorter gap: starts at
        // about 0, 0.1 and 0.2 s, the last pop ending near 0.45 s.
        anim->tweeners2.emplace_back(PopIn(icon, 0.25f));
    }
    // An offer's highlight, lit once the buttons are in.
    GameObject* deal = Place(menu, "Deal light", {1200.0f, 470.0f});
    deal->AddComponent<engine::Sprite>("ui_star_on", 90.0f, 90.0f);
    auto* spin = deal->AddComponent<engine::TweenRotation>();
    spin->from = -12.0f;
    spin->to = 12.0f;
    spin->duration = 0.5f;
    spin->style = engine::TweenStyle::PingPong;
    // The highlight needs no hiding here, since MenuAnimation::OnEnable deactivates it on every
    // showing, replays included.
    anim->objectDeal = deal;
    // The fade and the growth both last 0.6 s, so the end of the fade marks the end of the title's
    // entrance. The listener is added once and fires again on each replay. The captured raw
    // pointer relies on the title staying a child of the menu that holds the component.
    alpha->onFinished.Add([anim] {
        anim->ShowButtons();
        anim->ShowButtons2();
        anim->ShowLightTodayDeal();
    });

    // A panel whose lines slide in one after another.
    GameObject* panel = Place(menu, "Panel", {300.0f, 760.0f});
    panel->AddComponent<engine::Sprite>("ui_panel_dark", 460.0f, 300.0f)->alpha = 0.85f;
    auto* lines = panel->AddComponent<PanelAnimations>();
    lines->delayTime = 0.12f;
    const char* tips[] = {"Daily reward", "Missions", "Armory"};
    for (int i = 0; i < 3; ++i) {
        GameObject* line = Place(panel, "line", {0.0f, -80.0f + 80.0f * static_cast<float>(i)});
        Text(line, tips[i], 36);
        auto* slide = line->AddComponent<engine::TweenPosition>();
        // The line already stands at its final place, so both ends of the slide are taken from it:
        // the first line moves from (-260, -80) to (0, -80), with its height unchanged.
        slide->from = {-260.0f, line->transform.LocalPosition().y};
        slide->to = line->transform.LocalPosition();
        slide->duration = 0.25f;
        slide->ease = Ease::EaseOut;
        slide->ignoreTimeScale = false;
        lines->tweener.emplace_back(slide);
    }

    // A dialog that pops up with D.
    GameObject* dialog = Place(ui, "Dialog", {960.0f, 540.0f});
    dialog->AddComponent<engine::Sprite>("ui_panel", 720.0f, 400.0f);
    Text(dialog, "Quit?", 64, {0.0f, -60.0f})->color = Color::FromBytes(40, 44, 60);
    Text(dialog, "(press D again to close)", 30, {0.0f, 60.0f})->color = Color::FromBytes(70, 76, 96);
    auto* pop = dialog->AddComponent<DialogAnimations>();
    // Scale and fade are separate tweens on the same object, handed over through two fields so
    // that the component can drive them together.
    pop->tscl = PopIn(dialog, 0.25f);
    auto* fade = dialog->AddComponent<engine::TweenAlpha>();
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->duration = 0.2f;
    pop->tapl = fade;
    dialog->SetActive(false);

    // Must come after all the wiring above: an earlier activation would run OnEnable with empty
    // lists and unset references, and the title would not play.
    menu->SetActive(true);
    auto* keys = GameObject::Create("PreviewKeys")->AddComponent<PreviewKeys>();
    keys->menu = menu;
    keys->dialog = dialog;
}

}  // namespace fw
