/*
 * Imitates an ad network without contacting one. Load maps the requested unit to a tier, draws
 * against that tier's fill rate and posts an ad or an error to a worker after a delay. A loaded ad
 * shows itself through TestAdScreen and sends its listener callbacks through the same worker. Ads
 * hold the shared core weakly, so one that outlives the network can still be called but delivers
 * nothing more.
 */
#include "services/sandbox/sandbox_ad_network.h"

#include <mutex>
#include <random>

#include "services/sandbox/sandbox_worker.h"
#include "services/sandbox/test_ad_screen.h"

namespace fw {

struct SandboxAdNetwork::Core {
    ServicesSettings settings;
    bool online = true;
    std::mt19937 rng{std::random_device{}()};
    SandboxWorker worker;  // last: it stops before the rest goes
};

namespace {

using Core = SandboxAdNetwork::Core;

// Indexed by tier, so a tier must be 0 to 2; Load turns away -1 before an ad is built.
constexpr const char* kTierNames[3] = {"Low", "Medium", "High"};
constexpr double kUnknownUnitDelay = 0.1;

bool IsBanner(AdFormat f) { return f == AdFormat::Banner || f == AdFormat::CollapsibleBanner; }

const char* KindName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::CollapsibleBanner:
            return "Collapsible banner";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded video";
        case AdFormat::AppOpen:
            return "App-open ad";
    }
    return "Ad";
}

// Returns a reference into the settings, so the result must not outlive them.
const std::vector<std::string>& UnitsOf(const ServicesSettings& s, AdFormat f) {
    switch (f) {
        case AdFormat::Banner:
            return s.units.banner;
        case AdFormat::CollapsibleBanner:
            return s.units.collapsibleBanner;
        case AdFormat::Interstitial:
            return s.units.interstitial;
        case AdFormat::Rewarded:
            return s.units.rewarded;
        case AdFormat::AppOpen:
            break;
    }
    return s.units.appOpen;
}

// The tier a unit belongs to (its index in the settings), or -1 for a unit the network does not know.
int TierOf(const ServicesSettings& s, AdFormat f, const std::string& unit) {
    // Rejected first, since a blank entry in the unit lists would otherwise match a blank request.
    if (unit.empty()) return -1;
    const auto& units = UnitsOf(s, f);
    // Stops at three, the number of tier names; a unit listed fourth counts as unknown.
    for (std::size_t i = 0; i < units.size() && i < 3; ++i)
        if (units[i] == unit) return static_cast<int>(i);
    // The single app-open unit is placed in the middle tier, but only after the list is searched:
    // if it is also listed at index 2, the answer is 2.
    if (f == AdFormat::AppOpen && unit == s.appOpenUnit) return 1;
    return -1;
}

class SandboxAd : public Ad, public std::enable_shared_from_this<SandboxAd> {
public:
    SandboxAd(std::weak_ptr<Core> core, AdFormat format, std::string unit, int tier, AdValue value, bool collapsible,
              double seconds)
        : core_(std::move(core)),
          format_(format),
          unit_(std::move(unit)),
          tier_(tier),
          value_(std::move(value)),
          collapsible_(collapsible),
          seconds_(seconds) {}

    AdFormat Format() const override { return format_; }
    const std::string& AdUnitId() const override { return unit_; }
    std::string ResponseInfo() const override {
        return std::string("{ adapter: SandboxAdapter, tier: ") + kTierNames[tier_] + ", unit: " + unit_ + " }";
    }
    std::string AdapterClassName() const override { return "fw.sandbox.SandboxAdapter"; }
    bool CanShowAd() const override {
        std::lock_guard lock(mutex_);
        // A banner can be shown repeatedly until it is destroyed; the other formats can be shown
        // once.
        return !destroyed_ && (IsBanner(format_) || !shown_);
    }
    void SetListener(AdListener listener) override {
        std::lock_guard lock(mutex_);
        listener_ = std::move(listener);
    }
    bool IsCollapsible() const override { return collapsible_; }

