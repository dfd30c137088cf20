#include <gtest/gtest.h>

#include "engine/core/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests keep the log on stderr only; nothing is written into the user's data folder.
    fw::engine::Log::SetFile("");
    return RUN_ALL_TESTS();
}
