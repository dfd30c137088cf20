/*
 * Imitates an audio-ad network whose icon placements keep themselves stocked. A placement loads,
 * becomes available, is spent by Show, plays as an icon on TestAdScreen and loads again once
 * closed; a load that does not fill is retried. Delays and listener calls run on the worker
 * thread, while loads, shows and the random source belong to the main thread, so worker jobs hand
 * follow-up loads back through MainThreadQueue. Core and the placements hold each other weakly, so
 * neither keeps the other alive.
 */
#include "services/sandbox/sandbox_audio_ad_network.h"

#include <mutex>
#include <random>
#include <vector>

#include "engine/core/main_thread_queue.h"
#include "engine/ui/ui_root.h"
#include "services/sandbox/sandbox_worker.h"
#include "services/sandbox/test_ad_screen.h"

namespace fw {

namespace {
// The wait after a load that did not fill, on top of the load delay: with a loadDelay of 2 seconds
// an unfilled placement tries every 12 seconds.
constexpr double kRetrySeconds = 10.0;
class SandboxAudioPlacement;
}  // namespace

struct SandboxAudioAdNetwork::Core {
    ServicesSettings settings;
    bool online = true;
    // Guards the init callbacks and the two fields after them; settings and online are written
    // only by the constructor, so they are read without it.
    std::mutex mutex;
    InitCallbacks init;
    AudioAdLogLevel logLevel = AudioAdLogLevel::Error;
    bool initialized = false;
    // Main thread only.
    std::mt19937 rng{std::random_device{}()};
    std::vector<std::weak_ptr<SandboxAudioPlacement>> placements;
    SandboxWorker worker;  // last: it stops before the rest goes
};

namespace {

using Core = SandboxAudioAdNetwork::Core;

// mutex_ guards listener_, available_ and playing_, which both threads touch; the corner, offsets
// and size have no guard. It must be owned by a shared_ptr, because it hands out weak_from_this
// and shared_from_this.
class SandboxAudioPlacement : public AudioAdPlacement, public std::enable_shared_from_this<SandboxAudioPlacement> {
public:
    SandboxAudioPlacement(std::weak_ptr<Core> core, std::string id) : core_(std::move(core)), id_(std::move(id)) {}

    void SetListener(AudioAdListener listener) override {
        std::lock_guard lock(mutex_);
        listener_ = std::move(listener);
    }
    void SetPosition(AudioIconCorner corner, int offsetX, int offsetY) override {
        corner_ = corner;
        offsetX_ = offsetX;
        offsetY_ = offsetY;
    }
    void SetSize(int size) override { size_ = size; }
    bool IsAvailable() const override {
        std::lock_guard lock(mutex_);
        return available_;
    }

    // Main thread: starts a load (the first one, after a show, or a retry).
    void Load() {
        auto core = core_.lock();
        if (!core) return;
        std::uniform_real_distribution<double> roll(0.0, 1.0);
        // The roll lies in [0, 1): a fillRate of 0 never fills and 1 fills whenever online; at 0.8
        // a roll of 0.79 fills and 0.8 does not.
        const bool filled = core->online && roll(core->rng) < core->settings.audio.fillRate;
        std::weak_ptr<SandboxAudioPlacement> weak = weak_from_this();
        core->worker.Post(core->settings.audio.loadDelay, [weak, filled] {
            auto self = weak.lock();
            if (!self) return;
            if (filled) {
                AudioAdListener l;
                {
                    std::lock_guard lock(self->mutex_);
                    self->available_ = true;
                    // Copied under the lock and called after it is released, so a handler may call
                    // IsAvailable or SetListener without a deadlock.
                    l = self->listener_;
                }
                if (l.onAvailabilityChanged) l.onAvailabilityChanged(true);
            } else {
                // The next try is the main thread's (it owns the random source).
                engine::MainThreadQueue::Post([weak] {
                    if (auto again = weak.lock()) again->RetryLater();
                });
            }
        });
    }

    void Show() override {
        {
            std::lock_guard lock(mutex_);
            if (!available_ || playing_) {
                // The mutex is still held here. That works because Deliver only queues a job,
                // which takes the mutex later on the worker thread.
                Deliver([](const AudioAdListener& l) {
                    if (l.onShowFailed) l.onShowFailed("No audio ad is available");
                });
                return;
            }
            available_ = false;
            playing_ = true;
        }
        auto core = core_.lock();
        if (!core) return;
        const float size = static_cast<float>(size_);
        float x = static_cast<float>(offsetX_), y = static_cast<float>(offsetY_);
        // Offsets count inward from the chosen corner: size 70 with offset 20 on the right gives x
        // = kLayoutWidth - 90.
        if (corner_ == AudioIconCorner::TopRight || corner_ == AudioIconCorner::BottomRight)
            x = engine::UIRoot::kLayoutWidth - size - x;
        if (corner_ == AudioIconCorner::BottomLeft || corner_ == AudioIconCorner::BottomRight)
            y = engine::UIRoot::kLayoutHeight - size - y;
        std::weak_ptr<SandboxAudioPlacement> weak = weak_from_this();
        // Both icon callbacks hold the placement weakly, so a running ad does not keep alive a
        // placement the caller has released.
        TestAdScreen::Get().ShowAudioIcon(
            x, y, size, core->settings.audioSeconds,
            [weak] {
                if (auto self = weak.lock())
                    self->Deliver([](const AudioAdListener& l) {
                        if (l.onClick) l.onClick();
                    });
            },
            [weak] {
                if (auto self = weak.lock()) self->Ended();
            });
        // One job makes these calls, so a listener always hears that the ad is gone before it
        // hears of the show.
        Deliver([](const AudioAdListener& l) {
            if (l.onAvailabilityChanged) l.onAvailabilityChanged(false);
            if (l.onShow) l.onShow();
            if (l.onImpression) l.onImpression();
        });
    }

