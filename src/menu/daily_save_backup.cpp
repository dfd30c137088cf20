/*
 * Makes a dated copy of the save file at start and then looks at the date once per CheckSeconds.
 * Start and Update both lead to CheckNow, which remembers the name of the last copy so that most
 * looks end without touching the disk.
 */
#include "menu/daily_save_backup.h"

#include <ctime>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_backups.h"

namespace fw {

DailySaveBackup* DailySaveBackup::Ensure() {
    // An instance already being destroyed does not count, so a fresh one is made in its place.
    if (instance && instance->gameObject && !instance->gameObject->Destroying()) return instance;
    return engine::GameObject::Create("DailySaveBackup")->AddComponent<DailySaveBackup>();
}

void DailySaveBackup::Awake() { engine::ClaimSingleInstance(this); }

void DailySaveBackup::Start() {
    if (instance == this) CheckNow();
}

void DailySaveBackup::Update() {
    if (instance != this) return;
    // Unscaled time keeps the checks coming while the game's time scale is zero.
    sinceCheck_ += engine::Time::unscaledDeltaTime;
    if (sinceCheck_ < CheckSeconds) return;
    sinceCheck_ = 0.0f;
    CheckNow();
}

void DailySaveBackup::CheckNow() {
    const std::string store = engine::Prefs::FilePath();
    // An empty path means there is no file to copy.
    if (store.empty()) return;
    const std::time_t now = std::time(nullptr);
    // Once made, today's copy is not looked for again until the day changes.
    const std::string today = engine::PrefsBackups::DailyName(store, now);
    if (today == lastCopy_) return;
    engine::PrefsBackups::MakeDaily(store, now);
    lastCopy_ = today;
}

void DailySaveBackup::OnDestroy() { engine::ReleaseSingleInstance(this); }

}  // namespace fw
