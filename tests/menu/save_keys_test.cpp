// Every key the game keeps belongs to the save the player exports: what the menu, the daily
// corner and the outside services store is all listed in SaveSchema, so an export carries it and
// an import may write it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/save_file.h"
#include "data/save_schema.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs.h"
#include "menu/daily_scene.h"
#include "menu_fixture.h"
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

TEST(SaveSchema, ListsTheAdServicesKeysUnderTheirOwnNames) {
    for (const char* key : {OrvaneBridge::kCanShowAdKey, OrvaneBridge::kTimeShowAdsKey, OrvaneBridge::kTimeShowAOAKey,
                            MediationBridge::kTimeShowAdsKey})
        EXPECT_NE(SaveSchema::Find(key), nullptr) << key;
}

}  // namespace
}  // namespace fw
