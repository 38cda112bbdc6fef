#pragma once

// Events with handler identity and safe re-entrancy.
//
// Handlers are (owner, member function) pairs or callables with a returned token. Raise calls them synchronously in
// subscription order on a snapshot: handlers added during a raise wait for the next one; handlers removed during it
// are skipped if not yet reached; a handler whose owner object has died is skipped and dropped. Nested raises take
// their own snapshots. A copied event starts with no handlers (clones of a template do not inherit subscribers).

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Object.h"

namespace platform {

template <class... Args>
class Event
{
public:
    using Token = uint64_t;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    template <class Owner>
    void Add(Owner* owner, void (Owner::*method)(Args...))
    {
        Handler h;
        h.token = ++lastToken;
        SetOwner(h, owner);
        SetKey(h, method);
        h.call = [owner, method](Args... args) { (owner->*method)(args...); };
        handlers.push_back(std::move(h));
    }

    // Removes the latest matching subscription; nothing when there is none.
    template <class Owner>
    void Remove(Owner* owner, void (Owner::*method)(Args...))
    {
        Handler probe;
        SetKey(probe, method);
        for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
            if (!it->removed && it->ownerKey == static_cast<const void*>(owner) && it->keyType == probe.keyType &&
                it->key == probe.key) {
                Drop(*it);
                return;
            }
        }
    }

    // A callable; remove it with the returned token.
    Token Add(std::function<void(Args...)> fn)
    {
        Handler h;
        h.token = ++lastToken;
        h.call = std::move(fn);
        handlers.push_back(std::move(h));
        return h.token;
    }

    // A callable that lives only as long as owner.
    template <class Owner>
    Token Add(Owner* owner, std::function<void(Args...)> fn)
    {
        Handler h;
        h.token = ++lastToken;
        SetOwner(h, owner);
        h.call = std::move(fn);
        handlers.push_back(std::move(h));
        return h.token;
    }

    void Remove(Token token)
    {
        for (auto& h : handlers)
            if (h.token == token && !h.removed) {
                Drop(h);
                return;
            }
    }

    void Clear()
    {
        for (auto& h : handlers)
            Drop(h);
    }

    bool HasSubscribers() const
    {
        for (const auto& h : handlers)
            if (!h.removed && (!h.guarded || h.owner.get()))
                return true;
        return false;
    }

    template <class... A>
    void Raise(A&&... args)
    {
        const size_t count = handlers.size();
        ++raising;
        for (size_t i = 0; i < count; ++i) {
            if (handlers[i].removed)
                continue;
            if (handlers[i].guarded && !handlers[i].owner.get()) {
                Drop(handlers[i]);
                continue;
            }
            // Copy: the handler may add handlers (reallocating the list) or remove itself while it runs.
            auto call = handlers[i].call;
            call(args...);
        }
        if (--raising == 0 && dirty)
            Compact();
    }

    template <class... A>
    void operator()(A&&... args)
    {
        Raise(std::forward<A>(args)...);
    }

private:
    struct Handler
    {
        Token token = 0;
        std::function<void(Args...)> call;
        Ref<Object> owner;
        bool guarded = false;
        const void* ownerKey = nullptr;
        const std::type_info* keyType = nullptr;
        std::array<unsigned char, 16> key{};
        bool removed = false;
    };

    template <class Owner>
    static void SetOwner(Handler& h, Owner* owner)
    {
        h.ownerKey = static_cast<const void*>(owner);
        if constexpr (std::is_base_of_v<Object, Owner>) {
            h.owner = Ref<Object>(static_cast<Object*>(owner));
            h.guarded = true;
        }
    }

    template <class Method>
    static void SetKey(Handler& h, Method method)
    {
        static_assert(sizeof(Method) <= 16, "member function pointer too large");
        h.keyType = &typeid(Method);
        std::memcpy(h.key.data(), &method, sizeof(Method));
    }

    void Drop(Handler& h)
    {
        h.removed = true;
        if (raising)
            dirty = true;
        else
            Compact();
    }

    void Compact()
    {
        std::erase_if(handlers, [](const Handler& h) { return h.removed; });
        dirty = false;
    }

    std::vector<Handler> handlers;
    Token lastToken = 0;
    int raising = 0;
    bool dirty = false;
};

// Runs a one-shot callback: the stored callback is moved out and cleared before it runs, so a callback that stores a
// new one (re-arming) keeps it.
template <class... Args, class... A>
void InvokeOnce(std::function<void(Args...)>& callback, A&&... args)
{
    if (!callback)
        return;
    auto fn = std::move(callback);
    callback = nullptr;
    fn(std::forward<A>(args)...);
}

} // namespace platform
