/*
 * Loads, shows and follows the primary network's ads in five formats, with one slot per ad unit id
 * in each. Load fills a format's slots, the network answers on its own thread, and those answers
 * are posted to the main thread, where OnLoaded, OnLoadFailed, OnClosed and OnPaid change the
 * state. A close only raises a flag and starts the next load; Update later turns the flag into the
 * screen's callback. Generations sort out answers to outdated loads, and serials tie a report to
 * one ad. Nothing loads until Start's initialization has come back.
 */
#include "services/ads_manager.h"

#include "data/game_utils.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "services/analytics_manager.h"
#include "services/mediation_bridge.h"
#include "services/mediation_manager.h"
#include "services/orvane_bridge.h"

namespace fw {

using engine::Log;
using engine::MainThreadQueue;
using engine::Ref;

namespace {

// Does nothing when there is no analytics manager, so callers need not check.
void LogAnalytics(std::string_view name) {
    if (AnalyticsManager::instance) AnalyticsManager::instance->LogGameEvent(name);
}

const char* TypeName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::CollapsibleBanner:
            return "Collapsible banner";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded ad";
        case AdFormat::AppOpen:
            break;
    }
    return "App-open ad";
}

// Null when there is no bridge or when its manager handle is empty, so callers must test the
// result.
MediationManager* Mediation() {
    return MediationBridge::instance ? MediationBridge::instance->mediation.Get() : nullptr;
}

// What the network reports about one ad, handed to the main thread. The closures only carry
// values and a handle to the manager, which may be gone by the time they run.
AdListener MakeListener(Ref<AdsManager> self, AdFormat format, std::uint64_t serial,
                        void (*closed)(AdsManager&, AdFormat, std::uint64_t, const AdError*),
                        void (*paid)(AdsManager&, AdFormat, std::uint64_t, const AdValue&)) {
    // A normal close and a failed show go to the same handler, told apart by the error pointer,
    // which is null for a normal close. The error and the paid value are copied into the posted
    // task because the references passed in need not outlive the network's call. The error pointer
    // aims at that copy and is good only during the handler.
    AdListener l;
    l.onClosed = [self, format, serial, closed] {
        MainThreadQueue::Post([self, format, serial, closed] {
            if (AdsManager* m = self.Get()) closed(*m, format, serial, nullptr);
        });
    };
    l.onShowFailed = [self, format, serial, closed](const AdError& error) {
        MainThreadQueue::Post([self, format, serial, closed, error] {
            if (AdsManager* m = self.Get()) closed(*m, format, serial, &error);
        });
    };
    l.onPaid = [self, format, serial, paid](const AdValue& value) {
        MainThreadQueue::Post([self, format, serial, paid, value] {
            if (AdsManager* m = self.Get()) paid(*m, format, serial, value);
        });
    };
    return l;
}

}  // namespace

AdsManager::AdsManager(std::shared_ptr<ServicePlatform> platform) : platform_(std::move(platform)) {
    const ServicesSettings& s = platform_->settings;
    appId = s.primaryAppId;
    bannerIDList = s.units.banner;
    interstitialIDList = s.units.interstitial;
    rewardedIDList = s.units.rewarded;
    appopenIDList = s.units.appOpen;
    mrecIDList = s.units.collapsibleBanner;
    // Each format is bound to its id list, its ad list and its latest-ad member, so Load, OnLoaded
    // and Ready can serve all five formats with the same code. The slots hold pointers to members
    // of this very object, so a copied or moved manager would still point into the old one.
    SlotsOf(AdFormat::Banner) = {&bannerIDList, &bannerViewList, &bannerView};
    SlotsOf(AdFormat::CollapsibleBanner) = {&mrecIDList, &mrecViewList, &mrecView};
    SlotsOf(AdFormat::Interstitial) = {&interstitialIDList, &interstitialList, &interstitial};
    SlotsOf(AdFormat::Rewarded) = {&rewardedIDList, &rewardedAdList, &rewardedAd};
    SlotsOf(AdFormat::AppOpen) = {&appopenIDList, &appOpenAdList, &appOpenAd};
    _timeStartPause = GameUtils::GetTicksNow();
}

