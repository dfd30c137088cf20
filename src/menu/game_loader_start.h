#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace fw {

/// The splash scene's flow: waits while the title art shows, loads "loader" (plainly, without
/// the loading panel) and then asks the ad service for the app-open ad.
///
/// The wait is `waitSeconds` of game time. It is cut short by a click or a key once the game
/// data is loaded, and skipped altogether with `skipWait` (the --dev flag), so testing and
/// impatient players do not sit through it every time.
///
/// One instance, kept across scene loads; a later copy destroys its own object.
class GameLoaderStart : public engine::Component {
public:
    static inline GameLoaderStart* instance = nullptr;
    /// Tips for the splash; not read (the loading panel has its own).
    std::vector<std::string> tipPool;
    /// Seconds the art shows.
    float waitSeconds = 8.0f;
    /// No wait at all.
    bool skipWait = false;
    /// The scene loaded after the wait.
    std::string nextScene = "loader";

    GameLoaderStart() = default;
    GameLoaderStart(float waitSeconds_, bool skipWait_) : waitSeconds(waitSeconds_), skipWait(skipWait_) {}

    /// Claims the single instance and starts the splash routine.
    void Awake() override;
    /// Watches for the click or key that cuts the wait short.
    void Update() override;
    void OnDestroy() override;

    /// True once the game data has loaded: from then on a click ends the wait.
    static bool DataReady();
    /// Ends the wait now when the data is ready; false (and nothing happens) otherwise.
    bool Skip();
    /// Seconds waited so far, and whether the wait is over.
    float Waited() const { return waited_; }
    bool WaitOver() const { return waitOver_; }

private:
    engine::Routine Splash();
    float waited_ = 0.0f;
    bool skipRequested_ = false;
    bool waitOver_ = false;
};

/// Builds the splash scene: the title art and the flow (GameLoaderStart) with the wait from
/// SceneConfig, skipped with --dev.
void BuildSplashScene();
/// Builds the "loader" scene: the scene loader with its panel, which loads "menu".
void BuildLoaderScene();

}  // namespace fw
