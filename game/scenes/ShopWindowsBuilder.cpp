#include "game/scenes/ShopWindowsBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/ui/GameView.h"
#include "game/ui/UiKit.h"
#include "game/ui/hud/ButtonAnimation.h"
#include "game/ui/hud/NotEnoughCashHudView.h"
#include "game/ui/hud/PlayerHudView.h"
#include "game/ui/hud/PlayerSlotView.h"
#include "game/ui/hud/PreviewRoom.h"
#include "game/ui/hud/WeaponCellView.h"
#include "game/ui/hud/WeaponHudView.h"
#include "game/ui/hud/WeaponSlotController.h"
#include "game/ui/hud/WeaponSlotView.h"

#include <string>

namespace Game::Scenes {

using namespace Engine::UI;
using namespace Game::UI::Hud;
namespace Objects = Engine::UI::UIObjects;
using UiKit::kCream;
using UiKit::kMuted;

namespace {

constexpr glm::vec4 kChosen{0.55f, 0.9f, 0.5f, 1.0f};
constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.6f};

// Canvas units of the 1920 x 1080 reference screen.
constexpr float kMargin = 56.0f;
constexpr float kListTop = 150.0f;
constexpr float kListSpacing = 12.0f;
constexpr float kPlayerSlotHeight = 140.0f;
constexpr float kPlayerListWidth = 520.0f;
constexpr float kWeaponSlotHeight = 150.0f;
constexpr float kWeaponListWidth = 820.0f;
// Where the weapon list starts, as a fraction of the window's width.
constexpr float kWeaponListLeft = 0.5f;
constexpr float kIconWidth = 124.0f;
// The stats block starts this far from the slot's left edge, beyond a cell's width, so a slot
// in a cell (which clips it) shows its icon, name and level alone.
constexpr float kStatsLeft = WeaponSlotController::kCellWidth + 20.0f;
// In the list the name and level end this far before the stats, whatever the slot's width
// (which follows the screen's shape), so the longest name keeps its full size and never runs
// into the stats.
constexpr float kNameGap = 8.0f;
// The stats' captions take this width at the block's left ("Reload Time" at 20 units), the
// figures the rest from a little after it, so a wide slot keeps them side by side.
constexpr float kCaptionWidth = 135.0f;
constexpr float kValueLeft = 145.0f;
// Cells repeat every 150 + 14 = 164 units while each frame is 150 + 8 = 158 high, so 6 units stay
// clear between two frames.
constexpr float kCellHeight = 150.0f;
constexpr float kCellSpacing = 14.0f;
constexpr glm::vec2 kButtonSize{250.0f, 110.0f};
constexpr float kButtonGap = 18.0f;

// The key also serves as the object's name, so two captions with the same key under one parent
// would share a name. Raycasts are off so that a tap on the words reaches the button under them.
Text& Caption(RectTransform& parent, const char* key, int fontSize, TextAnchor alignment,
              glm::vec4 color = kCream) {
    Text& text = Objects::CreateLocalizedText(key, parent, key, fontSize, alignment, color);
    text.SetRaycastTarget(false);
    return text;
}

// For text that is data, such as a name, a level or a price, and not a key to translate. It starts
// empty, so whoever holds the pointer has to fill it in.
Text& Plain(RectTransform& parent, const char* name, int fontSize, TextAnchor alignment) {
    Text& text = Objects::CreateText(name, parent, "", fontSize, alignment, kCream);
    text.SetRaycastTarget(false);
    return text;
}

// A frame with a highlight over it and a button: the body of every slot.
Button& SlotBody(RectTransform& parent, const char* name, glm::vec2 size, Engine::GameObject** highlight) {
    Image& frame = Objects::CreateImage(name, parent, "SlotFrame");
    frame.GetRectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    Image& lit = Objects::CreateImage("Highlight", frame.GetRectTransform(), "SlotHighlight");
    lit.GetRectTransform().Stretch();
    lit.SetRaycastTarget(false);
    *highlight = &lit.GetGameObject();
    // The Button sits on the frame, the one graphic of a slot whose raycasts are left alone. The
    // highlight, icon and texts over it switch theirs off, so a tap on them still lands here; a
    // new graphic in a slot has to do the same.
    return frame.GetGameObject().AddComponent<Button>();
}

// Pinned to the slot's left edge and stretched over its height with 10 units clear above and
// below. The right offset is 124 - 4 = 120, so the icon is 110 wide in either slot, 120 high in
// the character slot and 130 high in the weapon slot.
RawImage& SlotIcon(RectTransform& slot) {
    RawImage& icon = Objects::CreateRawImage("Icon", slot);
    icon.GetRectTransform().SetAnchors({0, 0}, {0, 1});
    icon.GetRectTransform().SetOffsets({10, 10}, {kIconWidth - 4, -10});
    icon.SetRaycastTarget(false);
    return icon;
}

}  // namespace

