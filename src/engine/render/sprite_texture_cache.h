#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

#include <SDL_render.h>

#include "engine/render/sprite_library.h"

namespace fw::engine {

class Renderer;

/// Pictures drawn once into textures and copied from then on, for one SDL_Renderer: for
/// sprites made of many shapes (item icons in long lists), which would cost too much to draw
/// shape by shape every frame.
///
/// A picture is kept per size bucket: its larger side in output pixels rounded up to a power of
/// two between kMinBucket and kMaxBucket. A picture shown at one size is therefore drawn once,
/// and one that grows is drawn again at most once per doubling; the copy is scaled down from
/// the bucket with linear filtering. The least recently used textures are destroyed once the
/// cache holds more than `maxBytes` of pixels. Destroy the cache before its SDL_Renderer.
///
/// Copies are blended as premultiplied colour where the renderer can, so translucent parts
/// look as drawn; the software renderer cannot, and there translucent parts that lie over
/// nothing come out a little darker: keep cached pictures mostly opaque.
class SpriteTextureCache {
public:
    static constexpr std::size_t kDefaultMaxBytes = 64u << 20;
    static constexpr int kMinBucket = 16;
    static constexpr int kMaxBucket = 1024;

    explicit SpriteTextureCache(SDL_Renderer* renderer, std::size_t maxBytes = kDefaultMaxBytes);
    ~SpriteTextureCache();
    SpriteTextureCache(const SpriteTextureCache&) = delete;
    SpriteTextureCache& operator=(const SpriteTextureCache&) = delete;

    /// Copies picture `key` into `rect` (layout pixels, with the renderer's current transform)
    /// tinted by `tint`, first drawing it with `draw` (untinted) into a new texture when none
    /// of this size holds it. The renderer's target, transform and clip are as before on
    /// return. False when no texture could be made: the caller should draw the picture itself.
    bool Draw(Renderer& renderer, std::uint64_t key, const SpriteDrawFunction& draw, const SDL_FRect& rect, Color tint);
    /// Makes the texture Draw would copy for `rect`, without copying it: a long list can have
    /// its pictures ready before they scroll into view. True when a texture was made now
    /// (false when one was there, or none could be made).
    bool Prepare(Renderer& renderer, std::uint64_t key, const SpriteDrawFunction& draw, const SDL_FRect& rect);

    /// Destroys every texture.
    void Clear();
    std::size_t Count() const { return entries_.size(); }
    std::size_t Bytes() const { return bytes_; }
    /// Pictures drawn into textures so far; each is one full draw of the picture.
    std::uint64_t Renders() const { return renders_; }

    /// The bucket of a picture whose larger side is `pixels` output pixels.
    static int Bucket(float pixels);

private:
    struct Key {
        std::uint64_t picture;
        int bucket;
        int aspect;  // width / height in 64ths, so stretched copies get their own texture
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept;
    };
    struct Entry {
        Key key;
        SDL_Texture* texture;
        std::size_t bytes;
        bool premultiplied;
    };

    /// The texture for `rect`, made when missing (`made` says so); null when it cannot be.
    SDL_Texture* Find(Renderer& renderer, std::uint64_t key, const SpriteDrawFunction& draw, const SDL_FRect& rect,
                      bool& made);
    SDL_Texture* Make(Renderer& renderer, const SpriteDrawFunction& draw, const SDL_FRect& rect, int bucket,
                      std::size_t& bytes);
    void Evict();

    SDL_Renderer* renderer_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    std::uint64_t renders_ = 0;
    bool reportedFailure_ = false;
    bool premultiplied_ = false;  // of the texture made or found last
    std::list<Entry> entries_;    // front is the most recently used
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

}  // namespace fw::engine
