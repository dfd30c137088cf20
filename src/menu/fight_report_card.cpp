/*
 * Opens a full-screen overlay that shows one fight's report as sentences, a health chart and an
 * effect table. Open does all the work in one go: it builds the report, stores it in the card, and
 * lays out labels from it at fixed positions around the panel's centre. Nothing is refreshed
 * afterwards, so another fight needs another card. Close destroys the whole overlay.
 */
#include "menu/fight_report_card.h"

#include <algorithm>
#include <string>

#include "combat/combat_record.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "menu/fight_report_chart.h"
#include "modes/hud_widgets.h"

namespace fw {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Color kMuted = Color::FromBytes(176, 190, 214);
constexpr Color kBlue = Color::FromBytes(110, 170, 255);
constexpr Color kRed = Color::FromBytes(255, 120, 110);
// The seventh line lies at -335 + 6 × 52 = -23, just above the table's heading at 20, so another
// line would run into it.
constexpr int kMostLines = 7;
// The ninth row lies at 20 + 9 × 38 = 362, inside the panel's lower edge at 480. Further rows are
// cut in table order, so the last ones, such as Skills, go first.
constexpr int kMostRows = 9;

// Sets the pivot to the side the text is aligned to, so that `pos` is its left end, right end or
// middle. The columns below rely on this to line up.
engine::Label* Text(GameObject& parent, const std::string& name, Vec2 pos, int size, engine::TextAlignH align,
                    Color color = Color::White) {
    engine::Label* l = hud::AddLabel(parent, name, Anchor::None, pos, size, align);
    l->pivot = {align == engine::TextAlignH::Left ? 0.0f : align == engine::TextAlignH::Right ? 1.0f : 0.5f, 0.5f};
    l->color = color;
    return l;
}

}  // namespace

