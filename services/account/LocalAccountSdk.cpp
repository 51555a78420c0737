/*
 * Answers the account calls from one shared state block, with tasks standing for the replies.
 * Initialize has to come first, because a query or a login made before it ends in a failed task. A
 * login opens the page and hands it a callback, and that callback stores the new account in the
 * state before it completes the task. Callbacks that run later hold the state weakly, so they can
 * tell when the SDK has gone.
 */
#include "services/account/LocalAccountSdk.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "services/account/LoginPage.h"

namespace Services::Account {

struct LocalAccountSdk::State {
    Platform::AccountBackendKind Kind;
    bool Initialized = false;
    AccountSdkOptions Options;
    std::optional<AccountInfo> Current;
    bool PageOpen = false;
    int PagesShown = 0;
    int NextAccount = 1;
};

namespace {

// Numbers come from a counter that starts at 1 and is not reset by a logout: the first account is
// "local-open-1", and logging in again after a logout gives a different player, "local-open-2".
AccountInfo MakeAccount(LocalAccountSdk::State& state, const std::vector<std::string>& scopes) {
    const std::string number = std::to_string(state.NextAccount++);
    return AccountInfo{"local-union-" + number, "local-open-" + number, "Local player " + number, scopes};
}

void DebugLog(const LocalAccountSdk::State& state, const std::string& line) {
    if (state.Options.EnableLog) Engine::Log::Info("[LocalAccount] " + line);
}

}  // namespace

LocalAccountSdk::LocalAccountSdk(Platform::AccountBackendKind kind) : _state(std::make_shared<State>()) {
    _state->Kind = kind;
}

LocalAccountSdk::~LocalAccountSdk() = default;

void LocalAccountSdk::Initialize(const AccountSdkOptions& options) {
    _state->Options = options;
    _state->Initialized = true;
    // An account already present survives a second Initialize. After a logout, though,
    // initialising again in this mode creates a fresh one.
    if (_state->Kind == Platform::AccountBackendKind::LoggedIn && !_state->Current)
        _state->Current = MakeAccount(*_state, {"public_profile"});
    // The ids are the game's secrets with the platform: the log says only that they were given.
    DebugLog(*_state, std::string("initialised (region ") +
                          (options.Region == AccountRegion::ChinaMainland ? "mainland China" : "global") +
                          ", client id " + (options.ClientId.empty() ? "missing" : "given") +
                          ", client token " + (options.ClientToken.empty() ? "missing" : "given") + ")");
}

std::shared_ptr<CurrentAccountTask> LocalAccountSdk::GetCurrentAccount() {
    auto task = std::make_shared<CurrentAccountTask>();
    // The answer is read when the posted work runs, not when the call is made, so a logout in
    // between yields no account.
    Engine::MainThread::Post([state = std::weak_ptr(_state), task] {
        auto live = state.lock();
        if (!live)
            task->Fail("the account SDK was shut down");
        else if (!live->Initialized)
            task->Fail("the account SDK is not initialised");
        else
            task->Succeed(live->Current);
    });
    return task;
}

std::shared_ptr<LoginTask> LocalAccountSdk::Login(const std::vector<std::string>& scopes) {
    auto task = std::make_shared<LoginTask>();
    State& state = *_state;
    if (!state.Initialized) {
        task->Fail("the account SDK is not initialised");
        return task;
    }
    // One page at a time: a second login fails at once, with its task already settled on return,
    // while the first carries on.
    if (state.PageOpen) {
        task->Fail("a login is already in progress");
        return task;
    }
    switch (state.Kind) {
        case Platform::AccountBackendKind::Failing:
            // Posted, so the caller holds the task before it fails.
            Engine::MainThread::Post(
                [task] { task->Fail("network unreachable (local backend set to fail)"); });
            break;
        case Platform::AccountBackendKind::LoggedIn:  // logged in at the start; once out, as below
        case Platform::AccountBackendKind::LoginPage:
            state.PageOpen = true;
            state.PagesShown++;
            DebugLog(state, "login page shown");
            // The task and scopes are captured by value because the choice comes after Login has
            // returned.
            LoginPage::Open(scopes, state.Options.PreferredLanguage == AccountLanguage::SimplifiedChinese,
                            [weak = std::weak_ptr(_state), task, scopes](bool accepted) {
                                auto live = weak.lock();
                                // Cleared before the task is settled on both paths, so a login
                                // started in response is not refused as a duplicate.
                                if (live) live->PageOpen = false;
                                if (!accepted) {
                                    task->Cancel();
                                    return;
                                }
                                // Checked after the cancel branch: a cancelled login needs no
                                // state and ends as cancelled even after shut-down.
                                if (!live) {
                                    task->Fail("the account SDK was shut down");
                                    return;
                                }
                                live->Current = MakeAccount(*live, scopes);
                                task->Succeed(*live->Current);
                            });
            break;
    }
    return task;
}

// Leaves an open login page alone, so accepting that page afterwards still logs an account in.
void LocalAccountSdk::Logout() {
    if (_state->Current) DebugLog(*_state, "logged out");
    _state->Current.reset();
}

bool LocalAccountSdk::IsInitialized() const { return _state->Initialized; }
const AccountSdkOptions& LocalAccountSdk::Options() const { return _state->Options; }
std::optional<AccountInfo> LocalAccountSdk::CurrentAccount() const { return _state->Current; }
int LocalAccountSdk::LoginPagesShown() const { return _state->PagesShown; }

}  // namespace Services::Account