    void Show() override {
        if (IsBanner(format_)) return ShowBanner();
        {
            std::lock_guard lock(mutex_);
            if (destroyed_) return;
            if (shown_) {
                // The posted task locks this same mutex, which is not recursive. Delivering while
                // holding it works only because the task runs on the worker and not inside this
                // call.
                Deliver([](const AdListener& l) {
                    if (l.onShowFailed) l.onShowFailed(AdError{1, "The ad has already been shown"});
                });
                return;
            }
            // Set under the same lock as the check, so two calls cannot both go on to open a
            // panel.
            shown_ = true;
        }
        TestAdContent content;
        content.kind = KindName(format_);
        content.detail = std::string("Primary network \u00B7 ") + kTierNames[tier_] + " tier \u00B7 " + unit_;
        content.seconds = seconds_;
        content.rewarded = format_ == AdFormat::Rewarded;
        // The screen keeps these handlers, so they hold the ad weakly and do nothing once it is
        // gone. shared_from_this needs an ad owned by a shared_ptr, as Load creates it.
        std::weak_ptr<SandboxAd> weak = shared_from_this();
        TestAdEvents events;
        // A rewarded ad reports its payment when it has been watched to this event; the other
        // full-screen formats report it right after opening.
        events.onFinished = [weak] {
            if (auto self = weak.lock(); self && self->format_ == AdFormat::Rewarded) self->DeliverPaid();
        };
        events.onClosed = [weak] {
            if (auto self = weak.lock()) {
                // Cleared so that a later Destroy does not try to dismiss a panel that has already
                // closed.
                self->panelId_ = 0;
                self->Deliver([](const AdListener& l) {
                    if (l.onClosed) l.onClosed();
                });
            }
        };
        panelId_ = TestAdScreen::Get().ShowFullScreen(content, std::move(events));
        // Zero means the screen refused the panel. The ad remains marked as shown, so another
        // attempt needs a newly loaded ad.
        if (panelId_ == 0) {
            Deliver([](const AdListener& l) {
                if (l.onShowFailed) l.onShowFailed(AdError{2, "Another ad is on screen"});
            });
            return;
        }
        // Both calls share one task, so the listener gets opened before impression, with no other
        // callback in between.
        Deliver([](const AdListener& l) {
            if (l.onOpened) l.onOpened();
            if (l.onImpression) l.onImpression();
        });
        if (format_ != AdFormat::Rewarded) DeliverPaid();
    }

    void Hide() override {
        if (stripId_ != 0 && TestAdScreen::instance) TestAdScreen::instance->HideStrip(stripId_);
        stripId_ = 0;
    }

    void Destroy() override {
        {
            std::lock_guard lock(mutex_);
            // Marked before the panel is dismissed, so callbacks still queued, and a close event
            // raised by the dismissal, are dropped when their task runs.
            destroyed_ = true;
            listener_ = {};
        }
        if (panelId_ != 0 && TestAdScreen::instance) TestAdScreen::instance->Dismiss(panelId_);
        panelId_ = 0;
        Hide();
    }

private:
    void ShowBanner() {
        {
            std::lock_guard lock(mutex_);
            if (destroyed_) return;
        }
        // A strip still on screen is left as it is; if it has gone, a new one is made below.
        if (stripId_ != 0 && TestAdScreen::instance && TestAdScreen::instance->StripShowing(stripId_)) return;
        const bool top = format_ == AdFormat::CollapsibleBanner;
        stripId_ = TestAdScreen::Get().ShowStrip(std::string(top ? "Test collapsible banner" : "Test banner") +
                                                     " \u00B7 primary network \u00B7 " + kTierNames[tier_] + " tier",
                                                 top);
        // Impression and payment are sent once per ad, not per appearance: show, hide and show
        // again gives one of each.
        if (!paidOnce_) {
            paidOnce_ = true;
            Deliver([](const AdListener& l) {
                if (l.onImpression) l.onImpression();
            });
            DeliverPaid();
        }
    }

