#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/render_component.h"

namespace fw::engine {

class GameObject;
class Sprite;

/// Readies the cached pictures (SpriteLibrary::RegisterCached) of the sprites under `target`
/// a few a frame, at the size they are shown, whether in view or not: a long scrolled list
/// then never stalls a frame when an icon first comes into sight. Draws nothing itself, and
/// rests once every picture is ready until the sprites under `target` change in number.
class SpriteWarmup : public RenderComponent {
public:
    /// The object whose sprites are readied (a list's content). Null: this object.
    Ref<GameObject> target;
    /// Pictures drawn into their textures at most per frame.
    int perFrame = 2;

    void Render(Renderer& renderer) override;
    void RemapReferences(const CloneMap& map) override;

    /// True once a whole pass found every picture ready.
    bool Resting() const { return resting_; }

private:
    std::vector<Sprite*> sprites_;
    std::size_t cursor_ = 0;
    std::size_t lastCount_ = 0;
    std::size_t checkedSinceMade_ = 0;
    bool resting_ = false;
};

}  // namespace fw::engine
