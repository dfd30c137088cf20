#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class Button;
class GameObject;
class Label;
}  // namespace fw::engine

namespace fw {

class PreviewFighter;

/// The daily trial screen: today's strong outfit and bow on a preview fighter, one free survival
/// match with them, four more for a rewarded video each, and a common chest once a try was made.
/// The game data keeps the day's record (TryCount, TryOutfit, TryBow, TryClaim).
class TodayTryUI : public engine::Component {
public:
    /// Tries a day in all (one free, then videos).
    static constexpr std::int32_t MaxTries = 5;

    /// What the screen shows for a count of tries and the claim flag.
    struct View {
        bool freeButton = false, videoButton = false, claimButton = false;
        bool videoClickable = false;
        std::string videoSprite;
        std::string videoLeft;
        std::string claimDesc;
    };
    /// Free button at count 0; video button above 0, clickable below 5, "ui_btn_normal" above 4
    /// else "ui_btn_green"; claim while a try was made and the gift is not claimed; "Today's left: "
    /// and 5 − count held to 0..5; "Try once to get this gift" at 0, "Comeback tomorrow for more"
    /// once claimed, "" otherwise.
    static View ViewOf(std::int32_t tryCount, std::int32_t tryClaim);

    engine::Ref<PreviewFighter> dummyStickman;
    engine::Ref<engine::GameObject> FreeTryButton, VideoTryButton, ClaimRewardButton;
    engine::Ref<engine::Label> lbClaimDesc, lbVideoLeft;
    /// The video button's sprite.
    engine::Ref<engine::Button> sprVideoTry;

    /// The screen (inactive) under `parent`. Its UI root must sit below the "UpOfUp" layer for
    /// the preview fighter to show.
    static TodayTryUI* Create(engine::GameObject& parent);

    /// The refresh, each time the screen shows.
    void OnEnable() override;
    void Refresh();
    /// The free button (and a finished video): counts the try and starts the trial match. Refused
    /// with a notice, counting nothing, when the game has no survival match to start.
    void TryThisLoadout();
    /// A rewarded video, then TryThisLoadout; nothing once five tries were made.
    void WatchVideoToTryThisLoadout();
    /// A common chest once a day after a try; the claim is stored only when the chest opened.
    void ClaimReward();
    void Close();
    /// Runs after Close hides the panel (the front screen refreshes its badges).
    std::function<void()> onClosed;
};

}  // namespace fw
