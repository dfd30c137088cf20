/*
 * Scenes are built from named builder functions, either at once or through a first-in, first-out
 * queue of loads. LoadSceneAsync queues a load and Tick advances the front one until its last
 * step, which calls Build; LoadScene calls Build directly and leaves the queue alone. Builders,
 * queue, active name and event live in one shared state.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>
#include <deque>
#include <map>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace fw::engine {

namespace {
struct Load {
    std::shared_ptr<AsyncOperation> op;
    int step = 0;
};
struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::deque<Load> queue;
    std::string active;
    int loadFrames = 4;
    Event<const std::string&> loaded;
};
SceneState& S() {
    static SceneState state;
    return state;
}

// Callers check the name first, because the lookup below would insert an empty builder for an
// unknown one. The active name is set before the builder runs, so the builder already reads the
// new name.
void Build(const std::string& name) {
    SceneState& s = S();
    World::DestroySceneObjects();
    s.active = name;
    // Copy: a builder may register scenes.
    SceneManager::Builder builder = s.builders[name];
    builder();
    s.loaded.Invoke(name);
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) { S().builders[name] = std::move(builder); }

bool SceneManager::Has(const std::string& name) { return S().builders.count(name) > 0; }

std::vector<std::string> SceneManager::Names() {
    std::vector<std::string> names;
    for (auto& [name, b] : S().builders) names.push_back(name);
    return names;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!Has(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return nullptr;
    }
    Load load{std::make_shared<AsyncOperation>(), 0};
    load.op->sceneName = name;
    // Copied before the move below empties `load`; the caller and the queue then share one
    // operation.
    std::shared_ptr<AsyncOperation> op = load.op;
    S().queue.push_back(std::move(load));
    return op;
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!Has(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return false;
    }
    Build(name);
    return true;
}

const std::string& SceneManager::ActiveSceneName() { return S().active; }
bool SceneManager::Loading() { return !S().queue.empty(); }
// With at least 2, one Tick or more reports progress before the build, and the divisor in Tick
// stays at 1 or above.
void SceneManager::SetLoadFrames(int frames) { S().loadFrames = std::max(frames, 2); }
Event<const std::string&>& SceneManager::sceneLoaded() { return S().loaded; }

void SceneManager::Tick() {
    SceneState& s = S();
    if (s.queue.empty()) return;
    Load& load = s.queue.front();
    // Just the front load advances; those behind it stay at step 0. With 4 frames the progress
    // reads 0.3, 0.6, 0.9, and the fourth Tick builds.
    ++load.step;
    const int total = s.loadFrames;
    if (load.step < total) {
        // The build happens on the last step; until then the bar fills toward 0.9.
        load.op->progress = 0.9f * static_cast<float>(load.step) / static_cast<float>(total - 1);
        return;
    }
    // Taken off the queue before Build, since the builder or an event handler may queue another
    // load or call Reset.
    Load done = std::move(s.queue.front());
    s.queue.pop_front();
    Build(done.op->sceneName);
    done.op->progress = 1.0f;
    // Set before `completed` is raised, so its handlers see a finished operation. The sceneLoaded
    // handlers have run by then, inside Build.
    done.op->isDone = true;
    done.op->completed.Invoke();
}

// Operations of dropped loads that callers still hold never turn done.
void SceneManager::Reset() {
    SceneState& s = S();
    s.builders.clear();
    s.queue.clear();
    s.active.clear();
    s.loadFrames = 4;
    s.loaded.Clear();
}

}  // namespace fw::engine