    // Ends a playing ad early through the same Ended as one that ran out, so onClose and the next
    // load follow either way; with nothing playing no callback comes.
    void Close() override {
        {
            std::lock_guard lock(mutex_);
            if (!playing_) return;
        }
        if (TestAdScreen::instance) TestAdScreen::instance->HideAudioIcon();
        Ended();
    }

    // Main thread.
    void Pause(bool paused) {
        {
            std::lock_guard lock(mutex_);
            if (!playing_) return;
        }
        if (TestAdScreen::instance) TestAdScreen::instance->SetAudioPaused(paused);
        Deliver([paused](const AudioAdListener& l) {
            auto& call = paused ? l.onPause : l.onResume;
            if (call) call();
        });
    }

private:
    void RetryLater() {
        auto core = core_.lock();
        if (!core) return;
        std::weak_ptr<SandboxAudioPlacement> weak = weak_from_this();
        core->worker.Post(kRetrySeconds, [weak] {
            engine::MainThreadQueue::Post([weak] {
                if (auto self = weak.lock()) self->Load();
            });
        });
    }

    // Must run on the main thread, because Load draws from the random source.
    void Ended() {
        {
            std::lock_guard lock(mutex_);
            playing_ = false;
        }
        Deliver([](const AudioAdListener& l) {
            if (l.onClose) l.onClose();
        });
        Load();
    }

    // The job owns the placement until it has run, so a report already queued survives the
    // caller's release. The listener is read when the job runs, so one set in the meantime gets
    // the report.
    template <typename Call>
    void Deliver(Call call) {
        auto core = core_.lock();
        if (!core) return;
        core->worker.Post(0.0, [self = shared_from_this(), call] {
            AudioAdListener l;
            {
                std::lock_guard lock(self->mutex_);
                l = self->listener_;
            }
            call(l);
        });
    }

    std::weak_ptr<Core> core_;
    const std::string id_;
    mutable std::mutex mutex_;
    AudioAdListener listener_;
    bool available_ = false;
    bool playing_ = false;
    // Main thread only.
    AudioIconCorner corner_ = AudioIconCorner::TopLeft;
    int offsetX_ = 0, offsetY_ = 0, size_ = 70;
};

}  // namespace

SandboxAudioAdNetwork::SandboxAudioAdNetwork(const ServicesSettings& settings, bool online)
    : core_(std::make_shared<Core>()) {
    core_->settings = settings;
    core_->online = online;
}

SandboxAudioAdNetwork::~SandboxAudioAdNetwork() {
    if (TestAdScreen::instance) TestAdScreen::instance->HideAudioIcon();
}

void SandboxAudioAdNetwork::SetLogLevel(AudioAdLogLevel level) {
    std::lock_guard lock(core_->mutex);
    core_->logLevel = level;
}

void SandboxAudioAdNetwork::Initialize(const std::string& appKey, InitCallbacks callbacks) {
    {
        std::lock_guard lock(core_->mutex);
        core_->init = std::move(callbacks);
    }
    Core* core = core_.get();
    const bool valid = appKey.size() == 36;
    core_->worker.Post(0.0, [core, valid] {
        InitCallbacks init;
        {
            std::lock_guard lock(core->mutex);
            core->initialized = valid;
            // Read when the job runs, not when it is queued: ClearInitCallbacks called before then
            // silences the result.
            init = core->init;
        }
        if (valid && init.onFinished) init.onFinished();
        if (!valid && init.onFailed) init.onFailed("the application key must have 36 characters");
    });
}

void SandboxAudioAdNetwork::ClearInitCallbacks() {
    std::lock_guard lock(core_->mutex);
    core_->init = {};
}

std::shared_ptr<AudioAdPlacement> SandboxAudioAdNetwork::CreateIconAd(const std::string& placementId) {
    auto placement = std::make_shared<SandboxAudioPlacement>(core_, placementId);
    core_->placements.push_back(placement);
    // The first load starts next frame, once the caller has set its listener.
    std::weak_ptr<SandboxAudioPlacement> weak = placement;
    engine::MainThreadQueue::Post([weak] {
        if (auto p = weak.lock()) p->Load();
    });
    return placement;
}

void SandboxAudioAdNetwork::Pause(bool paused) {
    // Released placements are skipped, and of the live ones only those playing react.
    for (auto& weak : core_->placements)
        if (auto p = weak.lock()) p->Pause(paused);
}

}  // namespace fw
