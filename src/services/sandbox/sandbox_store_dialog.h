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

/// What the sandbox store asks the player to approve.
struct StoreDialogContent {
    /// One line per product: its name and price.
    std::vector<std::string> lines;
    /// The total, as the store writes prices ("$4.99").
    std::string total;
};

/// The sandbox store's confirmation, drawn above every scene like a platform's payment sheet:
/// it says plainly "Test purchase — no money is charged", lists what is bought and asks Buy or
/// Cancel. Esc cancels (unless the game's screens take the back key and pass it on, see
/// handlesBackKey). Main thread only; made on first use and kept across scene loads.
class SandboxStoreDialog : public engine::Component {
public:
    static inline SandboxStoreDialog* instance = nullptr;
    static constexpr const char* Heading = "Test purchase \u2014 no money is charged";
    /// The sheet answers Esc itself. A game whose screens route the back key (the shop) turns
    /// this off and cancels the sheet through Answer(false) when the key comes, so one press
    /// does one thing.
    static inline bool handlesBackKey = true;

    /// The live dialog, made when there is none.
    static SandboxStoreDialog& Get();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Puts the dialog up; `answer(true)` comes when the player buys, `answer(false)` when they
    /// cancel (on the main thread, from the click). False when a dialog is open already.
    bool Show(const StoreDialogContent& content, std::function<void(bool bought)> answer);
    bool IsOpen() const { return open_; }
    /// Answers the open dialog as the buttons do (Buy: true). Nothing when none is open.
    void Answer(bool buy);

private:
    void Build();

    engine::Ref<engine::GameObject> panel_;
    engine::Ref<engine::Label> linesLabel_, totalLabel_;
    std::function<void(bool)> answer_;
    bool open_ = false;
};

}  // namespace fw
