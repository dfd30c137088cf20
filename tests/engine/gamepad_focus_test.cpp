// Game controllers (slots, hot-plug, SDL's events) and the focus they move between buttons.
#include <map>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/gamepads.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/keyboard_focus.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "support/test_host.h"

using namespace fw::engine;

namespace {

// Input is reached through static calls, so what one test leaves behind could show up in the next;
// resetting before and after keeps the tests independent of their order. The host is a member, so
// it exists before SetUp runs and outlives TearDown.
class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    fw::test::TestHost host;
};

TEST_F(GamepadTest, ControllersTakeTheLowestFreeSlotAndKeepIt) {
    std::vector<int> connected, disconnected;
    // Both listeners log slot numbers in the order they fire. They capture local vectors by
    // reference, so their ids are kept to remove them before the vectors die.
    const ListenerId a = Gamepads::OnConnected.Add([&](int s) { connected.push_back(s); });
    const ListenerId b = Gamepads::OnDisconnected.Add([&](int s) { disconnected.push_back(s); });
    const int first = Gamepads::InjectConnect();
    const int second = Gamepads::InjectConnect();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // X is held on slot 1 so that the removal of slot 0 can be seen to leave the other slot's
    // state where it was.
    Gamepads::InjectButton(second, GamepadButton::X, true);
    // The first player's controller goes; the second keeps its slot and what it holds.
    Gamepads::InjectDisconnect(first);
    EXPECT_FALSE(Gamepads::Connected(0));
    EXPECT_TRUE(Gamepads::Button(1, GamepadButton::X));
    EXPECT_EQ(Gamepads::FirstConnected(), 1);
    // A controller plugged in again fills the empty slot, with nothing held.
    EXPECT_EQ(Gamepads::InjectConnect(), 0);
    EXPECT_FALSE(Gamepads::Button(0, GamepadButton::X));
    EXPECT_EQ(Gamepads::Count(), 2);
    // Plugging in again counts as a fresh connection, so slot 0 is reported twice, with a single
    // disconnect between.
    EXPECT_EQ(connected, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(disconnected, (std::vector<int>{0}));
    // Slots 0 and 1 are taken, so the rest fill in rising order from 2 to kMaxPads - 1. With the
    // table full, a further connect gets -1 instead of a slot.
    for (int i = 2; i < Gamepads::kMaxPads; ++i) EXPECT_EQ(Gamepads::InjectConnect(), i);
    EXPECT_EQ(Gamepads::InjectConnect(), -1);
    Gamepads::OnConnected.Remove(a);
    Gamepads::OnDisconnected.Remove(b);
}

// Two pads are connected throughout, so an event sent to the wrong slot would show up on the other
// one.
TEST_F(GamepadTest, SdlEventsReachTheSlotOfTheirController) {
    const int slot = Gamepads::InjectConnect();
    const int other = Gamepads::InjectConnect();
    // SDL names a controller in its events by instance id, not by slot, so the test has to ask for
    // the id behind the slot before it can address it.
    const auto which = static_cast<SDL_JoystickID>(Gamepads::InstanceId(slot));
    auto axis = [&](SDL_JoystickID id, SDL_GameControllerAxis a, Sint16 v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = id;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = v;
        Input::HandleEvent(e, 1280, 720);
    };
    struct Case {
        SDL_GameControllerAxis axis;
        Sint16 value;
        GamepadAxis read;
        float expected;
    };
    // Raw values are scaled to -1..1. For example, 16384 / 32767 is 0.500015, which the tolerance
    // of 1e-4 accepts as 0.5.
    for (const Case& c : {Case{SDL_CONTROLLER_AXIS_LEFTX, 32767, GamepadAxis::LeftX, 1.0f},
                          Case{SDL_CONTROLLER_AXIS_LEFTX, -32768, GamepadAxis::LeftX, -1.0f},  // clamped
                          Case{SDL_CONTROLLER_AXIS_LEFTY, -16384, GamepadAxis::LeftY, -0.5f},
                          Case{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384, GamepadAxis::RightTrigger, 0.5f}}) {
        axis(which, c.axis, c.value);
        EXPECT_NEAR(Gamepads::Axis(slot, c.read), c.expected, 1e-4f) << c.axis << " " << c.value;
    }
    // The loop left LeftX of the first pad at -1, so a zero here shows that none of it leaked into
    // the second.
    EXPECT_EQ(Gamepads::Axis(other, GamepadAxis::LeftX), 0.0f);
    // An instance nobody holds is dropped.
    axis(12345, SDL_CONTROLLER_AXIS_LEFTX, 100);
    EXPECT_EQ(Gamepads::Axis(other, GamepadAxis::LeftX), 0.0f);

    SDL_Event press{};
    press.type = SDL_CONTROLLERBUTTONDOWN;
    press.cbutton.which = which;
    press.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    // The press can be read as soon as the event is handled; no frame has to pass first.
    Input::HandleEvent(press, 1280, 720);
    EXPECT_TRUE(Gamepads::ButtonDown(slot, GamepadButton::Y));
    EXPECT_FALSE(Gamepads::ButtonDown(other, GamepadButton::Y));

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // In a removal event this field holds the instance id, as in axis and button events, so the
    // same value finds the slot.
    removed.cdevice.which = which;
    Input::HandleEvent(removed, 1280, 720);
    EXPECT_FALSE(Gamepads::Connected(slot));
    EXPECT_TRUE(Gamepads::Connected(other));
}

TEST_F(GamepadTest, PressesAndTriggerPullsAreReportedInTheirFrameOnly) {
    const int pad = Gamepads::InjectConnect();
    Gamepads::InjectButton(pad, GamepadButton::A, true);
    // The pull threshold lies between these values: 0.3 is not yet a pull, while going on to 0.8
    // within the same frame is.
    Gamepads::InjectAxis(pad, GamepadAxis::RightTrigger, 0.3f);
    EXPECT_FALSE(Gamepads::TriggerDown(pad, GamepadAxis::RightTrigger));
    Gamepads::InjectAxis(pad, GamepadAxis::RightTrigger, 0.8f);
    EXPECT_TRUE(Gamepads::ButtonDown(pad, GamepadButton::A));
    EXPECT_TRUE(Gamepads::TriggerDown(pad, GamepadAxis::RightTrigger));
    // A new frame clears the down edges but keeps the held state, so A is still held and no longer
    // newly pressed.
    host.Step();
    EXPECT_TRUE(Gamepads::Button(pad, GamepadButton::A));
    EXPECT_FALSE(Gamepads::ButtonDown(pad, GamepadButton::A));
    EXPECT_FALSE(Gamepads::TriggerDown(pad, GamepadAxis::RightTrigger));
    // Held further in is no new pull; let out and pulled again is.
    Gamepads::InjectAxis(pad, GamepadAxis::RightTrigger, 1.0f);
    EXPECT_FALSE(Gamepads::TriggerDown(pad, GamepadAxis::RightTrigger));
    // Both changes fall in one frame and still count as a pull, so the edge is taken at each
    // change of the axis. Comparing only the frame's start (1.0) with its end (0.9) would miss it.
    Gamepads::InjectAxis(pad, GamepadAxis::RightTrigger, 0.1f);
    Gamepads::InjectAxis(pad, GamepadAxis::RightTrigger, 0.9f);
    EXPECT_TRUE(Gamepads::TriggerDown(pad, GamepadAxis::RightTrigger));
    Gamepads::InjectButton(pad, GamepadButton::A, false);
    EXPECT_TRUE(Gamepads::ButtonUp(pad, GamepadButton::A));
}

// A claim made in frame N holds in N and N + 1 and has lapsed in N + 2. Code that claims every
// frame therefore keeps the pad without a gap, even for readers that ask before it has renewed the
// claim.
TEST_F(GamepadTest, AClaimLastsForThisFrameAndTheNext) {
    const int pad = Gamepads::InjectConnect();
    EXPECT_FALSE(Gamepads::Claimed(pad));
    Gamepads::Claim(pad);
    EXPECT_TRUE(Gamepads::Claimed(pad));
    host.Step();
    EXPECT_TRUE(Gamepads::Claimed(pad));
    host.Step();
    EXPECT_FALSE(Gamepads::Claimed(pad));
}

// ---- The focus, worked with a controller --------------------------------------------------------

class FocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        UIInput::Reset();
        root = GameObject::Create("ui")->AddComponent<UIRoot>();
        // The focus object sits under the UI root, beside the buttons that MakeButton hangs there
        // by default.
        focus = GameObject::Create("focus", root->gameObject)->AddComponent<KeyboardFocus>();
        pad = Gamepads::InjectConnect();
    }
    void TearDown() override {
        Input::Reset();
        UIInput::Reset();
    }

    // Makes a 200 x 120 button under the given parent, or under the root when there is none; the
    // position is local to that parent. Its click count starts at 0 and goes up through onClick,
    // so tests can tell a real click from a mere change of focus.
    Button* MakeButton(const char* name, Vec2 pos, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent ? parent : root->gameObject);
        go->transform.SetLocalPosition(pos);
        Button* b = go->AddComponent<Button>("ui_btn_green", 200.0f, 120.0f);
        clicks[b] = 0;
        b->onClick.Add([this, b] { ++clicks[b]; });
        return b;
    }
    // One frame with the button pressed, then one with it let go.
    void Tap(GamepadButton button) {
        // The release needs a frame of its own: without it the button would stay held, and the
        // next Tap of it would be no new press. A Tap thus always takes two frames, which matters
        // where a claim is running.
        Gamepads::InjectButton(pad, button, true);
        host.Step();
        Gamepads::InjectButton(pad, button, false);
        host.Step();
    }

    fw::test::TestHost host;
    UIRoot* root = nullptr;
    KeyboardFocus* focus = nullptr;
    int pad = -1;
    std::map<Button*, int> clicks;
};

