#pragma once

#include <functional>
#include <string_view>

namespace fw {

/// What the match modes and their screens ask of the outside services: the rewarded-ad and
/// interstitial waterfalls, analytics events and the network check. The one place the matches
/// reach them.
struct MatchServices {
    /// The rewarded-ad waterfall. `onCompleted` runs (on the main thread) when the ad pays,
    /// `onFailed` (may be empty) when it closes without paying. With no ad ready nothing is
    /// shown, the networks are asked to load one and neither runs. Returns whether an ad started.
    static bool ShowRewarded(std::function<void()> onCompleted, std::function<void()> onFailed);
    /// The end-of-match interstitial waterfall, with no close action; when none can be shown
    /// the networks are asked to load one.
    static void ShowEndOfMatchInterstitial();
    /// An analytics event without parameters ("play_campaign", "reward_revive", …).
    static void LogEvent(std::string_view name);
    /// True when the device is online.
    static bool IsConnected();
    /// Opens the no-internet panel.
    static void ShowNoInternet();
    /// True while an audio ad plays.
    static bool IsAudioAdPlaying();
    /// Starts an audio ad when the placement has one.
    static void ShowAudioAd();
};

}  // namespace fw
