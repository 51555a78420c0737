#pragma once
// One texture array shared by every sprite and glyph of the UI, so that a whole screen of
// panels, icons and text draws with one texture bound. Pages are kept on the CPU too; new
// pixels are uploaded (and the array grown) the next time the renderer asks for the texture.

#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

namespace Engine::UI {

struct AtlasRegion {
    int layer = 0;
    int x = 0, y = 0;  // Top-left texel of the region; rows run top-down as in image files.
    int width = 0, height = 0;
    glm::vec4 uv{0.0f};  // u0, v0 (top row), u1, v1 (bottom row).
};

class TextureAtlas {
public:
    explicit TextureAtlas(int pageSize = 1024);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Reserves width x height texels with a one-texel empty border; opens a new page when the
    // current ones are full. Throws std::invalid_argument if it can never fit in a page.
    AtlasRegion Allocate(int width, int height);

    // Copies RGBA8 rows (top row first) into a region.
    void WriteRgba(const AtlasRegion& region, const uint8_t* rgba, int strideBytes);
    // Writes coverage as white texels with that alpha (glyphs), so glyphs and sprites share a shader.
    void WriteAlpha(const AtlasRegion& region, const uint8_t* alpha, int pitchBytes);

    // A 4x4 white block for solid-colour quads; its uv is the centre of the block.
    const AtlasRegion& White() const { return _white; }

    int PageSize() const { return _pageSize; }
    int PageCount() const { return static_cast<int>(_pages.size()); }
    const std::vector<uint8_t>& PagePixels(int layer) const { return _pages[layer].pixels; }

    // GL side: makes the texture array current with the CPU pages and returns its name. Needs a
    // current GL context. ReleaseGl forgets the texture (call before the context goes away).
    unsigned Texture();
    void ReleaseGl();
    int UploadCount() const { return _uploads; }

private:
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        std::vector<uint8_t> pixels;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        bool dirty = true;
    };

    bool TryAllocate(Page& page, int w, int h, int& outX, int& outY);

    int _pageSize;
    std::vector<Page> _pages;
    AtlasRegion _white;
    unsigned _texture = 0;
    int _gpuLayers = 0;
    int _uploads = 0;
};

}  // namespace Engine::UI
