/*
 * Builds the "More settings" page in code and keeps its widgets in step with GameSettings, which
 * holds the values. Create lays out the controls and wires them to setters or page methods;
 * Refresh reads the settings back into the widgets, and the listeners added in Awake call it when
 * something else changes them. Export and import go through SaveFile and report in the status
 * line. The page runs as its own scene or as an overlay above another one, and the `overlay` flag
 * decides whether Update or CloseMoreSettings handles the back key.
 */
#include "menu/more_settings_page.h"

#include <SDL_scancode.h>

#include <optional>
#include <utility>
#include <vector>

#include "data/content_loader.h"
#include "data/game_data.h"
#include "data/game_settings.h"
#include "data/player_data.h"
#include "data/save_file.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "menu/game_scenes.h"
#include "modes/animated_background_controller.h"
#include "modes/game_sprites.h"
#include "modes/hud_widgets.h"

namespace fw {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::TextAlignH;
using engine::Vec2;

namespace {

constexpr Color kGold = Color::FromBytes(255, 214, 70);
constexpr Color kSoft = Color::FromBytes(200, 214, 236);
constexpr Color kGreen = Color::FromBytes(110, 220, 90);

// A label that starts at `pos` (its left end, or its right end for Right) and shrinks rather
// than outgrow `width`.
engine::Label* Text(GameObject& parent, const char* name, Vec2 pos, const std::string& text, int size, float width,
                    TextAlignH align = TextAlignH::Left) {
    engine::Label* l = hud::AddLabel(parent, name, Anchor::None, pos, size, align);
    l->text = text;
    l->width = width;
    // Room for one line; the sound note, the status and the import question set a maxWidth and a
    // greater height afterwards.
    l->height = static_cast<float>(size) * 1.6f;
    // The pivot follows the alignment: the music value at x = -60 ends there, so "100 %" grows to
    // the left and not into the next column.
    l->pivot = {align == TextAlignH::Left ? 0.0f : align == TextAlignH::Right ? 1.0f : 0.5f, 0.5f};
    return l;
}

engine::Button* Button(GameObject& parent, const char* name, const char* sprite, Vec2 pos, Vec2 size,
                       const std::string& caption, int captionSize, std::function<void()> onClick) {
    engine::Button* b = hud::AddButton(parent, name, sprite, Anchor::None, pos, size, caption, captionSize);
    // The caption may use the button's width less 36: 204 on a 240 wide button. The lookup can
    // find no label, hence the test.
    if (engine::Label* c = b->gameObject->GetComponentInChildren<engine::Label>()) c->width = size.x - 36.0f;
    b->onClick.Add(std::move(onClick));
    return b;
}

// Wraps a page action for a button. The callback holds a Ref, not a pointer, and looks the page up
// at each click, so a click after the page has gone does nothing and `f` can count on a live page.
template <typename F>
std::function<void()> Bind(const engine::Ref<MoreSettingsPage>& self, F f) {
    return [self, f] {
        if (MoreSettingsPage* p = self.Get()) f(*p);
    };
}

// Kept in the order of Switch, because Create indexes it by the enum's value. A switch added to
// the enum without a name here would leave a null entry, which cannot become the std::string that
// Text takes.
const char* const kSwitchNames[MoreSettingsPage::SwitchCount] = {"Left-handed controls", "Colour-blind cues",
                                                                 "Screen shake", "Reduced flashes",
                                                                 "Aim assist (whole arc)"};

// Has no default case, so a compiler that checks enum switches can point out a switch that was
// added but not handled. SwitchCount and values out of range give false.
bool SwitchValue(MoreSettingsPage::Switch s) {
    switch (s) {
        case MoreSettingsPage::LeftHanded: return GameSettings::LeftHanded();
        case MoreSettingsPage::ColourBlindCues: return GameSettings::ColourBlindCues();
        case MoreSettingsPage::ScreenShake: return GameSettings::ScreenShake();
        case MoreSettingsPage::ReducedFlashes: return GameSettings::ReducedFlashes();
        case MoreSettingsPage::AimAssist: return GameSettings::AimAssist();
        case MoreSettingsPage::SwitchCount: break;
    }
    return false;
}

// Must pair each switch with the same setting as SwitchValue, since Toggle reads through one and
// writes through the other.
void SetSwitch(MoreSettingsPage::Switch s, bool on) {
    switch (s) {
        case MoreSettingsPage::LeftHanded: return GameSettings::SetLeftHanded(on);
        case MoreSettingsPage::ColourBlindCues: return GameSettings::SetColourBlindCues(on);
        case MoreSettingsPage::ScreenShake: return GameSettings::SetScreenShake(on);
        case MoreSettingsPage::ReducedFlashes: return GameSettings::SetReducedFlashes(on);
        case MoreSettingsPage::AimAssist: return GameSettings::SetAimAssist(on);
        case MoreSettingsPage::SwitchCount: break;
    }
}

engine::Slider* VolumeSlider(GameObject& parent, const char* name, Vec2 pos, std::function<void(int)> set) {
    GameObject* obj = parent.CreateChild(name);
    auto* s = obj->AddComponent<engine::Slider>();
    s->SetSize(760.0f, 64.0f);
    s->steps = 20;  // 5 % a step
    s->color = kGold;
    obj->transform.SetLocalPosition(pos);
    // Turns the slider's 0 to 1 into a whole percentage. Adding 0.5 before the cast rounds to the
    // nearest, so a product just under 35 still stores 35 and not 34.
    s->onChange.Add([set = std::move(set)](float v) { set(static_cast<int>(v * 100.0f + 0.5f)); });
    return s;
}

}  // namespace

std::string MoreSettingsPage::PercentText(int percent) { return std::to_string(percent) + " %"; }

std::string MoreSettingsPage::SwitchText(bool on) { return on ? "ON" : "[FFC8BEFF]OFF[-]"; }

// Export, import and the messages all take the path from here, so the file named on the page is
// the file used.
std::string MoreSettingsPage::SaveFilePath() { return engine::Paths::Data(std::string(SaveFile::DefaultFileName)); }

MoreSettingsPage* MoreSettingsPage::Create(GameObject& parent, std::function<void()> onClose) {
    RegisterGameSprites();
    GameObject* page = parent.CreateChild("MoreSettings");
    // Positions below count from the frame's centre with y down. The frame spans 890 to each side
    // and 480 up and down, so x = -820 is the left margin and y = 428 the bottom row.
    auto* frame = page->AddComponent<engine::Sprite>("ui_panel", 1780.0f, 960.0f);
    frame->anchor = Anchor::Center;
    frame->blocksInput = true;
    auto* ui = page->AddComponent<MoreSettingsPage>();
    ui->onClose = std::move(onClose);
    // Callbacks that outlive this call capture this Ref instead of `ui`, which could dangle once
    // the page is destroyed.
    engine::Ref<MoreSettingsPage> self(ui);

    engine::Label* title = Text(*page, "Title", {0.0f, -400.0f}, "MORE SETTINGS", 60, 1200.0f, TextAlignH::Center);
    title->color = kGold;

    // Left: how it sounds and how large the text is.
    Text(*page, "MusicLabel", {-820.0f, -300.0f}, "Music volume", 40, 560.0f);
    ui->musicValue = Text(*page, "MusicValue", {-60.0f, -300.0f}, "", 40, 180.0f, TextAlignH::Right);
    // The callback only stores the value; the figure beside the slider follows when a change event
    // brings Refresh.
    ui->musicSlider = VolumeSlider(*page, "MusicSlider", {-440.0f, -232.0f}, [](int v) { GameSettings::SetMusicSlider(v); });
    Text(*page, "EffectsLabel", {-820.0f, -150.0f}, "Effects volume", 40, 560.0f);
    ui->effectsValue = Text(*page, "EffectsValue", {-60.0f, -150.0f}, "", 40, 180.0f, TextAlignH::Right);
    ui->effectsSlider =
        VolumeSlider(*page, "EffectsSlider", {-440.0f, -82.0f}, [](int v) { GameSettings::SetEffectsSlider(v); });
    Text(*page, "TextSizeLabel", {-820.0f, 10.0f}, "Text size", 40, 560.0f);
    for (int i = 0; i < 3; ++i) {
        const int size = GameSettings::TextSizes[i];
        // The buttons land at x = -700, -440 and -180; being 240 wide and 260 apart, they leave 20
        // between them. `size` is captured by value, so each button keeps its own.
        ui->textSizes[i] = Button(*page, "TextSize", "ui_btn_normal", {-700.0f + static_cast<float>(i) * 260.0f, 90.0f},
                                  {240.0f, 104.0f}, PercentText(size), 40, Bind(self, [size](MoreSettingsPage& p) {
                                      GameSettings::SetTextSize(size);
                                      p.Refresh();
                                  }));
    }
    engine::Label* note = Text(*page, "SoundNote", {-820.0f, 200.0f},
                               "Sound and Music on the settings panel turn their slider to 0 and back.", 28, 780.0f);
    note->maxWidth = 780.0f;
    note->height = 90.0f;
    note->color = kSoft;

    // Right: the switches.
    for (int i = 0; i < SwitchCount; ++i) {
        const auto which = static_cast<Switch>(i);
        // Rows are 116 apart, from -300 to 164 for the fifth. A label may run from x = 40 to 615,
        // and its button begins at 745 - 110 = 635, so the two never meet.
        const float y = -300.0f + static_cast<float>(i) * 116.0f;
        Text(*page, "SwitchLabel", {40.0f, y}, kSwitchNames[i], 40, 575.0f);
        // The caption is left empty and the state label added by hand, so that the page can keep
        // hold of it and Refresh can rewrite it.
        engine::Button* b = Button(*page, kSwitchNames[i], "ui_btn_normal", {745.0f, y}, {220.0f, 96.0f}, "", 40,
                                   Bind(self, [which](MoreSettingsPage& p) { p.Toggle(which); }));
        ui->switchButtons[i] = b;
        engine::Label* state = hud::AddLabel(*b->gameObject, "State", Anchor::None, {0.0f, -3.0f}, 40);
        state->width = 190.0f;
        ui->switchStates[i] = state;
    }

    // Bottom: the save, and the way back.
    Button(*page, "ExportSave", "ui_btn_yellow", {-600.0f, 330.0f}, {400.0f, 110.0f}, "Export save", 42,
           Bind(self, [](MoreSettingsPage& p) { p.ExportSave(); }));
    // Only opens the question; the import itself runs from the question's "Replace save" button.
    Button(*page, "ImportSave", "ui_btn_yellow", {-170.0f, 330.0f}, {400.0f, 110.0f}, "Import save", 42,
           Bind(self, [](MoreSettingsPage& p) { p.AskImport(); }));
    // Goes straight to onClose, unlike the back key, which closes an open question first.
    Button(*page, "Back", "ui_btn_green", {640.0f, 330.0f}, {340.0f, 110.0f}, "Back", 46, Bind(self, [](MoreSettingsPage& p) {
               if (p.onClose) p.onClose();
           }));
    ui->status = Text(*page, "SaveStatus", {-820.0f, 428.0f}, "", 28, 1640.0f);
    ui->status->maxWidth = 1640.0f;
    ui->status->height = 76.0f;
    ui->status->color = kSoft;
    // Shown until the first export or import writes its result here; Refresh leaves this line
    // alone.
    ui->status->text = "This system has no file dialog: Export save writes, and Import save reads, " + SaveFilePath();

    // The question before an import replaces the save.
    GameObject* ask = page->CreateChild("ConfirmImport");
    // As large as the whole layout and blocking input, so the page's own buttons cannot be pressed
    // while the question is open.
    auto* shade = ask->AddComponent<engine::Sprite>("ui_white", 1920.0f, 1080.0f);
    shade->color = Color{0.0f, 0.0f, 0.0f, 0.6f};
    shade->blocksInput = true;
    shade->depth = 10;
    GameObject* box = ask->CreateChild("Panel");
    box->AddComponent<engine::Sprite>("ui_panel_dark", 1160.0f, 520.0f);
    engine::Label* question = Text(*box, "Question", {0.0f, -110.0f}, "", 38, 1040.0f, TextAlignH::Center);
    question->text = "Replace your save with " + SaveFilePath() + "? The save you have now is kept beside it.";
    question->maxWidth = 1040.0f;
    question->height = 220.0f;
    Button(*box, "Import", "ui_btn_green", {-230.0f, 150.0f}, {380.0f, 120.0f}, "Replace save", 42,
           Bind(self, [](MoreSettingsPage& p) { p.ImportSave(); }));
    Button(*box, "Cancel", "ui_btn_normal", {230.0f, 150.0f}, {340.0f, 120.0f}, "Cancel", 42, Bind(self, [](MoreSettingsPage& p) {
               if (GameObject* a = p.confirmImport.Get()) a->SetActive(false);
           }));
    // The question is built once and kept; from here on its active flag alone says whether it is
    // open, and Back relies on that.
    ask->SetActive(false);
    ui->confirmImport = ask;

    // Runs last, when all the widget references are set: the value and state labels were created
    // empty and get their first text here.
    ui->Refresh();
    return ui;
}

void MoreSettingsPage::Awake() {
    engine::Ref<MoreSettingsPage> self(this);
    // The listener id is kept for OnDestroy. The event does not belong to the page and can fire
    // after it, so the listener tests its Ref before using the page.
    changeListener_ = GameSettings::OnChange.Add([self] {
        if (MoreSettingsPage* p = self.Get()) p->Refresh();
    });
    // Music can also change through PlayerData, which has its own event. The bool is ignored
    // because Refresh reads everything again.
    musicListener_ = PlayerData::OnMusicChange.Add([self](bool) {
        if (MoreSettingsPage* p = self.Get()) p->Refresh();
    });
}

void MoreSettingsPage::Back() {
    if (GameObject* a = confirmImport.Get(); a && a->ActiveSelf()) {
        a->SetActive(false);
        return;
    }
    // Keep this last: onClose may destroy the object that holds the page, as the overlay's does.
    if (onClose) onClose();
}

void MoreSettingsPage::Update() {
    // Over another scene the key arrives through CloseMoreSettings. Handling it here as well could
    // count one press twice, closing the question and then the page.
    if (overlay) return;
    if (engine::Input::GetKeyDown(SDL_SCANCODE_ESCAPE) || engine::Input::GetKeyDown(SDL_SCANCODE_AC_BACK)) Back();
}

// An id of 0 means not subscribed, so a page that never added its listeners, or has already
// dropped them, removes nothing.
void MoreSettingsPage::OnDestroy() {
    if (changeListener_) GameSettings::OnChange.Remove(changeListener_);
    if (musicListener_) PlayerData::OnMusicChange.Remove(musicListener_);
    changeListener_ = musicListener_ = 0;
}

// Reads every value again, whichever one changed. Each Ref is tested because a change event can
// arrive when a widget does not exist.
void MoreSettingsPage::Refresh() {
    const int music = GameSettings::MusicSlider(), effects = GameSettings::EffectsSlider();
    // A slider being dragged keeps its own place; the stored value follows it.
    if (engine::Slider* s = musicSlider.Get(); s && !s->Dragging()) s->SetValue(static_cast<float>(music) / 100.0f);
    if (engine::Slider* s = effectsSlider.Get(); s && !s->Dragging()) s->SetValue(static_cast<float>(effects) / 100.0f);
    // The figures are updated even during a drag, so the number moves along with the knob.
    if (engine::Label* l = musicValue.Get()) l->text = PercentText(music);
    if (engine::Label* l = effectsValue.Get()) l->text = PercentText(effects);
    // The chosen size is matched by value; a stored size that is none of the three leaves all the
    // buttons in the normal colour.
    const int textSize = GameSettings::TextSize();
    for (int i = 0; i < 3; ++i)
        if (engine::Button* b = textSizes[i].Get())
            b->spriteName = GameSettings::TextSizes[i] == textSize ? "ui_btn_green" : "ui_btn_normal";
    for (int i = 0; i < SwitchCount; ++i) {
        const bool on = SwitchValue(static_cast<Switch>(i));
        if (engine::Label* l = switchStates[i].Get()) l->text = SwitchText(on);
        if (engine::Button* b = switchButtons[i].Get()) b->spriteName = on ? "ui_btn_green" : "ui_btn_normal";
    }
}

void MoreSettingsPage::Toggle(Switch which) {
    // SwitchCount is itself a value of the enum, so the type alone does not keep it out.
    if (which < 0 || which >= SwitchCount) return;
    // Flips the stored value, not what the button shows, so a press is right even if the widgets
    // lag behind.
    SetSwitch(which, !SwitchValue(which));
    Refresh();
}

void MoreSettingsPage::ExportSave() {
    std::string error;
    const std::optional<ItemCatalogue> catalogue = SaveFile::GameCatalogue(error);
    // An export goes ahead without a catalogue and passes null, whereas ImportSave stops. The
    // pointer leads into the local optional, so it is good only while this function runs.
    const SaveFile::Report r = SaveFile::Export(SaveFilePath(), catalogue ? &*catalogue : nullptr);
    if (engine::Label* l = status.Get())
        l->text = r.ok ? "[6EDC5AFF]Saved[-] " + std::to_string(r.keys) + " values to " + SaveFilePath()
                       : "[FF8A7AFF]Not saved:[-] " + r.error;
}

void MoreSettingsPage::AskImport() {
    if (GameObject* a = confirmImport.Get()) a->SetActive(true);
}

void MoreSettingsPage::ImportSave() {
    // The question closes before anything can fail, so the result in the status line is in view on
    // every path.
    if (GameObject* a = confirmImport.Get()) a->SetActive(false);
    std::string error;
    const std::optional<ItemCatalogue> catalogue = SaveFile::GameCatalogue(error);
    // Without a catalogue the import ends before SaveFile::Import is called, so the save stays as
    // it was.
    if (!catalogue) {
        if (engine::Label* l = status.Get()) l->text = "[FF8A7AFF]Not imported:[-] " + error;
        return;
    }
    const SaveFile::Report r = SaveFile::Import(SaveFilePath(), &*catalogue);
    // The name of the old save's copy is added only when the report gives one.
    if (engine::Label* l = status.Get())
        l->text = r.ok ? "[6EDC5AFF]Imported[-] " + std::to_string(r.keys) + " values from " + SaveFilePath() +
                             (r.backup.empty() ? std::string() : "; the old save is kept as " + r.backup)
                       : "[FF8A7AFF]Not imported, nothing changed:[-] " + r.error;
    // The import may have changed settings shown here, so the widgets are read again; the status
    // text just set is kept.
    Refresh();
}

void BuildSettingsScene() {
    // GameData may already exist from an earlier scene; it is created only when there is none.
    if (!GameData::instance) GameObject::Create("GameData")->AddComponent<GameData>();
    GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    int world = 0;
    // The background is picked by the app's "world" option and falls back to 0 without the option
    // or the app.
    if (const engine::App* app = engine::App::instance) world = app->Options().GetInt("world", 0);
    AnimatedBackgroundController::Ensure()->ShowBackground(world);
    GameObject* ui = GameObject::Create("SettingsUI");
    ui->AddComponent<engine::UIRoot>();
    // `overlay` stays false here, so the page's Update handles the back key itself.
    MoreSettingsPage::Create(*ui, [] {
        // The menu scene may not be registered in this run; Back then leads to FirstScene().
        const std::string back = engine::SceneManager::Has(std::string(GameData::MenuScene))
                                     ? std::string(GameData::MenuScene)
                                     : FirstScene();
        engine::SceneManager::LoadSceneAsync(back);
    });
}

MoreSettingsPage* OpenMoreSettings() {
    GameObject* overlay = GameObject::Create("MoreSettingsOverlay");
    auto* root = overlay->AddComponent<engine::UIRoot>();
    root->sortingOrder = 500;  // over the scene's own screens
    auto* shade = overlay->CreateChild("Shade")->AddComponent<engine::Sprite>("ui_white", 1920.0f, 1080.0f);
    shade->anchor = Anchor::Center;
    shade->color = Color{0.0f, 0.0f, 0.0f, 0.55f};
    // Covers the scene around the page too, so presses beside the frame do not reach what lies
    // below.
    shade->blocksInput = true;
    engine::Ref<GameObject> ref(overlay);
    // Destroying the overlay removes the shade and the page together, as both are its children.
    // The Ref makes a second close harmless once the object has gone.
    MoreSettingsPage* page = MoreSettingsPage::Create(*overlay, [ref] {
        if (GameObject* o = ref.Get()) engine::Destroy(o);
    });
    // Create leaves the flag false, so it is set here; without it CloseMoreSettings would pass the
    // page over and Update would take the back key.
    page->overlay = true;
    return page;
}

bool CloseMoreSettings() {
    for (GameObject* obj : engine::World::Objects()) {
        // An overlay already on its way out must not swallow another press of the key.
        if (obj->Destroying()) continue;
        std::vector<MoreSettingsPage*> pages;
        obj->GetComponentsInChildren(pages);
        for (MoreSettingsPage* p : pages)
            if (p->overlay) {
                // Returns straight after Back, which may have destroyed the page and its overlay,
                // so neither loop goes on over them. Pages with `overlay` false are skipped, since
                // they read the key in Update.
                p->Back();
                return true;
            }
    }
    return false;
}

}  // namespace fw
