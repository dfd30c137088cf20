#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace fw::engine {
class GameObject;
class Label;
}  // namespace fw::engine

namespace fw {

class PracticeGame;

/// The practice range's end: a "Finish" button at the top while the round runs, and when the
/// round is over a panel with the score, the fight report, "Watch again" (the replay of the
/// round just played), "Keep replay" (pins it in the data folder) and another round. A replayed
/// round shows the replay's own panel instead. With --autoplay the report opens by itself.
class PracticeResult : public engine::Component {
public:
    engine::Ref<PracticeGame> game;

    static PracticeResult* Create(PracticeGame& game);

    /// The panel is showing.
    bool Open() const;
    /// The buttons' work.
    void ShowReport();
    void WatchAgain();
    void KeepReplay();
    void PlayAgain();

    void Start() override;
    void OnDestroy() override;

private:
    void Show();
    engine::Ref<engine::GameObject> finish_, panel_;
    engine::Ref<engine::Label> score_, kept_;
    engine::ListenerId listener_ = 0;
};

}  // namespace fw
