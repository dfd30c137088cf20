/*
 * Turns the rig's JSON text into checked bones, joints and anchor points, then builds the
 * fighter's object tree from them. Parsing reads bones first, because joints and named points are
 * looked up among the bones already stored, and the first bad entry ends it with an exception that
 * Parse turns into an error text. Building creates the bone objects, then the hinges between them,
 * then the anchors, platform and views, and collects pointers to these in a Stickman value that is
 * not yet a component. That value is attached last, after which the parts and views are pointed
 * back at the attached fighter.
 */
#include "combat/stickman_rig.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "combat/stickman_ai.h"
#include "combat/stickman_anim.h"
#include "combat/stickman_view.h"
#include "combat/wing_animation.h"
#include "data/json_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;
using json = nlohmann::json;

namespace {

// A bad entry: the JSON path and what is wrong with it.
struct BadEntry {
    // Slash-separated, with list indexes from 0, such as "/bones/2/width". Empty for the root
    // object, which Parse prints as "/".
    std::string path;
    std::string problem;
};

// Leaves the whole read from any depth; Parse catches it, so the readers below must run inside its
// try block. Being noreturn, it lets callers use a value right after the check without an else
// branch.
[[noreturn]] void Fail(const std::string& path, const std::string& problem) { throw BadEntry{path, problem}; }

// The path reported is that of the object lacking the key, not of the key itself: a third bone
// without a mass gives "/bones/2" and the problem text names "mass". The returned reference points
// into the document, so the root must outlive it.
const json& Key(const json& node, const std::string& path, const char* key) {
    if (!node.is_object() || !node.contains(key)) Fail(path, std::string("missing \"") + key + "\"");
    return node.at(key);
}

float Number(const json& node, const std::string& path) {
    if (!node.is_number()) Fail(path, "expected a number");
    const float v = node.get<float>();
    // Checked after the narrowing to float, since a value such as 1e39 fits a double but is
    // infinite as a float.
    if (!std::isfinite(v)) Fail(path, "expected a finite number");
    return v;
}

float Positive(const json& node, const std::string& path) {
    const float v = Number(node, path);
    // Zero is refused too. Number has already ruled out NaN, which would slip through this
    // comparison.
    if (v <= 0.0f) Fail(path, "expected a number above 0");
    return v;
}

std::string Text(const json& node, const std::string& path) {
    if (!node.is_string()) Fail(path, "expected a text");
    return node.get<std::string>();
}

Vec2 Point(const json& node, const std::string& path) {
    if (!node.is_array() || node.size() != 2) Fail(path, "expected [x, y]");
    // The element index joins the path, so a bad y in the first bone's "from" is reported at
    // "/bones/0/from/1".
    return {Number(node[0], path + "/0"), Number(node[1], path + "/1")};
}

JointLimits Limits(const json& node, const std::string& path) {
    const Vec2 p = Point(node, path);
    // Equal bounds pass, which leaves the joint a single allowed angle.
    if (p.x > p.y) Fail(path, "expected [lower, upper] with lower <= upper");
    return {p.x, p.y};
}

bool Flag(const json& node, const std::string& path) {
    if (!node.is_boolean()) Fail(path, "expected true or false");
    return node.get<bool>();
}

// Resolves the bone name against the rig read so far, so it must be called after the bone list is
// complete.
RigPoint ReadPoint(const json& node, const std::string& path, const StickmanRig& rig) {
    RigPoint p;
    p.bone = Text(Key(node, path, "bone"), path + "/bone");
    if (!rig.FindBone(p.bone)) Fail(path + "/bone", "no bone \"" + p.bone + "\"");
    p.position = Point(Key(node, path, "position"), path + "/position");
    return p;
}

// Upper bound for both the damage and the force multiplier. The error texts in ParseRig spell out
// the 10, so they have to change along with it.
constexpr float kMaxPartMultiplier = 10.0f;

// The joints the fighter names, and the bones it needs.
constexpr const char* kFighterJoints[] = {"RightKnee", "LeftKnee", "RightHand", "LeftHand",
                                          "RightLeg",  "LeftLeg",  "RightArm",  "LeftArm"};
// The fighter sets these six from its own tables when it turns; the rig must agree with them.
constexpr const char* kSideJoints[] = {"RightLeg", "LeftLeg", "RightKnee", "LeftKnee", "RightHand", "LeftHand"};

// Returns a complete rig or throws BadEntry, so a half-read rig never reaches the caller. Keys it
// does not ask for are ignored.
StickmanRig ParseRig(const json& root) {
    StickmanRig rig;
    rig.pullForce = Positive(Key(root, "", "pullForce"), "/pullForce");
    const json& bones = Key(root, "", "bones");
    if (!bones.is_array() || bones.empty()) Fail("/bones", "expected a list of bones");
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const std::string path = "/bones/" + std::to_string(i);
        const json& b = bones[i];
        RigBone bone;
        bone.name = Text(Key(b, path, "name"), path + "/name");
        // The bone being read is not in the list yet, so a hit here means a duplicate. Names must
        // be unique because parents, joints and anchors refer to bones by name alone.
        if (bone.name.empty() || rig.FindBone(bone.name)) Fail(path + "/name", "expected a new, non-empty name");
        // The key is required even for a root bone, which gives "". A bone cannot name itself, as
        // it is stored only at the end of the loop body.
        bone.parent = Text(Key(b, path, "parent"), path + "/parent");
        // Parents come first, so the builder makes every bone under an existing one.
        if (!bone.parent.empty() && !rig.FindBone(bone.parent))
            Fail(path + "/parent", "no earlier bone \"" + bone.parent + "\"");
        bone.position = Point(Key(b, path, "position"), path + "/position");
        const std::string shape = Text(Key(b, path, "shape"), path + "/shape");
        if (shape == "Limb")
            bone.shape = BoneShape::Limb;
        else if (shape == "Head")
            bone.shape = BoneShape::Head;
        else
            Fail(path + "/shape", "expected \"Limb\" or \"Head\"");
        bone.from = Point(Key(b, path, "from"), path + "/from");
        bone.to = Point(Key(b, path, "to"), path + "/to");
        // The limit is on the squared length, so the points must be more than 0.001 units apart. A
        // limb's hit box takes its angle from this segment, and a segment without length has no
        // direction.
        if ((bone.to - bone.from).SqrLength() <= 1e-6f) Fail(path + "/to", "expected a point away from \"from\"");
        bone.width = Positive(Key(b, path, "width"), path + "/width");
        bone.mass = Positive(Key(b, path, "mass"), path + "/mass");
        // Read with Number rather than Positive because 0 is a valid factor, unlike for width and
        // mass.
        bone.damageMultiplier = Number(Key(b, path, "damageMultiplier"), path + "/damageMultiplier");
        bone.forceMultiplier = Number(Key(b, path, "forceMultiplier"), path + "/forceMultiplier");
        // Hit damage is multiplied by the part's factor: bounded so that it stays finite.
        if (bone.damageMultiplier < 0.0f || bone.damageMultiplier > kMaxPartMultiplier)
            Fail(path + "/damageMultiplier", "expected a number from 0 to 10");
        if (bone.forceMultiplier < 0.0f || bone.forceMultiplier > kMaxPartMultiplier)
            Fail(path + "/forceMultiplier", "expected a number from 0 to 10");
        bone.head = Flag(Key(b, path, "head"), path + "/head");
        // Stored after its checks have passed, so FindBone never hands out a bone that is still
        // being read.
        rig.bones.push_back(bone);
    }

