// The main menu's entrance: the title restarts, the buttons wait invisible until asked for and
// then pop in one after another, and each offer's highlight has its own operation.
#include "menu/menu_animation.h"

#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "engine/ui/ui_root.h"
#include "support/test_host.h"

namespace fw {
namespace {

using engine::GameObject;

// Builds a small menu tree by hand, drives it through MenuAnimation and reads the outcome from the
// objects themselves: label alpha, local scale and active state. The fixture leaves the menu
// inactive, so a test's SetActive(true) is the moment the entrance begins. ShowButtons and
// ShowButtons2 then start the two pop-in lists, and the host is stepped to let time pass. PopIn
// gives each button and icon the same tween from nothing to full size, so a scale above zero means
// that its turn has come.
engine::TweenScale* PopIn(GameObject* obj) {
    auto* t = obj->AddComponent<engine::TweenScale>();
    t->from = {0.0f, 0.0f};
    t->to = {1.0f, 1.0f};
    t->duration = 0.3f;
    return t;
}

// A menu as a scene builds it: hidden while it is put together, every tween left enabled.
class Menu : public ::testing::Test {
protected:
    Menu() {
        GameObject* ui = GameObject::Create("UI");
        ui->AddComponent<engine::UIRoot>();
        menu = GameObject::Create("Menu", ui);
        // Switched off before any component or child is added, so the entrance cannot begin on a
        // half-built menu.
        menu->SetActive(false);
        anim = menu->AddComponent<MenuAnimation>();
        GameObject* title = GameObject::Create("Title", menu);
        title->AddComponent<engine::Label>()->text = "Fletch War";
        auto* alpha = title->AddComponent<engine::TweenAlpha>();
        alpha->from = 0.0f;
        alpha->to = 1.0f;
        alpha->duration = 0.5f;
        auto* grow = title->AddComponent<engine::TweenScale>();
        // Only the start is set. The first test expects the title to end at scale 1, so it relies
        // on the tween's default end value.
        grow->from = {0.5f, 0.5f};
        grow->duration = 0.5f;
        anim->tittleAlpha = alpha;
        anim->titleScaler = grow;
        for (int i = 0; i < 4; ++i) {
            GameObject* b = GameObject::Create("button", menu);
            b->AddComponent<engine::Sprite>("ui_btn_green", 300.0f, 90.0f);
            buttons.push_back(b);
            anim->tweeners.emplace_back(PopIn(b));
        }
        for (int i = 0; i < 3; ++i) {
            GameObject* icon = GameObject::Create("icon", menu);
            icons.push_back(icon);
            anim->tweeners2.emplace_back(PopIn(icon));
        }
        // The loop works through pointers to the fields, so each highlight slot gets an object of
        // its own.
        for (auto* slot : {&anim->objectStarter, &anim->objectDeal, &anim->objectTry, &anim->objectFirstTime,
                           &anim->objectpromotion})
            *slot = GameObject::Create("highlight", menu);
    }
    // Read from the label and not from the tween, so a tween that runs without reaching the text
    // would be noticed.
    float TitleAlpha() const { return anim->tittleAlpha->gameObject->GetComponent<engine::Label>()->alpha; }
    // Seconds from now until each object first grows past nothing (−1: never, within `seconds`).
    std::vector<float> FirstSeen(const std::vector<GameObject*>& objs, float seconds) {
        // Each call moves the game forward, so objects whose times are to be compared must go into
        // the same call. A time is written once, while the entry is still negative: growth first
        // seen in frame 18 gives 18 / 60 = 0.3 s.
        std::vector<float> seen(objs.size(), -1.0f);
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int f = 1; f <= frames; ++f) {
            host.Step();
            for (std::size_t i = 0; i < objs.size(); ++i)
                if (seen[i] < 0.0f && objs[i]->transform.LocalScale().x > 0.0f) seen[i] = static_cast<float>(f) / 60.0f;
        }
        return seen;
    }

