/*
 * Checks that Log::Quote turns any bytes into one quoted line of printable ASCII and caps how much
 * of a long value gets into it.
 */
#include "engine/core/log.h"

#include <string>

#include <gtest/gtest.h>

namespace fw::engine {
namespace {

TEST(LogQuote, EscapesWhatCouldGarbleALine) {
    struct Case {
        std::string value;
        const char* quoted;
    };
    // The row starting with a zero byte passes its length, since the string would otherwise end
    // there.
    const Case cases[] = {
        {"12:30", "\"12:30\""},
        {"", "\"\""},
        {"say \"hi\"\\now", "\"say \\\"hi\\\"\\\\now\""},
        {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
        {std::string("\0\x01\x7F\xFF", 4), "\"\\x00\\x01\\x7F\\xFF\""},
        {"caf\xC3\xA9", "\"caf\\xC3\\xA9\""},
    };
    for (const Case& c : cases) EXPECT_EQ(Log::Quote(c.value), c.quoted);
}

TEST(LogQuote, CutsLongValuesAndSaysHowLongTheyWere) {
    const std::string big(1 << 20, 'x');
    std::string expected(1, '"');
    expected.append(Log::kQuoteLimit, 'x');
    expected += "\"... (1048576 bytes)";
    EXPECT_EQ(Log::Quote(big), expected);
    EXPECT_EQ(Log::Quote("abcdef", 3), "\"abc\"... (6 bytes)");
    EXPECT_EQ(Log::Quote("abc", 3), "\"abc\"");
    // The limit holds for what the line gets, escapes included, and no escape is split.
    std::string escapes(1, '"');
    for (std::size_t i = 0; i < Log::kQuoteLimit / 4; ++i) escapes += "\\x01";
    escapes += "\"... (300 bytes)";
    EXPECT_EQ(Log::Quote(std::string(300, '\x01')), escapes);
    // "ab" uses 2 of 5 characters and the escape needs 4, so it is left out whole, while the byte
    // count still covers all 3.
    EXPECT_EQ(Log::Quote("ab\x01", 5), "\"ab\"... (3 bytes)");
}

}  // namespace
}  // namespace fw::engine
