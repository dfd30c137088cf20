// The command line: the input is split at NUL bytes into arguments. Whatever they are, parsing
// either succeeds with values in their ranges or names the problem; the usage always prints.

#include <string>
#include <vector>

#include "engine/app/options.h"
#include "fuzz/fuzz_support.h"
#include "menu/game_scenes.h"

using namespace fw;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::Text(data, size);
    std::vector<std::string> args{"fletchwar"};
    for (std::size_t start = 0; start <= input.size() && args.size() < 64;) {
        const std::size_t nul = input.find('\0', start);
        args.emplace_back(input.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start));
        if (nul == std::string_view::npos) break;
        start = nul + 1;
    }
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());

    static const auto flags = GameFlags();
    const engine::ParseResult r = engine::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), flags);
    if (!r.ok()) return 0;  // the error names the flag; main prints it with the usage
    const engine::AppOptions& o = r.options;
    fuzz::Check(o.frames == -1 || (o.frames >= 1 && o.frames <= 100000000), "frames out of range");
    fuzz::Check(o.width >= 64 && o.width <= 16384 && o.height >= 64 && o.height <= 16384, "size out of range");
    for (const auto& flag : flags) {
        if (!flag.range || !o.Has(flag.name)) continue;
        const int v = o.GetInt(flag.name, -1);
        fuzz::Check(v >= flag.range->min && v <= flag.range->max, "a game flag out of its range", o.Get(flag.name));
    }
    (void)engine::Usage("fletchwar", flags);
    return 0;
}
