/*
 * Throws short combat texts into the world and fades them out. The controller copies its template
 * for each text, ShowText gives the copy its look and a random throw, FixedUpdate moves it under
 * gravity, Update advances the fade clock and Render draws the result. The controller's Awake has
 * to run before the first request, since it registers the instance and supplies a missing
 * template.
 */
#include "combat/floating_text.h"

#include <algorithm>
#include <cmath>

#include "combat/world_draw.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/text.h"

namespace fw {

using engine::Random;
using engine::Vec2;

float FloatingText::AlphaTween::Value() const {
    // With the default hold of 0.45 and duration of 0.55, an elapsed time of 0.725 gives 1 - 0.275
    // / 0.55 = 0.5. The second test keeps a zero duration out of the division.
    if (elapsed <= hold) return 1.0f;
    if (duration <= 0.0f) return 0.0f;
    return std::clamp(1.0f - (elapsed - hold) / duration, 0.0f, 1.0f);
}

bool FloatingText::IsNumber(const std::string& content) {
    // "-12" and "+5" pass; an empty text, a lone sign and "1.5" do not, so they get the word size.
    if (content.empty()) return false;
    std::size_t i = (content[0] == '-' || content[0] == '+') ? 1 : 0;
    if (i == content.size()) return false;
    for (; i < content.size(); ++i)
        if (content[i] < '0' || content[i] > '9') return false;
    return true;
}

void FloatingText::ShowText(const std::string& content, engine::Color color, float /*duration*/, Vec2 position) {
    transform->SetPosition(position);
    text.content = content;
    text.color = color;
    text.characterSize = IsNumber(content) ? NumberSize : WordSize;
    tAlpha.elapsed = 0.0f;
    rb2d.dynamic = true;
    rb2d.gravityScale = 2.5f;
    // Clearing the velocity makes the impulse below the whole starting speed, whatever the body
    // carried before.
    rb2d.velocity = {};
    const float sign = Random::Range(-1.0f, 1.0f) >= 0.0f ? 1.0f : -1.0f;
    const float x = Random::Range(5.0f, 8.0f);
    rb2d.AddImpulse({sign * x, Random::Range(15.0f, 20.0f)});
    sortingLayer = engine::SortingLayers::kUpper;
    sortingOrder = 10;
}

void FloatingText::FixedUpdate() {
    if (!rb2d.dynamic) return;
    const float dt = engine::Time::fixedDeltaTime;
    // Velocity changes before position, so each step already moves with the new speed.
    rb2d.velocity += engine::PhysicsWorld::Gravity() * (rb2d.gravityScale * dt);
    transform->SetPosition(transform->Position() + rb2d.velocity * dt);
}

void FloatingText::Update() { tAlpha.elapsed += engine::Time::deltaTime; }

void FloatingText::Render(engine::Renderer& renderer) {
    const float alpha = tAlpha.Value() * text.color.a;
    if (alpha <= 0.0f || text.content.empty()) return;
    WorldDraw draw(renderer);
    const Vec2 world = transform->Position();
    if (!draw.Visible(world, text.characterSize * 4.0f)) return;
    const Vec2 at = draw.ToScreen(world);
    const int px = std::max(8, static_cast<int>(std::lround(draw.Pixels(text.characterSize))));
    // A dark shadow keeps white and black numbers readable over any background.
    const float off = std::max(1.0f, static_cast<float>(px) * 0.06f);
    engine::Color shadow = text.color.r + text.color.g + text.color.b < 0.6f
                               ? engine::Color{1.0f, 1.0f, 1.0f, alpha * 0.7f}
                               : engine::Color{0.0f, 0.0f, 0.0f, alpha * 0.6f};
    engine::Text::DrawText(renderer, text.content, at.x + off, at.y + off, px, shadow, engine::TextAlignH::Center,
                           engine::TextAlignV::Middle, true);
    engine::Text::DrawText(renderer, text.content, at.x, at.y, px, text.color.WithAlpha(alpha),
                           engine::TextAlignH::Center, engine::TextAlignV::Middle, true);
}

void FloatingTextController::Awake() {
    if (!instance) instance = this;
    if (!floatingText) {
        floatingText = engine::GameObject::CreateTemplate("FloatingText");
        auto* t = floatingText->AddComponent<FloatingText>();
        t->sortingLayer = engine::SortingLayers::kUpper;
        t->sortingOrder = 10;
    }
}

void FloatingTextController::OnDestroy() {
    // Only the registered controller clears the pointer; a second one going away leaves the first
    // reachable.
    if (instance == this) instance = nullptr;
}

FloatingText* FloatingTextController::ShowFloatingText(const std::string& content, engine::Color color, float duration,
                                                       Vec2 position) {
    if (!floatingText) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*floatingText);
    auto* t = copy->GetComponent<FloatingText>();
    if (t) t->ShowText(content, color, duration, position);
    // The duration sets only the object's lifetime, not the fade: 0.8 keeps it for 1 second, just
    // as long as the default hold and fade together.
    engine::Destroy(copy, duration * 1.25f);
    return t;
}

}  // namespace fw
