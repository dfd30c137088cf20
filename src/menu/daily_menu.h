#pragma once

namespace fw::engine {
class GameObject;
}

namespace fw {

class OutMenuUI;
class PanelsController;

/// The daily features in the main menu: the daily reward (panel 1), the daily missions (panel 3),
/// today's deal and the free trial (panels 7 and 8) on a UI root of their own, below the display
/// layer so the deal's and the trial's preview fighters stand in front of them; and a row of four
/// buttons on the front screen, each with its badge. Closing a panel shows the front screen.
void AddDailyToMenu(PanelsController& controller, OutMenuUI& front);

/// The day the front screen last looked at the calendar in this run. NewDaySeen moves it to
/// today and says whether it changed since the last look (false for the first look).
struct DailyDayWatch {
    static bool NewDaySeen();
    /// Forgets the last look (tests).
    static void Reset();
};

}  // namespace fw
