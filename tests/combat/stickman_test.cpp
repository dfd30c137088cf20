/*
 * Exercises a built fighter end to end: stats from equipment, skills, aiming, drawing, volleys,
 * regeneration, posing and death, plus the loading of its rig. The fixture starts an engine host,
 * installs physics and loads the rig from the source assets; its helpers build a fighter and equip
 * it, which is the step that fills in the stats the tests read. Timed behaviour moves on only when
 * a test steps the host, so checks made before a step see the immediate effect of a command. The
 * last part needs no fighter: it damages the text of the good rig one entry at a time and checks
 * the error.
 */
#include "combat/stickman.h"

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "combat/bow.h"
#include "combat/stickman_anim.h"
#include "combat/stickman_part.h"
#include "combat/stickman_rig.h"
#include "combat/stickman_view.h"
#include "data/content_loader.h"
#include "data/game_data.h"
#include "data/item_level.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sorting_layers.h"
#include "support/test_host.h"

namespace fw {
namespace {

using T = Equipment_Effect_Type;
using engine::Vec2;

// The members are built before the constructor body and destroyed after the destructor body, so
// physics is installed and reset while the host is alive.
class StickmanTest : public ::testing::Test {
protected:
    // A failed load can only be reported here, not end the test: gtest's fatal assertions return
    // from the function, which a constructor does not allow. Every fighter dereferences `rig`, so
    // the tests rely on this load.
    StickmanTest() {
        engine::InstallPhysics();
        std::string error;
        rig = StickmanRig::Load(std::string(FW_SOURCE_ASSETS) + "/rig.json", &error);
        EXPECT_TRUE(rig) << error;
    }
    ~StickmanTest() override { engine::PhysicsWorld::Reset(); }

    // Equips no bow and an empty jewel, because the stats are worked out by equipping and not by
    // the factory alone. The fighter belongs to its game object; a test that builds several
    // destroys that object, not the pointer.
    Stickman* Fighter(const OutfitItem& outfit = {}, float x = -20.0f) {
        Stickman* s = StickmanFactory::BuildStickman(outfit, {x, 0.0f}, *rig);
        s->EquipPlayer(std::nullopt, Jewel{});
        return s;
    }
    // Equips again, which works out the stats afresh and replaces any held bow. A test that sets
    // health or mana by hand has to do so after this call.
    Bow* GiveBow(Stickman* s, int repeats) {
        BowItem item;
        item.repeatArrow = repeats;
        return s->EquipPlayer(item, Jewel{});
    }

