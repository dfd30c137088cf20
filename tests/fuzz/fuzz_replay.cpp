// Replay files: any bytes are either refused with a reason, leaving the target untouched, or
// read into a replay that stays within its bounds and reads back the same once written again.

#include "fuzz/fuzz_support.h"
#include "modes/replay_file.h"

using namespace fw;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Text(data, size);
    ReplayData out;
    out.title = "untouched";
    std::string error;
    // The corpus is recorded by this build; other versions' files must be refused by name.
    if (DecodeReplay(bytes, out, error, FW_VERSION) != ReplayRefusal::None) {
        fuzz::Check(!error.empty(), "a refusal without a reason");
        fuzz::Check(out.title == "untouched", "a refused file changed the replay");
        return 0;
    }
    fuzz::Check(!out.scene.empty(), "a replay without a scene");
    fuzz::Check(out.frameSteps.size() <= MaxReplayFrames, "too many frames");
    for (std::uint8_t k : out.frameSteps) fuzz::Check(k <= 6, "a frame longer than 6 steps");
    std::int32_t last = 0;
    for (const ReplayInput& e : out.inputs) {
        fuzz::Check(e.frame >= last && static_cast<std::size_t>(e.frame) < out.frameSteps.size(),
                    "an input outside the frames");
        last = e.frame;
    }
    for (const ReplayMoment& m : out.moments)
        fuzz::Check(m.frame >= 0 && static_cast<std::size_t>(m.frame) < out.frameSteps.size(),
                    "a moment outside the frames");
    ReplayData again;
    fuzz::Check(DecodeReplay(EncodeReplay(out), again, error, FW_VERSION) == ReplayRefusal::None && again == out,
                "a replay that does not read back the same once written");
    return 0;
}
