/*
 * Builds a ServicePlatform whose slots hold fakes, and gives tests typed pointers to steer them
 * and read what they recorded. Test code sets fill flags or held units, the game calls the service
 * interfaces, and the Fire functions send the reports that the fakes do not send on their own,
 * such as a closed ad. Listeners are guarded by a mutex and copied out before they are called.
 * Most recording containers have no lock, so a test must not read them while another thread may be
 * calling the fake.
 */
#pragma once

// Outside services under a test's control: each reports at once, on whatever thread the test
// calls from, and records what the game asked of it.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "services/fake_purchase_store.h"
#include "services/service_platform.h"

namespace fw::test {

class FakeAd : public Ad {
public:
    FakeAd(AdFormat format, std::string unit) : format_(format), unit_(std::move(unit)) {}

    AdFormat Format() const override { return format_; }
    const std::string& AdUnitId() const override { return unit_; }
    std::string ResponseInfo() const override { return "fake response"; }
    std::string AdapterClassName() const override { return "FakeAdapter"; }
    // A banner can be shown again after Show(), while a full-screen ad is used up by its first
    // one. Destroy() ends both.
    bool CanShowAd() const override {
        std::lock_guard lock(mutex_);
        const bool banner = format_ == AdFormat::Banner || format_ == AdFormat::CollapsibleBanner;
        return !destroyed_ && (banner || !shown_);
    }
    void SetListener(AdListener listener) override {
        std::lock_guard lock(mutex_);
        listener_ = std::move(listener);
    }
    // Only records the show and sends no report; a test that needs the ad to close calls
    // FireClosed() afterwards.
    void Show() override {
        std::lock_guard lock(mutex_);
        ++shows;
        shown_ = true;
        visible = true;
    }
    void Hide() override { visible = false; }
    bool IsCollapsible() const override { return collapsible; }
    void Destroy() override {
        std::lock_guard lock(mutex_);
        destroyed_ = true;
        // Dropping the listener makes later Fire calls do nothing, so a destroyed ad stays silent.
        listener_ = {};
    }

    bool Destroyed() const {
        std::lock_guard lock(mutex_);
        return destroyed_;
    }
    // Reports, as the network would send them; any thread.
    void FireClosed() {
        if (auto l = Listener(); l.onClosed) l.onClosed();
    }
    void FirePaid(std::int64_t micros = 1000) {
        // The amount is in millionths, so the default of 1000 stands for 0.001 USD.
        if (auto l = Listener(); l.onPaid) l.onPaid(AdValue{micros, "USD", AdValuePrecision::Precise});
    }
    void FireShowFailed() {
        if (auto l = Listener(); l.onShowFailed) l.onShowFailed(AdError{7, "fake show failure"});
    }

    // Atomic because tests and ShowsOf() read them without taking the mutex.
    std::atomic<int> shows{0};
    std::atomic<bool> visible{false};
    bool collapsible = true;

private:
    // Returns a copy so that the callback runs with the mutex released. A handler may call
    // Destroy() or SetListener() on this same ad, and with the lock still held that would
    // deadlock, since std::mutex is not recursive.
    AdListener Listener() const {
        std::lock_guard lock(mutex_);
        return listener_;
    }
    const AdFormat format_;
    const std::string unit_;
    mutable std::mutex mutex_;
    AdListener listener_;
    bool shown_ = false;
    bool destroyed_ = false;
};

/// Loads fill at once unless their unit is in `unfilled`; loads of units in `held` wait for
/// Release.
class FakeAdNetwork : public AdNetwork {
public:
    // Looked up when a load finishes, not when it is requested: a held unit added here before
    // Release() still fails.
    std::set<std::string> unfilled;
    std::set<std::string> held;
    std::vector<AdRequest> requests;
    // Shared ownership keeps ads readable after the game has let go of them, so their show counts
    // and Destroyed() can still be checked.
    std::vector<std::shared_ptr<FakeAd>> loaded;

