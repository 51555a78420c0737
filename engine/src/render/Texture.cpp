#include "engine/render/Texture.h"

#include "engine/base/ColdWork.h"

#include "SharedResource.h"

#include "engine/render/Device.h"
#include "engine/render/RenderError.h"

#include <epoxy/gl.h>

namespace Engine {

namespace {

void ApplyFilter(TextureFilter filter) {
    GLint f = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Textures are made and filled on a unit of their own, so that one made in the middle of a pass
// (the first white texture, a UI glyph page) never replaces what a shader samples.
constexpr int kScratchUnit = 15;

}  // namespace

Texture::Texture(int width, int height, TextureFilter filter) : _width(width), _height(height) {
    if (width <= 0 || height <= 0)
        throw RenderError("Texture: size " + std::to_string(width) + "x" + std::to_string(height) +
                          " is empty");
    if (!Gl::Device::HasContext()) return;
    glGenTextures(1, &_name);
    glActiveTexture(GL_TEXTURE0 + kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ColdWork::Note(ColdWork::Kind::TextureUploaded);
    ApplyFilter(filter);
}

Texture::Texture(const Image& image, TextureFilter filter) : Texture(image.Width, image.Height, filter) {
    Upload(image);
}

Texture::~Texture() {
    // Past the context's end (static textures at exit) there is nothing left to free.
    if (_name && Gl::Device::HasContext()) glDeleteTextures(1, &_name);
}

std::shared_ptr<Texture> Texture::FromFile(const std::filesystem::path& path) {
    auto texture = std::make_shared<Texture>(Image::LoadPng(path));
    texture->DebugName = path.string();
    return texture;
}

const std::shared_ptr<Texture>& Texture::White() {
    // One per context would be exact; the engine has one context per process.
    static std::shared_ptr<Texture> white;
    return Detail::SharedResource(white, [] {
        Image image(1, 1);
        image.Set(0, 0, {255, 255, 255, 255});
        auto texture = std::make_shared<Texture>(image, TextureFilter::Nearest);
        texture->DebugName = "white";
        return texture;
    });
}

void Texture::Upload(const Image& image) {
    if (image.Width != _width || image.Height != _height)
        throw RenderError("Texture '" + DebugName + "': upload of " + std::to_string(image.Width) + "x" +
                          std::to_string(image.Height) + " into " + std::to_string(_width) + "x" +
                          std::to_string(_height));
    if (!_name) return;
    glActiveTexture(GL_TEXTURE0 + kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL's first row is the bottom one; images keep the top row first, so flip while uploading
    // row by row (textures are small and uploads rare).
    for (int y = 0; y < _height; ++y) {
        const std::uint8_t* row = &image.Pixels[std::size_t(_height - 1 - y) * std::size_t(_width) * 4];
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, _width, 1, GL_RGBA, GL_UNSIGNED_BYTE, row);
    }
}

void Texture::Bind(int unit) const {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, _name);
}

}  // namespace Engine