AdsManager::~AdsManager() {
    for (Slots& s : slots_)
        if (s.ads)
            for (auto& ad : *s.ads)
                if (ad) ad->Destroy();
}

// Initialization may finish after the manager is gone, hence the handle that is checked inside the
// posted task. OnInitialized fires once the first loads have been requested, not when their ads
// have arrived. Collapsible banners are not among those loads; they wait for a call to LoadMrec.
void AdsManager::Start() {
    Ref<AdsManager> self(this);
    platform_->ads->Initialize([self] {
        MainThreadQueue::Post([self] {
            AdsManager* m = self.Get();
            if (!m) return;
            m->initialized_ = true;
            // The first loads, type by type in this order.
            m->LoadBanner();
            m->LoadAppOpen();
            m->LoadInterstitial();
            m->LoadRewarded();
            m->OnInitialized.Invoke();
        });
    });
}

// Runs the callbacks of closed ads on the main thread, a step after OnClosed raised the flags. The
// flags are cleared before the callback runs, since the callback may show the next ad and must
// find a fresh state.
void AdsManager::Update() {
    if (interClosedFlag) {
        interClosedFlag = false;
        RunAdCallback(onInterClose, "An interstitial's close callback");
    }
    if (rewardClosedFlag) {
        rewardClosedFlag = false;
        // Read and reset before the outcome runs, so one ad's reward cannot carry over to an ad
        // started from within the callback.
        const bool completed = rewardCompletedFlag;
        rewardCompletedFlag = false;
        RunRewardedOutcome(completed, rvCompletetd, rvFailed, "A rewarded ad's completion callback",
                           "A rewarded ad's failure callback");
    }
}

// --- loading -------------------------------------------------------------------------------

void AdsManager::LoadInterstitial() { Load(AdFormat::Interstitial); }
void AdsManager::LoadRewarded() { Load(AdFormat::Rewarded); }
void AdsManager::LoadBanner() { Load(AdFormat::Banner); }
void AdsManager::LoadMrec() { Load(AdFormat::CollapsibleBanner); }
void AdsManager::LoadAppOpen() { Load(AdFormat::AppOpen); }

// Replaces all ads of one format: the old ones are destroyed, the slots emptied and each non-empty
// unit id requested anew. Calls before initialization are dropped, not queued.
void AdsManager::Load(AdFormat format) {
    if (!initialized_) return;
    Slots& s = SlotsOf(format);
    // The previous ads of this type go, except one that is on screen: it closes on its own.
    const Showing* showing = ShowingOf(format);
    for (auto& ad : *s.ads)
        if (ad && !(showing && showing->ad == ad)) ad->Destroy();
    const std::size_t n = s.ids->size();
    // The slots match the unit ids one to one, so a tier number indexes both lists. They stay
    // null, with serial 0, until OnLoaded fills them.
    s.ads->assign(n, nullptr);
    s.serials.assign(n, 0);
    // Marks the answers still under way as outdated. If this goes from 4 to 5, an ad requested
    // under 4 that arrives later is destroyed by OnLoaded instead of taking a new slot.
    const int generation = ++s.generation;
    if (format == AdFormat::Banner) isBannerLoadedList.assign(n, false);
    if (format == AdFormat::CollapsibleBanner) isMrecLoadedList.assign(n, false);
    if (format == AdFormat::AppOpen) appOpenExpiry_.assign(n, 0);

    const Ref<AdsManager> self(this);
    for (const std::string& unit : *s.ids) {
        // An empty id keeps its slot but requests nothing. The tiers after it keep their numbers,
        // and its own tier reports not ready.
        if (unit.empty()) continue;
        AdRequest request{.format = format, .adUnitId = unit};
        if (format != AdFormat::AppOpen && format != AdFormat::CollapsibleBanner)
            request.keywords.push_back(platform_->settings.primaryKeyword);
        if (format == AdFormat::CollapsibleBanner) request.extras["collapsible"] = "top";
        // The generation covers a whole batch of requests, while the serial names a single one.
        // Close and paid reports carry the serial, so they can be matched to the exact ad.
        const std::uint64_t serial = ++nextSerial_;
        // Without captures these lambdas convert to the plain function pointers MakeListener
        // takes, and being written inside a member function they have its access to the class.
        auto closed = [](AdsManager& m, AdFormat f, std::uint64_t sn, const AdError* e) { m.OnClosed(f, sn, e); };
        auto paid = [](AdsManager& m, AdFormat f, std::uint64_t sn, const AdValue& v) { m.OnPaid(f, sn, v); };
        platform_->ads->Load(request, [self, format, generation, serial, unit, closed, paid](
                                          std::shared_ptr<Ad> ad, std::optional<AdError> error) {
            // The network's thread: subscribe, then hand the ad to the main thread.
            if (ad) {
                ad->SetListener(MakeListener(self, format, serial, closed, paid));
                // If the manager is gone by now, nobody would own the ad, so the task destroys it
                // itself.
                MainThreadQueue::Post([self, format, generation, serial, ad] {
                    if (AdsManager* m = self.Get())
                        m->OnLoaded(format, generation, serial, ad);
                    else
                        ad->Destroy();
                });
            } else {
                AdError e = error.value_or(AdError{0, "unknown error"});
                MainThreadQueue::Post([self, format, generation, unit, e] {
                    if (AdsManager* m = self.Get()) m->OnLoadFailed(format, generation, unit, e);
                });
            }
        });
    }
}