    void Initialize(std::function<void()> onComplete) override { onComplete(); }
    void Load(const AdRequest& request, LoadCallback onDone) override {
        // Recorded before the outcome is known, so LoadsOf() also counts held and unfilled loads.
        requests.push_back(request);
        if (held.count(request.adUnitId)) {
            waiting_.push_back({request, std::move(onDone)});
            return;
        }
        Finish(request, onDone);
    }
    /// Lets the held loads of `unit` finish now.
    void Release(const std::string& unit) {
        // Erased first, so that a callback which loads the same unit again gets its answer at once
        // and does not go back to waiting.
        held.erase(unit);
        // The list is moved out before the loop because a callback may call Load() and append to
        // waiting_, which would invalidate an iteration over it. With A, B, A waiting, releasing A
        // finishes both A loads in order and puts B back.
        auto waiting = std::move(waiting_);
        waiting_.clear();
        for (auto& [request, done] : waiting) {
            if (request.adUnitId == unit)
                Finish(request, done);
            else
                waiting_.push_back({request, std::move(done)});
        }
    }
    void Finish(const AdRequest& request, const LoadCallback& onDone) {
        if (unfilled.count(request.adUnitId)) {
            onDone(nullptr, AdError{3, "No fill"});
            return;
        }
        auto ad = std::make_shared<FakeAd>(request.format, request.adUnitId);
        // Stored before the callback runs, so Latest() already finds the new ad from inside it.
        loaded.push_back(ad);
        onDone(ad, std::nullopt);
    }
    int LoadsOf(const std::string& unit) const {
        int n = 0;
        for (const auto& r : requests) n += r.adUnitId == unit;
        return n;
    }
    /// The ad loaded last for `unit`.
    std::shared_ptr<FakeAd> Latest(const std::string& unit) const {
        // Searched from the newest end, so a reload hides the ad it replaced. Failed loads add
        // nothing to the list: the result is the last ad that filled, or null if none did.
        for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
            if ((*it)->AdUnitId() == unit) return *it;
        return nullptr;
    }
    // Sums over all units of the format, destroyed ads included: one show on Low and one on High
    // give 2.
    int ShowsOf(AdFormat format) const {
        int n = 0;
        for (const auto& ad : loaded)
            if (ad->Format() == format) n += ad->shows;
        return n;
    }

private:
    std::vector<std::pair<AdRequest, LoadCallback>> waiting_;
};

class FakeMediation : public MediationNetwork {
public:
    bool fillInterstitial = true, fillRewarded = true, fillBanner = true;
    std::atomic<int> interstitialShows{0}, rewardedShows{0}, interstitialLoads{0}, rewardedLoads{0}, bannerLoads{0};
    std::atomic<bool> bannerVisible{false};

    void ValidateIntegration() override {}
    void SetListener(MediationListener listener) override {
        std::lock_guard lock(mutex_);
        listener_ = std::move(listener);
    }
    void Init(const std::string&) override {
        // Reports during the call, so the listener has to be set before Init() or the report is
        // lost.
        if (auto l = Listener(); l.onInitCompleted) l.onInitCompleted("fake configuration");
    }
    void CreateRewarded(const std::string&) override { rewardedCreated_ = true; }
    void LoadRewarded() override {
        // A load before CreateRewarded() is ignored and not even counted, so rewardedLoads also
        // reveals a wrong call order.
        if (!rewardedCreated_) return;
        ++rewardedLoads;
        // Set before the callback, so a handler asking IsRewardedReady() gets the new state. An
        // unfilled load clears an ad that was ready and reports nothing.
        rewardedReady_ = fillRewarded;
        auto l = Listener();
        if (fillRewarded && l.onRewardedLoaded) l.onRewardedLoaded();
    }
    bool IsRewardedReady() const override { return rewardedReady_; }
    // Uses up the ad, so another load is needed before one is ready again. The show is counted
    // even if nothing was ready, and the close is reported only by FireRewardedClosed().
    void ShowRewarded() override {
        rewardedReady_ = false;
        ++rewardedShows;
    }
    void CreateInterstitial(const std::string&) override { interstitialCreated_ = true; }
    void LoadInterstitial() override {
        if (!interstitialCreated_) return;
        ++interstitialLoads;
        // Unlike a rewarded load, this sends no report even when filled; the result is seen only
        // through IsInterstitialReady().
        interstitialReady_ = fillInterstitial;
    }
    bool IsInterstitialReady() const override { return interstitialReady_; }
    void ShowInterstitial() override {
        interstitialReady_ = false;
        ++interstitialShows;
    }
    void CreateBanner(const std::string&) override { bannerCreated_ = true; }
    void LoadBanner() override {
        if (!bannerCreated_) return;
        // Counted whether or not it fills, which lets a test see the attempt when fillBanner is
        // false.
        ++bannerLoads;
        auto l = Listener();
        if (fillBanner && l.onBannerLoaded) l.onBannerLoaded();
    }
    // Sets the flag without checking that a banner was created or loaded, so a wrong show by the
    // game is visible to the test.
    void ShowBanner() override { bannerVisible = true; }
    void HideBanner() override { bannerVisible = false; }