    const json& joints = Key(root, "", "joints");
    // An empty list gets past this check but fails below, where the fighter's eight joints are
    // required.
    if (!joints.is_array()) Fail("/joints", "expected a list of joints");
    for (std::size_t i = 0; i < joints.size(); ++i) {
        const std::string path = "/joints/" + std::to_string(i);
        const json& j = joints[i];
        RigJoint joint;
        joint.name = Text(Key(j, path, "name"), path + "/name");
        if (joint.name.empty() || rig.FindJoint(joint.name)) Fail(path + "/name", "expected a new, non-empty name");
        joint.bone = Text(Key(j, path, "bone"), path + "/bone");
        // The pointer stays good through the loop because the bone list no longer grows at this
        // stage.
        const RigBone* bone = rig.FindBone(joint.bone);
        if (!bone) Fail(path + "/bone", "no bone \"" + joint.bone + "\"");
        // A hinge connects its bone to the parent's body, and Build looks that parent up by name,
        // so a bone with an empty parent has nothing to connect to.
        if (bone->parent.empty()) Fail(path + "/bone", "the root bone hangs on nothing");
        joint.left = Limits(Key(j, path, "left"), path + "/left");
        // The check that follows swaps and negates the bounds: a left table of [-10, 120] needs a
        // right table of [-120, 10].
        joint.right = Limits(Key(j, path, "right"), path + "/right");
        // Facing left mirrors the figure, so its table is the mirror of the right-facing one.
        if (joint.right != JointLimits{-joint.left.upper, -joint.left.lower})
            Fail(path + "/right", "expected the mirror of \"left\": [-upper, -lower]");
        // Joints outside this list, the two arms included, take their limits from the file without
        // being compared with the fighter's tables.
        for (const char* side : kSideJoints)
            if (joint.name == side && joint.left != Stickman::LimitsFor(side, Player_Side::Left))
                Fail(path + "/left", "expected the fighter's own limits for " + joint.name);
        rig.joints.push_back(joint);
    }
    // Runs after the loop so that the joints may be listed in any order. Build stores these eight
    // in the fighter and uses RightArm straight away to place the bow arm's view.
    for (const char* name : kFighterJoints) {
        const RigJoint* joint = rig.FindJoint(name);
        if (!joint) Fail("/joints", std::string("missing the joint \"") + name + "\"");
        // Since each of these joints sits on the bone of its name, the eight bones of those names
        // are known to exist from here on.
        if (joint->bone != name)
            Fail("/joints", std::string("the joint \"") + name + "\" must sit on the bone of its name");
    }