void AdsManager::OnLoaded(AdFormat format, int generation, std::uint64_t serial, std::shared_ptr<Ad> ad) {
    Slots& s = SlotsOf(format);
    // The check for an empty list protects the fallback to slot 0 below.
    if (generation != s.generation || s.ads->empty()) {
        ad->Destroy();  // a newer load of this type replaced it
        return;
    }
    // The slot whose unit id contains the loaded ad's id (the first; slot 0 when none does).
    std::size_t slot = 0;
    // With ids "aa1" and "aa2", a loaded "aa2" goes to slot 1. If the same id is listed twice,
    // both ads land in the first of the two slots, and the later one replaces and destroys the
    // earlier.
    for (std::size_t i = 0; i < s.ids->size(); ++i)
        if ((*s.ids)[i].find(ad->AdUnitId()) != std::string::npos) {
            slot = i;
            break;
        }
    if (auto& old = (*s.ads)[slot]; old && old != ad) old->Destroy();
    (*s.ads)[slot] = ad;
    // Stored together with the ad, since Show copies the serial from here and OnPaid looks banners
    // up by it.
    s.serials[slot] = serial;
    *s.latest = ad;
    if (format == AdFormat::Banner) isBannerLoadedList[slot] = true;
    if (format == AdFormat::CollapsibleBanner) isMrecLoadedList[slot] = true;
    if (format == AdFormat::AppOpen) {
        // The lifetime counts from the moment the ad reaches the main thread, not from the
        // request.
        appOpenExpiry_[slot] = GameUtils::GetTicksNow() + kAppOpenLifetimeTicks;
        _expireTime = appOpenExpiry_[slot];
    }
}

void AdsManager::OnLoadFailed(AdFormat format, int generation, const std::string& unit, const AdError& error) {
    Log::Warning(std::string(TypeName(format)) + " " + unit + " failed to load: " + error.ToString());
    Slots& s = SlotsOf(format);
    // An outdated failure is still logged above but must not touch the flags of the newer load.
    if (generation != s.generation) return;
    for (std::size_t i = 0; i < s.ids->size(); ++i) {
        if ((*s.ids)[i] != unit) continue;
        if (format == AdFormat::Banner && i < isBannerLoadedList.size()) isBannerLoadedList[i] = false;
        if (format == AdFormat::CollapsibleBanner && i < isMrecLoadedList.size()) isMrecLoadedList[i] = false;
    }
}

// --- checks --------------------------------------------------------------------------------

bool AdsManager::Ready(AdFormat format, int tier) const {
    const Slots& s = SlotsOf(format);
    // The sign is tested before the cast, which would turn −1 into a huge index. Before the first
    // load the lists may be empty, and then no tier is ready.
    if (tier < 0 || static_cast<std::size_t>(tier) >= s.ads->size()) return false;
    const auto& ad = (*s.ads)[tier];
    return ad && ad->CanShowAd();
}

