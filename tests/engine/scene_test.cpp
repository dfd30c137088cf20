/*
 * Tests scene loading by registering two small scene builders and moving from one to the other
 * over several frames. It watches the operation's progress and completion, then searches the world
 * for what was kept, dropped and newly built. Both scenes create the same single-instance service,
 * so the load also shows which copy wins. An unregistered scene name is tried last.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "support/test_host.h"

using namespace fw::engine;

namespace {

// The static pointer outlives any one scene, so OnDestroy has to release it or it would point at a
// destroyed component.
struct Service : Component {
    static inline Service* instance = nullptr;
    void Awake() override { ClaimSingleInstance(this); }
    void OnDestroy() override { ReleaseSingleInstance(this); }
};

void MenuScene() {
    GameObject::Create("menu-panel");
    GameObject::Create("service")->AddComponent<Service>();
}
void GameScene() {
    GameObject::Create("arena");
    GameObject::Create("service")->AddComponent<Service>();
}

}  // namespace

TEST(SceneManager, AsyncLoadKeepsPersistentObjectsAndDropsTheRest) {
    fw::test::TestHost host;
    SceneManager::Register("menu", MenuScene);
    SceneManager::Register("game", GameScene);
    ASSERT_TRUE(SceneManager::LoadScene("menu"));
    // Read straight after LoadScene with no frame stepped, so the scene must be built and Awake
    // run before that call returns.
    Service* first = Service::instance;
    ASSERT_NE(first, nullptr);
    GameObject* kept = GameObject::Create("kept");
    // Only the parent is marked to persist; the child must be kept through it.
    GameObject::Create("kept-child", kept);
    DontDestroyOnLoad(kept);
    host.Step();

    auto op = SceneManager::LoadSceneAsync("game");
    ASSERT_NE(op, nullptr);
    std::vector<float> progress;
    bool completed = false;
    op->completed.Add([&] { completed = true; });
    while (!op->isDone) {
        progress.push_back(op->progress);
        // Bounds the loop at fewer than 20 samples, so a load that never finishes fails the test
        // and does not hang it.
        ASSERT_LT(progress.size(), 20u);
        host.Step();
    }
    EXPECT_GT(progress.size(), 2u) << "the load takes several frames";
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "game");

    // One more frame, so that objects marked for destruction are gone before the world is
    // searched.
    host.Step();
    EXPECT_EQ(GameObject::Find("menu-panel"), nullptr);
    EXPECT_NE(GameObject::Find("arena"), nullptr);
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_NE(GameObject::Find("kept-child"), nullptr);
    // The service survived the load; the game scene's second copy destroyed itself.
    EXPECT_EQ(Service::instance, first);
    std::vector<GameObject*> services;
    for (GameObject* o : World::Objects())
        if (o->name == "service") services.push_back(o);
    EXPECT_EQ(services.size(), 1u);
}

TEST(SceneManager, UnknownSceneIsRefused) {
    fw::test::TestHost host;
    // The asynchronous call refuses with a null operation, so callers must check it before reading
    // progress.
    EXPECT_EQ(SceneManager::LoadSceneAsync("nowhere"), nullptr);
    EXPECT_FALSE(SceneManager::LoadScene("nowhere"));
}