TEST_F(FocusTest, TheDpadWalksTheButtonsAndAPressesTheFocusedOne) {
    // Three buttons share a row 400 apart. The one below is 40 to the right of the middle one, so
    // moving down and up has to cope with buttons that don't line up exactly.
    Button* left = MakeButton("left", {560.0f, 540.0f});
    Button* middle = MakeButton("middle", {960.0f, 540.0f});
    Button* right = MakeButton("right", {1360.0f, 540.0f});
    Button* below = MakeButton("below", {1000.0f, 900.0f});
    host.Step();
    EXPECT_FALSE(focus->RingVisible());
    // The first press shows the focus on the first button, and presses nothing.
    Tap(GamepadButton::A);
    EXPECT_EQ(focus->Focused(), left);
    EXPECT_TRUE(focus->RingVisible());
    EXPECT_EQ(clicks[left], 0);
    struct Step {
        GamepadButton move;
        Button* focused;
    };
    // Starting from left, the third move right finds nothing further and stays put. Down from
    // middle reaches below, and up from there returns to middle, which is 40 off to the side,
    // rather than right, which is 360 off.
    for (const Step& st : {Step{GamepadButton::DPadRight, middle}, Step{GamepadButton::DPadRight, right},
                           Step{GamepadButton::DPadRight, right}, Step{GamepadButton::DPadLeft, middle},
                           Step{GamepadButton::DPadDown, below}, Step{GamepadButton::DPadUp, middle}}) {
        Tap(st.move);
        EXPECT_EQ(focus->Focused(), st.focused) << static_cast<int>(st.move);
    }
    Tap(GamepadButton::A);
    EXPECT_EQ(clicks[middle], 1);
    EXPECT_EQ(clicks[left] + clicks[right] + clicks[below], 0);
}

