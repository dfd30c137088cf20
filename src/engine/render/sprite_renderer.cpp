#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include <SDL_render.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"

namespace fw::engine {

namespace {
constexpr float kMaxTexturePixels = 4096.0f;  // a flipped sprite is drawn through a texture this big at most
}  // namespace

SpriteRenderer::Placement SpriteRenderer::Place(Vec2 outputSize) const {
    CameraView view = Camera::CurrentView(outputSize);
    Affine2 m = transform->LocalToWorld();
    Vec2 right = m.ApplyDirection({1.0f, 0.0f});
    Vec2 up = m.ApplyDirection({0.0f, 1.0f});
    bool mirrored = m.Determinant() < 0.0f;
    // The up axis gives the turn; a mirrored map is a left-right flip followed by that turn.
    float worldDegrees = std::atan2(-up.x, up.y) * 57.29578f;
    float ppu = view.PixelsPerUnit();
    return Placement{view.WorldToScreen(transform->Position()),
                     {size.x * right.Length() * ppu, size.y * up.Length() * ppu},
                     -worldDegrees,
                     mirrored != flipX};
}

void SpriteRenderer::Render(Renderer& renderer) {
    if (spriteName.empty()) return;
    Placement p = Place(renderer.OutputSize());
    if (!(p.size.x >= 0.5f && p.size.y >= 0.5f) || !std::isfinite(p.center.x) || !std::isfinite(p.center.y)) return;
    Color t = tint.WithAlpha(tint.a * std::clamp(alpha, 0.0f, 1.0f));
    if (t.a <= 0.0f) return;
    SDL_FRect rect{p.center.x - p.size.x * 0.5f, p.center.y - p.size.y * 0.5f, p.size.x, p.size.y};
    float angle = std::remainder(p.screenDegrees, 360.0f);
    if (!p.mirrored) {
        SpriteLibrary::Draw(renderer, spriteName, rect, t, {}, std::fabs(angle) < 0.01f ? 0.0f : angle);
        return;
    }
    if (!SpriteLibrary::Has(spriteName)) {
        SpriteLibrary::Draw(renderer, spriteName, rect, t);  // logs the unknown name once
        return;
    }
    // The library cannot mirror, so the picture goes through a texture that SDL can flip. The
    // texture lives for this call only: it must never outlive the renderer that made it.
    SDL_Renderer* sdl = renderer.Sdl();
    int w = static_cast<int>(std::ceil(std::min(p.size.x, kMaxTexturePixels)));
    int h = static_cast<int>(std::ceil(std::min(p.size.y, kMaxTexturePixels)));
    SDL_Texture* tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!tex) {
        Log::Warning(std::string("SpriteRenderer: cannot mirror ") + spriteName + ": " + SDL_GetError());
        SpriteLibrary::Draw(renderer, spriteName, rect, t, {}, angle);
        return;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(sdl, tex);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    ScreenTransform saved = renderer.Transform2D();
    renderer.ResetTransform();
    SpriteLibrary::Draw(renderer, spriteName, SDL_FRect{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)},
                        Color::White);
    renderer.SetTransform(saved);
    SDL_SetRenderTarget(sdl, previous);
    SDL_Color c = t.ToSDL();
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopyExF(sdl, tex, nullptr, &rect, angle, nullptr, SDL_FLIP_HORIZONTAL);
    SDL_DestroyTexture(tex);
}

}  // namespace fw::engine
