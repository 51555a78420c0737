#pragma once
// A bar floating over a unit: a world canvas holding a background, a fill drawn to a fraction
// from the left, and a number (or any short text) centred on it. What a gauge over a unit needs,
// set in world units; the parts are ordinary UI objects for whoever wants more (a sprite, a font
// size).
//
//     GameObject& bar = GameObject::Create("Bar", &unit.GetTransform());
//     auto& view = bar.AddComponent<UI::WorldBar>();
//     view.SetSize({1.2f, 0.25f});               // world units
//     view.SetOffset({0, 2.3f, 0});              // above the unit's origin, world axes
//     view.SetFillColor({0.2f, 0.8f, 0.2f, 1});
//     view.SetFill(40.0f / 100.0f);
//     view.SetText("40");
//     view.SetVisible(false);                    // hidden, parts kept
//
// Built on the object's WorldCanvas (added if missing): it faces every camera that sees the
// object's layer, and all bars of a frame share one draw (see WorldCanvas). The parts are
// children named "Background", "Fill" and "Text"; a copy (Instantiate) uses its own parts.

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace Engine::UI {

class Image;
class Text;
class WorldCanvas;

class WorldBar : public Behaviour {
public:
    // Canvas units of the bar's height: the resolution its text is drawn at.
    static constexpr float kCanvasHeight = 32.0f;

    // The fraction of the bar that is filled, clamped to [0, 1].
    float GetFill() const;
    void SetFill(float fraction);
    const std::string& GetText() const;
    void SetText(std::string text);

    glm::vec4 GetFillColor() const;
    void SetFillColor(glm::vec4 color);
    glm::vec4 GetBackgroundColor() const;
    void SetBackgroundColor(glm::vec4 color);
    glm::vec4 GetTextColor() const;
    void SetTextColor(glm::vec4 color);

    // Width and height in world units (both above 0); the text's height follows the bar's.
    glm::vec2 GetSize() const { return _size; }
    void SetSize(glm::vec2 worldSize);
    // From the object's world position to the bar's centre, in world axes.
    glm::vec3 GetOffset() const;
    void SetOffset(glm::vec3 offset);
    // Whether the bar is drawn; hiding keeps its fill, text and colours.
    bool IsVisible() const;
    void SetVisible(bool visible);

    WorldCanvas& GetCanvas() const;
    Image& GetFillImage() const;
    Image& GetBackground() const;
    Text& GetLabel() const;

    void OnCloned(const CloneMap& map) override;

protected:
    void Awake() override;

private:
    // The parts are made on first need (Awake, or a call before it on an inactive object).
    void EnsureBuilt() const;
    void ApplySize() const;

    glm::vec2 _size{1.0f, 0.2f};
    mutable Handle<WorldCanvas> _canvas;
    mutable Handle<Image> _background, _fill;
    mutable Handle<Text> _text;
};

}  // namespace Engine::UI
