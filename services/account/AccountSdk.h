#pragma once
// The store platform's account SDK as the game calls it: initialise with the game's client id
// and token, ask for the account logged in now, log in with permission scopes, log out. The
// answers come later, as tasks completed on the main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/platform/SdkTask.h"

namespace Services::Account {

enum class AccountRegion { ChinaMainland, Global };
enum class AccountLanguage { SimplifiedChinese, English };

struct AccountSdkOptions {
    std::string ClientId;  // the game's client id with the platform (a deployment setting)
    AccountRegion Region = AccountRegion::Global;
    AccountLanguage PreferredLanguage = AccountLanguage::English;
    std::string ClientToken;  // the game's client token (a deployment setting)
    bool EnableLog = false;   // the SDK writes its own progress to the log (never the ids)
};

struct AccountInfo {
    std::string UnionId;  // the player's id across the platform's apps
    std::string OpenId;   // the player's id within this game
    std::string Name;
    std::vector<std::string> Scopes;  // what the player granted
};

using CurrentAccountTask = Platform::SdkTask<std::optional<AccountInfo>>;
using LoginTask = Platform::SdkTask<AccountInfo>;

class IAccountSdk {
public:
    virtual ~IAccountSdk() = default;

    virtual void Initialize(const AccountSdkOptions& options) = 0;
    // The account logged in now, or none.
    virtual std::shared_ptr<CurrentAccountTask> GetCurrentAccount() = 0;
    // Logs in asking for `scopes`; the task is cancelled when the player backs out.
    virtual std::shared_ptr<LoginTask> Login(const std::vector<std::string>& scopes) = 0;
    virtual void Logout() = 0;
};

}  // namespace Services::Account
