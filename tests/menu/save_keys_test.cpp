// Every key the game keeps belongs to the save the player exports: what the menu, the daily
// corner and the outside services store is all listed in SaveSchema, so an export carries it and
// an import may write it.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/save_file.h"
#include "data/save_schema.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs.h"
#include "menu/daily_scene.h"
#include "menu_fixture.h"
#include "services/iap_granted.h"
#include "services/mediation_bridge.h"
#include "services/orvane_bridge.h"

namespace fw {
namespace {

using SaveKeys = test::MenuFixture;

TEST_F(SaveKeys, WhatTheMenuAndTheDailyCornerStoreIsAllPartOfTheSave) {
    engine::SceneManager::Register("daily", BuildDailyScene);
    OpenMenu();
    engine::SceneManager::LoadScene("daily");
    host.StepSeconds(1.0f);
    std::vector<engine::PrefsEntry> stored;
    ASSERT_TRUE(engine::Prefs::ReadAll(stored));
    ASSERT_GT(stored.size(), 10u);
    const auto has = [&stored](const std::string& key) {
        for (const auto& e : stored)
            if (e.key == key) return true;
        return false;
    };
    EXPECT_TRUE(has("MissionDay") && has("DailyMissionType0") && has("LastDealDate") && has("MyItemInventory"))
        << "the daily corner and the inventory have stored their keys";
    for (const engine::PrefsEntry& e : stored) {
        if (e.key.ends_with(".bad")) continue;  // the loaders' copies of damaged values
        const SaveSchema::Entry* entry = SaveSchema::Find(e.key);
        ASSERT_NE(entry, nullptr) << "\"" << e.key << "\" is stored but not part of the save (save_schema.cpp)";
        EXPECT_EQ(entry->kind, e.value.kind) << e.key;
    }
    // And all of it exports: nothing the game wrote is a value it cannot use.
    std::vector<std::string> leftOut;
    std::string error;
    const auto catalogue = SaveFile::GameCatalogue(error);
    ASSERT_TRUE(catalogue) << error;
    SaveFile::ToJson(&*catalogue, &leftOut);
    EXPECT_TRUE(leftOut.empty()) << leftOut.front();
}

// The save checks the purchase record by the purchase service's own rule, repeated below it.
TEST(SaveSchema, ChecksThePurchaseRecordAsThePurchaseServiceReadsIt) {
    EXPECT_EQ(SaveSchema::GrantedPurchasesKey, IAPGrantedTransactions::Key);
    const SaveSchema::Context context{.lookup = [](std::string_view) { return nullptr; }};
    for (const char* text :
         {"", "GPA.1234-5678", "a,b,c", "tx_1:2.3-4", "a,,b", ",a", "a,", "a b", "a,a", "\xC3\xA9", "ok,bad!"}) {
        bool bad = false;
        const auto ids = IAPGrantedTransactions::Parse(text, bad);
        const std::string why =
            SaveSchema::Check(SaveSchema::GrantedPurchasesKey, engine::PrefsValue::Text(text), context);
        // What the service reads whole and without repeats, the save takes; anything else it refuses.
        const bool whole =
            !bad && ids.size() == static_cast<std::size_t>(std::count(text, text + std::strlen(text), ',') +
                                                           (std::strlen(text) ? 1 : 0));
        EXPECT_EQ(why.empty(), whole) << "\"" << text << "\": " << why;
    }
    const std::string longest(128, 'x'), tooLong(129, 'x');
    EXPECT_EQ(SaveSchema::Check(SaveSchema::GrantedPurchasesKey, engine::PrefsValue::Text(longest), context), "");
    EXPECT_NE(SaveSchema::Check(SaveSchema::GrantedPurchasesKey, engine::PrefsValue::Text(tooLong), context), "");
}

TEST(SaveSchema, ListsTheAdServicesKeysUnderTheirOwnNames) {
    for (const char* key : {OrvaneBridge::kCanShowAdKey, OrvaneBridge::kTimeShowAdsKey, OrvaneBridge::kTimeShowAOAKey,
                            MediationBridge::kTimeShowAdsKey})
        EXPECT_NE(SaveSchema::Find(key), nullptr) << key;
}

}  // namespace
}  // namespace fw
