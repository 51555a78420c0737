#pragma once
// A screen-space canvas: the root of a tree of UI objects drawn over the 3D view. Its own
// rectangle covers the screen in canvas units (screen pixels / scale factor); with a
// CanvasScaler on the same object the scale factor follows the screen size. Canvases draw in
// ascending sorting order, each in hierarchy order (later siblings on top). The canvas object
// must be a root object: its Transform is placed at the screen's centre and scaled so that
// world positions of UI objects are screen pixels.

#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>

namespace Engine::UI {

class RectTransform;

class Canvas : public Behaviour {
public:
    // Canvas units to screen pixels; set by the layout from the CanvasScaler (1 without one).
    float GetScaleFactor() const { return _scaleFactor; }
    int GetSortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // The canvas's own RectTransform (added with the canvas if missing).
    RectTransform& GetRectTransform();

    // Used by the layout pass.
    void UpdateRoot(glm::vec2 screenSize);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float _scaleFactor = 1.0f;
    int _sortingOrder = 0;
};

}  // namespace Engine::UI