Button& ShopWindowsBuilder::ActionButton(RectTransform& parent, const char* name, const char* key,
                                         const char* sprite, Text** value) {
    Button& button = Objects::CreateButton(name, parent, "", sprite, 32);
    if (Engine::Transform* plain = button.GetTransform().Find("Label"))
        Engine::DestroyImmediate(plain->GetGameObject());
    RectTransform& rect = *button.GetComponent<RectTransform>();
    Text& caption = Caption(rect, key, 34, TextAnchor::MiddleCenter, UiKit::LabelColorOn(sprite));
    caption.SetBestFit(true, 24, 34);
    if (value) {
        caption.GetRectTransform().SetAnchors({0, 0.5f}, {1, 1});
        caption.GetRectTransform().SetOffsets({12, 0}, {-12, -6});
        Text& price = Plain(rect, "Price", 34, TextAnchor::MiddleCenter);
        price.SetColor(UiKit::LabelColorOn(sprite));
        price.GetRectTransform().SetAnchors({0, 0}, {1, 0.5f});
        price.GetRectTransform().SetOffsets({12, 8}, {-12, 0});
        *value = &price;
    } else {
        caption.GetRectTransform().Stretch(12, 6, 12, 6);
    }
    button.GetGameObject().AddComponent<ButtonAnimation>();
    return button;
}

// A scroll list hanging from the window's top down to the bottom reserve, `left` and `right`
// from the window's left edge (a negative right counts from the right edge).
RectTransform& ShopWindowsBuilder::BuildList(RectTransform& area, const char* name, float left, float right,
                                             float bottom) {
    ScrollList& list = Objects::CreateScrollList(name, area, kListSpacing);
    RectTransform& window = *list.GetComponent<RectTransform>();
    // Both horizontal anchors sit on one edge, so the width is `right` minus `left`, and the sign
    // of `right` alone picks the edge. 56 and 576 give a list 520 wide on the left; -876 and -56
    // give one 820 wide on the right. `left` must count from the same edge as `right`.
    const bool fromRight = right < 0.0f;
    window.SetAnchors({fromRight ? 1.0f : 0.0f, 0.0f}, {fromRight ? 1.0f : 0.0f, 1.0f});
    window.SetOffsets({left, bottom}, {right, -kListTop});
    // Slots scrolled past the window's edges are cut off instead of being drawn over what
    // surrounds the list.
    window.SetClipsChildren(true);
    RectTransform& content = *list.GetContent();
    if (auto* layout = content.GetComponent<VerticalLayoutGroup>()) {
        // Spacing separates neighbours only; the same amount under the last slot keeps it off the
        // window's edge when the list is scrolled to its end.
        layout->padding.bottom = kListSpacing;
    }
    return content;
}

void ShopWindowsBuilder::BuildCharacterShop(PlayerHudView& view, RectTransform& area) {
    view._container =
        &BuildList(area, "CharacterList", kMargin, kMargin + kPlayerListWidth, _bottomReserve + 24);
    // The template is a child of the window's area and not of the list's content, so it is not one
    // of the list's rows.
    view._playerSlotPrefab = &BuildPlayerSlotTemplate(area);

    Text* price = nullptr;
    Button& buy = ActionButton(area, "BuyCharacterButton", "Buy", "ButtonOrange", &price);
    buy.GetComponent<RectTransform>()->Place({1, 0}, {1, 0}, {-kMargin, _bottomReserve + 24}, kButtonSize);
    view._buyButton = &buy;
    view._buyButtonText = price;
    Button& select = ActionButton(area, "SelectCharacterButton", "Select", "ButtonTeal");
    select.GetComponent<RectTransform>()->Place({1, 0}, {1, 0}, {-kMargin, _bottomReserve + 24}, kButtonSize);
    view._selectButton = &select;
    // Buy and select cover the same rectangle at the lower right, so no more than one of them may
    // be active at a time. Both start hidden.
    buy.GetGameObject().SetActive(false);
    select.GetGameObject().SetActive(false);
}

