/*
 * Keeps a map from type to entry, copies it into child contexts, and runs injection and disposal
 * over what it holds. ApplyInstall and Dispose both gather their targets from the map before
 * calling any of them, so those calls may change the map. Dispose then forgets the objects without
 * freeing their memory.
 */
#include "game/core/Context.h"

#include "game/core/Injector.h"

#include <vector>

namespace Injection {

namespace {
constexpr std::size_t kInitialCapacity = 100;
}

Context::Context() {
    _objectsMap.reserve(kInitialCapacity);
    InstallSelf();
}

Context::Context(const Context* parent) {
    if (!parent) throw InjectionError("Context: the parent context of a child context is null");
    _objectsMap.reserve(kInitialCapacity);
    _objectsMap = parent->_objectsMap;
    // Comes after the copy, which brings along the parent's entry under Context; in the other
    // order the child would hand out its parent as the Context.
    InstallSelf();
}

void Context::InstallSelf() { InstallByType<Context>(this); }

const Context::Entry* Context::Find(std::type_index type) const {
    const auto found = _objectsMap.find(type);
    return found == _objectsMap.end() ? nullptr : &found->second;
}

const Context::Entry& Context::Get(std::type_index type) const {
    const Entry* entry = Find(type);
    if (!entry) throw InjectionError("Context: no object is installed under " + TypeName(type));
    return *entry;
}

void Context::ApplyInstall() {
    // Looked up before the walk, so a context without an Injector fails before any object is
    // injected.
    Injector& injector = *Get<Injector>();
    // Injection only assigns fields, but an injected object must not be able to break the walk.
    std::vector<Injectable*> targets;
    targets.reserve(_objectsMap.size());
    for (const auto& [key, entry] : _objectsMap) {
        if (entry.injectable) targets.push_back(entry.injectable);
    }
    for (Injectable* target : targets) injector.InjectPoints(*target);
}

void Context::Dispose() {
    // Collected first: a disposed object may uninstall things from this context.
    std::vector<::Core::IDisposable*> disposables;
    disposables.reserve(_objectsMap.size());
    for (const auto& [key, entry] : _objectsMap) {
        // Calling this context's own Dispose from here would recurse without end.
        if (entry.disposable && entry.disposable != static_cast<::Core::IDisposable*>(this)) {
            disposables.push_back(entry.disposable);
        }
    }
    for (::Core::IDisposable* disposable : disposables) disposable->Dispose();
    // Cleared last, so objects being disposed can still look up others here. The context's own
    // entry goes too.
    _objectsMap.clear();
}

void Context::ThrowNull(const char* operation, int index, const std::type_info& type) {
    throw InjectionError("Context." + std::string(operation) + ": element " + std::to_string(index) +
                         " is null (a " + TypeName(type) + ")");
}

void Context::ThrowMismatch(const std::type_info& wanted, const Entry& entry) {
    throw InjectionError("Context: the object stored under " + TypeName(wanted) + " is a " +
                         TypeName(*entry.runtimeType) + ", not a " + TypeName(wanted));
}

}  // namespace Injection
