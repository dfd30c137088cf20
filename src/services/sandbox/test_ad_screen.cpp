/*
 * Draws the sandbox's test ads and forms over the game: one full-screen panel, any number of
 * banner strips and one audio icon. The panel is built once, hidden, and refilled for each ad,
 * while strips and the icon are made and destroyed on demand. Update runs both countdowns and
 * reports their end through the callbacks handed in by the caller. State is cleared before a
 * closing callback runs, so that callback can put up the next ad straight away.
 */
#include "services/sandbox/test_ad_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/color.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "services/sandbox/sandbox_widgets.h"

namespace fw {

using namespace engine;

namespace {

// Above every scene's screens, so a test ad covers the game like a real one.
constexpr int kSortingLayer = UIRoot::kSortingLayer + 200;
// Also the step by which strips on the same edge are stacked.
constexpr float kStripHeight = 110.0f;

using sandbox_ui::AddLabel;
using sandbox_ui::Child;

const Color kInk = Color::FromBytes(235, 240, 255);
const Color kGold = Color::FromBytes(255, 205, 60);

}  // namespace

// Relies on AddComponent running Awake at once: Awake claims the instance that is dereferenced on
// return.
TestAdScreen& TestAdScreen::Get() {
    if (!instance) {
        GameObject* o = GameObject::Create("TestAds");
        o->AddComponent<TestAdScreen>();
    }
    return *instance;
}

void TestAdScreen::Awake() {
    if (!ClaimSingleInstance(this)) return;
    Build();
}

void TestAdScreen::OnDestroy() { ReleaseSingleInstance(this); }

void TestAdScreen::Build() {
    auto* root = gameObject->AddComponent<UIRoot>();
    root->sortingLayer = kSortingLayer;

    GameObject* panel = Child(gameObject, "Test ad panel", {0, 0});
    panel_ = Ref<GameObject>(panel);
    // The backdrop takes every pointer: nothing of the game can be touched through an ad.
    sandbox_ui::AddBlockingBackdrop(panel, Color::FromBytes(12, 14, 22, 245));

    GameObject* frame = Child(panel, "frame", {960, 540});
    frame->AddComponent<Sprite>("ui_panel_dark", 1240, 700);
    titleLabel_ = Ref<Label>(AddLabel(panel, "title", {960, 300}, 110, true, kGold));
    AddLabel(panel, "sandbox", {960, 395}, 32, false, Color::FromBytes(170, 180, 200))->text =
        "Sandbox: no real ad is shown and no money changes hands";
    kindLabel_ = Ref<Label>(AddLabel(panel, "kind", {960, 490}, 56, true, kInk));
    detailLabel_ = Ref<Label>(AddLabel(panel, "detail", {960, 565}, 34, false, Color::FromBytes(170, 180, 200)));
    countdownLabel_ = Ref<Label>(AddLabel(panel, "countdown", {960, 690}, 60, true, kInk));

    // The cross and the captioned button both close the panel; ShowFullScreen activates one of the
    // two, depending on whether there is a caption.
    GameObject* close = Child(panel, "close", {1810, 110});
    auto* closeBtn = close->AddComponent<Button>("ui_btn_close", 120, 120);
    closeBtn->onClick.Add([this] { CloseFullScreen(); });
    closeButton_ = Ref<GameObject>(close);

    GameObject* caption = Child(panel, "accept", {960, 820});
    auto* captionBtn = caption->AddComponent<Button>("ui_btn_green", 360, 110);
    captionBtn->onClick.Add([this] { CloseFullScreen(); });
    auto* captionLabel = AddLabel(caption, "caption", {0, 0}, 44, true, Color::White);
    buttonLabel_ = Ref<Label>(captionLabel);
    captionButton_ = Ref<GameObject>(caption);

    panel->SetActive(false);
}

int TestAdScreen::ShowFullScreen(const TestAdContent& content, TestAdEvents events) {
    // A refused call leaves the showing ad alone and drops the new events without calling them.
    if (panelId_ != 0 || !panel_) return 0;
    content_ = content;
    events_ = std::move(events);
    panelId_ = ++nextId_;
    // A negative length counts as zero, and such an ad finishes on the next Update, not inside
    // this call, so the caller has its id before onFinished comes.
    secondsLeft_ = std::max(0.0, content.seconds);
    finished_ = false;
    titleLabel_->text = content.title;
    kindLabel_->text = content.kind;
    detailLabel_->text = content.detail;
    const bool captioned = !content.buttonCaption.empty();
    buttonLabel_->text = content.buttonCaption;
    closeButton_->SetActive(!captioned);
    captionButton_->SetActive(captioned);
    RefreshCountdown();
    panel_->SetActive(true);
    return panelId_;
}

void TestAdScreen::RefreshCountdown() {
    if (!countdownLabel_) return;
    // Rounded up, so the last second reads 1 and not 0: 4.2 seconds left shows 5, and 0.3 shows 1.
    const int left = static_cast<int>(std::ceil(secondsLeft_));
    if (!finished_) {
        countdownLabel_->text = content_.rewarded ? "Reward in " + std::to_string(left) + " s"
                                                  : "Ad ends in " + std::to_string(left) + " s";
    } else if (content_.rewarded) {
        countdownLabel_->text = "[3EBF00FF]Reward earned[-]: close the ad";
    } else {
        countdownLabel_->text = content_.buttonCaption.empty() ? "Close the ad" : "";
    }
}

void TestAdScreen::FinishCountdown() {
    // Set before the callback, so Update does not count this panel down again and the label
    // already shows the final text.
    finished_ = true;
    secondsLeft_ = 0.0;
    RefreshCountdown();
    const int id = panelId_;
    // Called through a copy, because the callback may close or dismiss the panel, which clears
    // events_ while the function would still be running.
    if (auto done = events_.onFinished) done();
    // Scripted runs have nobody to press the button.
    if (autoFinish && panelId_ == id) CloseFullScreen();
}

void TestAdScreen::Update() {
    const double dt = Time::unscaledDeltaTime;
    if (panelId_ != 0 && !finished_) {
        secondsLeft_ -= dt;
        if (secondsLeft_ <= 0.0)
            FinishCountdown();
        else
            RefreshCountdown();
    }
    if (audioShowing_ && !audioPaused_) {
        audioLeft_ -= dt;
        if (audioLeft_ <= 0.0) {
            // Taken out first, since HideAudioIcon clears audioFinished_. The callback runs last
            // and may show a new icon.
            auto finished = std::move(audioFinished_);
            HideAudioIcon();
            if (finished) finished();
        }
    }
}

// May come before the countdown ends; then onClosed is called and onFinished is not. A second call
// finds id 0 and does nothing, so onClosed is reported once per panel.
void TestAdScreen::CloseFullScreen() {
    if (panelId_ == 0) return;
    panelId_ = 0;
    if (panel_) panel_->SetActive(false);
    // Moved to a local so that onClosed can call ShowFullScreen, which fills events_ again.
    TestAdEvents events = std::move(events_);
    events_ = {};
    if (events.onClosed) events.onClosed();
}

void TestAdScreen::Dismiss(int id) {
    // A stale id, from a panel already closed, must not take down the ad that followed it.
    if (id == 0 || id != panelId_) return;
    panelId_ = 0;
    events_ = {};
    if (panel_) panel_->SetActive(false);
}

int TestAdScreen::ShowStrip(const std::string& text, bool top) {
    GameObject* strip = Child(gameObject, top ? "Test top banner" : "Test banner", {0, 0});
    auto* back = strip->AddComponent<Sprite>("ui_white", UIRoot::kLayoutWidth, kStripHeight);
    back->pivot = {0, 0};
    back->color = top ? Color::FromBytes(40, 28, 70, 235) : Color::FromBytes(24, 44, 70, 235);
    back->blocksInput = true;
    AddLabel(strip, "text", {UIRoot::kLayoutWidth * 0.5f, kStripHeight * 0.5f}, 36, true, kInk)->text = text;
    // Strips and full-screen panels draw ids from the same counter, so an id is not shared between
    // them. It starts at 1, which keeps 0 free for "none".
    strips_.push_back({++nextId_, top, Ref<GameObject>(strip)});
    LayoutStrips();
    return strips_.back().id;
}

void TestAdScreen::LayoutStrips() {
    // Several strips on one edge stack away from it.
    float bottom = UIRoot::kLayoutHeight, topY = 0.0f;
    // Strips are placed in the order they were shown: the first three top strips sit at y 0, 110
    // and 220, and bottom strips climb from the lower edge by the same step.
    for (Strip& s : strips_) {
        GameObject* o = s.object.Get();
        if (!o) continue;
        if (s.top) {
            o->transform.SetLocalPosition({0, topY});
            topY += kStripHeight;
        } else {
            bottom -= kStripHeight;
            o->transform.SetLocalPosition({0, bottom});
        }
    }
}

void TestAdScreen::HideStrip(int id) {
    for (auto it = strips_.begin(); it != strips_.end(); ++it) {
        if (it->id != id) continue;
        Destroy(it->object.Get());
        strips_.erase(it);
        // Closes the gap: the strips further from the edge move towards it.
        LayoutStrips();
        return;
    }
}

bool TestAdScreen::StripShowing(int id) const {
    return std::any_of(strips_.begin(), strips_.end(), [id](const Strip& s) { return s.id == id; });
}

std::vector<std::string> TestAdScreen::StripTexts() const {
    std::vector<std::string> texts;
    for (bool top : {false, true})
        for (const Strip& s : strips_)
            if (s.top == top && s.object)
                if (auto* l = s.object->GetComponentInChildren<Label>(true)) texts.push_back(l->text);
    return texts;
}

void TestAdScreen::ShowAudioIcon(float offsetX, float offsetY, float size, double seconds,
                                 std::function<void()> onClick, std::function<void()> onFinished) {
    // An icon that gets replaced goes without its onFinished being called.
    HideAudioIcon();
    GameObject* icon = Child(gameObject, "Test audio ad", {offsetX, offsetY});
    auto* button = icon->AddComponent<Button>("ui_btn_yellow", size, size);
    button->pivot = {0, 0};
    if (onClick) button->onClick.Add(std::move(onClick));
    auto* note = AddLabel(icon, "note", {size * 0.5f, size * 0.42f}, static_cast<int>(size * 0.5f), true,
                          Color::FromBytes(60, 40, 10));
    note->text = "\u266A";
    // The tag is a fifth of the icon's size but at least 12: size 100 gives 20, size 40 would give
    // 8 and gets 12.
    AddLabel(icon, "tag", {size * 0.5f, size * 0.85f}, std::max(12, static_cast<int>(size * 0.2f)), true,
             Color::FromBytes(60, 40, 10))
        ->text = "Test";
    audioIcon_ = Ref<GameObject>(icon);
    audioShowing_ = true;
    audioPaused_ = false;
    audioLeft_ = seconds;
    audioFinished_ = std::move(onFinished);
}

// Can be called with no icon showing. The pending onFinished is dropped, not called; Update is
// where it gets reported.
void TestAdScreen::HideAudioIcon() {
    if (GameObject* icon = audioIcon_.Get()) Destroy(icon);
    audioIcon_.Reset();
    audioShowing_ = false;
    audioFinished_ = nullptr;
}

}  // namespace fw