// Lays out one character slot and connects a PlayerSlotView to its parts. The view sits on the
// frame's object, together with the Button and its animation, so a copy of that one object carries
// the whole slot.
PlayerSlotView& ShopWindowsBuilder::BuildPlayerSlotTemplate(RectTransform& parent) {
    Engine::GameObject* highlight = nullptr;
    Button& button = SlotBody(parent, "PlayerSlot", {kPlayerListWidth, kPlayerSlotHeight}, &highlight);
    RectTransform& slot = *button.GetComponent<RectTransform>();
    button.GetGameObject().AddComponent<ButtonAnimation>();
    RawImage& icon = SlotIcon(slot);

    Text& label = Plain(slot, "Label", 40, TextAnchor::MiddleLeft);
    label.GetRectTransform().SetAnchors({0, 0.5f}, {1, 1});
    // The texts start at 124 + 12 = 136, which is 16 units right of the icon's edge at 120.
    label.GetRectTransform().SetOffsets({kIconWidth + 12, 0}, {-16, -10});
    label.SetBestFit(true, 20, 40);
    // This caption and the locked one share the lower half of the slot, so showing both would
    // print one over the other. The view gets their objects instead of the texts: the wording
    // comes from the key, and only their visibility is left to switch.
    Text& selected = Caption(slot, "Selected", 30, TextAnchor::MiddleLeft, kChosen);
    selected.GetRectTransform().SetAnchors({0, 0}, {1, 0.5f});
    selected.GetRectTransform().SetOffsets({kIconWidth + 12, 10}, {-16, 0});
    Text& locked = Caption(slot, "Locked", 30, TextAnchor::MiddleLeft, kMuted);
    locked.GetRectTransform().SetAnchors({0, 0}, {1, 0.5f});
    locked.GetRectTransform().SetOffsets({kIconWidth + 12, 10}, {-16, 0});

    auto& view = button.GetGameObject().AddComponent<PlayerSlotView>();
    view._button = &button;
    view._icon = &icon;
    view._labelText = &label;
    view._highlightedImage = highlight;
    view._selectedText = &selected.GetGameObject();
    view._lockedText = &locked.GetGameObject();
    button.GetGameObject().SetActive(false);  // a template: the window makes its slots from it
    return view;
}

