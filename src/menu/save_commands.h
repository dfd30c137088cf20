#pragma once

#include <string>

#include "engine/app/options.h"

namespace fw {

/// The command-line save transfer: `--export-save FILE` writes the save as JSON (SaveFile) and
/// `--import-save FILE` replaces the save with one, each instead of starting the game.
///
/// Runs after the save store is opened and before the window: when either flag is given it does
/// its work, prints what it did (stdout) or why it could not (stderr), sets `exitCode` (0 done,
/// 1 failed, 2 both flags at once) and returns true; the program then ends. `saveNotice` is the
/// store's notice when the file store could not be opened: there is no save to read or
/// replace then, and both refuse. Returns false when neither flag is given.
bool RunSaveCommand(const engine::AppOptions& options, const std::string& saveNotice, int& exitCode);

}  // namespace fw
