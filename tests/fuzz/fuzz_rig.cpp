// The fighters' rig (rig.json): any text is either refused with the JSON path of the bad entry,
// or read into a rig whose names all resolve.

#include <cmath>

#include "combat/stickman_rig.h"
#include "fuzz/fuzz_support.h"

using namespace fw;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto rig = StickmanRig::Parse(fuzz::Text(data, size), &error);
    if (!rig) {
        fuzz::Check(!error.empty(), "a refusal without a reason");
        return 0;
    }
    fuzz::Check(!rig->bones.empty(), "a rig without bones");
    for (const RigBone& b : rig->bones) {
        // An empty parent marks a root bone; any other name must belong to a bone of the same rig.
        fuzz::Check(b.parent.empty() || rig->FindBone(b.parent) != nullptr, "a parent that is no bone", b.name);
        // NaN and zero already fail the > 0 tests, so isfinite is there for infinity.
        fuzz::Check(b.width > 0.0f && b.mass > 0.0f && std::isfinite(b.width) && std::isfinite(b.mass), "bad size",
                    b.name);
        // Zero is allowed here, unlike for width and mass, so a bone may take no damage.
        fuzz::Check(b.damageMultiplier >= 0.0f && std::isfinite(b.damageMultiplier), "bad damage multiplier", b.name);
    }
    for (const RigJoint& j : rig->joints) {
        fuzz::Check(rig->FindBone(j.bone) != nullptr, "a joint on no bone", j.name);
        // Equal limits pass, which leaves a joint with no range; a NaN on either side makes the
        // comparison false and fails.
        fuzz::Check(j.left.lower <= j.left.upper && j.right.lower <= j.right.upper, "limits out of order", j.name);
    }
    // These names sit outside the bone and joint lists, so the loops above do not cover them.
    fuzz::Check(rig->FindBone(rig->chest) && rig->FindBone(rig->spine) && rig->FindBone(rig->weaponHold.bone),
                "a reference names no bone");
    return 0;
}
