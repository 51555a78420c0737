/*
 * Builds the login page from UI objects under one canvas and reports the player's choice through a
 * stored callback. Both buttons lead to Choose, while destruction from elsewhere leads to
 * OnDestroy. The two share the callback, and whichever comes first empties it, so the login gets a
 * single answer.
 */
#include "services/account/LoginPage.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"

namespace Services::Account {

namespace Objects = Engine::UI::UIObjects;
using Engine::UI::RectTransform;

namespace {

// Above every canvas of the game: the platform's page covers the whole screen.
constexpr int kPageSortingOrder = 1000;

// The separator goes in front of a scope once there is text before it: "a" and "b" give "a, b",
// and an empty list gives an empty string.
std::string JoinScopes(const std::vector<std::string>& scopes) {
    std::string joined;
    for (const std::string& scope : scopes) joined += (joined.empty() ? "" : ", ") + scope;
    return joined;
}

}  // namespace

LoginPage& LoginPage::Open(const std::vector<std::string>& scopes, bool chinese, Answer answer) {
    Engine::UI::Canvas& canvas = Objects::CreateCanvas("PlatformLoginPage");
    canvas.SetSortingOrder(kPageSortingOrder);
    RectTransform& root = canvas.GetRectTransform();
    // Added before the buttons are built, since their listeners capture this reference. The
    // buttons sit under the same canvas object as the page.
    auto& page = canvas.GetGameObject().AddComponent<LoginPage>(std::move(answer));

    // The shade takes the taps meant for what lies under the page.
    Objects::CreateImage("Shade", root, "", {0.02f, 0.03f, 0.05f, 0.86f}).GetRectTransform().Stretch();
    Engine::UI::Image& panel = Objects::CreateImage("Panel", root, "", {0.96f, 0.96f, 0.97f, 1.0f});
    panel.GetRectTransform().SetSize({900, 560});
    RectTransform& rect = panel.GetRectTransform();

    auto text = [&](const char* name, const std::string& content, int size, float y, glm::vec4 colour) {
        Engine::UI::Text& label =
            Objects::CreateText(name, rect, content, size, Engine::UI::TextAnchor::MiddleCenter, colour);
        label.GetRectTransform().SetSize({820, 80});
        label.GetRectTransform().SetAnchoredPosition({0, y});
    };
    text("Title", chinese ? "登录 Brindlefort" : "Log in to Brindlefort", 52, 190, {0.1f, 0.1f, 0.12f, 1});
    text("Request", chinese ? "Brindlefort 申请获取以下权限：" : "Brindlefort asks for:", 34, 80,
         {0.25f, 0.25f, 0.3f, 1});
    text("Scopes", JoinScopes(scopes), 34, 20, {0.1f, 0.35f, 0.75f, 1});

    auto button = [&](const char* name, const char* label, float x, bool accept) {
        Engine::UI::Button& b =
            Objects::CreateButton(name, rect, label, accept ? "ButtonOrange" : "ButtonSlate", 36);
        b.GetComponent<RectTransform>()->SetSize({340, 110});
        b.GetComponent<RectTransform>()->SetAnchoredPosition({x, -170});
        b.onClick.AddListener([&page, accept] { page.Choose(accept); });
    };
    button("ButtonLoginCancel", chinese ? "取消" : "Cancel", -200, false);
    button("ButtonLoginAccept", chinese ? "同意并登录" : "Allow and log in", 200, true);
    return page;
}

void LoginPage::Choose(bool accepted) {
    // An empty callback means the choice was already made, so a second tap does nothing.
    if (!_answer) return;
    // Moved to a local and cleared before Destroy, so OnDestroy finds nothing to cancel after an
    // accept. The local copy also keeps the callback usable once the page is on its way out.
    Answer answer = std::move(_answer);
    _answer = nullptr;
    Engine::Destroy(GetGameObject());
    answer(accepted);
}

void LoginPage::OnDestroy() {
    // A page that goes with its scene (or the run) before the player chose counts as cancelled,
    // so that the login waiting on it ends.
    if (_answer) std::exchange(_answer, nullptr)(false);
}

}  // namespace Services::Account
