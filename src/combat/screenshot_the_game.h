#pragma once

#include <string>

#include "engine/core/component.h"

namespace fw {

/// A developer capture tool (--dev only): each press of the B key saves the current frame as a
/// JPEG named "image" + count + ".jpg" in the data folder, then adds one to `count`.
/// Captures of earlier runs are kept: at start `count` moves past the images already there.
class ScreenshotTheGame : public engine::Component {
public:
    int count = 0;

    void Start() override;
    void Update() override;

    /// Saves one capture now as `path` (JPEG). False, with the reason in the log, on failure.
    static bool Capture(const std::string& path);
    /// The file name of capture `n`.
    static std::string FileName(int n) { return "image" + std::to_string(n) + ".jpg"; }
};

}  // namespace fw
