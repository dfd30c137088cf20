/*
 * Measures running time from two starting points: a steady-clock mark taken in main, and the
 * process start time that Linux reports.
 */
#include "engine/core/process_clock.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#if defined(__linux__)
#include <time.h>
#include <unistd.h>
#endif

namespace fw::engine {

namespace {
// Set on first use, then overwritten by MarkMain, so an unmarked clock starts near zero.
std::chrono::steady_clock::time_point& MainStart() {
    static std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}
}  // namespace

void ProcessClock::MarkMain() { MainStart() = std::chrono::steady_clock::now(); }

double ProcessClock::MillisecondsSinceMain() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - MainStart()).count();
}

double ProcessClock::ProcessAgeMilliseconds() {
#if defined(__linux__)
    // Field 22 of /proc/self/stat is the start time in clock ticks after boot; the command
    // name (field 2) may hold spaces, so count from its closing parenthesis.
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) return -1.0;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return -1.0;
    // Skips the parenthesis and the space after it, so the next word is field 3.
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    // Reads past fields 3 to 21, leaving the stream at field 22.
    for (int i = 3; i < 22 && rest >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    if (!(rest >> startTicks)) return -1.0;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
    const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
    // Both times count from boot. At 100 ticks per second, start tick 12345 is 123450 ms; if now
    // is 123500 ms, the age is 50 ms.
    return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(ticksPerSecond);
#else
    return -1.0;
#endif
}

}  // namespace fw::engine
