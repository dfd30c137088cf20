#pragma once

#include <string>

#include <SDL_render.h>

namespace fw::engine {

/// Reads what `renderer` has drawn so far (its whole output, as opaque RGB) and writes it to
/// `path` as a PNG, replacing any file there. Call it after drawing and before presenting: after
/// SDL_RenderPresent the back buffer of a window renderer is undefined.
/// Returns false, and logs the path and SDL's reason, when reading or writing fails; the folder
/// must already exist.
bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path);

}  // namespace fw::engine
