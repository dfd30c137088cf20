#include "modes/campaign_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "combat/drag_screen.h"
#include "combat/floating_text.h"
#include "combat/game_bounder.h"
#include "combat/particles_controller.h"
#include "combat/player_controller.h"
#include "combat/screenshot_the_game.h"
#include "combat/spawn_grid.h"
#include "data/game_data.h"
#include "data/game_utils.h"
#include "data/player_data.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layers.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "modes/animated_background_controller.h"
#include "modes/campaign_autoplay.h"
#include "modes/campaign_ingame_ui.h"
#include "modes/campaign_postgame_ui.h"
#include "modes/campaign_screens.h"
#include "modes/match_pause_screen.h"
#include "modes/game_sprites.h"
#include "modes/hud_widgets.h"
#include "modes/replay_session.h"

namespace fw {

using engine::Anchor;
using engine::Color;
using engine::GameObject;

namespace {

// A banner that pops in when shown and, with a fade time, fades out again while it stays
// shown. Runs on real time, so it pops at full speed during the slow-motion end.
class OverlayBanner : public engine::Component {
public:
    /// Real seconds from the pop to the start of the fade (0: never fades).
    float fadeAfter = 0.0f;
    float fadeSeconds = 0.6f;

    void OnEnable() override { age_ = 0.0f; }
    void Update() override {
        age_ += engine::Time::unscaledDeltaTime;
        // Overshoots to 1.15 and settles at 1 within a quarter second.
        const float t = std::min(age_ / 0.25f, 1.0f);
        const float scale = t < 0.6f ? 0.4f + t / 0.6f * 0.75f : 1.15f - (t - 0.6f) / 0.4f * 0.15f;
        transform->SetLocalScale({scale, scale});
        if (auto* w = gameObject->GetComponent<engine::Widget>()) {
            float alpha = 1.0f;
            if (fadeAfter > 0.0f && age_ > fadeAfter) alpha = std::max(0.0f, 1.0f - (age_ - fadeAfter) / fadeSeconds);
            w->alpha = alpha;
        }
    }

private:
    float age_ = 0.0f;
};

GameObject* MakeBanner(GameObject& root, const char* name, const char* text, const char* sprite, Color textColor,
                       float y, float fadeAfter) {
    GameObject* obj = root.CreateChild(name);
    auto* plate = obj->AddComponent<engine::Sprite>(sprite, 1000.0f, 220.0f);
    plate->anchor = Anchor::Center;
    obj->transform.SetLocalPosition({0.0f, y});
    engine::Label* label = hud::AddLabel(*obj, "Text", Anchor::None, {0.0f, -6.0f}, 120);
    label->text = text;
    label->color = textColor;
    label->outlineWidth = 5.0f;
    obj->AddComponent<OverlayBanner>()->fadeAfter = fadeAfter;
    obj->SetActive(false);
    return obj;
}

void EnsureGameData() {
    if (GameData::instance) return;
    GameObject::Create("GameData")->AddComponent<GameData>();
}

int MissionRows() {
    std::size_t rows = 3;
    if (const GameData* data = GameData::instance)
        for (const World& w : data->worldList)
            for (const Level& l : w.levelList) rows = std::max(rows, l.missionList.size());
    return static_cast<int>(rows);
}

}  // namespace

CampaignMode* BuildCampaignScene(const CampaignSettings& live) {
    // The long-lived game data first (made here only when the scene runs on its own); then,
    // before anything of the match, a replay puts back the random source and the save.
    EnsureGameData();
    RegisterGameSprites();
    const CampaignSettings settings =
        CampaignSettings::FromMatch(ReplaySession::BeginMatch(std::string(GameData::CampaignScene), live.ToMatch()));
    engine::InstallPhysics();

    GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    // The level's world shows from the first frame: a background made here would otherwise
    // pick one of its own by chance at its start, after the match began, so a recorded level
    // and its replay would not draw the same numbers.
    AnimatedBackgroundController* background = AnimatedBackgroundController::Ensure();
    if (const GameData* data = GameData::instance)
        if (const World* world = data->GetWorld(GameUtils::GetWordID(PlayerData::LastPlayedCampaign())))
            background->ShowBackground(world->id);
    GameObject::Create("SpawnGrid")->AddComponent<SpawnGrid>();
    GameObject::Create("GameBounder")->AddComponent<GameBounder>();
    GameObject* effects = GameObject::Create("Effects");
    effects->AddComponent<ParticlesController>();
    effects->AddComponent<FloatingTextController>();
    GameObject::Create("Capture")->AddComponent<ScreenshotTheGame>();

    GameObject* input = GameObject::Create("AimInput");
    auto* drag = input->AddComponent<DragScreen>();
    auto* controller = input->AddComponent<PlayerController>();
    controller->dragger = drag;
    controller->sortingLayer = engine::SortingLayers::kUpper;

    // The mode starts (and prepares the level) at its first frame, after the screens exist.
    GameObject* frame = GameObject::Create("CampaignMode");
    auto* mode = frame->AddComponent<CampaignMode>();
    mode->settings = settings;
    mode->controller = controller;
    if (const GameData* data = GameData::instance)
        for (const World& w : data->worldList) mode->worldSprs.push_back(WorldSpriteName(w.id));

    GameObject* ui = GameObject::Create("CampaignUI");
    ui->AddComponent<engine::UIRoot>();
    const int rows = MissionRows();
    mode->ingame = CampaignIngameUI::Create(*ui, *mode);
    mode->bossFight = MakeBanner(*ui, "BossFight", "BOSS FIGHT!", "ui_hud_plate", Color::FromBytes(255, 90, 70),
                                 -250.0f, 1.6f);
    mode->winEffect = MakeBanner(*ui, "WinEffect", "VICTORY!", "ui_btn_yellow", Color::White, -40.0f, 0.0f);
    mode->loseEffect = MakeBanner(*ui, "LoseEffect", "DEFEAT", "ui_btn_normal", Color::FromBytes(255, 230, 230),
                                  -40.0f, 0.0f);
    mode->pregame = CampaignPregameUI::Create(*ui, *mode, rows);
    mode->postgame = CampaignPostGameUI::Create(*ui, *mode, rows);
    mode->pausegame = CampaignPauseUI::Create(*ui, *mode);
    // Esc, P and the back button pause and resume; before and after play the back key goes back
    // to the map.
    engine::Ref<CampaignMode> modeRef(mode);
    MatchPauseScreen::Attach(*mode)->onBackOutsidePlay = [modeRef] {
        CampaignMode* m = modeRef.Get();
        if (!m) return;
        if (m->GameState() == Gameplay_State::Pregame) {
            // One screen back from the level's start is the map it was picked on.
            if (GameData* data = GameData::instance) data->toCampaign = true;
            if (CampaignPregameUI* pre = m->pregame.Get()) pre->BackToMenu();
        } else if (m->GameState() == Gameplay_State::PostGame) {
            if (CampaignPostGameUI* post = m->postgame.Get()) post->BackToMenu();
        }
    };

    if (settings.autoplay) frame->AddComponent<CampaignAutoplay>()->campaign = mode;
    ReplaySession::AttachGame(*mode);

    mode->OnResult.Add([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        // A scripted headless run is over once the level is: nothing more will happen in it.
        if (engine::App* app = engine::App::instance;
            app && app->Options().headless && app->Options().frames <= 0)
            app->Quit();
    });
    return mode;
}

void BuildCampaignSceneFromOptions() {
    CampaignSettings settings;
    if (const engine::App* app = engine::App::instance) {
        settings.aiLevel = std::max(0, app->Options().GetInt("ai-level", settings.aiLevel));
        settings.autoplay = app->Options().Has("autoplay");
        settings.devKeys = app->Options().dev;
    }
    BuildCampaignScene(settings);
}

}  // namespace fw