void ShopWindowsBuilder::BuildWeaponShop(WeaponHudView& view, RectTransform& area) {
    const float listBottom = _bottomReserve + 24 + kButtonSize.y + 20;
    view._container = &BuildList(area, "WeaponList", -kMargin - kWeaponListWidth, -kMargin, listBottom);
    // The list starts right of the preview at any aspect (a 4:3 tablet is 1440 units wide).
    RectTransform& listWindow = *view._container->ParentRect();
    listWindow.SetAnchors({kWeaponListLeft, 0.0f}, {1.0f, 1.0f});
    listWindow.SetOffsets({0.0f, listBottom}, {-kMargin, -kListTop});
    view._weaponSlotPrefab = &BuildWeaponSlotTemplate(area);

    // The details of an equipped weapon: a slot of the list's width above the list.
    WeaponSlotView& details = BuildWeaponSlotTemplate(area);
    details.GetGameObject().SetName("WeaponDetails");
    RectTransform& detailsRect = *details.TransformBase();
    detailsRect.SetAnchors({kWeaponListLeft, 1.0f}, {1.0f, 1.0f});
    detailsRect.SetPivot({0.5f, 1.0f});
    detailsRect.SetOffsets({0.0f, -kListTop - kWeaponSlotHeight}, {-kMargin, -kListTop});
    if (Button* button = details.Button()) button->SetInteractable(false);
    view._details = &details;
    view._listWindow = &listWindow;
    view._listTop = kListTop;
    view._listTopUnderDetails = kListTop + kWeaponSlotHeight + kListSpacing;

    // The preview stands in the room between the loadout cells and the list, fitted there at
    // every shape of screen (a 4:3 tablet leaves it a third of the room of 16:9).
    if (Engine::Transform* spawn = view.SpawnPlace()) {
        auto* rect = spawn->GetGameObject().GetComponent<RectTransform>();
        const float feet = rect->GetAnchoredPosition().y;
        const float cellsRight = kMargin + WeaponSlotController::kCellWidth + 12 + 24;
        rect->SetAnchors({0.0f, 0.0f}, {kWeaponListLeft, 0.0f});
        rect->SetPivot({0.5f, 0.0f});
        rect->SetOffsets({cellsRight, feet}, {-24.0f, feet + 10.0f});
        spawn->GetGameObject().AddComponent<PreviewRoom>();
    }

    // The loadout: four cells down the window's left side, cell i holding loadout entry i.
    for (int i = 0; i < WeaponHudView::kCells; ++i) {
        Image& frame =
            Objects::CreateImage("WeaponCell" + std::to_string(i), area, "Panel", {1, 1, 1, 0.35f});
        const float top = -kListTop - static_cast<float>(i) * (kCellHeight + kCellSpacing);
        frame.GetRectTransform().Place({0, 1}, {0, 1}, {kMargin, top},
                                       {WeaponSlotController::kCellWidth + 12, kCellHeight + 8});
        frame.SetRaycastTarget(false);
        RectTransform& rect = frame.GetRectTransform();
        // What a slot holds beyond the cell's width (its stats) stays out of sight.
        rect.SetClipsChildren(true);
        view._weaponCells[static_cast<std::size_t>(i)] =
            &frame.GetGameObject().AddComponent<WeaponCellView>(rect, i);
    }

    // At most two show at once: buy alone for a weapon not owned; else upgrade beside equip or
    // remove. So buy, equip and remove share the place at the right, upgrade stands left of it.
    struct Action {
        const char* name;
        const char* key;
        const char* sprite;
        int place;  // from the right
        Button* WeaponHudView::*field;
        Text* WeaponHudView::*value;
    };
    const Action actions[] = {
        {"BuyWeaponButton", "Buy", "ButtonOrange", 0, &WeaponHudView::_buyButton,
         &WeaponHudView::_buyButtonText},
        {"EquipWeaponButton", "Equip", "ButtonTeal", 0, &WeaponHudView::_equipButton, nullptr},
        {"RemoveWeaponButton", "Remove", "ButtonGrey", 0, &WeaponHudView::_removeButton, nullptr},
        {"UpgradeWeaponButton", "Upgrade", "ButtonOrange", 1, &WeaponHudView::_upgradeButton,
         &WeaponHudView::_upgradeButtonText},
    };
    for (const Action& action : actions) {
        Text* value = nullptr;
        Button& button =
            ActionButton(area, action.name, action.key, action.sprite, action.value ? &value : nullptr);
        const float right = -kMargin - static_cast<float>(action.place) * (kButtonSize.x + kButtonGap);
        button.GetComponent<RectTransform>()->Place({1, 0}, {1, 0}, {right, _bottomReserve + 24},
                                                    kButtonSize);
        button.GetGameObject().SetActive(false);
        view.*action.field = &button;
        if (action.value) view.*action.value = value;
    }
}

