/*
 * Walks the sprites under a target round-robin, preparing at most perFrame pictures each frame,
 * and rests after a full round that made none. The cursor persists between frames, so each call
 * resumes where the last stopped.
 */
#include "engine/ui/sprite_warmup.h"

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"

namespace fw::engine {

void SpriteWarmup::RemapReferences(const CloneMap& map) { target = map.Map(target); }

void SpriteWarmup::Render(Renderer& renderer) {
    GameObject* root = target ? target.Get() : gameObject;
    if (!root || !renderer.Sdl()) return;
    // Collected afresh each frame, so no pointer to a destroyed sprite is carried over.
    sprites_.clear();
    root->GetComponentsInChildren(sprites_);
    if (sprites_.size() != lastCount_) {
        lastCount_ = sprites_.size();
        resting_ = false;
        checkedSinceMade_ = 0;
    }
    if (resting_ || sprites_.empty()) return;
    renderer.SetTransform(UIRoot::LayoutToScreen(renderer.OutputSize()));
    int made = 0;
    for (std::size_t n = 0; n < sprites_.size() && made < perFrame; ++n) {
        // Wraps the round, and also covers a list that has shrunk since the last frame.
        if (cursor_ >= sprites_.size()) cursor_ = 0;
        Sprite* s = sprites_[cursor_++];
        const UIRect r = s->LayoutRect();
        if (!s->spriteName.empty() && r.w > 0.0f && r.h > 0.0f &&
            SpriteLibrary::Prepare(renderer, s->spriteName, SDL_FRect{r.x, r.y, r.w, r.h})) {
            ++made;
            checkedSinceMade_ = 0;
        } else if (++checkedSinceMade_ >= sprites_.size()) {
            resting_ = true;  // a full round found nothing to draw
            break;
        }
    }
}

}  // namespace fw::engine
