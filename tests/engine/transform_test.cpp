#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

using namespace fw::engine;

namespace {
void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}
}  // namespace

struct TransformCase {
    Vec2 parentPos;
    float parentRot;
    Vec2 parentScale;
    Vec2 childLocal;
    float childRot;
    Vec2 expectWorld;
    float expectRot;
};

class TransformTest : public ::testing::TestWithParam<TransformCase> {
protected:
    void TearDown() override { World::Clear(); }
};

TEST_P(TransformTest, ChildWorldPlacementAndRoundTrip) {
    const TransformCase& c = GetParam();
    GameObject* parent = GameObject::Create("parent");
    parent->transform.SetLocalPosition(c.parentPos);
    parent->transform.SetLocalRotation(c.parentRot);
    parent->transform.SetLocalScale(c.parentScale);
    GameObject* child = GameObject::Create("child", parent);
    child->transform.SetLocalPosition(c.childLocal);
    child->transform.SetLocalRotation(c.childRot);

    ExpectNear(child->transform.Position(), c.expectWorld);
    EXPECT_NEAR(child->transform.Rotation(), c.expectRot, 1e-3f);
    ExpectNear(parent->transform.InverseTransformPoint(child->transform.Position()), c.childLocal);

    // Setting world values back gives the same local values.
    child->transform.SetPosition(c.expectWorld);
    child->transform.SetRotation(c.expectRot);
    ExpectNear(child->transform.LocalPosition(), c.childLocal);
    EXPECT_NEAR(child->transform.LocalRotation(), c.childRot, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TransformTest,
                         ::testing::Values(TransformCase{{0, 0}, 0, {1, 1}, {2, 3}, 10, {2, 3}, 10},
                                           TransformCase{{5, 1}, 90, {1, 1}, {2, 0}, 10, {5, 3}, 100},
                                           TransformCase{{0, 0}, 0, {2, 2}, {1, 1}, 0, {2, 2}, 0},
                                           // A mirrored parent (facing left) flips its children's x and their rotation.
                                           TransformCase{{10, 0}, 0, {-1, 1}, {2, 1}, 30, {8, 1}, -30},
                                           TransformCase{{0, 0}, 20, {-1, 1}, {0, 0}, 30, {0, 0}, -10}));

TEST(Transform, SetParentKeepsWorldPlacementUnderMirroring) {
    GameObject* left = GameObject::Create("left");
    left->transform.SetLocalPosition({-20, 0});
    left->transform.SetLocalScale({-1, 1});
    GameObject* arrow = GameObject::Create("arrow");
    arrow->transform.SetLocalPosition({-18, 2});
    arrow->transform.SetLocalRotation(45);

    arrow->transform.SetParent(&left->transform);
    ExpectNear(arrow->transform.Position(), {-18, 2});
    EXPECT_NEAR(arrow->transform.Rotation(), 45, 1e-3f);
    // Its world scale is kept, so under the mirrored parent it carries a mirrored local scale.
    EXPECT_FALSE(arrow->transform.Mirrored());
    EXPECT_NEAR(arrow->transform.LossyScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(arrow->transform.LocalScale().x, -1.0f, 1e-5f);

    // The parent moves: the child follows.
    left->transform.SetLocalPosition({-10, 0});
    ExpectNear(arrow->transform.Position(), {-8, 2});

    arrow->transform.SetParent(nullptr);
    ExpectNear(arrow->transform.Position(), {-8, 2});
    EXPECT_NEAR(arrow->transform.Rotation(), 45, 1e-3f);
    EXPECT_EQ(left->transform.ChildCount(), 0);
    World::Clear();
}

TEST(Transform, CannotParentUnderOwnDescendant) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a);
    a->transform.SetParent(&b->transform);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), a);
    World::Clear();
}

// ---- kept world values ----------------------------------------------------------------------