    rig.chest = Text(Key(root, "", "chest"), "/chest");
    // The chest and spine defaults in the struct do not stand in for missing keys: both must be in
    // the file and name a bone read above.
    if (!rig.FindBone(rig.chest)) Fail("/chest", "no bone \"" + rig.chest + "\"");
    rig.spine = Text(Key(root, "", "spine"), "/spine");
    if (!rig.FindBone(rig.spine)) Fail("/spine", "no bone \"" + rig.spine + "\"");
    if (rig.FindBone(rig.spine)->parent.empty())
        Fail("/spine", "the spine needs a parent bone (the shield is raised on it)");
    rig.weaponHold = ReadPoint(Key(root, "", "weaponHold"), "/weaponHold", rig);
    rig.rightHolder = ReadPoint(Key(root, "", "rightHolder"), "/rightHolder", rig);
    if (rig.rightHolder.bone != "RightHand") Fail("/rightHolder/bone", "expected \"RightHand\"");
    const json& ground = Key(root, "", "ground");
    // If "ground" is not an object, this first Key call reports it at "/ground" as a missing
    // position.
    rig.groundPosition = Point(Key(ground, "/ground", "position"), "/ground/position");
    rig.groundSize = Point(Key(ground, "/ground", "size"), "/ground/size");
    rig.groundOffset = Point(Key(ground, "/ground", "offset"), "/ground/offset");
    // Position and offset may have either sign; the size alone must be positive, on both axes.
    if (rig.groundSize.x <= 0.0f || rig.groundSize.y <= 0.0f) Fail("/ground/size", "expected sizes above 0");
    return rig;
}

}  // namespace

// A linear search with exact, case-sensitive matching. The pointer leads into the bones vector, so
// it must not be kept across changes to that vector or beyond the rig's life. ParseRig refuses
// empty names, so looking up "" in a parsed rig gives null.
const RigBone* StickmanRig::FindBone(std::string_view name) const {
    for (const auto& b : bones)
        if (b.name == name) return &b;
    return nullptr;
}

// Works as FindBone does, with the same limit on how long the pointer may be kept.
const RigJoint* StickmanRig::FindJoint(std::string_view name) const {
    for (const auto& j : joints)
        if (j.name == name) return &j;
    return nullptr;
}

