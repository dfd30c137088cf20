#pragma once

#include <string>
#include <vector>

#include "engine/app/options.h"

namespace fw {

/// The game's own command-line flags (beside the engine's).
std::vector<engine::GameFlag> GameFlags();
/// Registers every scene of the game with the SceneManager. False, with `error` naming the
/// cause, when the game cannot start (for example a bad data file).
bool RegisterGameScenes(const engine::AppOptions& options, std::string& error);
/// The scene the game starts with.
std::string FirstScene();
/// Whether `name` may be started from the command line (developer scenes need --dev).
bool SceneAllowed(const std::string& name, const engine::AppOptions& options);
/// The scenes that may be started, joined by ", ".
std::string SceneList(const engine::AppOptions& options);

}  // namespace fw
