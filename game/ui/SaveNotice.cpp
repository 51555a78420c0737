#include "game/ui/SaveNotice.h"

#include "engine/scene/GameObject.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"
#include "game/ui/Tr.h"

namespace Game::UI {

namespace {
namespace Objects = Engine::UI::UIObjects;
// Above the cash prompt (30), under the error screen (100).
constexpr int kSortingOrder = 90;
constexpr glm::vec4 kBand{0.55f, 0.1f, 0.08f, 0.92f};
constexpr glm::vec4 kWhite{1.0f, 0.96f, 0.92f, 1.0f};
}  // namespace

SaveNotice& SaveNotice::Build() {
    Engine::UI::Canvas& canvas = Objects::CreateCanvas("SaveNoticeCanvas", {1280, 720});
    canvas.SetSortingOrder(kSortingOrder);
    Engine::UI::Image& band = Objects::CreateImage("SaveNotice", canvas.GetRectTransform(), "", kBand);
    // Under the top row of the menu and the level (title, counters, clock), clear of their buttons.
    band.GetRectTransform().Place({0.5f, 1}, {0.5f, 1}, {0, -92}, {520, 36});
    // Not a target: taps go on to the buttons under it.
    band.SetRaycastTarget(false);
    Engine::UI::Text& text = Objects::CreateText("SaveNoticeText", band.GetRectTransform(), "", 20,
                                                 Engine::UI::TextAnchor::MiddleCenter, kWhite);
    text.GetRectTransform().Stretch(12, 2, 12, 2);
    text.SetBestFit(true, 12, 20);
    text.SetRaycastTarget(false);
    band.GetGameObject().SetActive(false);
    // The behaviour sits on the canvas, which stays active, and shows or hides the band.
    SaveNotice& notice = canvas.GetGameObject().AddComponent<SaveNotice>();
    notice._text = Engine::Handle<Engine::UI::Text>(&text);
    return notice;
}

const char* SaveNotice::MessageKey() {
    if (!Engine::Storage::IsOpen()) return nullptr;
    const Engine::KeyValueStore& store = Engine::Storage::Default();
    using Problem = Engine::KeyValueStore::SaveProblem;
    if (store.IsReadOnly() || store.LastSaveProblem() == Problem::ReadOnly)
        return "Progress not saved: the data folder is read-only";
    switch (store.LastSaveProblem()) {
        case Problem::DiskFull:
            return "Progress not saved: the disk is full";
        case Problem::WriteFailed:
            return "Progress not saved: the disk could not be written";
        default:
            return nullptr;
    }
}

void SaveNotice::Update() {
    const char* key = MessageKey();
    if (key == _shown) return;
    _shown = key;
    Engine::UI::Text* text = _text.Get();
    if (!text) return;
    if (key) text->SetText(Tr(key));
    text->GetTransform().GetParent()->GetGameObject().SetActive(key != nullptr);
}

}  // namespace Game::UI
