/*
 * Draws a named library picture over the widget's rectangle, tinted and faded by the placement's
 * alpha.
 */
#include "engine/ui/sprite.h"

namespace fw::engine {

void Sprite::Draw(Renderer& renderer, const WidgetPlacement& placement) { DrawTinted(renderer, placement, color); }

void Sprite::DrawTinted(Renderer& renderer, const WidgetPlacement& placement, Color tint) {
    if (spriteName.empty()) return;
    const UIRect local = LocalRect();
    const Vec2 centre = placement.ToLayout(local.Center());
    // The rectangle is scaled about its mapped centre and stays upright; the rotation is passed to
    // the library separately.
    const float w = local.w * placement.ScaleX(), h = local.h * placement.ScaleY();
    const SDL_FRect rect{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    tint.a *= placement.alpha;
    SpriteLibrary::Draw(renderer, spriteName, rect, tint, SpriteFill{fillAmount, fillDirection, invertFill},
                        placement.Rotation());
}

}  // namespace fw::engine