bool AdsManager::IsInterstitialReady(int tier) const { return Ready(AdFormat::Interstitial, tier); }
bool AdsManager::IsRewardedReady(int tier) const { return Ready(AdFormat::Rewarded, tier); }
bool AdsManager::IsBannerReady(int tier) const {
    return tier >= 0 && static_cast<std::size_t>(tier) < isBannerLoadedList.size() && isBannerLoadedList[tier] &&
           Ready(AdFormat::Banner, tier);
}
bool AdsManager::IsMrecReady(int tier) const {
    return tier >= 0 && static_cast<std::size_t>(tier) < isMrecLoadedList.size() && isMrecLoadedList[tier] &&
           Ready(AdFormat::CollapsibleBanner, tier);
}
// An app-open ad also has to be within its lifetime; at the expiry tick itself it already counts
// as unavailable.
bool AdsManager::IsAppOpenAvailable(int tier) const {
    return Ready(AdFormat::AppOpen, tier) && static_cast<std::size_t>(tier) < appOpenExpiry_.size() &&
           GameUtils::GetTicksNow() < appOpenExpiry_[tier];
}

// Full-screen formats have one record each of the ad on screen. Null marks the banner formats, and
// Load, OnClosed and OnPaid rely on that to tell the two groups apart.
AdsManager::Showing* AdsManager::ShowingOf(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return &showingInter_;
        case AdFormat::Rewarded:
            return &showingRewarded_;
        case AdFormat::AppOpen:
            return &showingAppOpen_;
        default:
            return nullptr;
    }
}

// --- showing -------------------------------------------------------------------------------

bool AdsManager::Show(AdFormat format, int tier) {
    // Callers must have checked the tier, and the format must be a full-screen one, because the
    // record is used without a null test. The record is filled before the ad is shown so that its
    // reports find a matching serial. It also keeps its own hold on the ad, which a later Load may
    // drop from the list.
    Slots& s = SlotsOf(format);
    Showing* showing = ShowingOf(format);
    *showing = Showing{(*s.ads)[tier], s.serials[tier], false};
    showing->ad->Show();
    return true;
}

bool AdsManager::ShowInterstitial(int tier, AdCallback onClose) {
    // Cleared first, so that a close left over from an earlier ad cannot run the new callback.
    interClosedFlag = false;
    onInterClose = std::move(onClose);
    const Slots& s = SlotsOf(AdFormat::Interstitial);
    // On both failure paths the callback is dropped without running, and the caller learns of it
    // from the false result. A missing ad fails silently, while one that is present but cannot
    // show is also logged.
    if (tier < 0 || static_cast<std::size_t>(tier) >= s.ads->size() || !(*s.ads)[tier]) {
        onInterClose = nullptr;
        return false;
    }
    if (!(*s.ads)[tier]->CanShowAd()) {
        onInterClose = nullptr;
        LogAnalytics("ad_inter_admob_fail");
        Log::Info("Show_Fail_Inter");
        return false;
    }
    Show(AdFormat::Interstitial, tier);
    LogAnalytics("ad_inter_admob_show");
    Log::Info("Show_Success_Inter");
    return true;
}

bool AdsManager::ShowRewarded(int tier, AdCallback onCompleted, AdCallback onFailed) {
    rewardClosedFlag = false;
    // A leftover true here would pay out the new ad even if it closes unpaid.
    rewardCompletedFlag = false;
    rvCompletetd = std::move(onCompleted);
    rvFailed = std::move(onFailed);
    if (IsRewardedReady(tier)) {
        Show(AdFormat::Rewarded, tier);
        LogAnalytics("ad_reward_admob_show");
        Log::Info("Show_Success_Reward");
        return true;
    }
    // Neither callback runs when nothing started, so the caller has to act on the false result.
    rvCompletetd = rvFailed = nullptr;
    LogAnalytics("ad_reward_admob_fail");
    Log::Info("Show_Fail_Reward");
    return false;
}

void AdsManager::ShowBanner(int tier) {
    if (OrvaneBridge::CanShowAd() != 1 || !IsBannerReady(tier)) return;
    // IsBannerReady has already checked the tier against this list, so indexing is in range.
    bannerViewList[tier]->Show();
}

// Hiding ignores the ad switch and covers all tiers, so a banner shown earlier can be taken down
// after the switch goes off.
void AdsManager::HideBanner() {
    for (auto& ad : bannerViewList)
        if (ad) ad->Hide();
}

