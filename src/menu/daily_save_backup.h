#pragma once

#include <string>

#include "engine/core/component.h"

namespace fw {

/// Keeps the last PrefsBackups::kDailyKept daily copies of the save beside it while the game
/// runs: one when the game starts and one whenever the local day changes during a run (looked
/// at once a minute of real time), the oldest removed beyond that. Nothing happens while the
/// save is kept in memory. One instance, kept across scene loads.
class DailySaveBackup : public engine::Component {
public:
    static inline DailySaveBackup* instance = nullptr;
    /// Real seconds between two looks at the date.
    static constexpr float CheckSeconds = 60.0f;

    static DailySaveBackup* Ensure();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Makes today's copy when it is missing (and trims the old ones).
    void CheckNow();

private:
    std::string lastCopy_;
    float sinceCheck_ = 0.0f;
};

}  // namespace fw
