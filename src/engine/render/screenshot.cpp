#include "engine/render/screenshot.h"

#include <cstdio>
#include <filesystem>

#include <SDL_image.h>

#include "engine/core/log.h"

namespace fw::engine {

bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path) {
    auto fail = [&path](const char* what) {
        Log::Error("Screenshot: " + std::string(what) + " for " + path + ": " + SDL_GetError());
        return false;
    };
    if (!renderer) {
        SDL_SetError("no renderer");
        return fail("cannot read the frame");
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        return fail("cannot read the frame size");
    }
    // RGB888 has no alpha channel, so the PNG is opaque whatever the frame's alpha holds.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) return fail("cannot allocate the image");
    bool ok = true;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, surface->pixels, surface->pitch) != 0) {
        ok = fail("cannot read the frame");
    } else {
        // Written beside the target and renamed over it, so a failed write never leaves a
        // truncated PNG in place of an older good one.
        std::string part = path + ".part";
        if (IMG_SavePNG(surface, part.c_str()) != 0) {
            ok = fail("cannot write the PNG");
            std::remove(part.c_str());
        } else {
            std::error_code ec;
            std::filesystem::rename(part, path, ec);
            if (ec) {
                SDL_SetError("%s", ec.message().c_str());
                ok = fail("cannot move the PNG into place");
                std::remove(part.c_str());
            }
        }
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace fw::engine
