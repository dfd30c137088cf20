#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class GameObject;
class Label;
}  // namespace fw::engine

namespace fw {

/// A full-screen test ad (or test form) as a sandbox service puts it on screen.
struct TestAdContent {
    /// Large heading; every sandbox ad says plainly that it is one.
    std::string title = "Test ad";
    /// What is showing, e.g. "Rewarded video".
    std::string kind;
    /// Where it comes from, e.g. "Primary network · High tier · fw-reward-high".
    std::string detail;
    /// Real seconds until the ad has been watched to the end.
    double seconds = 5.0;
    /// The countdown promises a reward ("Reward in 3 s").
    bool rewarded = false;
    /// A captioned button instead of the close cross (forms: "Accept").
    std::string buttonCaption;
};

/// What the screen tells the service that showed a full-screen ad. Called on the main thread.
struct TestAdEvents {
    std::function<void()> onFinished;  ///< the countdown ran out: watched to the end
    std::function<void()> onClosed;    ///< closed by the player, or by itself (see autoFinish)
};

/// The sandbox services' own screen, drawn above every scene: one full-screen test ad at a time
/// (a panel marked "Test ad" with a countdown and a close button), banner strips at the bottom
/// or top of the screen, and the small icon of an audio ad.
///
/// Made on first use and kept across scene loads. The countdowns run in real time (they go on
/// while the game is paused by its time scale). Main thread only.
class TestAdScreen : public engine::Component {
public:
    static inline TestAdScreen* instance = nullptr;
    /// Test ads close by themselves once their countdown has run out, so scripted runs
    /// (--headless, --autoplay) never wait on one.
    static inline bool autoFinish = false;

    /// The live screen, made when there is none.
    static TestAdScreen& Get();

    TestAdScreen() = default;
    TestAdScreen(const TestAdScreen&) = delete;
    TestAdScreen& operator=(const TestAdScreen&) = delete;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Puts the panel up. Returns its id, or 0 when another full-screen ad is showing.
    int ShowFullScreen(const TestAdContent& content, TestAdEvents events);
    /// The id of the panel on screen (0: none).
    int FullScreenId() const { return panelId_; }
    /// Real seconds left on the panel's countdown (0 once finished or with no panel).
    double SecondsLeft() const { return panelId_ ? secondsLeft_ : 0.0; }
    /// The close button: takes the panel down and reports onClosed.
    void CloseFullScreen();
    /// Takes panel `id` down without telling anyone (its ad was destroyed).
    void Dismiss(int id);

    /// A strip across the bottom (or the top) of the screen with `text`. Returns its id.
    int ShowStrip(const std::string& text, bool top);
    void HideStrip(int id);
    bool StripShowing(int id) const;
    /// The strips on screen, bottom ones first (their texts).
    std::vector<std::string> StripTexts() const;

    /// The audio ad's icon: `size` layout pixels, `offsetX`, `offsetY` from the top-left
    /// corner. It stays `seconds` real seconds (paused while `SetAudioPaused(true)`), then
    /// goes and reports onFinished; a tap reports onClick. Replaces an icon already shown.
    void ShowAudioIcon(float offsetX, float offsetY, float size, double seconds, std::function<void()> onClick,
                       std::function<void()> onFinished);
    void HideAudioIcon();
    void SetAudioPaused(bool paused) { audioPaused_ = paused; }
    bool AudioIconShowing() const { return audioShowing_; }

private:
    struct Strip {
        int id;
        bool top;
        engine::Ref<engine::GameObject> object;
    };
    void Build();
    void FinishCountdown();
    void RefreshCountdown();
    void LayoutStrips();

    engine::Ref<engine::GameObject> panel_;
    engine::Ref<engine::Label> kindLabel_, detailLabel_, countdownLabel_, titleLabel_, buttonLabel_;
    engine::Ref<engine::GameObject> closeButton_, captionButton_;
    engine::Ref<engine::GameObject> audioIcon_;

    TestAdContent content_;
    TestAdEvents events_;
    int panelId_ = 0;
    double secondsLeft_ = 0.0;
    bool finished_ = false;
    int nextId_ = 0;
    std::vector<Strip> strips_;

    bool audioShowing_ = false;
    bool audioPaused_ = false;
    double audioLeft_ = 0.0;
    std::function<void()> audioFinished_;
};

}  // namespace fw