    // Reports; any thread.
    void FireInterstitialClosed() {
        if (auto l = Listener(); l.onInterstitialClosed) l.onInterstitialClosed();
    }
    void FireRewardedClosed() {
        if (auto l = Listener(); l.onRewardedClosed) l.onRewardedClosed();
    }
    void FireImpression(const MediationImpression& imp) {
        if (auto l = Listener(); l.onImpressionData) l.onImpressionData(imp);
    }

private:
    // Copied under the lock and called outside it, so a handler may set a new listener without
    // deadlocking.
    MediationListener Listener() const {
        std::lock_guard lock(mutex_);
        return listener_;
    }
    mutable std::mutex mutex_;
    MediationListener listener_;
    std::atomic<bool> rewardedCreated_{false}, interstitialCreated_{false}, bannerCreated_{false};
    std::atomic<bool> rewardedReady_{false}, interstitialReady_{false};
};

class FakeAudioPlacement : public AudioAdPlacement {
public:
    bool available = true;
    int shows = 0;
    void SetListener(AudioAdListener l) override { listener = std::move(l); }
    void SetPosition(AudioIconCorner, int, int) override {}
    void SetSize(int) override {}
    bool IsAvailable() const override { return available; }
    void Show() override { ++shows; }
    void Close() override {}
    // Public so that a test can call its handlers directly; Show() and Close() never do.
    AudioAdListener listener;
};

class FakeAudioAds : public AudioAdNetwork {
public:
    // Every CreateIconAd() call returns this same object whatever the id, so its show count covers
    // all of them.
    std::shared_ptr<FakeAudioPlacement> placement = std::make_shared<FakeAudioPlacement>();
    std::vector<bool> pauses;
    void SetLogLevel(AudioAdLogLevel) override {}
    void Initialize(const std::string&, InitCallbacks callbacks) override {
        if (callbacks.onFinished) callbacks.onFinished();
    }
    void ClearInitCallbacks() override {}
    std::shared_ptr<AudioAdPlacement> CreateIconAd(const std::string&) override { return placement; }
    void Pause(bool paused) override { pauses.push_back(paused); }
};

class FakeConsent : public ConsentService {
public:
    // Affects only PrivacyOptionsRequired(). The update and both forms finish at once without an
    // error whatever its value.
    bool required = false;
    void Update(const ConsentRequest&, Done done) override { done(std::nullopt); }
    bool PrivacyOptionsRequired() const override { return required; }
    void LoadAndShowConsentFormIfRequired(Done closed) override { closed(std::nullopt); }
    void ShowPrivacyOptionsForm(Done dismissed) override { dismissed(std::nullopt); }
};

struct RecordedEvent {
    std::string name;
    std::vector<AnalyticsParameter> params;
};

class FakeAnalytics : public AnalyticsService {
public:
    std::vector<RecordedEvent> events;
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override { done(status); }
    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> params) override {
        // The name and parameters arrive as views that may be valid only during the call, so the
        // event keeps its own copies.
        events.push_back({std::string(name), {params.begin(), params.end()}});
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.name == name;
        return n;
    }
    // Handed over when the dependency check is called, so a test must change it before that.
    DependencyStatus status = DependencyStatus::Available;
};

