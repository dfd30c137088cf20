#include "engine/core/random.h"

namespace fw::engine {

namespace {
struct RandomState {
    std::uint64_t seed = std::random_device{}();
    std::mt19937_64 engine{seed};
};
RandomState& State() {
    static RandomState state;
    return state;
}
// 24 random bits as a float in [0, 1], both ends reachable.
float Unit() {
    constexpr std::uint64_t kMax = (1u << 24) - 1;
    return static_cast<float>(State().engine() >> 40 & kMax) / static_cast<float>(kMax);
}
}  // namespace

void Random::InitState(std::uint64_t seed) {
    State().seed = seed;
    State().engine.seed(seed);
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<std::int64_t> dist(a, static_cast<std::int64_t>(b) - 1);
    return static_cast<int>(dist(State().engine));
}

float Random::Range(float a, float b) {
    float x = a + (b - a) * Unit();
    // Guard against rounding past either end.
    float lo = a < b ? a : b, hi = a < b ? b : a;
    return x < lo ? lo : (x > hi ? hi : x);
}

float Random::Value() { return Unit(); }

std::uint64_t Random::Seed() { return State().seed; }

std::mt19937_64& Random::Engine() { return State().engine; }

}  // namespace fw::engine
