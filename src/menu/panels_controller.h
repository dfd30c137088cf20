#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

class ArmoryUI;
class OutMenuUI;

/// Switches the menu scene's full-screen panels, and takes the back key (Esc, or the back
/// button of a phone) for the whole menu.
///
/// Panel indices are fixed: 0 the front screen, 1 the daily reward, 2 the settings, 3 the
/// daily missions, 4 the armory, 5 the campaign map; the game adds 6, the practice range's
/// setup, 7 today's deal and 8 the free trial. An index whose panel this game does not have holds null.
class PanelsController : public engine::Component {
public:
    static constexpr int FrontScreen = 0;
    static constexpr int DailyReward = 1;
    static constexpr int Settings = 2;
    static constexpr int DailyMissions = 3;
    static constexpr int Armory = 4;
    static constexpr int CampaignMap = 5;
    static constexpr int PracticeSetup = 6;
    static constexpr int TodayDeal = 7;
    static constexpr int TodayTry = 8;

    std::vector<engine::Ref<engine::GameObject>> panels;
    /// The "Quit?" dialog the back key opens on the front screen.
    engine::Ref<engine::GameObject> quitDialog;
    /// The front screen, whose arrival runs once the panels are in place.
    engine::Ref<OutMenuUI> outMenu;
    /// The armory (panel 4): it opens and closes through its own Open and Close, which also
    /// show and hide its preview fighter, and takes Esc itself while open.
    engine::Ref<ArmoryUI> armory;

    /// True when panel `i` exists in this game.
    bool HasPanel(int i) const;
    /// The index of the panel shown, or −1.
    int Current() const;

    /// Game time runs, panel 0 shows and so does the currency header; then the front screen's
    /// arrival (OutMenuUI::Arrive) may open another panel.
    void Start() override;
    /// The back key.
    void Update() override;
    /// Notes whether the armory was open, so its own Esc is not taken twice.
    void LateUpdate() override;

    /// Hides every panel, then shows panel `i`. A panel the game does not have is reported in
    /// the log and the panels stay as they are.
    void ShowPanel(int i);
    /// Hides every panel, then shows `o`.
    void ShowPanel(engine::GameObject* o);
    void ShowOutMenu() { ShowPanel(FrontScreen); }
    /// Panel 4, the armory, on the loadout view (its ShowLoadOut without a change).
    void ShowLoadout();
    /// Panel 4, the armory, on the forge view.
    void ShowCraft();

    /// What the back key does: closes the quit dialog, else the shop hub's topmost dialog, else
    /// goes back to the front screen from any other panel, else asks "Quit?".
    void Back();
    /// Opens or closes the quit dialog; QuitGame ends the program.
    void ShowQuit(bool show);
    void QuitGame();

private:
    bool armoryWasOpen_ = false;
};

}  // namespace fw
