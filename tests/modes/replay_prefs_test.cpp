// The save's two replay layers: a recording notes what the match read first; a replay reads
// the real save through its own writes and never changes it.
#include "modes/replay_prefs.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "modes/replay_prefs_log.h"

namespace fw {
namespace {

std::unique_ptr<engine::PrefsStore> Real() {
    auto store = engine::MakeMemoryPrefsStore();
    store->SetInt("Sound", 1);
    store->SetFloat("Coin", 250.0f);
    store->SetString("Name", "Robin");
    return store;
}

TEST(ReplayPrefsStore, ReadsThroughKeepsItsWritesAndLeavesTheSaveAlone) {
    auto real = Real();
    engine::PrefsStore* save = real.get();
    ReplayPrefsStore layer(std::move(real));
    float coin = 0.0f;
    ASSERT_TRUE(layer.GetFloat("Coin", coin));
    EXPECT_EQ(coin, 250.0f);
    layer.SetFloat("Coin", 40.0f);
    layer.DeleteKey("Name");
    layer.SetInt("Potions", 3);
    ASSERT_TRUE(layer.GetFloat("Coin", coin));
    EXPECT_EQ(coin, 40.0f);
    std::string name;
    EXPECT_FALSE(layer.GetString("Name", name));
    EXPECT_FALSE(layer.HasKey("Name"));
    int kind = 0;
    EXPECT_FALSE(layer.GetInt("Coin", kind)) << "a float is no int";

    // A transaction of the replay's own rolls back to its own writes.
    layer.BeginTransaction();
    layer.SetInt("Potions", 9);
    layer.DeleteAll();
    layer.RollbackTransaction();
    int potions = 0;
    ASSERT_TRUE(layer.GetInt("Potions", potions));
    EXPECT_EQ(potions, 3);
    EXPECT_TRUE(layer.HasKey("Sound"));

    std::vector<engine::PrefsEntry> all;
    ASSERT_TRUE(layer.ReadAll(all));
    std::vector<std::string> keys;
    for (const auto& e : all) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Coin", "Potions", "Sound"}));

    auto back = layer.TakeBase();
    ASSERT_EQ(back.get(), save);
    ASSERT_TRUE(back->GetFloat("Coin", coin));
    EXPECT_EQ(coin, 250.0f);
    EXPECT_TRUE(back->GetString("Name", name));
    EXPECT_FALSE(back->HasKey("Potions"));
}

TEST(ReplayPrefsLog, NotesWhatWasReadBeforeItWasWritten) {
    ReplayPrefsLog log(Real());
    int sound = 0;
    log.GetInt("Sound", sound);
    log.GetInt("Sound", sound);    // once is enough
    log.SetString("Name", "Ash");  // written first: nothing to note
    std::string name;
    log.GetString("Name", name);
    EXPECT_EQ(name, "Ash");
    log.HasKey("Missing");
    log.GetInt("Coin", sound);  // asked as the wrong kind: still its real value is noted
    const auto& read = log.Read();
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].key, "Sound");
    EXPECT_EQ(read[0].kind, ReplayProfileValue::Kind::Int);
    EXPECT_EQ(read[1].key, "Missing");
    EXPECT_EQ(read[1].kind, ReplayProfileValue::Kind::Absent);
    EXPECT_EQ(read[2].key, "Coin");
    EXPECT_EQ(read[2].kind, ReplayProfileValue::Kind::Float);
    EXPECT_EQ(read[2].f, 250.0f);
    auto real = log.TakeBase();
    ASSERT_TRUE(real->GetString("Name", name));
    EXPECT_EQ(name, "Ash") << "the recording writes to the real save";
}

}  // namespace
}  // namespace fw
