#pragma once
// The local account backend's login page: a full-screen panel over the game, in the SDK's
// preferred language, asking the player to grant the scopes, with accept and cancel buttons.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace Services::Account {

class LoginPage : public Engine::Behaviour {
public:
    // `answer` is called once with true (accept) or false (cancel), then the page closes.
    using Answer = std::function<void(bool accepted)>;

    // Builds the page as a root object of the active scene and returns it.
    static LoginPage& Open(const std::vector<std::string>& scopes, bool chinese, Answer answer);

    explicit LoginPage(Answer answer) : _answer(std::move(answer)) {}
    void Choose(bool accepted);

protected:
    void OnDestroy() override;

private:
    Answer _answer;
};

}  // namespace Services::Account
