#pragma once
// Base of everything the UI draws (images, raw images, texts): a colour, whether it takes
// pointer hits, and a mesh in local units that is rebuilt only when the widget or its
// rectangle's size changed. Hidden with its object (SetActive) or by disabling it.

#include "engine/scene/Behaviour.h"
#include "engine/ui/UIBatch.h"

#include <glm/vec4.hpp>
#include <vector>

namespace Engine::UI {

class RectTransform;
class UISystem;

class Graphic : public Behaviour {
public:
    glm::vec4 GetColor() const { return _color; }
    void SetColor(glm::vec4 color);
    // Pointer hits land on graphics with this set (the default); others are see-through.
    bool IsRaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // A multiplier applied over the colour by selectables (hover and pressed tints).
    void SetTransitionTint(glm::vec4 tint);
    glm::vec4 GetTransitionTint() const { return _tint; }

    RectTransform& GetRectTransform();

    // Marks the mesh for rebuilding (widgets call this from their setters).
    void SetDirty() { _dirty = true; }

    // Used by the draw pass: rebuilds the mesh if needed and adds it to the batch.
    virtual void Draw(UIBatch& batch, UISystem& ui, const glm::mat4& toScreen);
    // Whether a point in local units hits this graphic (inside its rectangle by default).
    virtual bool HitTest(glm::vec2 localPoint);

protected:
    // Fills the mesh in local units for the given rectangle.
    virtual void BuildMesh(std::vector<UIVertex>& mesh, UISystem& ui) = 0;
    // Texture of the mesh: 0 for the shared atlas.
    virtual unsigned MeshTexture() const { return 0; }
    glm::vec4 EffectiveColor() const { return _color * _tint; }

    std::vector<UIVertex> _mesh;
    bool _dirty = true;
    unsigned _builtSizeVersion = ~0u;

private:
    glm::vec4 _color{1.0f};
    glm::vec4 _tint{1.0f};
    bool _raycastTarget = true;
};

}  // namespace Engine::UI