TEST_F(FocusTest, AHeldStickRepeatsAfterADelay) {
    std::vector<Button*> row;
    // The buttons stand at x = 160, 560, 960, 1360 and 1760, so there is always a further one for
    // the next repeat to reach.
    for (int i = 0; i < 5; ++i) row.push_back(MakeButton("b", {160.0f + 400.0f * static_cast<float>(i), 540.0f}));
    host.Step();
    Tap(GamepadButton::A);
    ASSERT_EQ(focus->Focused(), row[0]);
    // The first move comes in the very frame the stick passes the threshold; the delay applies
    // only to the repeats after it.
    Gamepads::InjectAxis(pad, GamepadAxis::LeftX, 0.9f);
    host.Step();
    EXPECT_EQ(focus->Focused(), row[1]);
    // This stops 0.05 s short of the delay, so no repeat is due. The next 0.1 s ends 0.05 s past
    // it, which allows one repeat, as long as RepeatInterval is longer than that remainder.
    host.StepSeconds(KeyboardFocus::RepeatDelay - 0.05f);
    EXPECT_EQ(focus->Focused(), row[1]);
    host.StepSeconds(0.1f);
    EXPECT_EQ(focus->Focused(), row[2]);
    host.StepSeconds(KeyboardFocus::RepeatInterval);
    EXPECT_EQ(focus->Focused(), row[3]);
    // A push under the threshold is a resting stick.
    Gamepads::InjectAxis(pad, GamepadAxis::LeftX, 0.3f);
    host.StepSeconds(1.0f);
    EXPECT_EQ(focus->Focused(), row[3]);
}

