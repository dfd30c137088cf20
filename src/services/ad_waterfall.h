#pragma once

#include "services/ad_callback.h"

namespace fw {

/// Which ad source a waterfall started.
enum class AdSource { None, PrimaryHigh, Mediation, PrimaryMedium, PrimaryLow };
/// "none", "primary High", "mediation", "primary Medium", "primary Low".
const char* AdSourceName(AdSource source);

/// The rewarded-ad waterfall every screen that offers a reward uses: the primary High tier,
/// else the mediation network, else the primary Medium tier, else the Low tier. With none ready
/// it asks both networks to load and no callback runs. Returns the source of the ad that
/// started (None: nothing started); a caller with more to do after a started ad does it only
/// then. `onCompleted` runs when the ad pays, `onFailed` (may be empty) when it closes without.
/// The callbacks run frames later, on the main thread: hold the screen by Ref in them, it may be
/// gone by then.
AdSource ShowRewardedWaterfall(AdCallback onCompleted, AdCallback onFailed = {});

/// The interstitial waterfall of the end of a match: the primary High tier, else the mediation
/// network, else the primary Medium tier, else the Low tier, each within its pacing and the
/// "CanShowAd" switch. With none ready it asks both networks to load. Returns the source shown.
AdSource ShowInterstitialWaterfall(AdCallback onClose = {});

}  // namespace fw
