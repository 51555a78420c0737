#pragma once
// A 2D RGBA8 texture on the GPU: made from an Image or a PNG file, or as the colour target of a
// render texture. Shared by whoever shows it (materials, UI raw images); freed with the last
// holder. Without a GL context only the size is kept (nothing draws then).

#include "engine/render/Image.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

enum class TextureFilter { Nearest, Linear };

class Texture {
public:
    // An empty texture of the given size (contents undefined until drawn into or uploaded).
    Texture(int width, int height, TextureFilter filter = TextureFilter::Linear);
    explicit Texture(const Image& image, TextureFilter filter = TextureFilter::Linear);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Throws RenderError naming the file.
    static std::shared_ptr<Texture> FromFile(const std::filesystem::path& path);
    // A 1x1 white texture: what an untextured material samples.
    static const std::shared_ptr<Texture>& White();

    void Upload(const Image& image);  // same size as the texture
    int Width() const { return _width; }
    int Height() const { return _height; }
    std::uint32_t GlName() const { return _name; }
    void Bind(int unit) const;

    std::string DebugName;

private:
    std::uint32_t _name = 0;
    int _width = 0;
    int _height = 0;
};

}  // namespace Engine