TEST_F(FocusTest, APanelKeepsTheFocusAndTheMainButtonComesFirst) {
    Button* behind = MakeButton("behind", {960.0f, 540.0f});
    GameObject* panel = GameObject::Create("panel", root->gameObject);
    // The sprite spans the whole 1920 x 1080 layout and blocks input, which takes the button
    // behind it out of the focus's reach although that button is still active.
    auto* dim = panel->AddComponent<Sprite>("ui_white", 1920.0f, 1080.0f);
    dim->anchor = Anchor::Center;
    dim->blocksInput = true;
    Button* resume = MakeButton("resume", {-200.0f, 300.0f}, panel);
    Button* leave = MakeButton("leave", {200.0f, 300.0f}, panel);
    leave->focusFirst = true;
    host.Step();
    std::vector<Button*> reachable;
    // Reachable lists the buttons in reading order. The focusFirst flag doesn't change that order,
    // only where the focus starts.
    focus->Reachable(reachable);
    EXPECT_EQ(reachable, (std::vector<Button*>{resume, leave}));
    // As nothing is focused yet, this press only places the focus; its direction plays no part.
    Tap(GamepadButton::DPadUp);
    EXPECT_EQ(focus->Focused(), leave) << "the screen's main way on, not the first in reading order";
    Tap(GamepadButton::DPadLeft);
    EXPECT_EQ(focus->Focused(), resume);
    // The panel closes: the next press finds what is left.
    panel->SetActive(false);
    // The focus is dropped in the next frame, once its button has gone inactive with the panel.
    host.Step();
    EXPECT_EQ(focus->Focused(), nullptr);
    Tap(GamepadButton::DPadDown);
    EXPECT_EQ(focus->Focused(), behind);
}

TEST_F(GamepadTest, BIsTheBackKeyUnlessTheGameHasThePad) {
    const int pad = Gamepads::InjectConnect();
    Gamepads::InjectButton(pad, GamepadButton::B, true);
    // B shows up as the back key at once and follows it through press and release, so screens that
    // listen for the key need no code for the pad.
    EXPECT_TRUE(Input::GetKeyDown(SDL_SCANCODE_AC_BACK));
    host.Step();
    Gamepads::InjectButton(pad, GamepadButton::B, false);
    EXPECT_TRUE(Input::GetKeyUp(SDL_SCANCODE_AC_BACK));
    host.Step();
    // A fighter aims with the pad: B is its own, not the screen's way back.
    Gamepads::Claim(pad);
    // The claim is made a frame before the press and still holds in the next. B stays readable as
    // a pad button; only its second role as the back key is withheld.
    host.Step();
    Gamepads::InjectButton(pad, GamepadButton::B, true);
    EXPECT_TRUE(Gamepads::ButtonDown(pad, GamepadButton::B));
    EXPECT_FALSE(Input::GetKey(SDL_SCANCODE_AC_BACK));
}

TEST_F(FocusTest, APointerHidesTheRingAndAClaimedPadOrSwitchedOffKeysDoNothing) {
    Button* a = MakeButton("a", {760.0f, 540.0f});
    Button* b = MakeButton("b", {1160.0f, 540.0f});
    host.Step();
    Tap(GamepadButton::A);
    ASSERT_EQ(focus->Focused(), a);
    // The pointer goes down far from both buttons, so what changes is the ring, not a click.
    Input::Inject({Input::kMouseId, PointerPhase::Down, {10.0f, 10.0f}});
    host.Step();
    Input::Inject({Input::kMouseId, PointerPhase::Up, {10.0f, 10.0f}});
    host.Step();
    EXPECT_FALSE(focus->RingVisible());
    // The fighter's aim has the pad this frame: the screen leaves it alone.
    Tap(GamepadButton::A);
    ASSERT_TRUE(focus->RingVisible());
    Gamepads::Claim(pad);
    Tap(GamepadButton::DPadRight);
    EXPECT_EQ(focus->Focused(), a);
    // The Tap before this took two frames, as long as the claim lasts, so the pad is free again
    // and the same press now moves the focus.
    Tap(GamepadButton::DPadRight);
    EXPECT_EQ(focus->Focused(), b);
    // With the keys switched off (they aim a fighter), the arrows and Space leave the buttons.
    focus->keysActive = [] { return false; };
    for (SDL_Scancode key : {SDL_SCANCODE_LEFT, SDL_SCANCODE_SPACE}) {
        Input::InjectKeyDown(key);
        host.Step();
        Input::InjectKeyUp(key);
        host.Step();
    }
    EXPECT_EQ(focus->Focused(), b);
    EXPECT_EQ(clicks[b], 0);
}

}  // namespace
