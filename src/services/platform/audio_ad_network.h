#pragma once

#include <functional>
#include <memory>
#include <string>

namespace fw {

enum class AudioAdLogLevel { None, Error, Debug };

/// Where an audio icon ad sits: a corner of the screen plus offsets in layout pixels.
enum class AudioIconCorner { TopLeft, TopRight, BottomLeft, BottomRight };

/// What an audio-ad placement reports.
/// @warning Every callback comes on the network's own thread, never the main thread.
struct AudioAdListener {
    std::function<void(bool isAvailable)> onAvailabilityChanged;
    std::function<void()> onShow;
    std::function<void(const std::string& error)> onShowFailed;
    std::function<void()> onClose;
    std::function<void()> onClick;
    std::function<void()> onPause;
    std::function<void()> onResume;
    std::function<void(bool muted)> onMute;
    std::function<void()> onImpression;
    std::function<void(int amount)> onReward;
    std::function<void()> onRewardedPopupAppear;
};

/// One audio icon ad placement: plays a short audio ad with a small icon on screen. Main thread.
class AudioAdPlacement {
public:
    virtual ~AudioAdPlacement() = default;
    virtual void SetListener(AudioAdListener listener) = 0;
    virtual void SetPosition(AudioIconCorner corner, int offsetX, int offsetY) = 0;
    /// Icon size in layout pixels.
    virtual void SetSize(int size) = 0;
    /// An ad is loaded and may be shown.
    virtual bool IsAvailable() const = 0;
    virtual void Show() = 0;
    /// Stops the ad and removes its icon.
    virtual void Close() = 0;
};

/// The audio-ad network. Main thread.
class AudioAdNetwork {
public:
    /// Both callbacks come once, on the network's thread; clear them with ClearInitCallbacks.
    struct InitCallbacks {
        std::function<void()> onFinished;
        std::function<void(const std::string& error)> onFailed;
    };

    virtual ~AudioAdNetwork() = default;
    virtual void SetLogLevel(AudioAdLogLevel level) = 0;
    /// `appKey` is the 36-character application id.
    virtual void Initialize(const std::string& appKey, InitCallbacks callbacks) = 0;
    /// Unsubscribes from the initialisation notifications.
    virtual void ClearInitCallbacks() = 0;
    virtual std::shared_ptr<AudioAdPlacement> CreateIconAd(const std::string& placementId) = 0;
    /// The application paused (true) or resumed (false).
    virtual void Pause(bool paused) = 0;
};

}  // namespace fw
