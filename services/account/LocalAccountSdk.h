#pragma once
// The local stand-in for the platform's account SDK: a login page of its own (accept or cancel),
// or an account logged in from the start, or logins that fail, as LocalBackendSettings picks.
// Answers arrive on a later frame, on the main thread, like the real SDK's continuations.

#include <memory>

#include "services/account/AccountSdk.h"
#include "services/platform/PlatformSettings.h"

namespace Services::Account {

class LocalAccountSdk : public IAccountSdk {
public:
    explicit LocalAccountSdk(Platform::AccountBackendKind kind);
    ~LocalAccountSdk() override;

    void Initialize(const AccountSdkOptions& options) override;
    std::shared_ptr<CurrentAccountTask> GetCurrentAccount() override;
    std::shared_ptr<LoginTask> Login(const std::vector<std::string>& scopes) override;
    void Logout() override;

    // What a test or the scene may look at.
    bool IsInitialized() const;
    const AccountSdkOptions& Options() const;
    std::optional<AccountInfo> CurrentAccount() const;
    int LoginPagesShown() const;

    struct State;

private:
    // Shared with the login page, which may outlive the SDK by a frame at shut-down.
    std::shared_ptr<State> _state;
};

}  // namespace Services::Account
