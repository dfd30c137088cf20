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

INSTANTIATE_TEST_SUITE_P(
    Cases, TransformTest,
    ::testing::Values(
        TransformCase{{0, 0}, 0, {1, 1}, {2, 3}, 10, {2, 3}, 10},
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