    // Declared first, so it exists before the constructor body creates objects.
    test::TestHost host;
    GameObject* menu = nullptr;
    MenuAnimation* anim = nullptr;
    std::vector<GameObject*> buttons, icons;
};

TEST_F(Menu, ShowingItRestartsTheTitleAndHidesTheButtonsAndHighlights) {
    menu->SetActive(true);
    // No frame has run since the activation, so the restart has to take effect at once.
    EXPECT_FLOAT_EQ(TitleAlpha(), 0.0f);
    for (auto* slot :
         {&anim->objectStarter, &anim->objectDeal, &anim->objectTry, &anim->objectFirstTime, &anim->objectpromotion})
        EXPECT_FALSE((*slot)->ActiveSelf());
    // One second outlasts both title tweens, which take half a second each.
    host.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(TitleAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(anim->titleScaler->gameObject->transform.LocalScale().x, 1.0f);
    // The buttons wait, invisible, until the scene asks for them.
    for (GameObject* b : buttons) EXPECT_EQ(b->transform.LocalScale().x, 0.0f);
    for (GameObject* i : icons) EXPECT_EQ(i->transform.LocalScale().x, 0.0f);

    // Shown again after the buttons came in: back to the start.
    anim->ShowButtons();
    host.StepSeconds(2.0f);
    // The last button must be fully grown here, or finding it at zero after the restart would
    // prove nothing.
    ASSERT_FLOAT_EQ(buttons.back()->transform.LocalScale().x, 1.0f);
    menu->SetActive(false);
    menu->SetActive(true);
    EXPECT_FLOAT_EQ(TitleAlpha(), 0.0f);
    for (GameObject* b : buttons) EXPECT_EQ(b->transform.LocalScale().x, 0.0f);
}

TEST_F(Menu, ButtonsPopInOneAfterAnotherInListOrder) {
    menu->SetActive(true);
    host.Step();
    anim->ShowButtons();
    anim->ShowButtons2();
    std::vector<GameObject*> all = buttons;
    // Both lists run at the same time, so they are joined and timed in one pass.
    all.insert(all.end(), icons.begin(), icons.end());
    const std::vector<float> seen = FirstSeen(all, 1.5f);
    // Times are whole frames, so the gap may be off by up to one and a half frames, 0.025 s.
    for (std::size_t i = 1; i < buttons.size(); ++i)
        EXPECT_NEAR(seen[i] - seen[i - 1], MenuAnimation::kButtonsGap, 1.5f / 60.0f) << "button " << i;
    // With four buttons, index 4 is the first icon. Its predecessor is a button from the other
    // sequence, so comparing starts at index 5.
    for (std::size_t i = buttons.size() + 1; i < all.size(); ++i)
        EXPECT_NEAR(seen[i] - seen[i - 1], MenuAnimation::kButtons2Gap, 1.5f / 60.0f) << "icon " << i;
}

TEST_F(Menu, TheButtonSequenceWaitsWhileTheGameIsPaused) {
    menu->SetActive(true);
    anim->ShowButtons();
    // Time stops before a single frame has run. The first button still grows, so the tween ignores
    // the time scale, while the wait for the second button obeys it.
    engine::Time::timeScale = 0.0f;
    host.StepSeconds(1.0f);
    EXPECT_GT(buttons[0]->transform.LocalScale().x, 0.0f);  // the first had started
    EXPECT_EQ(buttons[1]->transform.LocalScale().x, 0.0f);
    engine::Time::timeScale = 1.0f;
    host.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(buttons.back()->transform.LocalScale().x, 1.0f);
}

TEST_F(Menu, EachOfferLightsItsOwnHighlight) {
    menu->SetActive(true);
    MenuAnimation& m = *anim;
    const std::vector<std::pair<std::function<void()>, GameObject*>> cases{
        {[&m] { m.ShowLightStarter(); }, m.objectStarter.Get()},
        {[&m] { m.ShowLightTodayDeal(); }, m.objectDeal.Get()},
        {[&m] { m.ShowLightTryFree(); }, m.objectTry.Get()},
        {[&m] { m.ShowLightFirstTime(); }, m.objectFirstTime.Get()},
        {[&m] { m.ShowLightXmas(); }, m.objectpromotion.Get()},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        // Hiding and showing the menu puts out the highlight lit by the previous case, so each
        // case starts with none lit.
        menu->SetActive(false);
        menu->SetActive(true);
        cases[k].first();
        for (std::size_t j = 0; j < cases.size(); ++j) EXPECT_EQ(cases[j].second->ActiveSelf(), j == k);
    }
}

}  // namespace
}  // namespace fw
