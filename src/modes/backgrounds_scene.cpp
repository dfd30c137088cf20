/*
 * Builds a scene that shows one world background at a time and lets the keyboard switch between
 * them. BuildBackgroundsScene picks the first background and creates the caption label before it
 * adds the gallery component, whose Start writes the text. From then on Update turns key presses
 * into calls to Show, which wraps the index, changes the background and rewrites the caption. The
 * current index lives in the background controller's singleton; the gallery keeps no copy of it.
 */
#include "modes/backgrounds_scene.h"

#include <string>

#include <SDL_scancode.h>

#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "modes/animated_background_controller.h"
#include "modes/world_music.h"

namespace fw {

using engine::GameObject;
using engine::Input;

namespace {

engine::Label* FindCaption() {
    GameObject* obj = GameObject::Find("Backgrounds caption");
    return obj ? obj->GetComponent<engine::Label>() : nullptr;
}

}  // namespace

void BackgroundsGallery::Start() { Caption(); }

void BackgroundsGallery::Show(int world) {
    AnimatedBackgroundController* bg = AnimatedBackgroundController::instance;
    if (!bg || bg->BackgroundCount() == 0) return;
    const int n = bg->BackgroundCount();
    // Wraps in both directions, because % keeps the sign of a negative number. With 5 backgrounds,
    // -1 becomes (-1 + 5) % 5 = 4 and 7 becomes 2.
    bg->ShowBackground(((world % n) + n) % n);
    Caption();
}

void BackgroundsGallery::Caption() {
    engine::Label* label = FindCaption();
    AnimatedBackgroundController* bg = AnimatedBackgroundController::instance;
    // A negative showingBG is no world to describe, and the cast below would turn it into a huge
    // index.
    if (!label || !bg || bg->showingBG < 0) return;
    const int w = bg->showingBG;
    std::string text = "World " + std::to_string(w + 1);
    if (const World* world = GameData::instance ? GameData::instance->GetWorld(w) : nullptr) text += ": " + world->name;
    const auto songs = WorldSongs();
    // Worlds past the end of the song list reuse it from the start: with 4 songs, index 4 takes
    // song 0.
    text += "\n[C8D2E6FF]" + std::string(songs[static_cast<std::size_t>(w) % songs.size()].mood) + "[-]";
    text += PlayerData::Music() == 1 ? "" : "  [E5B84CFF](music off)[-]";
    label->text = text;
}

void BackgroundsGallery::Update() {
    AnimatedBackgroundController* bg = AnimatedBackgroundController::instance;
    if (!bg) return;
    if (Input::GetKeyDown(SDL_SCANCODE_RIGHT)) Show(bg->showingBG + 1);
    if (Input::GetKeyDown(SDL_SCANCODE_LEFT)) Show(bg->showingBG - 1);
    for (int k = 0; k < 9; ++k)
        if (Input::GetKeyDown(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + k))) Show(k);
    if (Input::GetKeyDown(SDL_SCANCODE_S)) bg->ShakeCamera({1.0f, 0.4f});
    if (Input::GetKeyDown(SDL_SCANCODE_M)) {
        PlayerData::SetMusic(PlayerData::Music() == 1 ? 0 : 1);
        Caption();
    }
    if (Input::GetKeyDown(SDL_SCANCODE_H))
        if (engine::Label* label = FindCaption()) label->gameObject->SetActive(!label->gameObject->ActiveSelf());
}

void BuildBackgroundsScene() {
    // An existing GameData is kept; otherwise one is created here so that the caption can look up
    // world names.
    if (!GameData::instance) GameObject::Create("GameData")->AddComponent<GameData>();
    GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    int world = 0;
    if (const engine::App* app = engine::App::instance) world = app->Options().GetInt("world", 0);
    AnimatedBackgroundController::Ensure()->ShowBackground(world);

    GameObject* ui = GameObject::Create("UI");
    ui->AddComponent<engine::UIRoot>();
    GameObject* caption = GameObject::Create("Backgrounds caption", ui);
    caption->transform.SetLocalPosition({40.0f, 40.0f});
    auto* label = caption->AddComponent<engine::Label>();
    label->fontSize = 34;
    label->bold = true;
    label->alignment = engine::TextAlignH::Left;
    label->pivot = {0.0f, 0.0f};
    label->verticalAlignment = engine::TextAlignV::Top;
    GameObject::Create("BackgroundsGallery")->AddComponent<BackgroundsGallery>();
}

}  // namespace fw
