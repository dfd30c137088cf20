// Rewrites a kept replay so that its fight goes otherwise: the random source it starts from is
// changed, so the fighters stand elsewhere and the computer archers choose other shots. The
// file stays well formed, with a good checksum and this game's version, so a viewer plays it
// to the end and only the fight differs.
//
//     fw_replay_tamper IN OUT
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "modes/replay_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fw_replay_tamper IN OUT\n");
        return 2;
    }
    std::string bytes, error;
    if (!fw::ReadReplayFile(argv[1], bytes, error)) {
        std::fprintf(stderr, "fw_replay_tamper: %s\n", error.c_str());
        return 1;
    }
    fw::ReplayData data;
    if (fw::DecodeReplay(bytes, data, error, FW_VERSION) != fw::ReplayRefusal::None) {
        std::fprintf(stderr, "fw_replay_tamper: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // The engine's words, then (in libstdc++) its position among them, which must stay in range.
    const std::size_t words = std::min<std::size_t>(data.randomState.size(), std::mt19937_64::state_size);
    if (words == 0) {
        std::fprintf(stderr, "fw_replay_tamper: %s keeps no random state\n", argv[1]);
        return 1;
    }
    for (std::size_t i = 0; i < words; ++i) data.randomState[i] ^= 0x5DEECE66DA3B1F27ull;
    if (!fw::WriteReplayFile(argv[2], fw::EncodeReplay(data), error)) {
        std::fprintf(stderr, "fw_replay_tamper: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