// `parent` serves only to find the layer to open above; the overlay is not made its child. A null
// record is allowed and leaves the report empty, which gives the "Nothing happened." texts. The
// record is read during this call and not kept by it.
FightReportCard* FightReportCard::Open(GameObject& parent, std::shared_ptr<const CombatRecord> record, int yours) {
    // A root of its own in the layer just over the screen it opens on: over that screen's
    // panels and over what is drawn in their layer after them (the showcase fighters).
    const engine::UIRoot* over = parent.GetComponentInParent<engine::UIRoot>();
    GameObject* screen = GameObject::Create("FightReport");
    auto* root = screen->AddComponent<engine::UIRoot>();
    root->sortingLayer = (over ? over->sortingLayer : engine::UIRoot::kSortingLayer) + 1;
    auto* dim = screen->AddComponent<engine::Sprite>("ui_white", 1920.0f, 1080.0f);
    dim->anchor = Anchor::Center;
    dim->color = Color{0.0f, 0.0f, 0.0f, 0.55f};
    dim->blocksInput = true;
    dim->depth = 50;
    auto* card = screen->AddComponent<FightReportCard>();
    if (record) card->report = BuildFightReport(*record, ReportSides{.yours = yours});
    // Refers to the card's own copy, so the report has to be filled in before the layout starts.
    const FightReport& r = card->report;

    GameObject* panel = screen->CreateChild("Card");
    auto* box = panel->AddComponent<engine::Sprite>("ui_panel", 1640.0f, 960.0f);
    box->anchor = Anchor::Center;
    Text(*panel, "Title", {-780.0f, -420.0f}, 60, engine::TextAlignH::Left)->text = "Fight report";
    Text(*panel, "Length", {780.0f, -420.0f}, 34, engine::TextAlignH::Right, kMuted)->text =
        "The fight lasted " + ClockText(r.duration);

    // The sentences.
    const int lines = std::min(static_cast<int>(r.lines.size()), kMostLines);
    // The first sentence, the damage exchange, is set larger than the rest.
    for (int i = 0; i < lines; ++i) {
        engine::Label* l = Text(*panel, "Line" + std::to_string(i), {-770.0f, -335.0f + 52.0f * static_cast<float>(i)},
                                i == 0 ? 36 : 32, engine::TextAlignH::Left);
        l->text = r.lines[static_cast<std::size_t>(i)];
    }
    if (r.lines.empty())
        Text(*panel, "Line0", {-770.0f, -330.0f}, 36, engine::TextAlignH::Left)->text = "Nothing happened.";

    // The health chart, with its legend.
    GameObject* chartObj = panel->CreateChild("Health");
    auto* chart = chartObj->AddComponent<FightReportChart>();
    // The width of 720 around x = 420 gives 60 and 780, the x positions of the labels above and
    // below the chart. Change them together.
    chart->SetSize(720.0f, 230.0f);
    chart->samples = r.timeline;
    chart->duration = r.duration;
    chartObj->transform.SetLocalPosition({420.0f, -205.0f});
    Text(*panel, "HealthTitle", {60.0f, -370.0f}, 30, engine::TextAlignH::Left, kMuted)->text = "Health";
    Text(*panel, "LeftKey", {560.0f, -370.0f}, 30, engine::TextAlignH::Right, kBlue)->text = r.headings[0];
    Text(*panel, "RightKey", {780.0f, -370.0f}, 30, engine::TextAlignH::Right, kRed)->text = r.headings[1];
    Text(*panel, "Start", {60.0f, -70.0f}, 24, engine::TextAlignH::Left, kMuted)->text = "0:00";
    Text(*panel, "End", {780.0f, -70.0f}, 24, engine::TextAlignH::Right, kMuted)->text = ClockText(r.duration);

    // The effect table, across the card.
    const float top = 20.0f, rowH = 38.0f, leftColumn = 160.0f, rightColumn = 770.0f;
    Text(*panel, "EffectHead", {-770.0f, top}, 28, engine::TextAlignH::Left, kMuted)->text = "Effect";
    Text(*panel, "LeftHead", {leftColumn, top}, 28, engine::TextAlignH::Right, kBlue)->text = r.headings[0];
    Text(*panel, "RightHead", {rightColumn, top}, 28, engine::TextAlignH::Right, kRed)->text = r.headings[1];
    const int rows = std::min(static_cast<int>(r.table.size()), kMostRows);
    for (int i = 0; i < rows; ++i) {
        const FightReport::Row& row = r.table[static_cast<std::size_t>(i)];
        // The added 1 keeps the first row below the headings.
        const float y = top + rowH * static_cast<float>(i + 1);
        Text(*panel, "Effect" + std::to_string(i), {-770.0f, y}, 28, engine::TextAlignH::Left)->text = row.effect;
        for (int side = 0; side < 2; ++side) {
            const std::size_t s = static_cast<std::size_t>(side);
            std::string cell =
                row.count[s] > 0 ? std::to_string(row.count[s]) + "\xC3\x97" : std::string("\xE2\x80\x94");
            // A side with 4 crits reads "4×  +212 damage". One where the effect never fired shows
            // just a dash, since its amount is empty.
            if (!row.amount[s].empty()) cell += "  " + row.amount[s];
            Text(*panel, "Cell" + std::to_string(i) + "_" + std::to_string(side),
                 {side == 0 ? leftColumn : rightColumn, y}, 28, engine::TextAlignH::Right)
                ->text = cell;
        }
    }
    if (r.table.empty())
        Text(*panel, "NoEffects", {-770.0f, top + rowH}, 26, engine::TextAlignH::Left, kMuted)->text =
            "No item effect fired in this fight.";

    engine::Button* close =
        hud::AddButton(*panel, "Close", "ui_btn_normal", Anchor::None, {640.0f, 405.0f}, {240.0f, 90.0f}, "Close", 34);
    // The click handler holds a Ref instead of the raw pointer and tests it, so a click that comes
    // when the card is gone does nothing.
    engine::Ref<FightReportCard> self(card);
    close->onClick.Add([self] {
        if (FightReportCard* c = self.Get()) c->Close();
    });
    return card;
}

// The card is a component of the overlay's root object, so destroying that object takes the
// dimming, the panel and its contents with it. The card must not be used afterwards.
void FightReportCard::Close() { engine::Destroy(gameObject); }

}  // namespace fw
