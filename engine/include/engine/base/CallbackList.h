#pragma once
// A list of callbacks to notify, with subscriptions that unsubscribe when they go away, so a
// subscriber (a label, a view) that is destroyed can never be called afterwards.
//
//   Engine::Subscription _onLocale = Localization::Get().LocaleChanged().Subscribe(
//       [this](const Engine::Locale&) { Redraw(); });   // unsubscribed with _onLocale
//
// Callbacks run in the order they subscribed. A callback may subscribe or unsubscribe others
// while the list is being notified: one that unsubscribes is not called afterwards, one that
// subscribes is called from the next notification on. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Keeps one callback subscribed while it lives. Move-only; Reset() unsubscribes early.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<void> list, void (*remove)(void*, std::uint64_t), std::uint64_t id)
        : _list(std::move(list)), _remove(remove), _id(id) {}
    ~Subscription() { Reset(); }
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _list = std::move(other._list);
            _remove = other._remove;
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void Reset() {
        if (auto list = _list.lock(); list && _id != 0) _remove(list.get(), _id);
        _list.reset();
        _id = 0;
    }
    bool IsActive() const { return _id != 0 && !_list.expired(); }

private:
    std::weak_ptr<void> _list;
    void (*_remove)(void*, std::uint64_t) = nullptr;
    std::uint64_t _id = 0;
};

template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    CallbackList() : _entries(std::make_shared<Entries>()) {}

    [[nodiscard]] Subscription Subscribe(Callback callback) {
        const std::uint64_t id = ++_entries->nextId;
        _entries->items.push_back({id, std::make_shared<Callback>(std::move(callback))});
        return Subscription(_entries, &Remove, id);
    }

    void Notify(Args... args) {
        // A snapshot, so changes made by the callbacks do not disturb this pass.
        auto entries = _entries;
        const auto snapshot = entries->items;
        for (const auto& item : snapshot) {
            if (entries->Contains(item.id)) (*item.callback)(args...);
        }
    }

    std::size_t Count() const { return _entries->items.size(); }

private:
    struct Item {
        std::uint64_t id;
        std::shared_ptr<Callback> callback;
    };
    struct Entries {
        std::vector<Item> items;
        std::uint64_t nextId = 0;
        bool Contains(std::uint64_t id) const {
            for (const auto& item : items)
                if (item.id == id) return true;
            return false;
        }
    };

    static void Remove(void* list, std::uint64_t id) {
        auto& items = static_cast<Entries*>(list)->items;
        std::erase_if(items, [id](const Item& item) { return item.id == id; });
    }

    std::shared_ptr<Entries> _entries;
};

}  // namespace Engine