// Failures come from two places, text that is not JSON and JSON that breaks a rig rule, and both
// end up as "path: problem". The error text is left untouched on success.
std::optional<StickmanRig> StickmanRig::Parse(std::string_view text, std::string* error) {
    json root;
    std::string path;
    std::string problem;
    if (!JsonReader::Parse(text, root, path, problem)) {
        if (error) *error = (path.empty() ? std::string("/") : path) + ": not valid JSON: " + problem;
        return std::nullopt;
    }
    try {
        return ParseRig(root);
    } catch (const BadEntry& bad) {
        if (error) *error = (bad.path.empty() ? std::string("/") : bad.path) + ": " + bad.problem;
        return std::nullopt;
    }
}

std::optional<StickmanRig> StickmanRig::Load(const std::string& path, std::string* error) {
    // Binary mode hands the bytes to the parser as they are, with no line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    // Parse writes to a local text so that the file name can be put in front, giving a message
    // like "rig.json /bones/2: missing ...".
    auto rig = Parse(text.str(), &problem);
    if (!rig && error) *error = path + " " + problem;
    return rig;
}

const StickmanRig* StickmanRig::Default() {
    // The static's initialiser runs once, even when several threads arrive together, and a failed
    // load is kept as well, so the file is not tried again and the error is logged a single time.
    static const std::optional<StickmanRig> rig = [] {
        std::string error;
        auto loaded = Load(engine::Paths::Asset("rig.json"), &error);
        if (!loaded) engine::Log::Error("StickmanRig: " + error);
        return loaded;
    }();
    // The pointer leads into the static, so callers may keep it until the program shuts down.
    return rig ? &*rig : nullptr;
}

// --- building ----------------------------------------------------------------------------------

