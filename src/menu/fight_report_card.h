#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "menu/fight_report.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

class CombatRecord;

/// The fight report as a card over the post-game screen: the headline sentences on the left,
/// the health chart and the effect table on the right, a Close button. It takes the pointer
/// while open, so nothing behind it is pressed by mistake.
class FightReportCard : public engine::Component {
public:
    FightReport report;

    /// Builds and opens the card over the screen `parent` belongs to (an object under a
    /// UIRoot), in a root of its own in the layer above that screen's. `yours` as in ReportSides (0
    /// left, 1 right, -1 for two players).
    static FightReportCard* Open(engine::GameObject& parent, std::shared_ptr<const CombatRecord> record, int yours);
    void Close();
};

}  // namespace fw
