#include "services/managers/LoginMgr.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"

namespace Services::Managers {

void LoginMgr::Start() {
    Account::AccountSdkOptions options;
    options.ClientId = _settings.ClientId;
    options.Region = Account::AccountRegion::ChinaMainland;
    options.PreferredLanguage = Account::AccountLanguage::SimplifiedChinese;
    options.ClientToken = _settings.ClientToken;
    options.EnableLog = true;
    _sdk.Initialize(options);
}

void LoginMgr::LoginAccount() { StartRoutine(Login()); }

void LoginMgr::LogoutAccount() { _sdk.Logout(); }

Engine::Routine LoginMgr::Login() {
    // The tasks are members, not locals of the routine: each login replaces the last one's.
    _current = _sdk.GetCurrentAccount();
    co_await Engine::WaitUntil([this] { return _current->IsDone(); });
    // Not caught: it ends the routine, which logs it as an unhandled failure.
    if (_current->Status() != Platform::TaskStatus::Succeeded) throw std::runtime_error(_current->Error());
    if (_current->Value()) {
        Engine::SceneManager::LoadScene(1, Engine::LoadSceneMode::Single);
        co_return;
    }

    _login = _sdk.Login({"public_profile"});
    co_await Engine::WaitUntil([this] { return _login->IsDone(); });
    if (_login->IsCancelled()) {
        Engine::Log::Info("用户取消登录");
    } else if (_login->IsFailed()) {
        Engine::Log::Info("登录失败，出现异常：" + _login->Error());
    } else {
        Engine::Log::Info("登录成功，当前用户 ID：" + _login->Value().UnionId);
        Engine::SceneManager::LoadScene(1, Engine::LoadSceneMode::Single);
    }
}

}  // namespace Services::Managers
