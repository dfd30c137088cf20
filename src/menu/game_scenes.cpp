/*
 * Wires the game together at start-up and turns the command line into a first scene.
 * RegisterGameScenes loads the data the game cannot run without, starts the long-lived helpers and
 * registers a builder for each scene name. CheckGameFlags and StartFirstScene then read GameData,
 * and SceneAllowed and SceneList read the registered names, so registration has to come first.
 * StartSceneName is the shared rule for which scene the flags mean, and CheckGameFlags relies on
 * it to refuse flags that do not fit that scene.
 */
#include "menu/game_scenes.h"

#include "combat/sound_bank.h"
#include "combat/stickman_rig.h"
#include "data/game_data.h"
#include "data/game_utils.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/scene_manager.h"
#include "menu/fight_report_card.h"
#include "menu/armory_scene.h"
#include "menu/daily_hub.h"
#include "menu/daily_save_backup.h"
#include "menu/daily_scene.h"
#include "menu/focus_notice.h"
#include "menu/gallery_scene.h"
#include "menu/game_loader_start.h"
#include "menu/menu_preview_scene.h"
#include "menu/menu_scene.h"
#include "menu/more_settings_page.h"
#include "menu/scene_config.h"
#include "menu/shop_offers.h"
#include "menu/shop_scene.h"
#include "menu/title_screen.h"
#include "modes/campaign_scene.h"
#include "modes/backgrounds_scene.h"
#include "modes/fight_report_hook.h"
#include "modes/practice_game.h"
#include "modes/replay_session.h"
#include "modes/settings_applier.h"
#include "modes/survival_postgame_ui.h"
#include "modes/survival_scene.h"
#include "modes/two_players_scene.h"
#include "services/orvane_bridge.h"
#include "services/sandbox/sandbox_platform.h"
#include "services/services_settings.h"
#include "services/services_startup.h"

