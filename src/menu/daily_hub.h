#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class GameObject;
class Label;
}  // namespace fw::engine

namespace fw {

class HollidayBoxRewardUI;
class VictorySpinUI;

/// The long-lived home of the screens a won match opens over any scene: the victory spin and the
/// holiday box, on a UI root of their own above the scenes' screens, and the notice line of the
/// daily screens (a root just above the shop hub's dialogs). While it lives it is the match frame's way to both
/// (Game::shopHooks), where no other hub has taken them.
///
/// One instance, reached through `instance`; a later copy destroys its own object.
class DailyHub : public engine::Component {
public:
    static inline DailyHub* instance = nullptr;
    /// Seconds a notice stays.
    static constexpr float NoticeSeconds = 3.0f;

    engine::Ref<VictorySpinUI> victorySpinUI;
    engine::Ref<HollidayBoxRewardUI> hollidayBoxUI;
    engine::Ref<engine::Label> lbNotice;

    /// The hub, made on first use.
    static DailyHub* Ensure();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Shows the spin panel and opens it for `level`.
    void ShowVictorySpin(int level);
    /// With `num` above 0, shows the holiday box with `num` boxes for `level`; nothing for 0.
    void ShowHollidayBox(int num, int level);
    /// Shows `text` on the notice line for NoticeSeconds.
    void ShowNotice(const std::string& text);
    /// True while the spin or the holiday box is open (they close only through Continue).
    bool DialogOpen() const;
    /// The back key: presses Continue on the open spin or holiday box once it is offered. True
    /// while either is open (the key goes no further), false when neither is.
    bool CloseTopDialog();

private:
    float noticeLeft_ = 0.0f;
    bool ownSpinHook_ = false, ownBoxHook_ = false;
};

}  // namespace fw