    // Declared first, so the host exists before the data and the rig and outlives both.
    test::TestHost host;
    GameData data;
    std::optional<StickmanRig> rig;
};

TEST_F(StickmanTest, EquipUsesTheOutfitLevelForHealthAndThePlayerLevelForMana) {
    OutfitItem outfit;
    outfit.Level = 3;
    outfit.baseHealth = 10;
    outfit.baseMana = 4;
    outfit.baseDamage = 6;
    outfit.eEffects = {{T::Mana_Cost_Reduce, 50}};
    Stickman* s = StickmanFactory::BuildStickman(outfit, {0, 0}, *rig);
    Jewel jewel;
    jewel.baseHealth = 5;
    jewel.baseDamage = 2;
    jewel.eEffects = {{T::Critical, 5}};
    int events = 0;
    s->OnHealthChange.Add([&](float) { ++events; });
    s->EquipPlayer(std::nullopt, jewel);

    // An item's own bases grow by 5 % per level and the fighter's 100 health by 8 % per outfit
    // level. At level 3 that is 100 × 1.2597 + 10 × 1.1576 + 5, about 142.55 health; the jewel, at
    // its default level, adds its plain 5.
    const float g = std::pow(1.05f, 3.0f);
    EXPECT_NEAR(s->PlayerMaxHealth, 100.0f * std::pow(1.08f, 3.0f) + 10.0f * g + 5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(s->PlayerCurrentHealth, s->PlayerMaxHealth);
    // The outfit's level does not scale its mana here: at level 3 a scaled 4 would be about 4.63
    // and fail the check.
    EXPECT_FLOAT_EQ(s->PlayerMaxMana, 50.0f + 4.0f) << "PlayerLevel 0 gives the base mana";
    EXPECT_NEAR(s->PlayerDamage, 6.0f * g + 2.0f, 1e-4f);
    // 35, 20, 45, 15 at 50 %: halves go to the even neighbour.
    EXPECT_EQ(s->healthManaCost, 18);
    EXPECT_EQ(s->shieldManaCost, 10);
    // Half of 45 is 22.5 and goes down to 22, while 17.5 and 7.5 above and below go up to 18 and
    // 8. Rounding halves upward would give 23 here.
    EXPECT_EQ(s->arrowRainManaCost, 22);
    EXPECT_EQ(s->flashManaCost, 8);
    // One effect comes from the outfit and one from the jewel: equipping gathers them into a
    // single list.
    EXPECT_EQ(s->playerEquipmentEffects.size(), 2u);
    EXPECT_EQ(events, 0) << "equipping raises no change event";
}

TEST_F(StickmanTest, EquippingBuildsTheHeldBowFromItsItemAndReplacesTheOldOne) {
    Stickman* s = Fighter();
    BowItem item;
    item.ID = 7;
    item.Level = 2;
    item.baseDamage = 10;
    item.eEffects = {{T::Dodge, 4}};
    Bow* first = s->EquipPlayer(item, Jewel{});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject->Parent(), s->gameObject);
    EXPECT_EQ(first->holder.Get(), s);
    EXPECT_EQ(s->HoldingWeaponID(), 7);
    EXPECT_NEAR(s->PlayerDamage, 10.0f * std::pow(1.05f, 2.0f), 1e-4f);
    EXPECT_EQ(s->playerEquipmentEffects, (std::vector<Equipment_Effect>{{T::Dodge, 4}}));

    Bow* second = s->EquipPlayer(BowItem{}, Jewel{});
    // Lets a frame pass before the bows are counted, so the check does not depend on the old bow
    // vanishing within the equip call itself.
    host.Step(1);
    EXPECT_EQ(s->holdingWeapon.Get(), second);
    std::vector<Bow*> bows;
    s->gameObject->GetComponentsInChildren(bows, true);
    EXPECT_EQ(bows, std::vector<Bow*>{second}) << "the first bow goes with the second equip";
    // The first bow gave 10 × 1.05², about 11.03 damage. Zero now shows that equipping starts the
    // sum again instead of adding to the last one.
    EXPECT_FLOAT_EQ(s->PlayerDamage, 0.0f);
}

// Levels from a damaged save (a bow at 1819 made health NaN, an outfit at 1100 made it
// infinite) and items at every limit of the catalogue keep every stat finite.
TEST_F(StickmanTest, EveryStatStaysFiniteAtAnyLevel) {
    struct Case {
        int outfit, bow, jewel, player;
        bool strongest;  // every base at the catalogue's limit
    };
    // A float ends near 3.4e38. Without a bound on the level, 1.05 to the power 1819 is about
    // 3.49e38, the first power of 1.05 past that end, and 100 × 1.08 to the power 1100 is about
    // 5.8e38. Infinity times a zero base then gives NaN. The last two rows add the largest bases,
    // so level and base are at their limits together.
    const Case cases[] = {{0, 1819, 0, 0, false},
                          {1100, 0, 0, 0, false},
                          {INT_MAX, INT_MAX, INT_MAX, INT_MAX, false},
                          {MaxItemLevel, MaxItemLevel, MaxItemLevel, MaxItemLevel, true},
                          {INT_MAX, INT_MAX, INT_MAX, INT_MAX, true}};
    using L = ContentLoader::Limits;
    const auto strongest = [](Equipment& e) {
        e.baseDamage = e.baseHealth = e.baseMana = L::BaseStat;
        e.basePrice = L::BasePrice;
        e.levelMultiple = L::LevelMultipleMax;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outfit << " " << c.bow << " " << c.jewel << " " << c.strongest);
        OutfitItem outfit;
        BowItem bowItem;
        Jewel jewel;
        if (c.strongest) {
            strongest(outfit);
            strongest(bowItem);
            strongest(jewel);
        } else {
            outfit.baseHealth = 300;
            bowItem.baseDamage = 62;
            jewel.baseHealth = 250;
        }
        outfit.Level = c.outfit;
        // Both at 100, so that the single hit measured below takes its largest form, a lethal
        // critical.
        outfit.eEffects = {{T::Lethal, 100}, {T::Critical, 100}};
        bowItem.Level = c.bow;
        jewel.Level = c.jewel;
        Stickman* s = StickmanFactory::BuildStickman(outfit, {-20.0f, 0.0f}, *rig);
        // Has to come before equipping, which reads the player's level to work out the mana.
        s->PlayerLevel = c.player;
        Bow* bow = s->EquipPlayer(bowItem, jewel);
        for (const float stat : {s->PlayerMaxHealth, s->PlayerCurrentHealth, s->PlayerMaxMana, s->PlayerDamage}) {
            EXPECT_TRUE(std::isfinite(stat)) << stat;
            EXPECT_GT(stat, 0.0f);
        }
        // A lethal critical on the strongest victim: its maximum health × 100, doubled.
        const float hit = s->DamageModifierOnHit(s->PlayerDamage, s, {0.0f, 0.0f});
        // The extra factor of 10 is the largest `damageMultiplier` a rig may give a body part, so
        // even the heaviest hit on such a part stays finite.
        EXPECT_TRUE(std::isfinite(hit) && std::isfinite(hit * 10.0f)) << hit;
        EXPECT_TRUE(std::isfinite(static_cast<float>(bow->Price())));
        // Removes this fighter before the next case builds another at the same spot.
        engine::Destroy(s->gameObject);
        host.Step();
    }
}

// `cost` points to a member instead of holding a number, so the test reads the price the fighter
// has after equipping. The four skills then share one test body.
struct SkillCase {
    const char* name;
    std::function<void(Stickman&)> use;
    std::int32_t Stickman::*cost;
};

class SkillTest : public StickmanTest, public ::testing::WithParamInterface<SkillCase> {};

// The name becomes part of the test's name, so it may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Skills, SkillTest,
                         ::testing::Values(SkillCase{"Heal", &Stickman::HealUp, &Stickman::healthManaCost},
                                           SkillCase{"Shield", &Stickman::ShieldUp, &Stickman::shieldManaCost},
                                           SkillCase{"Rain", &Stickman::ArrowShower, &Stickman::arrowRainManaCost},
                                           SkillCase{"Flash", &Stickman::Flash, &Stickman::flashManaCost}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_P(SkillTest, ExactManaSucceedsAndLessIsRefused) {
    Stickman* s = Fighter();
    const float cost = static_cast<float>(s->*GetParam().cost);
    std::vector<float> mana;
    s->OnManaChange.Add([&](float r) { mana.push_back(r); });

    // Half a point short must leave no trace: no mana spent, no use counted and no event raised.
    s->PlayerCurrentMana = cost - 0.5f;
    GetParam().use(*s);
    EXPECT_FLOAT_EQ(s->PlayerCurrentMana, cost - 0.5f);
    EXPECT_EQ(s->skill_use, 0);
    EXPECT_TRUE(mana.empty());

    // The exact price is enough, so the comparison has to let equality through. The one event
    // arrives with the mana already spent, hence a value of 0.
    s->PlayerCurrentMana = cost;
    GetParam().use(*s);
    EXPECT_FLOAT_EQ(s->PlayerCurrentMana, 0.0f);
    EXPECT_EQ(s->skill_use, 1);
    ASSERT_EQ(mana.size(), 1u);
    EXPECT_FLOAT_EQ(mana[0], 0.0f);
}

TEST_F(StickmanTest, HealAtFullHealthStillSpendsAndCounts) {
    Stickman* s = Fighter();
    std::vector<std::string> order;
    s->OnHealthChange.Add([&](float r) { order.push_back("health " + std::to_string(r)); });
    s->OnManaChange.Add([&](float) { order.push_back("mana"); });
    s->HealUp();
    // An unequipped fighter has 50 mana, so 15 remain after the 35 of a heal.
    EXPECT_FLOAT_EQ(s->PlayerCurrentMana, s->PlayerMaxMana - 35.0f);
    EXPECT_EQ(s->skill_use, 1);
    // Health is announced before mana. The health event carries a share of the maximum, so full
    // health reads 1, which `std::to_string` writes with six decimals.
    EXPECT_EQ(order, (std::vector<std::string>{"health 1.000000", "mana"}));
}

TEST_F(StickmanTest, SecondRainIsRefusedButASecondFlashIsNot) {
    Stickman* s = Fighter();
    // The default 50 mana would not pay for this test: one rain and two flashes cost 45 + 15 + 15
    // = 75. With 200, a refusal can only come from the rain already running.
    s->PlayerMaxMana = s->PlayerCurrentMana = 200.0f;
    s->ArrowShower();
    ASSERT_TRUE(s->raining);
    s->ArrowShower();
    EXPECT_FLOAT_EQ(s->PlayerCurrentMana, 155.0f);
    host.StepSeconds(1.0f);
    EXPECT_FALSE(s->raining);

    s->Flash();
    EXPECT_TRUE(s->shifting);
    s->Flash();
    // 155 − 15 − 15 = 125: the second flash is paid for although the first still runs. The count
    // of 3 below is one rain and two flashes, without the refused rain.
    EXPECT_FLOAT_EQ(s->PlayerCurrentMana, 125.0f);
    EXPECT_EQ(s->skill_use, 3);
    for (const auto& child : s->gameObject->Children())
        EXPECT_FALSE(child->ActiveSelf()) << child->name << " hides during the flash";
    host.StepSeconds(1.4f);
    EXPECT_FALSE(s->shifting);
    for (const auto& child : s->gameObject->Children()) EXPECT_TRUE(child->ActiveSelf()) << child->name;
}

TEST_F(StickmanTest, AimFacesTheDragAndSetsThatSidesLimits) {
    struct Case {
        Vec2 direction;
        float scale;
        JointLimits rightLeg;
    };
    // Straight up, with x at 0, faces left: only an x above zero faces right. Turning mirrors a
    // joint's range, so 0 to 90 becomes −90 to 0.
    for (const Case& c :
         {Case{{1, 0}, 1.0f, {0, 90}}, Case{{0, 1}, -1.0f, {-90, 0}}, Case{{-1, 0.5f}, -1.0f, {-90, 0}}}) {
        Stickman* s = Fighter();
        s->Aim(c.direction, 0.5f);
        EXPECT_EQ(s->transform->LocalScale().x, c.scale) << c.direction.x;
        EXPECT_EQ(s->Side(), c.scale);
        EXPECT_EQ((JointLimits{s->RightLeg->lowerAngle, s->RightLeg->upperAngle}), c.rightLeg);
        EXPECT_TRUE(s->aimingYa);
    }
}

TEST_F(StickmanTest, TheComputersSlowDrawRunsOnGameTimeAndHoldsWhilePaused) {
    Stickman* s = Fighter();
    Bow* bow = GiveBow(s, 1);
    host.Step(1);
    const engine::Vec2 rest = bow->stringMidPos->transform.LocalPosition();
    // The draw moves in eighths of the animation, so its progress can be compared with exact
    // fractions.
    auto drawn = [&] { return s->anima->ArcherAnim.NormalizedTime(); };

    engine::Time::timeScale = 0.0f;
    // This overload takes an angle instead of a direction and draws step by step over the
    // following frames.
    s->Aim(20.0f, 1.0f);
    EXPECT_EQ(drawn(), 0.0f);
    host.Step(30);
    EXPECT_EQ(drawn(), 0.0f) << "a paused game holds the draw";
    EXPECT_EQ(bow->stringMidPos->transform.LocalPosition(), rest);

    engine::Time::timeScale = 1.0f;
    host.Step(3);
    EXPECT_FLOAT_EQ(drawn(), 3.0f / 8.0f) << "one stage per frame of game time";
    // Thirteen frames have now run, but the draw stops at the last of its eight stages, 7/8, and
    // does not wrap round to the start.
    host.Step(10);
    EXPECT_FLOAT_EQ(drawn(), 7.0f / 8.0f);
    EXPECT_NE(bow->stringMidPos->transform.LocalPosition(), rest) << "the string follows the hand";
}

TEST_F(StickmanTest, AtEveryAimTheHeadStaysAboveTheChestAndTheBowPointsAlongTheAim) {
    const RigBone* chestBone = rig->FindBone(rig->chest);
    ASSERT_NE(chestBone, nullptr);
    for (bool computer : {false, true})
        for (float facing : {1.0f, -1.0f}) {
            for (float degrees = -90.0f; degrees <= 90.0f; degrees += 15.0f) {
                SCOPED_TRACE(::testing::Message()
                             << (computer ? "computer" : "drag") << ", facing " << facing << ", aim " << degrees);
                Stickman* s = Fighter();
                const float radians = degrees * 0.017453292f;
                // At ±90° the cosine is zero or a rounding error to either side, which would lose
                // the facing. The floor of 0.001 keeps x on the wanted side and tilts the aim by
                // less than 0.06°.
                const Vec2 aim{facing * std::max(std::cos(radians), 1e-3f), std::sin(radians)};
                if (computer) {
                    // The computer aims by an angle above its facing and turns over a physics step.
                    s->SetSide(facing > 0.0f ? Player_Side::Left : Player_Side::Right);
                    s->Aim(degrees, 1.0f);
                    host.Step(2);
                } else {
                    s->Aim(aim, 1.0f);
                }
                ASSERT_EQ(s->Side(), facing);

                const StickmanPart* head = nullptr;
                // Empty entries in `parts` are skipped; the head is known by its flag, not by its
                // place in the list.
                for (const auto& p : s->parts)
                    if (p && p->head) head = p.Get();
                ASSERT_NE(head, nullptr);
                const Vec2 headCentre = head->Bone()->transform.TransformPoint(head->boneEnd);
                const Vec2 chestTop = s->chest->transform.TransformPoint(chestBone->to);
                const Vec2 neck = headCentre - chestTop;
                // Above the chest, and leaning at most 45° from upright.
                EXPECT_GT(neck.y, 0.7f * neck.Length())
                    << "head (" << headCentre.x << ", " << headCentre.y << ") over chest top (" << chestTop.x << ", "
                    << chestTop.y << ")";
                const Vec2 bow = s->weaponHold->transform.TransformDirection({1.0f, 0.0f}).Normalized();
                // A dot product of 0.99995 allows about 0.57° between the bow and the aim, well
                // above the tilt the floor on the cosine brings in.
                EXPECT_GT(bow.Dot(aim.Normalized()), 0.99995f) << "the bow takes the whole angle";
                engine::Destroy(s->gameObject);
            }
        }
}

TEST_F(StickmanTest, CommandsAreDroppedWhileFrozen) {
    Stickman* s = Fighter();
    GiveBow(s, 1);
    s->isFreeze = true;
    // Aims left on purpose: the fighter starts facing right, so a side still at 1 shows that the
    // command was dropped.
    s->Aim(Vec2{-1, 0}, 1.0f);
    s->Attack(1.0f);
    EXPECT_EQ(s->Side(), 1.0f);
    EXPECT_FALSE(s->aimingYa);
    EXPECT_EQ(s->arrows, 0);
}

TEST_F(StickmanTest, RepeatVolleysCountIntoArrows) {
    Stickman* s = Fighter();
    GiveBow(s, 3);
    s->Aim(Vec2{1, 0}, 1.0f);
    s->Attack(1.0f);
    EXPECT_FALSE(s->aimingYa);
    // The first volley leaves within `Attack` itself; the other two follow about a tenth of a
    // second apart. `repeatArrow` is the total, so 3 means two more and not three.
    EXPECT_EQ(s->arrows, 1);
    host.StepSeconds(0.11f);
    EXPECT_EQ(s->arrows, 2);
    host.StepSeconds(0.1f);
    EXPECT_EQ(s->arrows, 3);
    host.StepSeconds(0.5f);
    EXPECT_EQ(s->arrows, 3);
}

TEST_F(StickmanTest, RegenerationRunsPerPhysicsStepWhileAlive) {
    OutfitItem outfit;
    outfit.eEffects = {{T::Life_Regen, 10}, {T::Mana_Regen, 20}};
    Stickman* s = Fighter(outfit);
    // Set after equipping, which would overwrite them. Starting at half leaves room to grow
    // without reaching the maximum.
    s->PlayerMaxHealth = s->PlayerMaxMana = 100.0f;
    s->PlayerCurrentHealth = 50.0f;
    s->PlayerCurrentMana = 50.0f;
    host.StepSeconds(1.0f);
    // Each tolerance is worth 0.02 s of gain: 10 a second × 0.02 = 0.2 for health and 20 × 0.02 =
    // 0.4 for mana.
    EXPECT_NEAR(s->PlayerCurrentHealth, 60.0f, 0.2f);
    EXPECT_NEAR(s->PlayerCurrentMana, 70.0f, 0.4f);
    EXPECT_NEAR(s->time, 1.0f, 0.02f);
}

TEST_F(StickmanTest, ABodyIsPosedUntouchableArmsAndItsOwnPlatform) {
    Stickman* s = Fighter();
    host.Step(2);
    ASSERT_NE(s->GroundTF(), nullptr);
    EXPECT_EQ(s->GroundTF()->Parent(), nullptr) << "the platform is its own body";
    EXPECT_EQ(s->GroundTF()->GetComponent<engine::BoxCollider2D>()->size, Stickman::GroundColliderSize);
    int off = 0;
    for (auto& p : s->parts) {
        EXPECT_EQ(p->Rig2D()->BodyType(), engine::RigidbodyType2D::Kinematic);
        off += !p->Col2D()->Enabled();
    }
    EXPECT_EQ(off, 4) << "two arm and two hand bones";
    // The figure stands on its platform, about 8 units tall.
    float top = -1e9f, bottom = 1e9f;
    for (auto& p : s->parts) {
        const auto b = p->Col2D()->Bounds();
        top = std::max(top, b.max.y);
        bottom = std::min(bottom, b.min.y);
    }
    EXPECT_GT(top - bottom, 7.5f);
    EXPECT_LT(top - bottom, 9.0f);
    // The drawn feet (rounded bone ends) rest on the platform's top.
    float feet = 1e9f;
    // A bone's end is the centre of its rounding, so the drawn edge lies half a width lower.
    for (auto& p : s->parts)
        feet = std::min(feet, p->Bone()->transform.TransformPoint(p->boneEnd).y - p->boneWidth * 0.5f);
    const auto ground = s->GroundTF()->GetComponent<engine::BoxCollider2D>()->Bounds();
    EXPECT_NEAR(ground.max.y, feet, 0.05f);

    // The platform follows the figure.
    s->transform->SetPosition({-20.0f, 7.0f});
    host.Step(2);
    // The platform keeps the rig's offset from the figure, so raising the figure to 7 raises the
    // platform by as much.
    EXPECT_NEAR(s->groundPos().y, 7.0f + rig->groundPosition.y, 1e-3f);
}

TEST_F(StickmanTest, DeadFighterIsNotHealedBack) {
    Stickman* s = Fighter();
    // Far more than the 100 health of a fighter without equipment, so one blow kills.
    s->TakeDamageFromOtherResources(1000.0f, nullptr, 0);
    ASSERT_TRUE(s->IsDead());
    // Read after the death, so the check below shows that a dead fighter's heal costs nothing as
    // well as healing nothing.
    const float mana = s->PlayerCurrentMana;
    s->HealUp();
    s->RegenerateHealth(50.0f, true);
    EXPECT_FALSE(s->IsAlive());
    EXPECT_FLOAT_EQ(s->PlayerCurrentMana, mana);
}

TEST_F(StickmanTest, DummyModeLiftsDrawingsAndEffectsAboveTheInterface) {
    Stickman* s = Fighter();
    host.Step(1);
    auto* view = s->gameObject->GetComponent<StickmanView>();
    auto* effect = s->gameObject->CreateChild("Glow")->AddComponent<engine::ParticleEffect>();
    // The orders are noted first because dummy mode shifts them by a fixed amount instead of
    // setting them; whatever lay in front before stays comparable after.
    const int viewOrder = view->sortingOrder;
    const int effectOrder = effect->sortingOrder;
    engine::GameObject* ground = s->GroundTF();
    ASSERT_NE(ground, nullptr);

    s->SetDummyMode();
    EXPECT_EQ(view->sortingOrder, viewOrder + 50);
    EXPECT_EQ(effect->sortingOrder, effectOrder + 101);
    for (engine::RenderComponent* r :
         {static_cast<engine::RenderComponent*>(view), static_cast<engine::RenderComponent*>(effect)}) {
        EXPECT_EQ(r->sortingLayer, engine::SortingLayers::kUpOfUp);
        EXPECT_EQ(r->gameObject->layer, 10);
    }
    EXPECT_FALSE(ground->ActiveSelf());
}

// `from` must stand in rig.json letter for letter, spaces included, and only its first occurrence
// is replaced. `error` need only be a part of the message, mostly the path of the bad entry, so
// moving bones or joints in the rig changes the expected indices.
struct RigErrorCase {
    const char* name;
    std::string from;
    std::string to;
    const char* error;
};

class RigErrorTest : public ::testing::TestWithParam<RigErrorCase> {};

// The right side's limits must be the left's negated and swapped. −30 to 30 is its own mirror, but
// −30 to 20 would need −20 to 30. The knee case keeps its two sides mirrored and bends the wrong
// way, so it fails by a different rule. 1e400 is beyond a double's range, about 1.8e308, so it
// already fails as JSON.
INSTANTIATE_TEST_SUITE_P(
    Rigs, RigErrorTest,
    ::testing::Values(RigErrorCase{"BadWidth", R"("width": 0.5, "mass": 12,)", R"("width": -1, "mass": 12,)",
                                   "/bones/0/width"},
                      RigErrorCase{"UnmirroredLimits", R"("left": [-30, 30], "right": [-30, 30]})",
                                   R"("left": [-30, 20], "right": [-30, 20]})", "/joints/0/right"},
                      RigErrorCase{"WrongKneeTable",
                                   R"({"name": "RightKnee", "bone": "RightKnee", "left": [0, 90], "right": [-90, 0]})",
                                   R"({"name": "RightKnee", "bone": "RightKnee", "left": [-90, 0], "right": [0, 90]})",
                                   "/joints/8/left"},
                      RigErrorCase{"MissingJoint", R"({"name": "LeftKnee", "bone": "LeftKnee")",
                                   R"({"name": "Other", "bone": "LeftKnee")", "LeftKnee"},
                      // A head that multiplies hit damage without bound would make damage infinite.
                      RigErrorCase{"HugeDamageMultiplier", R"("damageMultiplier": 2,)", R"("damageMultiplier": 1e30,)",
                                   "/bones/3/damageMultiplier: expected a number from 0 to 10"},
                      RigErrorCase{"NumberBeyondDouble", R"("pullForce": 200,)", R"("pullForce": 1e400,)",
                                   "/pullForce: not valid JSON: number overflow"}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_P(RigErrorTest, BadRigNamesTheEntry) {
    std::string error;
    auto good = StickmanRig::Load(std::string(FW_SOURCE_ASSETS) + "/rig.json", &error);
    // The untouched rig has to load first; otherwise the failure below could come from something
    // other than the edit.
    ASSERT_TRUE(good) << error;
    std::ifstream in(std::string(FW_SOURCE_ASSETS) + "/rig.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find(GetParam().from);
    // Stops the test when the rig's text has changed and the entry is no longer found, since there
    // would be nothing to replace.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, GetParam().from.size(), GetParam().to);
    EXPECT_FALSE(StickmanRig::Parse(text, &error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

}  // namespace
}  // namespace fw