namespace {

// Where the wings hang on the chest bone: between the shoulders.
constexpr Vec2 kWingsRoot{0.0f, 1.1f};

// A winged outfit's wings hang on their own object on the chest, so the two wing animations
// can breathe, drift and flap them; the body view draws them in that object's frame.
GameObject* AttachWings(GameObject& chest) {
    GameObject* wings = chest.CreateChild("Wings");
    // A local position, so the wings follow the chest as it moves and turns.
    wings->transform.SetLocalPosition(kWingsRoot);
    wings->AddComponent<WingAnimation>();
    wings->AddComponent<WingAnimation2>();
    return wings;
}

// Builds the figure under `root` and returns the fighter's component values (not yet attached).
Stickman Build(GameObject& root, const OutfitItem& outfit, const StickmanRig& rig) {
    // A plain value that gathers pointers while the tree grows. Attach later copies it into the
    // real component, so no other object may keep the address of this one.
    Stickman fighter(outfit);
    fighter.pullForce = rig.pullForce;

    // Runs parallel to rig.bones: entry i is the object made for bone i.
    std::vector<GameObject*> boneObjects;
    // May be asked only for bones that already have their object, as a later bone's index lies
    // past the end of boneObjects. Parents coming before children in the rig is what keeps the
    // loop below within this rule.
    auto find = [&](const std::string& name) -> GameObject* {
        for (std::size_t i = 0; i < rig.bones.size(); ++i)
            if (rig.bones[i].name == name) return boneObjects[i];
        return nullptr;
    };

    for (const RigBone& bone : rig.bones) {
        GameObject* parent = bone.parent.empty() ? &root : find(bone.parent);
        GameObject* obj = parent->CreateChild(bone.name);
        obj->transform.SetLocalPosition(bone.position);
        boneObjects.push_back(obj);
        // Kinematic bodies are not moved by gravity or contacts, so the figure holds its pose
        // after building.
        auto* body = obj->AddComponent<engine::Rigidbody2D>(engine::Rigidbody2DDef{
            .bodyType = engine::RigidbodyType2D::Kinematic, .mass = bone.mass, .angularDamping = 0.5f});
        (void)body;

        // The hit box sits on a child turned along the bone (boxes have no rotation of their
        // own). It is a little shorter than the drawn bone, so neighbouring boxes do not
        // overlap at the joints once the ragdoll collides with itself.
        GameObject* hit = obj->CreateChild(bone.name + "Hit");
        auto* part = hit->AddComponent<StickmanPart>();
        part->partDamageMultiplier = bone.damageMultiplier;
        part->partForceMultiplier = bone.forceMultiplier;
        part->head = bone.head;
        part->shape = bone.shape;
        // The segment stays in the bone's frame although the part sits on the turned hit child, so
        // it must be transformed by the bone, as StickmanView does, and not by the part's own
        // object.
        part->boneStart = bone.from;
        part->boneEnd = bone.to;
        part->boneWidth = bone.width;
        engine::BoxCollider2DDef box;
        // A head gets an unturned square centred on "to", with the diameter as its side; "from"
        // has no influence on the box.
        if (bone.shape == BoneShape::Head) {
            hit->transform.SetLocalPosition(bone.to);
            box.size = {bone.width, bone.width};
        } else {
            const Vec2 along = bone.to - bone.from;
            hit->transform.SetLocalPosition((bone.from + bone.to) * 0.5f);
            hit->transform.SetLocalRotation(along.AngleDegrees());
            // The child is turned so that its x axis runs along the bone, which makes x the
            // length. A bone 2 long and 0.45 wide gets 2 - 0.225 = 1.775. For one only 0.3 long
            // the result would be 0.075, so the floor of half the width, 0.225, applies.
            box.size = {std::max(along.Length() - bone.width * 0.5f, bone.width * 0.5f), bone.width};
        }
        box.friction = 0.6f;
        hit->AddComponent<engine::BoxCollider2D>(box);
        // Keeps the rig's order. StickmanView draws the belt on the first part, so the first bone
        // in the rig has to be the hips.
        fighter.parts.push_back(part);
    }

    // A separate pass after the bones, so both bodies of a hinge exist whatever order the joints
    // are listed in.
    for (const RigJoint& j : rig.joints) {
        GameObject* obj = find(j.bone);
        const RigBone* bone = rig.FindBone(j.bone);
        GameObject* parent = find(bone->parent);
        engine::HingeJoint2DDef def;
        def.connectedBody = parent->GetComponent<engine::Rigidbody2D>();
        def.useLimits = true;
        // The right-hand table is not read here, since ParseRig has already made sure that it
        // mirrors this one.
        def.lowerAngle = j.left.lower;
        def.upperAngle = j.left.upper;
        // One table serves both facings; the fighter rewrites its six named ones on SetSide.
        def.mirrorLimits = true;
        auto* joint = obj->AddComponent<engine::HingeJoint2D>(def);
        // Pairs each name with the address of the fighter's field. A joint with another name still
        // gets its hinge but is not stored in a field.
        for (auto [name, field] : {std::pair{"RightKnee", &fighter.RightKnee},
                                   {"LeftKnee", &fighter.LeftKnee},
                                   {"RightHand", &fighter.RightHand},
                                   {"LeftHand", &fighter.LeftHand},
                                   {"RightLeg", &fighter.RightLeg},
                                   {"LeftLeg", &fighter.LeftLeg},
                                   {"RightArm", &fighter.RightArm},
                                   {"LeftArm", &fighter.LeftArm}})
            if (j.name == name) *field = joint;
    }

    // The result of find is used without a null check here and below, because Usable has already
    // confirmed the anchor bones.
    GameObject* hold = find(rig.weaponHold.bone)->CreateChild("WeaponHold");
    hold->transform.SetLocalPosition(rig.weaponHold.position);
    fighter.weaponHold = hold;
    GameObject* holder = find(rig.rightHolder.bone)->CreateChild("RightHolder");
    holder->transform.SetLocalPosition(rig.rightHolder.position);
    fighter.chest = find(rig.chest);
    fighter.spine = find(rig.spine);

    GameObject* ground = root.CreateChild("Ground");
    ground->tag = "Ground";
    ground->transform.SetLocalPosition(rig.groundPosition);
    auto* groundBody = ground->AddComponent<engine::Rigidbody2D>(
        engine::Rigidbody2DDef{.bodyType = engine::RigidbodyType2D::Kinematic});
    // StickmanPlatformView reads this collider to know what to draw, so the drawn platform follows
    // the size and offset given here.
    ground->AddComponent<engine::BoxCollider2D>(
        engine::BoxCollider2DDef{.size = rig.groundSize, .offset = rig.groundOffset, .friction = 0.8f});
    ground->AddComponent<StickmanPlatformView>();
    fighter.groundUnder = groundBody;

    // The bow arm is drawn by its own view so it can sit in front of the bow.
    auto* arm = fighter.RightArm->gameObject->AddComponent<StickmanView>();
    arm->layer = StickmanView::Layer::BowArm;
    // Render sorts the bones by whether they lie under the right arm, so this view and the arm's
    // view draw each bone once between them.
    auto* body = root.AddComponent<StickmanView>();
    body->layer = StickmanView::Layer::Body;
    if (outfit.look.wings != Wings::None && fighter.chest) body->wings = AttachWings(*fighter.chest.Get());

    fighter.anima = root.AddComponent<StickmanAnim>();
    // Added switched off, so a new fighter is not steered by the AI until something enables it.
    root.AddComponent<StickmanAI>()->SetEnabled(false);
    return fighter;
}

// Checked before any object is made, so a refusal leaves nothing behind in the world. A rig can be
// filled in by hand without Parse, hence this second look at the names Build relies on; such a rig
// must also list parents before children.
bool Usable(const StickmanRig& rig) {
    for (const char* name : kFighterJoints)
        if (!rig.FindJoint(name)) {
            engine::Log::Error(std::string("StickmanFactory: the rig has no joint ") + name);
            return false;
        }
    if (!rig.FindBone(rig.chest) || !rig.FindBone(rig.spine) || !rig.FindBone(rig.weaponHold.bone) ||
        !rig.FindBone(rig.rightHolder.bone)) {
        engine::Log::Error("StickmanFactory: the rig lacks its chest, spine or hand bones");
        return false;
    }
    return true;
}

// Attaches the fighter last, so its Awake sees the whole figure, and links the parts to it.
Stickman* Attach(GameObject& root, const Stickman& values) {
    auto* fighter = root.AddComponent<Stickman>(values);
    // Goes through the attached component's own list, not the values passed in. The parts were
    // made before the fighter existed, so this is their first chance to learn their owner.
    for (auto& part : fighter->parts)
        if (part) part->s = fighter;
    // The views draw nothing until they have a fighter. One sits on the root and the other on the
    // object that carries the RightArm hinge.
    for (StickmanView* view :
         {root.GetComponent<StickmanView>(),
          fighter->RightArm ? fighter->RightArm->gameObject->GetComponent<StickmanView>() : nullptr})
        if (view) view->stickman = fighter;
    return fighter;
}

}  // namespace

