/*
 * Builds small object trees, steps a test host through frames and compares which component
 * callbacks ran, and in what order, with an expected list. Probe components append to one shared
 * journal, which the fixture empties before each test. Killer and Holder act from inside engine
 * calls, so that destruction, spawning and reference remapping can be checked on the result.
 * Destroy takes effect when the host steps, so the tests step between asking for it and counting
 * what is left.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "support/test_host.h"

using namespace fw::engine;

namespace {

// Lines from all probes land here in call order, so comparing the whole vector also checks the
// order between callbacks of different objects.
std::vector<std::string> journal;

struct Probe : Component {
    std::string label;
    explicit Probe(std::string l = "probe") : label(std::move(l)) {}
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void Update() override { journal.push_back(label + ".Update"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

// Destroys its victims and makes a new object from inside Update.
struct Killer : Component {
    std::vector<Ref<GameObject>> victims;
    int updates = 0;
    void Update() override {
        ++updates;
        // The list may hold the killer's own object. The line below still runs then, because a
        // destroyed object stays in place until the end of the frame.
        for (auto& v : victims) Destroy(v.Get());
        GameObject::Create("spawned")->AddComponent<Probe>("spawned");
    }
};

// Holds a reference into its own template; Instantiate must point it at the copy.
struct Holder : Component {
    Ref<GameObject> hand;
    // RemapReferences does not touch this, so finding 7 in a copy shows that plain fields are
    // carried over by the clone itself.
    int value = 0;
    void RemapReferences(const CloneMap& map) override { hand = map.Map(hand); }
};

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    fw::test::TestHost host;
};

}  // namespace

TEST_F(ObjectTest, LifecycleOrder) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>("p");
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    // Two frames give one Start but two Updates: Start runs once, ahead of the first Update.
    host.Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.Update"}));
    journal.clear();
    Destroy(go);
    EXPECT_TRUE(go->Destroying());
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    host.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(World::ObjectCount(), 0u);
}

TEST_F(ObjectTest, ActiveFlagPropagatesAndDefersAwake) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    parent->SetActive(false);
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(journal.empty()) << "no Awake on an inactive object";
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    host.Step();
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    host.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update"}));
    journal.clear();
    // Child first, then parent: the one OnDisable comes from the child's own switch, at once and
    // without a step.
    child->SetActive(false);
    parent->SetActive(false);  // the child is already off: nothing more to say
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(ObjectTest, DestroyDuringIterationIsSafe) {
    // Made before its victims. The zero Update counts below hold only if the killer's Update runs
    // ahead of theirs in the frame.
    GameObject* killerObj = GameObject::Create("killer");
    auto* killer = killerObj->AddComponent<Killer>();
    std::vector<GameObject*> victims;
    for (int i = 0; i < 5; ++i) {
        GameObject* v = GameObject::Create("victim" + std::to_string(i));
        // The grandchild is not listed as a victim, so its OnDestroy shows that destroying a
        // parent takes the subtree along.
        GameObject::Create("grandchild", v)->AddComponent<Probe>("g" + std::to_string(i));
        v->AddComponent<Probe>("v" + std::to_string(i));
        killer->victims.emplace_back(v);
        victims.push_back(v);
    }
    killer->victims.emplace_back(killerObj);  // and itself
    Ref<GameObject> firstVictim(victims[0]);
    host.Step();
    EXPECT_FALSE(firstVictim) << "a Ref reads null once its object is gone";
    // Victims were destroyed in the frame, so they did not get their own Update after the kill.
    for (int i = 0; i < 5; ++i) {
        auto v = "v" + std::to_string(i);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), v + ".Update"), 0) << v;
        EXPECT_EQ(std::count(journal.begin(), journal.end(), v + ".OnDestroy"), 1) << v;
        auto g = "g" + std::to_string(i);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), g + ".OnDestroy"), 1) << g;
    }
    // Only the object spawned during Update survives; it starts next frame.
    ASSERT_EQ(World::ObjectCount(), 1u);
    // Of 12 objects (the killer, 5 victims, 5 grandchildren and 1 spawned) the first 11 are gone.
    EXPECT_EQ(World::Objects()[0]->name, "spawned");
    journal.clear();
    host.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"spawned.Start", "spawned.Update"}));
}

TEST_F(ObjectTest, DelayedDestroyAndComponentDestroy) {
    GameObject* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>("p");
    Ref<Probe> ref(p);
    // The first 0.4 s leave 0.1 s of the delay, so the object is still alive; the later 0.2 s go
    // past 0.5 s.
    Destroy(go, 0.5f);
    host.StepSeconds(0.4f);
    EXPECT_TRUE(go->Alive());
    // Destroying a component leaves its object in place: after the step the probe is gone, but the
    // object waits for its own delay.
    Destroy(p);
    host.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    host.StepSeconds(0.2f);
    EXPECT_EQ(World::ObjectCount(), 0u);
}

TEST_F(ObjectTest, InstantiateCopiesTheTreeAndRemapsReferences) {
    auto tmpl = GameObject::CreateTemplate("fighter");
    tmpl->tag = "Player";
    tmpl->layer = 3;
    GameObject* hand = tmpl->CreateChild("hand");
    hand->transform.SetLocalPosition({1, 2});
    hand->AddComponent<Probe>("hand");
    auto* holder = tmpl->AddComponent<Holder>();
    holder->hand = Ref<GameObject>(hand);
    holder->value = 7;
    EXPECT_TRUE(journal.empty()) << "templates get no callbacks";

    GameObject* a = Instantiate(*tmpl);
    // Passing a component clones the whole object it sits on and returns the matching component of
    // the copy, which is why the hand's callbacks show up twice.
    Holder* copyHolder = Instantiate(*holder);
    EXPECT_EQ(journal, (std::vector<std::string>{"hand.Awake", "hand.OnEnable", "hand.Awake", "hand.OnEnable"}));
    auto* aHolder = a->GetComponent<Holder>();
    ASSERT_NE(aHolder, nullptr);
    EXPECT_EQ(aHolder->value, 7);
    EXPECT_EQ(a->tag, "Player");
    EXPECT_EQ(a->layer, 3);
    ASSERT_EQ(a->transform.ChildCount(), 1);
    GameObject* aHand = a->transform.GetChild(0)->gameObject;
    EXPECT_EQ(aHolder->hand.Get(), aHand) << "the copy points at its own hand";
    EXPECT_NE(copyHolder->hand.Get(), aHand);
    EXPECT_EQ(aHand->transform.LocalPosition(), (Vec2{1, 2}));
    // The template is untouched and survives the copies' destruction.
    Destroy(a);
    host.Step();
    EXPECT_EQ(holder->hand.Get(), hand);
    EXPECT_EQ(World::ObjectCount(), 2u);  // the second copy and its hand
}