void AdsManager::ShowMrec(int tier) {
    if (OrvaneBridge::CanShowAd() != 1 || !IsMrecReady(tier)) return;
    // An ad that loaded into this slot but does not report itself collapsible is not shown.
    if (!mrecViewList[tier]->IsCollapsible()) return;
    mrecViewList[tier]->Show();
}

void AdsManager::HideMrec() {
    for (auto& ad : mrecViewList)
        if (ad) ad->Hide();
}

// Tries the tiers from index 0 upward and shows the first that is loaded and not expired. When
// none is, it only requests a load and nothing appears in this call. It does not look at the ad
// switch itself; both callers here do so first.
void AdsManager::ShowAppOpenAd() {
    for (int tier = 0; tier < static_cast<int>(appOpenAdList.size()); ++tier) {
        if (!IsAppOpenAvailable(tier)) continue;
        Show(AdFormat::AppOpen, tier);
        return;
    }
    LoadAppOpen();
}

void AdsManager::ShowAdsOnStartUp() {
    if (OrvaneBridge::CanShowAd() != 1 || isAppOpenAdsShowOnStartUp)
        LoadAppOpen();
    else
        ShowAppOpenAd();
    // Set on the first call whichever branch ran, so a start with the switch off uses up the
    // startup ad too, and later calls only load.
    isAppOpenAdsShowOnStartUp = true;
}

void AdsManager::ShowAdIfReady() {
    if (OrvaneBridge::CanShowAd() == 1)
        ShowAppOpenAd();
    else
        LoadAppOpen();
    isCanShowAOAWhenBackToGame = true;
    if (OrvaneBridge::instance) OrvaneBridge::instance->isCanShowAOAWhenBackToGame = true;
}

// --- reports of the network, on the main thread ---------------------------------------------

void AdsManager::OnClosed(AdFormat format, std::uint64_t serial, const AdError* showError) {
    Showing* showing = ShowingOf(format);
    // Serial 0 means that no ad of this format is on screen. If 7 is showing, a report for 5 is
    // ignored, and so is a second report for 7 once the first has reset the record.
    if (!showing || showing->serial == 0 || showing->serial != serial) return;  // not on screen: a late repeat
    *showing = Showing{};
    if (showError) Log::Warning(std::string(TypeName(format)) + " could not be shown: " + showError->ToString());
    // The record is already reset at this point, so the reload below no longer spares the closed
    // ad and destroys it if it is still in its slot.
    MediationManager* mediation = Mediation();
    switch (format) {
        case AdFormat::Interstitial:
            interClosedFlag = true;
            LoadInterstitial();
            if (mediation) mediation->LoadInterstitial();
            break;
        case AdFormat::Rewarded:
            // A show that failed closes unpaid, so the screen that asked hears of it.
            rewardClosedFlag = true;
            LoadRewarded();
            if (mediation) mediation->LoadRewarded();
            break;
        default:
            // Only app-open ads get here, because banner formats have no record and returned
            // above.
            LoadAppOpen();
            break;
    }
}

void AdsManager::OnPaid(AdFormat format, std::uint64_t serial, const AdValue& value) {
    std::shared_ptr<Ad> ad;
    if (Showing* showing = ShowingOf(format)) {
        // A full-screen ad earns while it is on screen, once.
        if (showing->serial != serial || showing->paid) return;
        // A repeated paid report for the same showing stops at the test above, so its revenue is
        // logged once.
        showing->paid = true;
        ad = showing->ad;
        // Update reads this once the close has arrived. After the close the record's serial is
        // reset, and a paid report no longer matches.
        if (format == AdFormat::Rewarded) rewardCompletedFlag = true;
    } else {
        const Slots& s = SlotsOf(format);
        // Banners have no showing record, so the ad is found by its serial. A reload resets the
        // serials, and reports of replaced banners then find nothing and are dropped.
        for (std::size_t i = 0; i < s.serials.size(); ++i)
            if (s.serials[i] == serial) ad = (*s.ads)[i];
        if (!ad) return;
    }
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->LogPrimaryAdRevenue(format, ad->AdUnitId(), ad->AdapterClassName(), value);
}

}  // namespace fw
