/*
 * Builds a demonstration screen from code: a physics and drawing scene in world space, with
 * widgets, tweens and ad buttons laid out on a UI root. BuildGalleryScene makes the world, then
 * the UI, then the object that captures pictures. After that the small components here do the work
 * each frame: BoxView draws the physics boxes through the main camera, Orbit drives the trail, and
 * GalleryAds refreshes the readiness line. Button presses reach GalleryAds through member
 * pointers, and the results of ads come back through callbacks that write to the status line.
 */
#include "menu/gallery_scene.h"

#include <cmath>
#include <string>

#include "combat/screenshot_the_game.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/center_on_child.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/toggle.h"
#include "engine/ui/tween_kinds.h"
#include "engine/ui/ui_root.h"
#include "services/ad_waterfall.h"
#include "services/mediation_bridge.h"
#include "services/orvane_bridge.h"

namespace fw {

using namespace engine;

namespace {

// A physics box drawn as a filled rotated rectangle in world space.
struct BoxView : RenderComponent {
    // In world units, and kept apart from the collider's own size: the two must be changed
    // together, or the picture no longer matches what collides.
    Vec2 size{1, 1};
    Color color = Color::White;
    void Render(Renderer& r) override {
        if (!Camera::main) return;
        CameraView view = Camera::main->View(r.OutputSize());
        Vec2 c = view.WorldToScreen(transform->Position());
        float ppu = view.PixelsPerUnit();
        // World rotation is counter-clockwise with y up; on screen (y down) it turns clockwise.
        r.FillRotatedRect(c, size.x * ppu, size.y * ppu, -transform->Rotation(), color);
    }
};

// Moves its object round a circle so its trail draws a ribbon.
struct Orbit : Component {
    Vec2 center{};
    float radius = 5.0f;
    float speed = 2.5f;
    void Update() override {
        // The angle comes from the clock and not from adding steps, so the path does not depend on
        // the frame rate. At 2.5 radians a second a lap takes about 2.5 seconds.
        float a = static_cast<float>(Time::time) * speed;
        transform->SetPosition(center + Vec2{std::cos(a), std::sin(a)} * radius);
    }
};

// The sandbox ad services at work: buttons that ask for each kind of ad and a line that says
// what happened, so a developer can watch a reward being paid or withheld.
struct GalleryAds : Component {
    Ref<Label> status;
    Ref<Label> ready;
    // Decides what the next press of Banner does. It is not a reading from the ad services, so it
    // is set back by hand when no banner could be shown.
    bool bannerOn = false;
    std::string from;  // the source of the rewarded ad on screen

    void Say(const std::string& text) {
        if (Label* l = status.Get()) l->text = text;
    }

    // Hands the waterfall one callback for an ad watched to the end and one for an early close;
    // the return value tells which source was picked, or None when nothing is shown.
    void Rewarded() {
        // The callbacks hold a Ref and look it up when they run, because an ad can finish after
        // this component is gone.
        const Ref<GalleryAds> self(this);
        const AdSource source = ShowRewardedWaterfall(
            [self] {
                if (GalleryAds* g = self.Get())
                    g->Say("Reward: [3EBF00FF]paid[-] (" + g->from + ", watched to the end)");
            },
            [self] {
                if (GalleryAds* g = self.Get()) g->Say("Reward: [E51111FF]not paid[-] (" + g->from + ", closed early)");
            });
        // The callbacks read this name when they run, not when they are made, so it must be stored
        // before the ad reports its end. The source is known only once the call above returns.
        from = AdSourceName(source);
        if (source == AdSource::None)
            Say("Reward: no rewarded ad ready; loads asked for");
        else
            Say("Reward: showing a rewarded ad from " + from);
    }

    void Interstitial() {
        const Ref<GalleryAds> self(this);
        const AdSource source = ShowInterstitialWaterfall([self] {
            if (GalleryAds* g = self.Get()) g->Say("Interstitial closed");
        });
        // None covers two cases that cannot be told apart here: no ad is loaded, or the pacing
        // holds it back.
        if (source == AdSource::None)
            Say("Interstitial: none ready or too soon (pacing)");
        else
            Say(std::string("Interstitial from ") + AdSourceName(source));
    }

