#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace fw::engine {

/// A scene load in progress. `progress` runs from 0 to 1 over several frames; `isDone` turns
/// true on the frame the new scene is in place. Shared: hold it as long as you read it.
struct AsyncOperation {
    std::string sceneName;
    float progress = 0.0f;
    bool isDone = false;
    /// Raised once, when the new scene has been built.
    Event<> completed;
};

/// Scenes are builder functions registered by name. Loading one destroys every object not kept
/// with DontDestroyOnLoad, then runs the builder.
class SceneManager {
public:
    using Builder = std::function<void()>;

    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();

    /// Starts loading `name` over the coming frames (queued behind a load in progress).
    /// Unknown names are logged and return nullptr.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    /// Loads `name` now: destroys the old scene and builds the new one before returning.
    /// Call between frames (start-up, tests). Returns false for an unknown name.
    static bool LoadScene(const std::string& name);
    /// The scene built last ("" before any).
    static const std::string& ActiveSceneName();
    /// True while a load is queued or in progress.
    static bool Loading();

    /// Advances the loads by one step. The frame loop calls it at the end of every frame.
    static void Tick();
    /// Frames a load takes from request to done (at least 2; default 4).
    static void SetLoadFrames(int frames);

    /// Raised after a scene has been built, with its name.
    static Event<const std::string&>& sceneLoaded();

    /// Forgets every registration and load (tests).
    static void Reset();
};

}  // namespace fw::engine
