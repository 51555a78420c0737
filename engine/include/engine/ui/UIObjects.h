#pragma once
// Shortcuts that build common UI objects the way designers set them up by hand: a canvas with
// its scaler, and images, texts, buttons, drop-downs and scroll lists with their children.
// Each returns the new object's component; the object is a child of `parent`.

#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLayout.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Engine::UI {

class Button;
class Canvas;
class Dropdown;
class Image;
class RawImage;
class RectTransform;
class ScrollList;
class Text;
class LocalizedText;

namespace UIObjects {

// A root object with Canvas, CanvasScaler (reference resolution, match height) and RectTransform.
Canvas& CreateCanvas(const std::string& name, glm::vec2 referenceResolution = {1920, 1080},
                     float match = 1.0f);
// A bare UI object (a RectTransform) under a parent UI object.
RectTransform& CreateRect(const std::string& name, RectTransform& parent);
Image& CreateImage(const std::string& name, RectTransform& parent, const std::string& sprite = {},
                   glm::vec4 color = glm::vec4(1.0f));
RawImage& CreateRawImage(const std::string& name, RectTransform& parent);
Text& CreateText(const std::string& name, RectTransform& parent, const std::string& text, int fontSize = 28,
                 TextAnchor alignment = TextAnchor::MiddleCenter, glm::vec4 color = glm::vec4(1.0f));
// A text whose content is the key's text in the selected language (see LocalizedText).
LocalizedText& CreateLocalizedText(const std::string& name, RectTransform& parent, const std::string& key,
                                   int fontSize = 28, TextAnchor alignment = TextAnchor::MiddleCenter,
                                   glm::vec4 color = glm::vec4(1.0f));
// A sliced-sprite button with a centred label child named "Label".
Button& CreateButton(const std::string& name, RectTransform& parent, const std::string& label,
                     const std::string& sprite = "ButtonOrange", int fontSize = 32);
// A drop-down with a caption and an arrow.
Dropdown& CreateDropdown(const std::string& name, RectTransform& parent,
                         const std::vector<std::string>& options, int fontSize = 28);
// A scroll window with a "Content" child that stacks its children (VerticalLayoutGroup).
ScrollList& CreateScrollList(const std::string& name, RectTransform& parent, float spacing = 8.0f);

}  // namespace UIObjects
}  // namespace Engine::UI