    // Switches the banner on or off. Going on, it takes the first source that is ready, in the
    // order High, Mediation, Medium, Low. A missing mediation bridge is passed over, but without
    // the Orvane bridge the press does nothing.
    void Banner() {
        OrvaneBridge* b = OrvaneBridge::instance;
        MediationBridge* m = MediationBridge::instance;
        if (!b) return;
        bannerOn = !bannerOn;
        if (!bannerOn) {
            // Which bridge showed the banner is not remembered, so both are told to hide theirs.
            b->HideBanner();
            if (m) m->HiddenBanner();
            Say("Banner hidden");
        } else if (b->canShowBannerHigh())
            b->ShowBannerHigh();
        else if (m && m->isReadyBanner())
            m->ShowBanner();
        else if (b->canShowBannerMedium())
            b->ShowBannerMedium();
        else if (b->canShowBannerLow())
            b->ShowBannerLow();
        else {
            // No banner came up, so the switch goes back: the next press tries again instead of
            // hiding nothing.
            bannerOn = false;
            b->LoadBanner();
            if (m) m->LoadBanner();
            Say("Banner: none ready; loads asked for");
        }
    }

    void Audio() {
        OrvaneBridge* b = OrvaneBridge::instance;
        if (!b) return;
        if (b->isShowAudioAd) return Say("Audio ad: already playing");
        b->ShowAudioAd();
        // The flag is read again after the call to learn whether an ad really started.
        Say(b->isShowAudioAd ? "Audio ad playing (icon at the top left)" : "Audio ad: none ready");
    }

