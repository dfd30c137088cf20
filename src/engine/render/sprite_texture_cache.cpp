/*
 * Turns a picture's draw function into a reusable texture and copies that texture on later draws.
 * Draw and Prepare turn away sizes that are not positive, then go through Find, which looks up the
 * picture, size bucket and aspect ratio and calls Make on a miss. The list holds the entries in
 * order of use and the map points into it, so both must change together. Find also leaves the
 * texture's blend kind in premultiplied_, which Draw reads straight afterwards.
 */
#include "engine/render/sprite_texture_cache.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace fw::engine {

std::size_t SpriteTextureCache::KeyHash::operator()(const Key& k) const noexcept {
    std::size_t h = static_cast<std::size_t>(k.picture) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::size_t>(k.bucket) + 0x7F4A7C15u + (h << 6) + (h >> 2);
    h ^= static_cast<std::size_t>(k.aspect) + 0x9E3779B9u + (h << 6) + (h >> 2);
    return h;
}

SpriteTextureCache::SpriteTextureCache(SDL_Renderer* renderer, std::size_t maxBytes)
    : renderer_(renderer), maxBytes_(maxBytes) {}

SpriteTextureCache::~SpriteTextureCache() { Clear(); }

// Doubles from kMinBucket until the side fits: 100 pixels go through 16, 32 and 64 and give 128.
// Anything above kMaxBucket stays at 1024, so its copy is scaled up. A NaN fails the comparison
// and gives 16.
int SpriteTextureCache::Bucket(float pixels) {
    int b = kMinBucket;
    while (b < kMaxBucket && static_cast<float>(b) < pixels) b *= 2;
    return b;
}

void SpriteTextureCache::Clear() {
    for (Entry& e : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
    index_.clear();
    bytes_ = 0;
}

void SpriteTextureCache::Evict() {
    // The newest entry sits at the front and is kept even when it alone exceeds maxBytes_, so the
    // texture Find is about to return is not destroyed here.
    while (entries_.size() > 1 && bytes_ > maxBytes_) {
        Entry& last = entries_.back();
        // The map entry goes while last.key still exists; pop_back then frees the node that its
        // iterator pointed to.
        index_.erase(last.key);
        if (last.texture) SDL_DestroyTexture(last.texture);
        bytes_ -= last.bytes;
        entries_.pop_back();
    }
}

SDL_Texture* SpriteTextureCache::Make(Renderer& renderer, const SpriteDrawFunction& draw, const SDL_FRect& rect,
                                      int bucket, std::size_t& bytes) {
    // Texture pixels per layout pixel: the larger side fills the bucket.
    const float s = static_cast<float>(bucket) / std::max(rect.w, rect.h);
    // A 64 by 32 rect in bucket 128 has s = 2 and gets a 128 by 64 texture, counted below as 32768
    // bytes.
    const int tw = std::max(1, static_cast<int>(std::ceil(rect.w * s)));
    const int th = std::max(1, static_cast<int>(std::ceil(rect.h * s)));
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
    if (!tex) {
        if (!reportedFailure_) {
            reportedFailure_ = true;
            Log::Error(std::string("SpriteTextureCache: cannot make a texture; drawing pictures directly: ") +
                       SDL_GetError());
        }
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);  // drawing into it: plain blending
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);

    // Drawing may happen inside another sprite's texture or under a clip: keep all of it.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_Rect clip{};
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    const ScreenTransform saved = renderer.Transform2D();
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);

    SDL_SetRenderTarget(renderer_, tex);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Moves the rect's top-left corner to the texture's origin and scales by s, so the draw
    // function is given its usual layout rect and still fills the texture.
    renderer.SetTransform(ScreenTransform{s, {-rect.x * s, -rect.y * s}});
    draw(renderer, rect, Color::White);

    // The target goes back first because the clip is set on whichever target is current.
    SDL_SetRenderTarget(renderer_, previous);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    renderer.SetTransform(saved);
    ++renders_;
    bytes = static_cast<std::size_t>(tw) * static_cast<std::size_t>(th) * 4;

    // Blending onto clear pixels leaves the texture premultiplied: copied with the matching
    // blend it looks exactly as drawn. The software renderer lacks that blend and keeps the
    // plain one.
    const SDL_BlendMode premultiplied =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Records whether the renderer accepted the blend; Find copies the flag into the entry so that
    // later hits tint the same way.
    premultiplied_ = SDL_SetTextureBlendMode(tex, premultiplied) == 0;
    if (!premultiplied_) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
}

SDL_Texture* SpriteTextureCache::Find(Renderer& renderer, std::uint64_t key, const SpriteDrawFunction& draw,
                                      const SDL_FRect& rect, bool& made) {
    made = false;
    const ScreenTransform& st = renderer.Transform2D();
    const float pw = rect.w * st.scale, ph = rect.h * st.scale;
    // The bucket depends on the transform's scale, the aspect does not: a 64 by 32 rect at scale
    // 1.5 has a larger side of 96, so bucket 128, and aspect 2 * 64 = 128.
    const Key k{key, Bucket(std::max(pw, ph)), static_cast<int>(std::lround(rect.w / rect.h * 64.0f))};
    if (auto it = index_.find(k); it != index_.end()) {
        // Splicing relinks the node without copying it, so the iterator held in index_ stays
        // valid.
        entries_.splice(entries_.begin(), entries_, it->second);
        premultiplied_ = it->second->premultiplied;
        return it->second->texture;
    }
    std::size_t bytes = 0;
    SDL_Texture* tex = Make(renderer, draw, rect, k.bucket, bytes);
    // A failure is not cached: the next call tries again, and just the log message is limited to
    // once.
    if (!tex) return nullptr;
    made = true;
    entries_.push_front(Entry{k, tex, bytes, premultiplied_});
    index_.emplace(k, entries_.begin());
    bytes_ += bytes;
    Evict();
    return tex;
}

bool SpriteTextureCache::Prepare(Renderer& renderer, std::uint64_t key, const SpriteDrawFunction& draw,
                                 const SDL_FRect& rect) {
    const float scale = renderer.Transform2D().scale;
    // The negated test also turns away NaN sizes. Find divides by the height and Make by the
    // larger side, so neither may be zero.
    if (!renderer_ || !draw || !(rect.w * scale > 0.0f && rect.h * scale > 0.0f)) return false;
    bool made = false;
    Find(renderer, key, draw, rect, made);
    return made;
}

bool SpriteTextureCache::Draw(Renderer& renderer, std::uint64_t key, const SpriteDrawFunction& draw,
                              const SDL_FRect& rect, Color tint) {
    if (!renderer_ || !draw) return false;
    const float scale = renderer.Transform2D().scale;
    // True tells the caller that no fallback drawing is needed, unlike the false for a failed
    // texture.
    if (!(rect.w * scale > 0.0f && rect.h * scale > 0.0f)) return true;  // nothing to show
    bool made = false;
    // Sets premultiplied_ for this very texture. With it set, a white tint at alpha 0.5 becomes
    // 0.5 in all four channels below; without that step the colour would not fade along with the
    // alpha.
    SDL_Texture* tex = Find(renderer, key, draw, rect, made);
    if (!tex) return false;
    // A premultiplied copy fades by its colour as well as its alpha.
    if (premultiplied_) tint = {tint.r * tint.a, tint.g * tint.a, tint.b * tint.a, tint.a};
    renderer.DrawTexture(tex, nullptr, rect.x, rect.y, rect.w, rect.h, tint);
    return true;
}

}  // namespace fw::engine
