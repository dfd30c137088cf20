/*
 * Imitates a mediation network with one interstitial, one rewarded video and one banner. A unit
 * must be created and the network initialized before a load counts; the load rolls for a fill on
 * the main thread and finishes on the worker, which marks the unit ready and tells the listener.
 * Showing a full-screen ad uses the unit up, while a loaded banner stays ready and is only put up
 * or taken down. Unit state and the listener are shared between the two threads under Core's
 * mutex; panels and strips are the main thread's.
 */
#include "services/sandbox/sandbox_mediation_network.h"

#include <mutex>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "services/sandbox/sandbox_worker.h"
#include "services/sandbox/test_ad_screen.h"

namespace fw {

namespace {

// One of the network's three ad objects.
struct Unit {
    std::string id;
    // Until it is set, a load for this unit is ignored without a callback.
    bool created = false;
    bool loading = false;
    bool ready = false;
    int generation = 0;  // a load that finishes after the unit was shown or reloaded is stale
};

enum class Kind { Interstitial, Rewarded, Banner };

// These names go out in the impression data, as the ad unit.
const char* AdUnitName(Kind k) {
    switch (k) {
        case Kind::Interstitial:
            return "Interstitial";
        case Kind::Rewarded:
            return "RewardedVideo";
        case Kind::Banner:
            break;
    }
    return "Banner";
}

}  // namespace

struct SandboxMediationNetwork::Core {
    ServicesSettings settings;
    bool online = true;
    // Guards the listener, initialized, the units and bannerWanted. The settings and online are
    // written only by the constructor and need no lock. It is not recursive, so it must be
    // released before calling a method that takes it.
    mutable std::mutex mutex;
    MediationListener listener;
    bool initialized = false;
    Unit inter, rewarded, banner;
    bool bannerWanted = true;  // "shown when loaded" until hidden
    // Main thread only.
    std::mt19937 rng{std::random_device{}()};
    int panelId = 0;
    int stripId = 0;
    // Weak, or Core would keep itself alive. Callbacks that run outside the worker (main thread
    // queue, TestAdScreen) capture this, because they may outlive the network.
    std::weak_ptr<Core> self;
    SandboxWorker worker;  // last: it stops before the rest goes

    // Returns a reference into the shared state, so the caller must hold the mutex for as long as
    // it uses it.
    Unit& Of(Kind k) { return k == Kind::Interstitial ? inter : k == Kind::Rewarded ? rewarded : banner; }

    // Runs `call` with the listener on the network's thread.
    template <typename Call>
    void Deliver(double delay, Call call) {
        // A plain `this` is enough for worker jobs, because the worker is Core's last member and
        // so is destroyed first.
        worker.Post(delay, [this, call] {
            MediationListener l;
            {
                std::lock_guard lock(mutex);
                // Copied so that the handler runs with the mutex free and may call back into the
                // network.
                l = listener;
            }
            call(l);
        });
    }

    MediationImpression Impression(Kind k, const std::string& unitId) const {
        MediationImpression imp;
        imp.adNetwork = "sandbox";
        imp.adUnit = AdUnitName(k);
        imp.instanceName = unitId;
        imp.revenue = settings.mediation.revenue;
        // The same values again as one JSON text, with a fixed precision and country added.
        nlohmann::json all = {
            {"adUnit", imp.adUnit},   {"adNetwork", imp.adNetwork}, {"instanceName", imp.instanceName},
            {"revenue", imp.revenue}, {"precision", "ESTIMATED"},   {"country", "ZZ"}};
        imp.allData = all.dump();
        return imp;
    }

    // Main thread, for the random source. A load that cannot start (not initialized, not created,
    // already loading or already ready) is dropped silently, so callers must not wait for an
    // answer to it.
    void Load(Kind k) {
        int generation = 0;
        {
            std::lock_guard lock(mutex);
            Unit& u = Of(k);
            if (!initialized || !u.created || u.loading || u.ready) return;
            u.loading = true;
            // Each load and each show moves the number on: the first load takes 1, showing that ad
            // makes it 2, and the next load takes 3.
            generation = ++u.generation;
        }
        std::uniform_real_distribution<double> roll(0.0, 1.0);
        // With a fillRate of 0.6, a roll of 0.59 fills and 0.6 does not. Offline, no number is
        // drawn.
        const bool filled = online && roll(rng) < settings.mediation.fillRate;
        const MediationError error =
            online ? MediationError{509, "No ads to show"} : MediationError{520, "No internet connection"};
        worker.Post(settings.mediation.loadDelay, [this, k, generation, filled, error] {
            {
                std::lock_guard lock(mutex);
                Unit& u = Of(k);
                // A newer load or a show owns the unit now, so this result neither changes it nor
                // reaches the listener.
                if (u.generation != generation) return;
                u.loading = false;
                // A failed load leaves the unit neither loading nor ready, so the caller may load
                // again; there is no retry here.
                u.ready = filled;
            }
            MediationListener l;
            {
                std::lock_guard lock(mutex);
                l = listener;
            }
            if (k == Kind::Interstitial) {
                if (filled && l.onInterstitialLoaded) l.onInterstitialLoaded();
                if (!filled && l.onInterstitialLoadFailed) l.onInterstitialLoadFailed(error);
            } else if (k == Kind::Rewarded) {
                if (filled && l.onRewardedLoaded) l.onRewardedLoaded();
                if (!filled && l.onRewardedLoadFailed) l.onRewardedLoadFailed(error);
            } else {
                if (filled && l.onBannerLoaded) l.onBannerLoaded();
                if (!filled && l.onBannerLoadFailed) l.onBannerLoadFailed(error);
                // A loaded banner shows itself unless it was hidden; drawing is the main thread's.
                if (filled)
                    engine::MainThreadQueue::Post([weak = self, generation] {
                        if (auto core = weak.lock()) core->RefreshBanner(generation);
                    });
            }
        });
    }

