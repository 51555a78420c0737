#pragma once
// The account login of the platform scene: initialises the platform's account SDK when the
// scene starts; LoginAccount logs in (or finds the account already logged in) and then loads
// build index 1 in place of this scene; LogoutAccount logs the account out.

#include <memory>

#include "engine/scene/Behaviour.h"
#include "services/account/AccountSdk.h"
#include "services/platform/PlatformSettings.h"

namespace Services::Managers {

class LoginMgr : public Engine::Behaviour {
public:
    LoginMgr(Account::IAccountSdk& sdk, const Platform::PlatformSettings& settings)
        : _sdk(sdk), _settings(settings) {}

    void LoginAccount();
    void LogoutAccount();

protected:
    void Start() override;

private:
    Engine::Routine Login();

    Account::IAccountSdk& _sdk;
    const Platform::PlatformSettings& _settings;
    std::shared_ptr<Account::CurrentAccountTask> _current;
    std::shared_ptr<Account::LoginTask> _login;
};

}  // namespace Services::Managers