std::unique_ptr<GameObject> StickmanFactory::BuildTemplate(const OutfitItem& outfit, const StickmanRig& rig) {
    if (!Usable(rig)) return nullptr;
    // The caller owns the template through the unique_ptr. An outfit without a name falls back to
    // "Stickman".
    auto root = GameObject::CreateTemplate(outfit.EquipmentName.empty() ? "Stickman" : outfit.EquipmentName);
    const Stickman values = Build(*root, outfit, rig);
    Attach(*root, values);
    return root;
}

Stickman* StickmanFactory::BuildStickman(const OutfitItem& outfit, Vec2 position, const StickmanRig& rig,
                                         engine::Transform* parent) {
    if (!Usable(rig)) return nullptr;
    GameObject* root = GameObject::Create(outfit.EquipmentName.empty() ? "Stickman" : outfit.EquipmentName,
                                          parent ? parent->gameObject : nullptr);
    // Set in world space, so the position holds under a parent too, and before Attach, so the
    // fighter's Awake finds the figure in its final place when it moves the platform out.
    root->transform.SetPosition(position);
    const Stickman values = Build(*root, outfit, rig);
    return Attach(*root, values);
}

Stickman* StickmanFactory::BuildStickman(const OutfitItem& outfit, Vec2 position, engine::Transform* parent) {
    const StickmanRig* rig = StickmanRig::Default();
    if (!rig) {
        // Default logs the cause just once, whereas this line appears for every fighter that could
        // not be built.
        engine::Log::Error("StickmanFactory: no rig, no fighter");
        return nullptr;
    }
    return BuildStickman(outfit, position, *rig, parent);
}

}  // namespace fw