    // Locks because the worker writes the flag while the game asks from its own thread.
    bool Ready(Kind k) const {
        std::lock_guard lock(mutex);
        Unit u = k == Kind::Interstitial ? inter : k == Kind::Rewarded ? rewarded : banner;
        return u.ready;
    }

    void Show(Kind k) {
        std::string unitId;
        {
            std::lock_guard lock(mutex);
            Unit& u = Of(k);
            // The interstitial and the rewarded video share panelId, so while one is on screen
            // showing the other fails, even if it is ready.
            if (!u.ready || panelId != 0) {
                // Queued with the mutex held; the job locks it later, on the worker.
                Deliver(0.0, [k](const MediationListener& l) {
                    const MediationError e{509, "Show called when no ad is ready"};
                    if (k == Kind::Interstitial && l.onInterstitialShowFailed) l.onInterstitialShowFailed(e);
                    if (k == Kind::Rewarded && l.onRewardedShowFailed) l.onRewardedShowFailed(e);
                });
                return;
            }
            // The ad is used up here, so the next show needs a new load.
            u.ready = false;
            ++u.generation;
            unitId = u.id;
        }
        const bool isRewarded = k == Kind::Rewarded;
        TestAdContent content;
        content.kind = isRewarded ? "Rewarded video" : "Interstitial";
        content.detail = "Mediation network \u00B7 " + unitId;
        content.seconds = isRewarded ? settings.rewardedSeconds : settings.interstitialSeconds;
        content.rewarded = isRewarded;
        TestAdEvents events;
        // Only the rewarded video reports a finish. The reward is a separate event from the
        // closing below, which comes for both kinds.
        events.onFinished = [weak = self, isRewarded] {
            auto core = weak.lock();
            if (core && isRewarded)
                core->Deliver(0.0, [](const MediationListener& l) {
                    if (l.onRewardedRewarded) l.onRewardedRewarded();
                });
        };
        events.onClosed = [weak = self, isRewarded] {
            auto core = weak.lock();
            if (!core) return;
            // Frees the slot for the next full-screen ad; until then Show refuses.
            core->panelId = 0;
            core->Deliver(0.0, [isRewarded](const MediationListener& l) {
                auto& closed = isRewarded ? l.onRewardedClosed : l.onInterstitialClosed;
                if (closed) closed();
            });
        };
        panelId = TestAdScreen::Get().ShowFullScreen(content, std::move(events));
        if (panelId == 0) return;
        const MediationImpression imp = Impression(k, unitId);
        // Opened comes before the impression data, in one job, so their order is fixed.
        Deliver(0.0, [isRewarded, imp](const MediationListener& l) {
            auto& opened = isRewarded ? l.onRewardedOpened : l.onInterstitialOpened;
            if (opened) opened();
            if (l.onImpressionData) l.onImpressionData(imp);
        });
    }

