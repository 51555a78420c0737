#pragma once
// Shows any GL texture (a render texture's colour included) in a rectangle; the part shown is
// uvRect (x, y, width, height in 0..1, v up as GL textures store it). Each raw image texture is
// its own draw, so use them sparingly.

#include "engine/ui/Graphic.h"

#include <glm/vec2.hpp>
#include <memory>

namespace Engine::UI {

class RawImage : public Graphic {
public:
    // The texture is kept alive by `owner` (may be empty when someone else keeps it).
    void SetTexture(unsigned glTexture, glm::ivec2 size, std::shared_ptr<const void> owner = {});
    // Any texture type with GlName(), Width() and Height() (the renderer's Texture).
    template <class T>
    requires requires(const T& t) {
        t.GlName();
        t.Width();
        t.Height();
    }
    void SetTexture(std::shared_ptr<T> texture) {
        if (!texture) return SetTexture(0u, {0, 0});
        unsigned name = static_cast<unsigned>(texture->GlName());
        glm::ivec2 size{texture->Width(), texture->Height()};
        SetTexture(name, size, std::static_pointer_cast<const void>(std::shared_ptr<const T>(texture)));
    }
    unsigned GetTexture() const { return _texture; }
    glm::ivec2 GetTextureSize() const { return _size; }

    glm::vec4 GetUvRect() const { return _uvRect; }
    void SetUvRect(glm::vec4 uv);

protected:
    void BuildMesh(std::vector<UIVertex>& mesh, UISystem& ui) override;
    unsigned MeshTexture() const override { return _texture; }

private:
    unsigned _texture = 0;
    glm::ivec2 _size{0};
    std::shared_ptr<const void> _owner;
    glm::vec4 _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace Engine::UI
