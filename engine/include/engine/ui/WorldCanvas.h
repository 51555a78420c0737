#pragma once
// A canvas placed in the world: the root of a small UI tree (a gauge over a unit, a name tag) laid out in
// canvas units inside the canvas's own rectangle, and drawn by every camera whose culling mask holds the
// object's layer, turned to face that camera.
//
//     GameObject& tag = GameObject::Create("Tag", &unit.GetTransform());
//     auto& canvas = tag.AddComponent<UI::WorldCanvas>();
//     canvas.SetSize({120, 30});          // canvas units
//     canvas.SetWorldScale(0.01f);        // 1.2 x 0.3 world units
//     canvas.SetOffset({0, 2.2f, 0});     // above the unit's head, in world axes
//     UI::UIObjects::CreateText("Name", canvas.GetRectTransform(), "Bob", 24);
//
// The canvas sits at its object's world position plus the offset; the object's rotation and
// scale are not used (the rectangle always faces the camera, upright on its screen), so it can
// hang below a unit that turns and tumbles (an object scaled to nothing hides its canvas). The
// rectangle's pivot is that point (centred by default). Drawn after the camera's meshes and effects,
// depth-tested against them (a wall hides a bar behind it) without writing depth, blended, canvases back to
// front. Every world canvas a camera sees goes into one draw as long as its graphics use the shared atlas
// (images, texts); a raw image with its own texture starts another. World canvases take no pointer events and
// do not clip their children. See UISystem::InstallWorldPass for the wiring.

#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine::UI {

class RectTransform;

class WorldCanvas : public Behaviour {
public:
    // The rectangle's size in canvas units (what its children's anchors and font sizes use).
    glm::vec2 GetSize() const { return _size; }
    void SetSize(glm::vec2 size);
    // World units per canvas unit: a 100-unit wide bar at 0.01 is one world unit wide.
    float GetWorldScale() const { return _worldScale; }
    void SetWorldScale(float worldUnitsPerCanvasUnit);
    // Added to the object's world position, in world axes (not turned with the object).
    glm::vec3 GetOffset() const { return _offset; }
    void SetOffset(glm::vec3 offset) { _offset = offset; }

    // Where the rectangle's pivot is drawn this frame.
    glm::vec3 Anchor() const;

    // The canvas's own RectTransform (added with the canvas if missing).
    RectTransform& GetRectTransform();

    // Screen pixels per canvas unit its text is drawn at: a power of two that follows how big
    // the canvas looked to the cameras last frame (rising as soon as it looks bigger, falling
    // once it looks under half the size), so that glyphs are rendered near the size they show
    // at, and a moving camera re-renders them only now and then. 1 until first drawn.
    float GetResolution() const { return _resolution; }

    // Used by the world pass: lays the root rectangle out at the canvas's size.
    void UpdateRoot();
    // Used by the world pass: how many screen pixels a canvas unit covered for one camera; and,
    // once per frame, the resolution for this frame from what last frame's cameras noted.
    void NotePixelsPerUnit(float pixels);
    float UpdateResolution();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 _size{100.0f, 20.0f};
    float _worldScale = 0.01f;
    glm::vec3 _offset{0.0f};
    float _resolution = 1.0f;
    float _seenPixels = 0.0f;  // the most pixels per canvas unit a camera saw since the last update
};

}  // namespace Engine::UI
