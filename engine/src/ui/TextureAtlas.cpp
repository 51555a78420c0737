/*
 * Packs small images into square RGBA pages held in memory and mirrors them to an OpenGL texture
 * array, one layer per page. Allocate finds room on a page, the write methods fill the region and
 * mark its page dirty, and Texture uploads the dirty pages. Because the pixels stay in memory, the
 * texture can be released and built again. Texture and ReleaseGl need a current GL context, while
 * allocating and writing do not.
 */
#include "engine/ui/TextureAtlas.h"

#include <epoxy/gl.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace Engine::UI {

// Reserves a white patch first, for geometry drawn in a plain colour. On a fresh atlas it lies at
// (1, 1), so both uv corners collapse to the point 3 / _pageSize, with white texels all around it.
TextureAtlas::TextureAtlas(int pageSize) : _pageSize(pageSize) {
    _white = Allocate(4, 4);
    std::vector<uint8_t> white(4 * 4 * 4, 255);
    WriteRgba(_white, white.data(), 16);
    // Sample the middle so filtering never reaches the empty border.
    float u = (_white.x + 2.0f) / _pageSize, v = (_white.y + 2.0f) / _pageSize;
    _white.uv = {u, v, u, v};
}

TextureAtlas::~TextureAtlas() {
    // The GL context may already be gone at exit; the owner calls ReleaseGl while it is alive.
}

// Places the block on the first shelf that suits it, or opens a new one below the others. A shelf
// 20 high accepts heights from 14 to 20, which limits the space wasted above short blocks.
bool TextureAtlas::TryAllocate(Page& page, int w, int h, int& outX, int& outY) {
    for (Shelf& shelf : page.shelves) {
        if (h <= shelf.height && h * 4 >= shelf.height * 3 - 4 && shelf.x + w <= _pageSize) {
            outX = shelf.x;
            outY = shelf.y;
            shelf.x += w;
            return true;
        }
    }
    if (page.nextShelfY + h > _pageSize || w > _pageSize) return false;
    page.shelves.push_back({page.nextShelfY, h, w});
    outX = 0;
    outY = page.nextShelfY;
    page.nextShelfY += h;
    return true;
}

AtlasRegion TextureAtlas::Allocate(int width, int height) {
    if (width <= 0 || height <= 0 || width + 2 > _pageSize || height + 2 > _pageSize)
        throw std::invalid_argument("TextureAtlas: a region of " + std::to_string(width) + "x" +
                                    std::to_string(height) + " cannot fit in a page of " +
                                    std::to_string(_pageSize));
    // One empty texel on each side keeps linear filtering from picking up a neighbouring region.
    const int w = width + 2, h = height + 2;
    int x = 0, y = 0;
    int layer = -1;
    for (size_t i = 0; i < _pages.size() && layer < 0; ++i)
        if (TryAllocate(_pages[i], w, h, x, y)) layer = static_cast<int>(i);
    if (layer < 0) {
        Page page;
        page.pixels.assign(static_cast<size_t>(_pageSize) * _pageSize * 4, 0);
        _pages.push_back(std::move(page));
        layer = static_cast<int>(_pages.size()) - 1;
        // This cannot fail on an empty page, because the size check above already included the
        // border.
        TryAllocate(_pages.back(), w, h, x, y);
    }
    // The returned region excludes the border. Its uv runs from the first row written to the last,
    // so uv.y belongs to the image's first row.
    AtlasRegion r;
    r.layer = layer;
    r.x = x + 1;
    r.y = y + 1;
    r.width = width;
    r.height = height;
    const float s = 1.0f / _pageSize;
    r.uv = {r.x * s, r.y * s, (r.x + width) * s, (r.y + height) * s};
    return r;
}

void TextureAtlas::WriteRgba(const AtlasRegion& r, const uint8_t* rgba, int strideBytes) {
    Page& page = _pages.at(r.layer);
    for (int row = 0; row < r.height; ++row)
        std::memcpy(&page.pixels[(static_cast<size_t>(r.y + row) * _pageSize + r.x) * 4],
                    rgba + static_cast<size_t>(row) * strideBytes, static_cast<size_t>(r.width) * 4);
    page.dirty = true;
}

// Coverage goes into alpha over white, so glyphs share the RGBA pages with pictures. The signed
// row offset also permits a negative pitch, with alpha pointing at the first row to copy.
void TextureAtlas::WriteAlpha(const AtlasRegion& r, const uint8_t* alpha, int pitchBytes) {
    Page& page = _pages.at(r.layer);
    for (int row = 0; row < r.height; ++row) {
        uint8_t* dst = &page.pixels[(static_cast<size_t>(r.y + row) * _pageSize + r.x) * 4];
        const uint8_t* src = alpha + static_cast<ptrdiff_t>(row) * pitchBytes;
        for (int col = 0; col < r.width; ++col) {
            dst[col * 4 + 0] = 255;
            dst[col * 4 + 1] = 255;
            dst[col * 4 + 2] = 255;
            dst[col * 4 + 3] = src[col];
        }
    }
    page.dirty = true;
}

unsigned TextureAtlas::Texture() {
    const int layers = PageCount();
    if (_texture == 0) glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D_ARRAY, _texture);
    if (_gpuLayers != layers) {
        // Growing the array reallocates it, so every page is sent again.
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, _pageSize, _pageSize, layers, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        // Only level 0 exists, and OpenGL's default minifying filter expects mipmaps, so the
        // filter must be set.
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        for (Page& page : _pages) page.dirty = true;
        _gpuLayers = layers;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (int i = 0; i < layers; ++i) {
        if (!_pages[i].dirty) continue;
        // Sends the whole page even for one changed glyph; several writes between two calls cost a
        // single upload.
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, i, _pageSize, _pageSize, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        _pages[i].pixels.data());
        _pages[i].dirty = false;
        ++_uploads;
    }
    return _texture;
}

// Resetting the layer count makes the next Texture call allocate storage again, and the dirty
// flags make it resend each page.
void TextureAtlas::ReleaseGl() {
    if (_texture != 0) glDeleteTextures(1, &_texture);
    _texture = 0;
    _gpuLayers = 0;
    for (Page& page : _pages) page.dirty = true;
}

}  // namespace Engine::UI
