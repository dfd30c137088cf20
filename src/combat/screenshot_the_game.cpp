/*
 * Saves the screen as a numbered JPEG when B is pressed in a dev run. Start moves the counter to
 * the first free number, Update polls the key and names the file, and Capture has the app write a
 * temporary PNG, then re-encodes it.
 */
#include "combat/screenshot_the_game.h"

#include <cstdio>
#include <filesystem>

#include <SDL_image.h>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/input/input.h"

namespace fw {

void ScreenshotTheGame::Start() {
    // Earlier captures stay: carry on after the last one in the data folder.
    std::error_code ec;
    while (std::filesystem::exists(engine::Paths::Data(FileName(count)), ec)) ++count;
}

void ScreenshotTheGame::Update() {
    engine::App* app = engine::App::instance;
    if (!app || !app->Options().dev) return;
    if (!engine::Input::GetKeyDown(SDL_SCANCODE_B)) return;
    const std::string path = engine::Paths::Data(FileName(count));
    if (Capture(path)) engine::Log::Info("Screenshot saved: " + path);
    // Advances after a failed capture too, so a number can be skipped.
    ++count;
}

bool ScreenshotTheGame::Capture(const std::string& path) {
    engine::App* app = engine::App::instance;
    if (!app) {
        engine::Log::Error("Screenshot " + path + " not written: the game is not running");
        return false;
    }
    // The app writes what it draws as PNG; the capture is kept as JPEG under its own name.
    const std::string png = path + ".png.part";
    if (!app->SaveScreenshot(png)) return false;
    bool ok = false;
    if (SDL_Surface* image = IMG_Load(png.c_str())) {
        // The JPEG is finished under a temporary name and then renamed, so a half-written image
        // does not appear at path.
        const std::string part = path + ".part";
        if (IMG_SaveJPG(image, part.c_str(), 92) == 0) {
            std::error_code ec;
            std::filesystem::rename(part, path, ec);
            ok = !ec;
            if (ec) engine::Log::Error("Screenshot " + path + " not written: " + ec.message());
        } else {
            engine::Log::Error("Screenshot " + path + " not written: " + SDL_GetError());
        }
        // After a successful rename nothing is left under this name; the call clears up after a
        // failed save or rename.
        std::remove(part.c_str());
        SDL_FreeSurface(image);
    } else {
        engine::Log::Error("Screenshot " + path + " not written: " + IMG_GetError());
    }
    std::remove(png.c_str());
    return ok;
}

}  // namespace fw
