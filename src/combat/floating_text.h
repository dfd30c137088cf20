#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/vec2.h"
#include "engine/render/color.h"
#include "engine/render/render_component.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

/// A combat number or word that jumps out of a hit, flies up and sideways, falls away and fades.
///
/// The text is drawn in world space on the "Upper" sorting layer, order 10. Words (anything
/// that is not a number: "Critical", "Lethal", "Dodge", "Blocked") are drawn a little larger
/// than numbers.
class FloatingText : public engine::RenderComponent {
public:
    /// The fade: alpha runs from 1 to 0 over `duration` seconds after a hold of `hold`.
    struct AlphaTween {
        float hold = 0.45f;
        float duration = 0.55f;
        float elapsed = 0.0f;
        /// Alpha now, 1 down to 0.
        float Value() const;
    };
    /// The text's light body: it falls under 2.5 × world gravity once made dynamic.
    struct Body {
        engine::Vec2 velocity{};
        float gravityScale = 1.0f;
        bool dynamic = false;
        /// Adds an impulse to a body of unit mass.
        void AddImpulse(engine::Vec2 impulse) { velocity += impulse; }
    };
    /// What is drawn: content, colour and the letter height in world units.
    struct TextMesh {
        std::string content;
        engine::Color color = engine::Color::White;
        float characterSize = 2.0f;
    };

    AlphaTween tAlpha;
    TextMesh text;
    Body rb2d;

    /// Letter heights in world units for numbers and for words.
    static constexpr float NumberSize = 2.0f;
    static constexpr float WordSize = 2.6f;

    /// Places the text at `position`, sets content and colour, restarts the fade and throws it:
    /// dynamic, gravity scale 2.5, impulse (±U(5, 8), U(15, 20)) with the sign of x from a
    /// U(−1, 1) draw (+ when ≥ 0). `duration` is the lifetime, kept by the controller.
    void ShowText(const std::string& content, engine::Color color, float duration, engine::Vec2 position);
    /// True for texts shown at the number size (digits with an optional sign).
    static bool IsNumber(const std::string& content);

    void FixedUpdate() override;
    void Update() override;
    void Render(engine::Renderer& renderer) override;
};

/// Shows floating texts. One per gameplay scene, reachable as `instance` (registered like the
/// particles controller).
class FloatingTextController : public engine::Component {
public:
    static inline FloatingTextController* instance = nullptr;

    /// The text template (built in Awake when the scene left it empty).
    std::unique_ptr<engine::GameObject> floatingText;

    void Awake() override;
    void OnDestroy() override;

    /// Copies the template, starts it (FloatingText::ShowText) and destroys it after
    /// `duration` × 1.25 game seconds. Returns the text.
    FloatingText* ShowFloatingText(const std::string& content, engine::Color color, float duration,
                                   engine::Vec2 position);
};

}  // namespace fw
