#pragma once
// Overrides what a layout group reads of one child: its preferred size, whether it takes a
// share of the spare room, or whether the group ignores it. Negative values mean "not set".

#include "engine/scene/Component.h"

namespace Engine::UI {

class LayoutElement : public Component {
public:
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleHeight = -1.0f;  // > 0: takes spare height in proportion.
    bool ignoreLayout = false;
};

}  // namespace Engine::UI