    // Rebuilds the readiness text on each update, so it follows loads that finish at any moment
    // without needing a callback from them.
    void Update() override {
        Label* l = ready.Get();
        if (!l) return;
        OrvaneBridge* b = OrvaneBridge::instance;
        MediationBridge* m = MediationBridge::instance;
        if (!b) {
            l->text = "The ad services are not running";
            return;
        }
        auto mark = [](bool on) {
            return on ? std::string("[3EBF00FF]ready[-]") : std::string("[9AA0B0FF]loading[-]");
        };
        l->text = "Rewarded: High " + mark(b->canShowRewardHigh()) + "  Mediation " +
                  mark(m && m->canShowRewardMediation()) + "  Medium " + mark(b->canShowRewardMedium()) + "  Low " +
                  mark(b->canShowRewardLow());
    }
};

// Makes a child object at a position relative to its parent, so captions and icons placed at {0,
// 0} sit on the origin of what holds them.
GameObject* Widget_(GameObject* parent, const char* name, Vec2 pos) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform.SetLocalPosition(pos);
    return o;
}

Label* AddLabel(GameObject* parent, Vec2 pos, const std::string& text, int size = 32, bool bold = false) {
    auto* l = Widget_(parent, "label", pos)->AddComponent<Label>();
    l->text = text;
    l->fontSize = size;
    l->bold = bold;
    l->alignment = TextAlignH::Left;
    // The position then names the middle of the left edge, so texts of different length start on
    // the same column.
    l->pivot = {0, 0.5f};
    return l;
}

void BuildUI() {
    GameObject* root = GameObject::Create("UI");
    root->AddComponent<UIRoot>();

    AddLabel(root, {40, 50}, "Gallery", 60, true);
    // The blue part opens inside the red one, so its closing mark has to give red back and not the
    // plain colour, while the bracketed digits have to stay on screen as text.
    AddLabel(root, {40, 120},
             "Labels: [3EBF00FF]green[-] [E51111FF]red [1F7BD1FF]nested[-] back to red[-] plain [12345] kept", 30);

    // Buttons: three looks, one disabled, each with a caption.
    const char* looks[] = {"ui_btn_green", "ui_btn_yellow", "ui_btn_normal"};
    const char* captions[] = {"Claim", "Special", "Disabled"};
    for (int i = 0; i < 3; ++i) {
        GameObject* b = Widget_(root, "button", {150.0f + 230.0f * static_cast<float>(i), 210});
        auto* btn = b->AddComponent<Button>(looks[i], 210, 80);
        btn->isEnabled = i != 2;
        auto* cap = Widget_(b, "caption", {0, 0})->AddComponent<Label>();
        cap->text = captions[i];
        cap->bold = true;
        cap->fontSize = 32;
    }
    // A toggle with a check mark.
    GameObject* t = Widget_(root, "toggle", {780, 210});
    auto* toggle = t->AddComponent<Toggle>("ui_btn_normal", 80, 80);
    GameObject* check = Widget_(t, "check", {0, 0});
    check->AddComponent<Sprite>("ui_check", 56, 56);
    toggle->checkmark = Ref<GameObject>(check);
    toggle->SetValue(true, false);
    AddLabel(root, {840, 210}, "Toggle", 30);

    // A grid of rank slots; the third is hidden and leaves no gap.
    GameObject* gridObj = Widget_(root, "grid", {110, 330});
    auto* grid = gridObj->AddComponent<Grid>();
    grid->cellWidth = 130;
    grid->cellHeight = 130;
    grid->maxPerLine = 6;
    const char* slots[] = {"ui_armory_slot_gray", "ui_armory_slot_green",  "ui_armory_slot_blue",
                           "ui_slot_purple",      "ui_armory_slot_yellow", "ui_armory_slot_gray"};
    const char* icons[] = {"ui_coin", "ui_diamond", "ui_energy", "ui_mana_potion", "ui_star_on", "ui_lock"};
    for (int i = 0; i < 6; ++i) {
        GameObject* cell = Widget_(gridObj, "slot", {0, 0});
        cell->AddComponent<Sprite>(slots[i], 118, 118);
        Widget_(cell, "icon", {0, 0})->AddComponent<Sprite>(icons[i], 70, 70);
        if (i == 2) cell->SetActive(false);
    }
    // Has to follow the loop: all cells were made at {0, 0}, and the hidden one must already be
    // inactive when the places are given out.
    grid->Reposition();

    // A scroll view of pages, centred on the second.
    GameObject* viewObj = Widget_(root, "scroll", {480, 560});
    auto* view = viewObj->AddComponent<ScrollView>();
    view->SetSize(800, 150);
    view->movement = ScrollView::Movement::Horizontal;
    viewObj->AddComponent<Sprite>("ui_panel_dark", 800, 150);
    GameObject* content = Widget_(viewObj, "content", {0, 0});
    view->content = Ref<GameObject>(content);
    GameObject* pages[5] = {};
    for (int i = 0; i < 5; ++i) {
        // Pages stand 260 apart around the middle one: index 0 at -520, index 2 at 0 and index 4
        // at 520. At 230 wide they leave gaps of 30, and the whole row is wider than the 800 of
        // the view, so there is something to scroll.
        GameObject* page = Widget_(content, "page", {static_cast<float>(i - 2) * 260.0f, 0});
        page->AddComponent<Sprite>("ui_panel", 230, 120);
        auto* l = Widget_(page, "n", {0, 0})->AddComponent<Label>();
        l->text = "Page " + std::to_string(i + 1);
        l->fontSize = 34;
        l->color = Color::FromBytes(235, 240, 255);
        pages[i] = page;
    }
    auto* center = viewObj->AddComponent<CenterOnChild>();
    center->CenterOn(pages[1], true);

    // A tween of each kind, ping-ponging.
    AddLabel(root, {40, 690}, "Tweens: position, scale, rotation, alpha, colour, fill", 30);
    float x = 110;
    // Puts a sprite in the tween row and moves x on by 150 for the next one, so the order of the
    // blocks below decides the places: 110, 260, 410, 560 and 710.
    auto place = [&](const char* sprite) {
        GameObject* o = Widget_(root, "tweened", {x, 800});
        o->AddComponent<Sprite>(sprite, 100, 100);
        x += 150;
        return o;
    };
    {
        GameObject* o = place("ui_star_on");
        auto* tw = o->AddComponent<TweenPosition>();
        // Both ends are full positions, not offsets from where the sprite was placed, so x has to
        // repeat the 110 of the first slot.
        tw->from = {110, 780};
        tw->to = {110, 840};
        tw->style = TweenStyle::PingPong;
        tw->duration = 0.6f;
    }
    {
        auto* tw = place("ui_diamond")->AddComponent<TweenScale>();
        tw->from = {0.6f, 0.6f};
        tw->to = {1.1f, 1.1f};
        tw->style = TweenStyle::PingPong;
        tw->duration = 0.5f;
    }
    {
        auto* tw = place("ui_energy")->AddComponent<TweenRotation>();
        tw->from = -30;
        tw->to = 30;
        tw->style = TweenStyle::PingPong;
        tw->duration = 0.7f;
    }
    {
        auto* tw = place("ui_coin")->AddComponent<TweenAlpha>();
        tw->from = 1.0f;
        tw->to = 0.35f;
        tw->style = TweenStyle::PingPong;
        tw->duration = 0.8f;
    }
    {
        auto* tw = place("ui_white")->AddComponent<TweenColor>();
        tw->from = Color::FromBytes(60, 190, 0);
        tw->to = Color::FromBytes(230, 20, 20);
        tw->style = TweenStyle::PingPong;
        tw->duration = 1.0f;
    }
    {
        GameObject* bar = Widget_(root, "bar", {x + 110, 800});
        bar->AddComponent<Sprite>("ui_progress_back", 300, 44);
        auto* fill = Widget_(bar, "fill", {0, 0})->AddComponent<Sprite>("ui_progress_fill", 290, 34);
        // The tween sits on the inner sprite, so the fill changes while the backing stays whole.
        auto* tw = fill->gameObject->AddComponent<TweenFill>();
        tw->from = 0.1f;
        tw->to = 1.0f;
        tw->style = TweenStyle::PingPong;
        tw->duration = 1.2f;
    }
    AddLabel(root, {40, 1045}, "Right: sprites, a line, a trail, particles, world text and boxes on Box2D", 28);

    // Sandbox ads.
    auto* ads = root->AddComponent<GalleryAds>();
    // Captions and handlers are two parallel lists: entry i of both belongs to button i, so they
    // must be reordered together.
    const char* adCaptions[] = {"Rewarded ad", "Interstitial", "Banner", "Audio ad"};
    void (GalleryAds::*actions[])() = {&GalleryAds::Rewarded, &GalleryAds::Interstitial, &GalleryAds::Banner,
                                       &GalleryAds::Audio};
    for (int i = 0; i < 4; ++i) {
        GameObject* b = Widget_(root, "ad button", {150.0f + 250.0f * static_cast<float>(i), 905});
        auto* btn = b->AddComponent<Button>(i == 0 ? "ui_btn_green" : "ui_btn_normal", 230, 72);
        // The member pointer is copied for each button. The plain ads pointer refers to a
        // component on root, the parent of these buttons.
        btn->onClick.Add([ads, action = actions[i]] { (ads->*action)(); });
        auto* cap = Widget_(b, "caption", {0, 0})->AddComponent<Label>();
        cap->text = adCaptions[i];
        cap->bold = true;
        cap->fontSize = 28;
    }
    // Update runs without this link too: it finds the Ref empty and returns. The text starts empty
    // because Update fills it.
    ads->ready = Ref<Label>(AddLabel(root, {990, 975}, "", 24));
    ads->status = Ref<Label>(AddLabel(root, {40, 975}, "Reward: no ad asked for yet", 30));
}

void BuildWorld() {
    GameObject* camObj = GameObject::Create("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = Color::FromBytes(34, 40, 58);
    // The world shows on the right half: look at a point left of the action.
    camObj->transform.SetPosition({-20, 0});

    // Ground and a stack of boxes that falls and settles.
    GameObject* ground = GameObject::Create("Ground");
    ground->tag = "Ground";
    ground->transform.SetPosition({18, -24});
    // The ground gets a collider but no Rigidbody2D, unlike the boxes. It spans x 0 to 36, with
    // its top at y -23.
    ground->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {36, 2}});
    auto* gv = ground->AddComponent<BoxView>();
    gv->size = {36, 2};
    gv->color = Color::FromBytes(90, 140, 80);
    const Color boxColors[] = {Color::FromBytes(19, 46, 163), Color::FromBytes(163, 34, 19),
                               Color::FromBytes(230, 180, 40)};
    for (int i = 0; i < 9; ++i) {
        GameObject* box = GameObject::Create("Box");
        // The remainder gives the column and the whole division gives the row: box 4 is column 1
        // of row 1, at x 12 + 3.2 + 0.6 = 15.8 and y -8. Each row is shifted by 0.6, so the boxes
        // do not land squarely on each other.
        box->transform.SetPosition(
            {12.0f + static_cast<float>(i % 3) * 3.2f + (i / 3) * 0.6f, -12.0f + static_cast<float>(i / 3) * 4.0f});
        // The tilts are worked out from the index and not drawn at random, so the stack starts the
        // same way each time: boxes 0 to 3 get -10, -3, 4 and -9.
        box->transform.SetRotation(static_cast<float>(i * 7 % 20) - 10.0f);
        box->AddComponent<Rigidbody2D>();
        box->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {3, 3}, .friction = 0.6f});
        auto* v = box->AddComponent<BoxView>();
        v->size = {3, 3};
        v->color = boxColors[i % 3];
    }

    // Sprites from the library in world space.
    const char* names[] = {"ui_star_on", "ui_coin", "ui_diamond", "ui_mana_potion"};
    for (int i = 0; i < 4; ++i) {
        GameObject* s = GameObject::Create("Sprite");
        s->transform.SetPosition({6.0f + 6.0f * static_cast<float>(i), 24});
        auto* sr = s->AddComponent<SpriteRenderer>();
        sr->spriteName = names[i];
        sr->size = {4.5f, 4.5f};
    }

    // A line with a width and colour gradient.
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    // The end is included, which makes 13 points from x 4 to 34, waving up to 2.5 either side of y
    // 14.
    for (int i = 0; i <= 12; ++i)
        line->points.push_back(
            {4.0f + 2.5f * static_cast<float>(i), 14.0f + 2.5f * std::sin(static_cast<float>(i) * 0.9f)});
    line->startWidth = 0.3f;
    line->endWidth = 1.2f;
    line->startColor = Color::FromBytes(60, 190, 0);
    line->endColor = Color::FromBytes(30, 120, 220);
    line->roundCaps = true;

    // A trail behind an orbiting point.
    GameObject* orbiter = GameObject::Create("Trail");
    auto* orbit = orbiter->AddComponent<Orbit>();
    orbit->center = {10, 0};
    auto* trail = orbiter->AddComponent<TrailRenderer>();
    trail->time = 0.8f;
    trail->startWidth = 1.0f;
    trail->endWidth = 0.0f;
    trail->startColor = Color::FromBytes(255, 140, 40);
    trail->endColor = Color::FromBytes(255, 220, 80).WithAlpha(0.0f);

    // A looping burst of particles.
    GameObject* fx = GameObject::Create("Particles");
    fx->transform.SetPosition({27, 2});
    // A particle can live up to 0.9, longer than the 0.8 of one loop, so some from one round can
    // still be on screen when the next begins.
    fx->AddComponent<ParticleEffect>(ParticleEffectDef{
        .duration = 0.8f,
        .looping = true,
        .emissionRate = 50.0f,
        .bursts = {{0.0f, 40}},
        .startLifetime = {0.5f, 0.9f},
        .startSpeed = {6.0f, 14.0f},
        .gravity = {0.0f, -12.0f},
        .startSize = {0.8f, 1.6f},
        .sizeOverLife = {1.0f, 0.3f},
        .startColor = Color::FromBytes(255, 230, 120),
        .endColor = Color::FromBytes(220, 60, 20).WithAlpha(0.0f),
    });

    // World-space text.
    GameObject* text = GameObject::Create("World text");
    text->transform.SetPosition({18, 8});
    auto* tm = text->AddComponent<TextMesh>();
    tm->text = "World text";
    tm->characterSize = 3.0f;
    tm->bold = true;
    tm->color = Color::FromBytes(250, 250, 250);
}

}  // namespace

void BuildGalleryScene() {
    BuildWorld();
    BuildUI();
    GameObject::Create("Capture")->AddComponent<ScreenshotTheGame>();  // B saves a picture
}

}  // namespace fw
