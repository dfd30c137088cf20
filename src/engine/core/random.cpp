#include "engine/core/random.h"

#include <sstream>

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

namespace {
// Words in the generator's text form (the state, and with libstdc++ its position in it).
std::vector<std::uint64_t> Words(const std::mt19937_64& engine) {
    std::ostringstream out;
    out << engine;
    std::istringstream in(out.str());
    std::vector<std::uint64_t> words;
    words.reserve(std::mt19937_64::state_size + 1);
    std::uint64_t w = 0;
    while (in >> w) words.push_back(w);
    return words;
}
}  // namespace

std::vector<std::uint64_t> Random::SaveState() { return Words(State().engine); }

bool Random::LoadState(std::span<const std::uint64_t> words) {
    static const std::size_t kWords = Words(std::mt19937_64{}).size();
    if (words.size() != kWords) return false;
    // libstdc++ writes the position in the state after it; a position past the end would read
    // outside the state at the next draw.
    if (kWords == std::mt19937_64::state_size + 1 && words.back() > std::mt19937_64::state_size) return false;
    std::ostringstream out;
    for (std::size_t i = 0; i < words.size(); ++i) out << (i ? " " : "") << words[i];
    std::istringstream in(out.str());
    std::mt19937_64 engine;
    if (!(in >> engine)) return false;
    State().engine = engine;
    return true;
}

}  // namespace fw::engine
