#pragma once
// Stacks the active children of its object from the top down with padding and spacing. With
// childControlWidth/Height it sizes them (to the inner width, to their preferred height: a
// LayoutElement's, else a text's, else an image's sprite height, else 0), with childForceExpand* it shares
// spare room among them. fitHeightToContent grows or shrinks its own rectangle to the stack, which is what a
// scroll list's content wants.

#include "engine/scene/Component.h"
#include "engine/ui/TextLayout.h"

namespace Engine::UI {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class VerticalLayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = false;
    bool fitHeightToContent = false;

    // Used by the layout pass before the children are laid out; returns the content height.
    float Arrange(RectTransform& self);
    // Preferred height of the whole stack as of the last arrange.
    float GetPreferredHeight() const { return _preferredHeight; }

private:
    float _preferredHeight = 0.0f;
};

}  // namespace Engine::UI