namespace fw {

using engine::SceneManager;

// An empty second field marks a flag that takes no value. A FlagRange gives fixed limits; --level
// has none because its valid ids have holes between worlds, so CheckGameFlags tests it against the
// level map instead.
std::vector<engine::GameFlag> GameFlags() {
    return {
        {"autoplay", "", "a computer archer plays the player's side (both sides in the duel)"},
        {"ai-level", "N", "level of the computer archer of the practice range and of --autoplay, 0 to 1000 (default 5)",
         engine::FlagRange{0, 1000}},
        {"world", "N", "world of the practice range, the previews and the duel's first battlefield, from 0 (default 0)",
         engine::FlagRange{0, 1000}},
        {"level", "ID", "the campaign level to play, world x 100 + level (e.g. 0, 19, 104)"},
        {"trial", "", "with --scene gameplay-survival: today's free trial (no energy, the ladder stays)"},
        {"shop-open", "NAME", "the shop panel the shop scene opens at start: chest, coin, diamond, free, starter, firsttime, "
                              "xmas, eternal or energy"},
        {"export-save", "FILE", "write the save (profile, inventory, progress, settings) to FILE as JSON and exit"},
        {"import-save", "FILE", "replace the save with the JSON file FILE (the old one is kept beside it) and exit"},
        {"round", "N", "the practice range's round ends after N seconds (default: when you finish it)",
         engine::FlagRange{1, 36000}},
        {"replay", "FILE", "watch the replay FILE (the game keeps the last 20 in its data folder, under replays)"}};
}

// The steps that can fail come first, and each returns false with error filled, so a bad data file
// stops the start before services are started or scenes registered.
bool RegisterGameScenes(const engine::AppOptions& options, std::string& error) {
    // The long-lived game data comes first: everything after reads the catalogue and the save.
    if (!GameData::instance || !GameData::instance->gameObject) {
        // An instance that still has its object is reused, so a repeated call adds no second
        // GameData; its startupError is checked again either way.
        engine::GameObject* holder = engine::GameObject::Create("GameData");
        holder->AddComponent<GameData>();
    }
    // The instance is dereferenced without a null check, so adding the component above must
    // already have set it.
    if (!GameData::instance->startupError.empty()) {
        error = GameData::instance->startupError;
        return false;
    }
    // The fighters' rig is content too: a bad rig.json stops the game here, not at the first match.
    if (!StickmanRig::Default()) {
        error = "rig.json could not be loaded (see the line above)";
        return false;
    }
    // The scenes' own values (the splash wait, the tips, the rate prompt) are content too.
    if (!SceneConfig::Load(error)) {
        engine::Log::Error(error);
        return false;
    }
    // So are the shop's offers (the coin and diamond tabs' strings, in the same file).
    if (!ShopOffers::Load(error)) {
        engine::Log::Error(error);
        return false;
    }
    SoundBank::PrepareClips();
    // The player's settings act from the first frame on; the save is copied once a day.
    SettingsApplier::Ensure();
    DailySaveBackup::Ensure();
    // The outside services (ads, analytics, remote configuration) on their sandboxes, for the
    // whole run.
    if (!OrvaneBridge::instance) {
        // The services are started once: an existing bridge is left as it is. Headless and
        // --autoplay runs both ask for a scripted sandbox, as neither has a player at the
        // controls.
        const std::string& dir = engine::Paths::DataDir();
        StartServices(MakeSandboxPlatform(LoadServicesSettings(dir),
                                          SandboxOptions{.dataDir = dir,
                                                         .offline = options.offline,
                                                         .scripted = options.headless || options.Has("autoplay")}));
    }
    InstallInterfaceSounds();
    FocusNotice::Ensure();
    // The victory spin and the holiday box a won match opens, over every scene.
    DailyHub::Ensure();
    // The game's scenes are built in one frame; two frames a load are enough for the panel to
    // show its bar, and the start-up passes through two loads (splash to loader to menu).
    SceneManager::SetLoadFrames(2);
    // These names are what --scene and LoadScene use. A builder is only stored here and runs when
    // its scene is loaded.
    SceneManager::Register("splash", BuildSplashScene);
    SceneManager::Register("loader", BuildLoaderScene);
    SceneManager::Register(std::string(GameData::MenuScene), BuildMenuScene);
    SceneManager::Register("practice", BuildPracticeSceneFromOptions);
    SceneManager::Register("title", BuildTitleScene);
    SceneManager::Register("daily", BuildDailyScene);
    SceneManager::Register("gallery", BuildGalleryScene);
    SceneManager::Register("backgrounds", BuildBackgroundsScene);
    SceneManager::Register("menu-preview", BuildMenuPreviewScene);
    SceneManager::Register("settings", BuildSettingsScene);
    // The scene constants are string views, which do not turn into std::string by themselves,
    // hence the explicit conversions here and below.
    SceneManager::Register(std::string(GameData::CampaignScene), BuildCampaignSceneFromOptions);
    SceneManager::Register(std::string(GameData::SurvivalScene), BuildSurvivalSceneFromOptions);
    SceneManager::Register(std::string(GameData::TwoPlayersScene), BuildTwoPlayersSceneFromOptions);
    // The match scenes record themselves; their replays play in them.
    for (const std::string_view scene : {std::string_view("practice"), GameData::CampaignScene,
                                         GameData::SurvivalScene, GameData::TwoPlayersScene})
        ReplaySession::AllowScene(std::string(scene));
    // The match code opens the report card through this hook. The record is shared and read-only,
    // and its pointer is moved on to the card, so the card can keep it after the caller lets go.
    FightReportHook::open = [](engine::GameObject& parent, std::shared_ptr<const CombatRecord> record, int yours) {
        FightReportCard::Open(parent, std::move(record), yours);
    };
    SceneManager::Register("armory", BuildArmoryScene);
    SceneManager::Register("shop", BuildShopScene);
    // The menu opens on its armory panel when a result screen asks for it (GameData::toArmory).
    SurvivalPostGameUI::armoryReady = true;
    return true;
}

std::string FirstScene() { return "splash"; }

// An explicit --scene wins over --level. For example --scene shop --level 19 yields "shop", which
// CheckGameFlags then refuses because --level needs the campaign scene.
std::string StartSceneName(const engine::AppOptions& options) {
    if (!options.scene.empty()) return options.scene;
    if (options.Has("level")) return std::string(GameData::CampaignScene);
    return FirstScene();
}

// The checks run in order and the first one that fails sets the message, so error names one
// problem at a time.
bool CheckGameFlags(const engine::AppOptions& options, std::string& error) {
    if (options.Has("replay") && (!options.scene.empty() || options.Has("level"))) {
        error = "--replay plays the match it recorded; it goes without --scene and --level";
        return false;
    }
    const GameData* worlds = GameData::instance;
    // The flag's own range of 0 to 1000 is only a rough limit; the real one depends on the level
    // map. With 3 worlds, 2 is the last accepted value and 3 is refused. Without GameData the test
    // is skipped.
    if (options.Has("world") && worlds && options.GetInt("world", 0) >= worlds->GetWorldCount()) {
        error = "--world '" + options.Get("world") + "' is not a world of the level map; worlds are 0 to " +
                std::to_string(worlds->GetWorldCount() - 1);
        return false;
    }
    // --trial does not choose the survival scene by itself: without --scene the start scene is the
    // splash or, with --level, the campaign, and both are refused here.
    if (options.Has("trial") && StartSceneName(options) != GameData::SurvivalScene) {
        error = "--trial goes with the survival scene (--scene " + std::string(GameData::SurvivalScene) + ")";
        return false;
    }
    if (!options.Has("level")) return true;
    const std::string value = options.Get("level");
    if (StartSceneName(options) != GameData::CampaignScene) {
        error = "--level goes with the campaign scene (--scene " + std::string(GameData::CampaignScene) + ")";
        return false;
    }
    const auto id = GameUtils::ParseInt32(value);
    const GameData* data = GameData::instance;
    bool known = false;
    // Text that is not a number leaves id empty, and negative numbers are turned away before the
    // id is split. For 104 the world is 1 and the level 4, so the map needs at least two worlds
    // and world 1 at least five levels. The world is tested before it is used as an index into
    // worldList.
    if (id && *id >= 0 && data) {
        const int world = GameUtils::GetWordID(*id), level = GameUtils::GetLevelID(*id);
        known = world < data->GetWorldCount() && level < data->worldList[static_cast<std::size_t>(world)].LevelCount();
    }
    if (known) return true;
    std::string levels;
    if (data)
        for (const World& w : data->worldList) {
            // A world without levels has no last level, and LevelCount() - 1 would give -1, so it
            // is left out of the list.
            if (w.LevelCount() == 0) continue;
            if (!levels.empty()) levels += ", ";
            // Adds one range per world: world 1 with 20 levels reads "100-119".
            levels += std::to_string(GameUtils::GetCampaignID(w.id, 0)) + "-" +
                      std::to_string(GameUtils::GetCampaignID(w.id, w.LevelCount() - 1));
        }
    error = "--level '" + value + "' is not a campaign level; a level is world x 100 + level, one of " + levels;
    return false;
}

bool StartFirstScene(const std::string& scene, const engine::AppOptions& options, std::string& error) {
    // The replay goes first and makes the scene argument irrelevant, because the recording decides
    // which match scene it plays in.
    if (options.Has("replay")) return ReplaySession::WatchFile(options.Get("replay"), FirstScene(), true, error);
    GameData* data = GameData::instance;
    // The matches start as the menu starts them: survival costs its energy, the trial and the
    // duel are free.
    if (scene == GameData::SurvivalScene || scene == GameData::TwoPlayersScene) {
        // Mode 2 is the duel, 3 the free trial and 1 ordinary survival; 0, used further down, is
        // the campaign. The duel is tested first.
        const int mode = scene == GameData::TwoPlayersScene ? 2 : options.Has("trial") ? 3 : 1;
        if (data && data->LoadGame(mode, 0, 0)) return true;
        // Only mode 1 costs energy, so only its refusal is explained by the energy count.
        error = mode == 1 ? "not enough energy to play survival (" + std::to_string(PlayerData::Energy()) + " of " +
                                std::to_string(GameData::MatchEnergyCost) + ")"
                          : "the scene " + scene + " could not start";
        return false;
    }
    // Scenes that are not matches need no energy or mode and are loaded directly by name.
    if (scene != GameData::CampaignScene) return SceneManager::LoadScene(scene);
    // CheckGameFlags has to run before this: it refuses a --level that does not parse, which would
    // otherwise become level 0 here. An id of 19 starts world 0, level 19.
    const int campaign = options.Has("level") ? GameUtils::ParseInt32(options.Get("level")).value_or(0)
                                              : PlayerData::LastPlayedCampaign();
    if (data && data->LoadGame(0, GameUtils::GetWordID(campaign), GameUtils::GetLevelID(campaign))) return true;
    error = "not enough energy to play a campaign level (" + std::to_string(PlayerData::Energy()) + " of " +
            std::to_string(GameData::MatchEnergyCost) + ")";
    return false;
}

// Being a developer does not make a name valid: with --dev the four names still have to be
// registered like the others.
bool SceneAllowed(const std::string& name, const engine::AppOptions& options) {
    if ((name == "gallery" || name == "title" || name == "backgrounds" || name == "menu-preview") && !options.dev)
        return false;  // developers' screens
    return SceneManager::Has(name);
}

// Uses the same test as starting a scene, so the list offers no name that SceneAllowed would
// refuse.
std::string SceneList(const engine::AppOptions& options) {
    std::string list;
    for (const std::string& n : SceneManager::Names()) {
        if (!SceneAllowed(n, options)) continue;
        if (!list.empty()) list += ", ";
        list += n;
    }
    return list;
}

}  // namespace fw
