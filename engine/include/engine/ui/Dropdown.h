#pragma once
// A drop-down list: a caption showing the chosen entry; a click opens the list of entries over
// everything else on the canvas, a click on an entry chooses it (the value is its index) and
// raises onValueChanged when the value changed; a click anywhere else closes the list.

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UIEvent.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Engine::UI {

class Text;

class Dropdown : public Behaviour, public IPointerClickHandler {
public:
    UIEvent<int> onValueChanged;

    const std::vector<std::string>& GetOptions() const { return _options; }
    void SetOptions(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();

    int GetValue() const { return _value; }
    // Clamped to the entries; raises onValueChanged when it changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);

    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // The label that shows the chosen entry (a Text below the drop-down by default).
    void SetCaptionText(Text* caption);
    void RefreshShownValue();

    // Look of the opened list: sprite names in the UI's sprite library, entry height and font size.
    std::string listSprite = "PanelCream";
    std::string itemSprite = "ButtonSlate";
    std::string itemSelectedSprite = "ButtonOrange";
    float itemHeight = 64.0f;
    int itemFontSize = 28;

    void Show();
    void Hide();
    bool IsExpanded() const;
    // The opened list's entries (their objects), for tests and tools; empty when closed.
    std::vector<GameObject*> ListItems() const;

    void OnPointerClick(PointerEventData& data) override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    std::vector<std::string> _options;
    int _value = 0;
    bool _interactable = true;
    Text* _caption = nullptr;
    Handle<GameObject> _list, _blocker;
    std::vector<Handle<GameObject>> _items;
};

}  // namespace Engine::UI
