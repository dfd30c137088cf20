// The fletchwar executable: reads the command line, opens the app and starts the first scene.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/app/app.h"
#include "engine/app/options.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/process_clock.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs.h"
#include "menu/game_scenes.h"
#include "menu/save_commands.h"

using namespace fw::engine;

// Returns 2 for a bad command line, scene name or game flag, 1 when startup fails or an exception
// stops the game, and otherwise the code of the save command or of App::Run.
int main(int argc, char** argv) {
    ProcessClock::MarkMain();
    const auto flags = fw::GameFlags();
    ParseResult parsed = ParseCommandLine(argc, argv, flags);
    if (!parsed.ok()) {
        std::fprintf(stderr, "fletchwar: %s\n\n%s", parsed.error.c_str(), Usage("fletchwar", flags).c_str());
        return 2;
    }
    AppOptions& options = parsed.options;
    // Help and version are answered before the data folder is set up, so they work without one.
    if (options.help) {
        std::fputs(Usage("fletchwar", flags).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("fletchwar %s\n", FW_VERSION);
        return 0;
    }

    // Has to come before the log line and Prefs::OpenFile, which both use the data path.
    if (SetUpDataFolder(options).empty()) return 1;
    const char* assetsEnv = std::getenv("FW_ASSETS");
    // The command line wins over FW_ASSETS, and an empty variable counts as unset. Only without
    // either is the executable's folder searched; if nothing is found there, the assets path is
    // left as it was.
    if (!options.assetsDir.empty()) {
        Paths::SetAssetsDir(options.assetsDir);
    } else if (assetsEnv && *assetsEnv) {
        Paths::SetAssetsDir(assetsEnv);
    } else if (char* base = SDL_GetBasePath()) {
        std::string found = Paths::FindAssetsNear(std::string(base) + "fletchwar");
        // SDL allocated this string, and the search path above already holds its own copy.
        SDL_free(base);
        if (!found.empty()) Paths::SetAssetsDir(found);
    }
    // Seeds before the log line, so the logged seed is the one in use.
    if (options.seed) Random::InitState(*options.seed);
    Log::Info("Fletch War " + std::string(FW_VERSION) + " (seed " + std::to_string(Random::Seed()) +
              ", data " + Paths::DataDir() + ", assets " + Paths::AssetsDir() + ")");

    std::string saveNotice;
    Prefs::OpenFile(Paths::Data("prefs.db"), &saveNotice);
    // Needs the open prefs file, and runs before the App exists, so a save command ends the
    // program without opening a window.
    if (int code = 0; fw::RunSaveCommand(options, saveNotice, code)) return code;

    App::Backend backend = App::Backend::Window;
    // A screenshot path changes the backend only together with headless, where it asks for
    // offscreen drawing instead of none.
    if (options.headless) backend = options.screenshot.empty() ? App::Backend::None : App::Backend::Offscreen;
    App app(options, backend);
    if (!app.Init()) return 1;
    // The log already says why; a player at the window is told before progress goes unsaved.
    if (!saveNotice.empty() && backend == App::Backend::Window) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Fletch War: progress is not saved",
                                 saveNotice.c_str(), app.Window());
    }

    // Exceptions from scene setup and from the running game end here as a log entry and exit code
    // 1.
    try {
        std::string error;
        if (!fw::RegisterGameScenes(options, error)) return 1;  // the cause is already in the log
        std::string scene = fw::StartSceneName(options);
        if (!fw::SceneAllowed(scene, options)) {
            std::fprintf(stderr, "fletchwar: unknown scene '%s'; scenes: %s\n", scene.c_str(),
                         fw::SceneList(options).c_str());
            return 2;
        }
        if (!fw::CheckGameFlags(options, error)) {
            std::fprintf(stderr, "fletchwar: %s\n", error.c_str());
            return 2;
        }
        if (!fw::StartFirstScene(scene, options, error)) {
            std::fprintf(stderr, "fletchwar: %s\n", error.c_str());
            return 1;
        }
        return app.Run();
    } catch (const std::exception& e) {
        Log::Error(std::string("Stopped: ") + e.what());
        return 1;
    }
}
