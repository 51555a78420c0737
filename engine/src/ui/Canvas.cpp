/*
 * Keeps a canvas registered with the UI system while it is enabled, and fits it to the screen:
 * UpdateRoot derives a scale factor, a centred root rectangle in scaled units and a matching
 * transform.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI {

RectTransform& Canvas::GetRectTransform() {
    RectTransform* rt = GetComponent<RectTransform>();
    return rt ? *rt : GetGameObject().AddComponent<RectTransform>();
}

void Canvas::Awake() { GetRectTransform(); }
void Canvas::OnEnable() { UISystem::Get().Register(*this); }
void Canvas::OnDisable() { UISystem::Get().Unregister(*this); }

void Canvas::UpdateRoot(glm::vec2 screen) {
    CanvasScaler* scaler = GetComponent<CanvasScaler>();
    _scaleFactor = scaler ? scaler->ScaleFactorFor(screen) : 1.0f;
    // A 1920x1080 screen at factor 1.5 gives a root of 1280x720 units, whose rectangle starts at
    // (-640, -360).
    const glm::vec2 size = screen / _scaleFactor;
    GetRectTransform().SetRootRect({-size.x * 0.5f, -size.y * 0.5f, size.x, size.y});
    // World positions of UI objects are screen pixels: the canvas sits at the screen's centre.
    Transform& t = GetTransform();
    const glm::vec3 position{screen * 0.5f, 0.0f}, scale{_scaleFactor, _scaleFactor, 1.0f};
    if (t.GetLocalPosition() != position) t.SetLocalPosition(position);
    if (t.GetLocalScale() != scale) t.SetLocalScale(scale);
}

}  // namespace Engine::UI
