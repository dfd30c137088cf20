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
/// The scene the command line asks for: --scene, else the campaign for --level, else FirstScene.
std::string StartSceneName(const engine::AppOptions& options);
/// Checks the flags that need the game's data: --level must name a level of the level map
/// (world × 100 + level) and goes only with the campaign scene; --trial goes only with the
/// survival scene; --world must name a world of the map; --replay goes without --scene and
/// --level. False, with `error` saying what is wrong, when a flag is bad (the program then
/// exits with status 2).
bool CheckGameFlags(const engine::AppOptions& options, std::string& error);
/// Starts the first scene. The matches go through GameData::LoadGame as in the game: the
/// campaign level (--level, else the level played last) and survival cost their energy, the
/// free trial (--trial) and the duel are free. --replay FILE plays the replay in its own scene
/// instead. False, with `error`, when the match cannot start (not enough energy) or the replay
/// is refused (not a replay, damaged, cut short, or recorded by another version of the game).
bool StartFirstScene(const std::string& scene, const engine::AppOptions& options, std::string& error);
/// Whether `name` may be started from the command line (developer scenes need --dev).
bool SceneAllowed(const std::string& name, const engine::AppOptions& options);
/// The scenes that may be started, joined by ", ".
std::string SceneList(const engine::AppOptions& options);

}  // namespace fw
