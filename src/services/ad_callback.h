#pragma once

#include <functional>

#include "engine/core/main_thread_queue.h"

namespace fw {

/// A callback of a screen that asked for an ad (on completed, on failed, on close). Any of them
/// may be empty. Run on the main thread, at most once per ad shown.
using AdCallback = std::function<void()>;

/// Tiers of the primary network's ad units (the index into its unit id lists).
struct AdTier {
    static constexpr int Low = 0;
    static constexpr int Medium = 1;
    static constexpr int High = 2;
};

/// Takes `callback` (leaving it empty) and runs it on the main thread; stops the program when
/// called from any other thread. Nothing happens when it is empty.
inline void RunAdCallback(AdCallback& callback, const char* what) {
    AdCallback run = std::move(callback);
    callback = nullptr;
    if (!run) return;
    engine::CheckMainThread(what);
    run();
}

/// Ends a shown rewarded ad: takes both of its callbacks (leaving them empty, so the one that
/// runs may ask for the next ad) and runs `onCompleted` when the ad was watched to the end,
/// else `onFailed`. Each shown ad thus runs one of its two callbacks, once.
inline void RunRewardedOutcome(bool completed, AdCallback& onCompleted, AdCallback& onFailed, const char* completedWhat,
                               const char* failedWhat) {
    AdCallback done = std::move(onCompleted), failed = std::move(onFailed);
    onCompleted = onFailed = nullptr;
    if (completed)
        RunAdCallback(done, completedWhat);
    else
        RunAdCallback(failed, failedWhat);
}

}  // namespace fw
