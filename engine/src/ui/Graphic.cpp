/*
 * Keeps a widget's triangles between frames and rebuilds them only when something that shapes them
 * has changed. The setters just raise a dirty flag; Draw acts on it, letting BuildMesh refill the
 * stored mesh, and hands that mesh to the batch on every call, rebuilt or not.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI {

void Graphic::SetColor(glm::vec4 color) {
    if (color == _color) return;
    _color = color;
    _dirty = true;
}

void Graphic::SetTransitionTint(glm::vec4 tint) {
    if (tint == _tint) return;
    _tint = tint;
    _dirty = true;
}

RectTransform& Graphic::GetRectTransform() {
    // Looked up each time: a cached pointer would not survive cloning the object.
    RectTransform* rt = GetComponent<RectTransform>();
    return rt ? *rt : GetGameObject().AddComponent<RectTransform>();
}

void Graphic::Draw(UIBatch& batch, UISystem& ui, const glm::mat4& toScreen) {
    RectTransform& rt = GetRectTransform();
    // Folds the size count and the system's generation into one number, so a step in either one
    // alone forces a rebuild.
    const unsigned version = rt.SizeVersion() ^ (ui.Generation() << 20);
    if (_dirty || version != _builtSizeVersion) {
        _mesh.clear();
        BuildMesh(_mesh, ui);
        _dirty = false;
        _builtSizeVersion = version;
        ui.NoteMeshRebuilt();
    }
    batch.AddTriangles(_mesh.data(), _mesh.size(), toScreen, MeshTexture());
}

bool Graphic::HitTest(glm::vec2 localPoint) { return GetRectTransform().GetRect().Contains(localPoint); }

}  // namespace Engine::UI