class FakeRevenue : public RevenueAnalyticsService {
public:
    std::vector<AdImpressionRecord> impressions, appOpenImpressions;
    std::vector<PurchaseRecord> purchases;
    bool initialized = false;
    void PreInitialize(const std::string&) override {}
    void Initialize(const std::string&, std::function<void(bool)> onAttribution) override {
        // Set before the attribution callback, so code run from it already sees the service as
        // started.
        initialized = true;
        onAttribution(true);
    }
    void AdImpression(const AdImpressionRecord& r) override { impressions.push_back(r); }
    void AppOpenAdImpression(const AdImpressionRecord& r) override { appOpenImpressions.push_back(r); }
    void Purchase(const PurchaseRecord& r) override { purchases.push_back(r); }
};

class FakeRemoteConfig : public RemoteConfigService {
public:
    // What the server would hold. GetValue() does not see an edit here until Activate() copies the
    // whole map: after setting a key to "5", a lookup still returns the old value, or nullopt if
    // there was none.
    std::map<std::string, std::string> values;
    void FetchAsync(double, std::function<void(FetchTaskState)> done) override { done(FetchTaskState::Completed); }
    RemoteConfigInfo Info() const override { return {LastFetchStatus::Success}; }
    bool Activate() override {
        active_ = values;
        return true;
    }
    std::optional<std::string> GetValue(std::string_view key) const override {
        // The map compares std::string keys only, so the view is converted for the lookup.
        auto it = active_.find(std::string(key));
        if (it == active_.end()) return std::nullopt;
        return it->second;
    }

private:
    std::map<std::string, std::string> active_;
};

class FakeReachability : public Reachability {
public:
    bool online = true;
    bool IsReachable() const override { return online; }
    // Calls back even when offline, with an empty page, so the caller is never left waiting.
    void FetchPage(const std::string&, std::function<void(std::string)> done) override { done(online ? "page" : ""); }
    void FetchImage(const std::string&, std::function<void(std::optional<WebImage>)> done) override {
        // Online, any address gives the same 100 by 50 picture; offline gives nullopt.
        done(online ? std::optional<WebImage>(WebImage{100, 50, "ui_panel"}) : std::nullopt);
    }
};

class FakeUrlOpener : public UrlOpener {
public:
    std::vector<std::string> opened;
    void OpenUrl(const std::string& url) override { opened.push_back(url); }
};

/// A platform of fakes, with handles to each.
struct FakePlatform {
    std::shared_ptr<ServicePlatform> platform = std::make_shared<ServicePlatform>();
    // The handles do not own the fakes: each is valid only while its slot in platform still holds
    // that object. A copy of this struct shares the same platform and fakes.
    FakeAdNetwork* ads = nullptr;
    FakeMediation* mediation = nullptr;
    FakeAudioAds* audio = nullptr;
    FakeConsent* consent = nullptr;
    FakeAnalytics* analytics = nullptr;
    FakeRevenue* revenue = nullptr;
    FakeRemoteConfig* remoteConfig = nullptr;
    FakeReachability* reachability = nullptr;
    FakeUrlOpener* urls = nullptr;
    FakePurchaseStore* store = nullptr;

    FakePlatform() {
        Put(platform->ads, ads);
        Put(platform->mediation, mediation);
        Put(platform->audioAds, audio);
        Put(platform->consent, consent);
        Put(platform->analytics, analytics);
        Put(platform->revenueAnalytics, revenue);
        Put(platform->remoteConfig, remoteConfig);
        Put(platform->reachability, reachability);
        Put(platform->urlOpener, urls);
        Put(platform->purchases, store);
        // Has to follow the Put for the store, because it reads the key through that handle, which
        // is null until then.
        platform->settings.purchasePublicKey = store->key.PublicKeyBase64();
    }

private:
    template <typename Base, typename Fake>
    static void Put(std::unique_ptr<Base>& slot, Fake*& handle) {
        // Created as the concrete type so that the handle reaches members the service interface
        // lacks. The pointer is taken before the move, which leaves the local one null.
        auto fake = std::make_unique<Fake>();
        handle = fake.get();
        slot = std::move(fake);
    }
};

}  // namespace fw::test