    // Main thread: puts the banner strip up or down to match what was asked.
    void RefreshBanner(int generation) {
        bool show = false;
        std::string unitId;
        {
            std::lock_guard lock(mutex);
            // A generation of 0 means "whatever is loaded now" and comes from ShowBanner and
            // HideBanner. Real generations start at 1, so the two cannot be confused.
            if (generation != 0 && generation != banner.generation) return;
            show = banner.ready && bannerWanted;
            unitId = banner.id;
        }
        // The strip itself is asked as well, so an id whose strip has gone does not count as
        // showing.
        const bool showing = stripId != 0 && TestAdScreen::instance && TestAdScreen::instance->StripShowing(stripId);
        if (show && !showing) {
            stripId = TestAdScreen::Get().ShowStrip("Test banner \u00B7 mediation network", false);
            // Each time the strip goes up counts as an impression: hiding and showing one loaded
            // banner reports two.
            const MediationImpression imp = Impression(Kind::Banner, unitId);
            Deliver(0.0, [imp](const MediationListener& l) {
                if (l.onImpressionData) l.onImpressionData(imp);
            });
        } else if (!show && showing) {
            TestAdScreen::instance->HideStrip(stripId);
            stripId = 0;
        }
    }
};

SandboxMediationNetwork::SandboxMediationNetwork(const ServicesSettings& settings, bool online)
    : core_(std::make_shared<Core>()) {
    // Can only be set once the shared_ptr exists, and must be set before a load or a show copies
    // it.
    core_->self = core_;
    core_->settings = settings;
    core_->online = online;
}

// Takes this network's panel and strip off the screen, which is not owned here.
SandboxMediationNetwork::~SandboxMediationNetwork() {
    if (TestAdScreen::instance) {
        TestAdScreen::instance->Dismiss(core_->panelId);
        if (core_->stripId) TestAdScreen::instance->HideStrip(core_->stripId);
    }
}

// Only warns about empty ids; loads and shows are not held back by it.
void SandboxMediationNetwork::ValidateIntegration() {
    const ServicesSettings& s = core_->settings;
    for (const auto& [name, id] :
         {std::pair{"interstitial", &s.mediationInterstitialId}, std::pair{"rewarded", &s.mediationRewardedId},
          std::pair{"banner", &s.mediationBannerId}})
        if (id->empty())
            engine::Log::Warning(std::string("Mediation network: no ") + name + " unit id in the settings");
}

void SandboxMediationNetwork::SetListener(MediationListener listener) {
    std::lock_guard lock(core_->mutex);
    // Reports still queued go to the new listener, because each job reads it when it runs.
    core_->listener = std::move(listener);
}

void SandboxMediationNetwork::Init(const std::string& appKey) {
    if (appKey.empty()) {
        core_->Deliver(0.0, [](const MediationListener& l) {
            if (l.onInitFailed) l.onInitFailed(MediationError{508, "Init failed: no app key"});
        });
        return;
    }
    Core* core = core_.get();
    core_->worker.Post(0.0, [core, appKey] {
        MediationListener l;
        {
            std::lock_guard lock(core->mutex);
            // Set before onInitCompleted is called. Loads asked for earlier, even right after Init
            // returned, can still be ignored, so callers should wait for that callback.
            core->initialized = true;
            l = core->listener;
        }
        if (l.onInitCompleted) l.onInitCompleted("{ appKey: " + appKey + ", sandbox: true }");
    });
}

// Creating a unit again only replaces its id; an ad already loaded stays ready.
void SandboxMediationNetwork::CreateRewarded(const std::string& unitId) {
    std::lock_guard lock(core_->mutex);
    core_->rewarded.id = unitId;
    core_->rewarded.created = true;
}
void SandboxMediationNetwork::LoadRewarded() { core_->Load(Kind::Rewarded); }
bool SandboxMediationNetwork::IsRewardedReady() const { return core_->Ready(Kind::Rewarded); }
void SandboxMediationNetwork::ShowRewarded() { core_->Show(Kind::Rewarded); }

void SandboxMediationNetwork::CreateInterstitial(const std::string& unitId) {
    std::lock_guard lock(core_->mutex);
    core_->inter.id = unitId;
    core_->inter.created = true;
}
void SandboxMediationNetwork::LoadInterstitial() { core_->Load(Kind::Interstitial); }
bool SandboxMediationNetwork::IsInterstitialReady() const { return core_->Ready(Kind::Interstitial); }
void SandboxMediationNetwork::ShowInterstitial() { core_->Show(Kind::Interstitial); }

void SandboxMediationNetwork::CreateBanner(const std::string& unitId) {
    std::lock_guard lock(core_->mutex);
    core_->banner.id = unitId;
    core_->banner.created = true;
    // Undoes an earlier HideBanner, so the next loaded banner shows itself.
    core_->bannerWanted = true;
}
void SandboxMediationNetwork::LoadBanner() { core_->Load(Kind::Banner); }
// Called before a load has finished, it only records the wish, and the strip comes with the load.
void SandboxMediationNetwork::ShowBanner() {
    {
        std::lock_guard lock(core_->mutex);
        core_->bannerWanted = true;
    }
    core_->RefreshBanner(0);
}
// The banner stays ready, so ShowBanner brings it back without another load.
void SandboxMediationNetwork::HideBanner() {
    {
        // The lock ends before RefreshBanner, which takes the same mutex.
        std::lock_guard lock(core_->mutex);
        core_->bannerWanted = false;
    }
    core_->RefreshBanner(0);
}

}  // namespace fw
