/*
 * Stacks a node's active children in a column from top to bottom. Arrange first settles each
 * child's width and height, then shares out spare height, optionally resizes the group to its
 * content, and finally writes positions into the children's layout inputs. It does not resolve the
 * children's rectangles itself; the layout traversal does so afterwards, which is why Arrange must
 * run before the children are visited.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

namespace Engine::UI {
namespace {

// Working data for one Arrange call. The rect is present for each entry, while element, text and
// image may be null.
struct Child {
    RectTransform* rect;
    LayoutElement* element;
    Text* text;
    Image* image;
    float width, height, flexible;
};

}  // namespace

// Returns the height of the content with padding and spacing, and may change the size of self.
float VerticalLayoutGroup::Arrange(RectTransform& self) {
    std::vector<Child> children;
    Transform& t = self.GetTransform();
    for (size_t i = 0; i < t.GetChildCount(); ++i) {
        GameObject& go = t.GetChild(i).GetGameObject();
        if (!go.ActiveSelf()) continue;
        RectTransform* rt = go.GetComponent<RectTransform>();
        LayoutElement* element = go.GetComponent<LayoutElement>();
        if (!rt || (element && element->ignoreLayout)) continue;
        children.push_back({rt, element, go.GetComponent<Text>(), go.GetComponent<Image>(), 0, 0, 0});
    }
    const Rect rect = self.GetRect();
    const float innerWidth = std::max(0.0f, rect.width - padding.left - padding.right);
    // The max keeps an empty group from underflowing the unsigned count; three children get two
    // gaps.
    float total = padding.top + padding.bottom + spacing * float(std::max<size_t>(children.size(), 1) - 1);
    float flexibleSum = 0.0f;
    for (Child& c : children) {
        const Rect current = c.rect->GetRect();
        c.width = current.width;
        // Without width control the child keeps its current width. With it, a negative
        // preferredWidth counts as not set and the text's own width is tried next.
        if (childControlWidth) {
            if (childForceExpandWidth) {
                c.width = innerWidth;
            } else if (c.element && c.element->preferredWidth >= 0) {
                c.width = std::min(c.element->preferredWidth, innerWidth);
            } else if (c.text) {
                c.width = std::min(c.text->GetPreferredWidth(), innerWidth);
            }
        }
        c.height = current.height;
        if (childControlHeight) {
            // What the child asks for; never its current height, which this group set itself.
            if (c.element && c.element->preferredHeight >= 0) {
                c.height = c.element->preferredHeight;
            } else if (c.text) {
                c.height = c.text->GetPreferredHeight();
            } else if (c.image && c.image->GetSprite()) {
                c.height = c.image->GetSprite()->Size().y;
            } else {
                c.height = 0.0f;
            }
        }
        // A positive value on the element wins over the group's force-expand, which gives a weight
        // of 1.
        c.flexible = c.element && c.element->flexibleHeight > 0 ? c.element->flexibleHeight
                     : childForceExpandHeight                   ? 1.0f
                                                                : 0.0f;
        flexibleSum += c.flexible;
        total += c.height;
    }
    // Spare height goes to the flexible children, in proportion.
    if (childControlHeight && flexibleSum > 0 && total < rect.height) {
        // With height 100, a total of 70 and weights 1 and 2, the spare 30 is split into 10 and
        // 20.
        const float spare = rect.height - total;
        for (Child& c : children) c.height += spare * c.flexible / flexibleSum;
        total = rect.height;
    }
    _preferredHeight = total;
    // Small differences are ignored, so rounding does not resize the group on each layout. Where
    // spare height was shared out, total already equals the height and nothing changes.
    if (fitHeightToContent && std::abs(rect.height - total) > 0.01f) self.SetSize({rect.width, total});

    // The alignment is read as a 3 by 3 grid, row by row: value 5 gives column 2, right, and row
    // 1, middle. This depends on the order of the enum's values.
    const int column = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
    // Read again because SetSize may just have changed it.
    const float height = self.GetRect().height;
    // Content taller than the group starts at the top padding whatever the alignment.
    float y = padding.top + (total < height ? (height - total) * 0.5f * float(row) : 0.0f);
    for (const Child& c : children) {
        const float x = padding.left + (innerWidth - c.width) * 0.5f * float(column);
        RectLayoutInput in = c.rect->LayoutInput();
        // Both anchors sit on the parent's top-left corner, which makes sizeDelta the child's
        // plain size.
        in.anchorMin = in.anchorMax = {0.0f, 1.0f};
        in.sizeDelta = {c.width, c.height};
        // The position is that of the pivot, and y runs upwards: a child 20 high at y = 10 with
        // pivot 0.5 goes to -20.
        in.anchoredPosition = {x + c.width * in.pivot.x, -(y + c.height * (1.0f - in.pivot.y))};
        // Compared first, so a settled column writes nothing.
        const RectLayoutInput& old = c.rect->LayoutInput();
        if (old.anchorMin != in.anchorMin || old.anchorMax != in.anchorMax || old.sizeDelta != in.sizeDelta ||
            old.anchoredPosition != in.anchoredPosition)
            c.rect->SetLayoutInput(in);
        y += c.height + spacing;
    }
    return total;
}

}  // namespace Engine::UI