namespace {

// The world values from the local values alone, walking up from scratch every time.
struct Walked {
    Affine2 m;
    float rotation;
    Vec2 scale;
};

Walked Walk(const Transform& t) {
    const Affine2 local = Affine2::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    const Transform* p = t.Parent();
    if (!p) return {local, t.LocalRotation(), t.LocalScale()};
    const Walked up = Walk(*p);
    return {up.m * local,
            up.rotation + (up.m.Determinant() < 0 ? -t.LocalRotation() : t.LocalRotation()),
            {up.scale.x * t.LocalScale().x, up.scale.y * t.LocalScale().y}};
}

void ExpectSameAsWalked(const Transform& t, int op) {
    const Walked w = Walk(t);
    const Transform* p = t.Parent();
    const Vec2 position = p ? Walk(*p).m.Apply(t.LocalPosition()) : t.LocalPosition();
    const Affine2 m = t.LocalToWorld();
    // Bit for bit: the kept values must be exactly what a fresh walk gives, or play would change.
    ASSERT_TRUE(m.a == w.m.a && m.b == w.m.b && m.c == w.m.c && m.d == w.m.d && m.tx == w.m.tx && m.ty == w.m.ty)
        << t.gameObject->name << " after operation " << op;
    ASSERT_EQ(t.Position(), position) << t.gameObject->name << " after operation " << op;
    ASSERT_EQ(t.Rotation(), w.rotation) << t.gameObject->name << " after operation " << op;
    ASSERT_EQ(t.LossyScale(), w.scale) << t.gameObject->name << " after operation " << op;
    ASSERT_EQ(t.Mirrored(), w.m.Determinant() < 0) << t.gameObject->name << " after operation " << op;
}

}  // namespace

// Random changes to a small hierarchy (local and world setters, mirroring scales, moves to other
// parents), with reads in between so that some values are kept and others not when the next
// change comes. After every change every transform must read what a fresh walk reads.
TEST(Transform, KeptWorldValuesAlwaysEqualAFreshWalk) {
    std::mt19937 rng(7);
    auto uniform = [&rng](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    std::vector<GameObject*> objects;
    for (int i = 0; i < 8; ++i) {
        GameObject* parent = i == 0 || pick(4) == 0 ? nullptr : objects[pick(objects.size())];
        objects.push_back(GameObject::Create("object " + std::to_string(i), parent));
    }
    for (int op = 0; op < 3000; ++op) {
        Transform& t = objects[pick(objects.size())]->transform;
        switch (pick(7)) {
            case 0:
                t.SetLocalPosition({uniform(-50, 50), uniform(-50, 50)});
                break;
            case 1:
                t.SetLocalRotation(uniform(-400, 400));
                break;
            case 2:
                t.SetLocalScale({uniform(0.5f, 2) * (pick(2) ? -1.0f : 1.0f), uniform(0.5f, 2)});
                break;
            case 3:
                t.SetPosition({uniform(-50, 50), uniform(-50, 50)});
                break;
            case 4:
                t.SetRotation(uniform(-400, 400));
                break;
            case 5: {
                Transform* to = pick(5) == 0 ? nullptr : &objects[pick(objects.size())]->transform;
                if (to && to->IsChildOf(&t)) to = nullptr;  // never under its own subtree
                t.SetParent(to, pick(2) == 0);
                break;
            }
            default:  // a read keeps some values and leaves the rest for later
                (void)(pick(2) ? t.Position() : Vec2{t.Rotation(), t.LossyScale().x});
                break;
        }
        for (GameObject* o : objects) ExpectSameAsWalked(o->transform, op);
    }
    World::Clear();
}

TEST(Transform, StampsTellWhetherThisOrAnythingAboveChanged) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a);
    GameObject* c = GameObject::Create("c", b);
    std::uint64_t since = Transform::CurrentStamp();
    c->transform.SetLocalPosition(c->transform.LocalPosition());  // the value it has: no change
    c->transform.SetLocalRotation(c->transform.LocalRotation());
    EXPECT_FALSE(c->transform.ChangedSince(since));

    a->transform.SetLocalRotation(5);
    EXPECT_TRUE(c->transform.ChangedSince(since));
    EXPECT_TRUE(a->transform.ChangedSince(since));

    since = Transform::CurrentStamp();
    c->transform.SetParent(nullptr);
    EXPECT_TRUE(c->transform.ChangedSince(since));
    EXPECT_FALSE(b->transform.ChangedSince(since));
    World::Clear();
}