    void DeliverPaid() {
        AdValue value = value_;
        Deliver([value](const AdListener& l) {
            if (l.onPaid) l.onPaid(value);
        });
    }

    // Hands one callback to the network's thread; it is dropped if the ad is destroyed first.
    template <typename Pick>
    void Deliver(Pick pick) {
        std::shared_ptr<Core> core = core_.lock();
        if (!core) return;
        // The task holds the ad by shared_ptr, so it stays alive until the callback has run even
        // if its owner lets go.
        core->worker.Post(0.0, [self = shared_from_this(), pick] {
            AdListener listener;
            {
                std::lock_guard lock(self->mutex_);
                if (self->destroyed_) return;
                // Copied out and called without the lock, so a callback may call SetListener or
                // Destroy on this ad without deadlock.
                listener = self->listener_;
            }
            pick(listener);
        });
    }

    std::weak_ptr<Core> core_;
    const AdFormat format_;
    const std::string unit_;
    const int tier_;
    const AdValue value_;
    const bool collapsible_;
    const double seconds_;

    mutable std::mutex mutex_;
    AdListener listener_;
    bool shown_ = false;
    bool destroyed_ = false;
    // Main thread only.
    int panelId_ = 0;
    int stripId_ = 0;
    bool paidOnce_ = false;
};

}  // namespace

SandboxAdNetwork::SandboxAdNetwork(const ServicesSettings& settings, bool online) : core_(std::make_shared<Core>()) {
    core_->settings = settings;
    core_->online = online;
}

SandboxAdNetwork::~SandboxAdNetwork() = default;

void SandboxAdNetwork::Initialize(std::function<void()> onComplete) {
    core_->worker.Post(0.0, [done = std::move(onComplete)] {
        if (done) done();
    });
}

void SandboxAdNetwork::Load(const AdRequest& request, LoadCallback onDone) {
    const ServicesSettings& s = core_->settings;
    const int tier = TierOf(s, request.format, request.adUnitId);
    if (tier < 0) {
        AdError error{1, "Unknown ad unit '" + request.adUnitId + "'"};
        // An unknown unit has no tier to take a delay from, hence the fixed one.
        core_->worker.Post(kUnknownUnitDelay, [onDone, error] { onDone(nullptr, error); });
        return;
    }
    const SandboxFill& fill = s.primaryTiers[tier];
    if (!core_->online) {
        // Being offline still costs the tier's load delay, so the failure arrives no sooner than
        // an ad would.
        core_->worker.Post(fill.loadDelay, [onDone] { onDone(nullptr, AdError{2, "No internet connection"}); });
        return;
    }
    std::uniform_real_distribution<double> roll(0.0, 1.0);
    // The draw lies in [0, 1), so a rate of 0 never fills and 1 does. At 0.3, a draw of 0.25 fills
    // and 0.3 does not. Drawing changes the shared generator, so Load calls must not overlap.
    if (!(roll(core_->rng) < fill.fillRate)) {
        core_->worker.Post(fill.loadDelay, [onDone] { onDone(nullptr, AdError{3, "No fill"}); });
        return;
    }
    // Banners receive the interstitial length too, but ShowBanner does not read it.
    const double seconds = request.format == AdFormat::Rewarded ? s.rewardedSeconds : s.interstitialSeconds;
    // The extra counts only when it is present with a non-empty value.
    auto collapsible = request.extras.find("collapsible");
    auto ad = std::make_shared<SandboxAd>(core_, request.format, request.adUnitId, tier,
                                          AdValue{fill.valueMicros, "USD", AdValuePrecision::Estimated},
                                          collapsible != request.extras.end() && !collapsible->second.empty(), seconds);
    // The ad exists from now on, but the caller first sees it when the delay ends. If the callback
    // keeps no copy, the ad goes away with the task.
    core_->worker.Post(fill.loadDelay, [onDone, ad] { onDone(ad, std::nullopt); });
}

}  // namespace fw