WeaponSlotView& ShopWindowsBuilder::BuildWeaponSlotTemplate(RectTransform& parent) {
    Engine::GameObject* highlight = nullptr;
    Button& button = SlotBody(parent, "WeaponSlot", {kWeaponListWidth, kWeaponSlotHeight}, &highlight);
    RectTransform& slot = *button.GetComponent<RectTransform>();
    RawImage& icon = SlotIcon(slot);

    RectTransform& right = Objects::CreateRect("Right", slot);
    right.SetAnchors({0, 0}, {0, 1});
    right.SetOffsets({kIconWidth + 8, 0}, {kStatsLeft - kNameGap, 0});
    Text& label = Plain(right, "Label", 36, TextAnchor::MiddleLeft);
    label.GetRectTransform().SetAnchors({0, 0.5f}, {1, 1});
    label.GetRectTransform().SetOffsets({4, 0}, {0, -10});
    label.SetBestFit(true, 24, 36);
    label.SetWrap(false);
    Text& lvl = Plain(right, "Level", 28, TextAnchor::MiddleLeft);
    lvl.GetRectTransform().SetAnchors({0, 0}, {1, 0.5f});
    lvl.GetRectTransform().SetOffsets({4, 10}, {-8, 0});
    lvl.SetBestFit(true, 24, 28);
    lvl.SetWrap(false);
    Text& locked = Caption(right, "Locked", 28, TextAnchor::MiddleLeft, kMuted);
    locked.GetRectTransform().SetAnchors({0, 0}, {1, 0.5f});
    locked.GetRectTransform().SetOffsets({4, 10}, {-8, 0});

    RectTransform& stats = Objects::CreateRect("Stats", slot);
    stats.SetAnchors({0, 0}, {1, 1});
    stats.SetOffsets({kStatsLeft, 8}, {-16, -8});
    struct Row {
        const char* name;
        const char* key;
        LocalizedText* WeaponSlotView::*caption;
        Text* WeaponSlotView::*value;
    };
    const Row rows[] = {
        {"Damage", "Damage", &WeaponSlotView::_damageText, &WeaponSlotView::_damageValueText},
        {"FireRate", "Fire Rate", &WeaponSlotView::_fireRateText, &WeaponSlotView::_fireRateValueText},
        {"ReloadTime", "Reload Time", &WeaponSlotView::_reloadTimeText,
         &WeaponSlotView::_reloadTimeValueText},
        {"Range", "Range", &WeaponSlotView::_rangeMaxText, &WeaponSlotView::_rangeMaxValueText}};
    auto& view = button.GetGameObject().AddComponent<WeaponSlotView>();
    for (int i = 0; i < 4; ++i) {
        const float top = 1.0f - static_cast<float>(i) * 0.25f;
        // The slot sets the same key again when it is given its model.
        // Captions are small labels at one size; the figures are body text.
        LocalizedText& caption = Objects::CreateLocalizedText(
            std::string(rows[i].name) + "Caption", stats, rows[i].key, 20, TextAnchor::MiddleLeft, kMuted);
        caption.GetRectTransform().SetAnchors({0, top - 0.25f}, {0, top});
        caption.GetRectTransform().SetOffsets({0, 0}, {kCaptionWidth, 0});
        caption.SetWrap(false);
        caption.SetRaycastTarget(false);
        Text& value = Plain(stats, (std::string(rows[i].name) + "Value").c_str(), 26, TextAnchor::MiddleLeft);
        value.GetRectTransform().SetAnchors({0, top - 0.25f}, {1, top});
        value.GetRectTransform().SetOffsets({kValueLeft, 0}, {0, 0});
        value.SetBestFit(true, 24, 26);
        view.*rows[i].caption = &caption;
        view.*rows[i].value = &value;
    }

    view._transformBase = &slot;
    view._transformRight = &right;
    view._button = &button;
    view._icon = &icon;
    view._highlightedImage = highlight;
    view._statsHolder = &stats.GetGameObject();
    view._lockedText = &locked.GetGameObject();
    view._labelText = &label;
    view._lvlText = &lvl;
    button.GetGameObject().SetActive(false);  // a template: the window makes its slots from it
    return view;
}

void ShopWindowsBuilder::BuildCashPrompt(int sortingOrder) {
    Canvas& canvas = Objects::CreateCanvas("PromptCanvas");
    canvas.SetSortingOrder(sortingOrder);
    RectTransform& root = canvas.GetRectTransform();
    // The shade takes the taps meant for the menu behind it.
    Image& backdrop = Objects::CreateImage("NotEnoughCash", root, "", kShade);
    backdrop.GetRectTransform().Stretch();
    auto& view = backdrop.GetGameObject().AddComponent<NotEnoughCashHudView>();
    // Huds receives only a pointer, so the prompt's object has to live as long as the GameView
    // uses it.
    _gameView->Huds.push_back(&view);

    Image& panel = Objects::CreateImage("PromptPanel", backdrop.GetRectTransform(), "Panel");
    panel.GetRectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {960, 480});
    RectTransform& rect = panel.GetRectTransform();
    Text& title = Caption(rect, "Not enough cash", 56, TextAnchor::MiddleCenter);
    title.GetRectTransform().Place({0.5f, 1}, {0.5f, 1}, {0, -40}, {880, 90});
    Text& info = Caption(rect, "Play levels to earn more cash.", 34, TextAnchor::MiddleCenter, kMuted);
    info.GetRectTransform().Place({0.5f, 1}, {0.5f, 1}, {0, -150}, {860, 110});
    info.SetBestFit(true, 18, 34);

    Button& close = ActionButton(rect, "PromptCloseButton", "Close", "ButtonGrey");
    // The two buttons hang by the edges that face each other, 20 units either side of the centre.
    // That leaves a gap of 40 between them and 480 - 20 - 360 = 100 units to the panel's edge on
    // each side.
    close.GetComponent<RectTransform>()->Place({0.5f, 0}, {1, 0}, {-20, 48}, {360, 104});
    Button& earn = ActionButton(rect, "PromptEarnCashButton", "Earn cash", "ButtonOrange");
    earn.GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 0}, {20, 48}, {360, 104});
    view._closeButton = &close;
    view._getCashButton = &earn;
    // The view, the shade and the panel all hang on the backdrop, so this one switch hides the
    // whole prompt while its canvas stays active.
    backdrop.GetGameObject().SetActive(false);
}

}  // namespace Game::Scenes
