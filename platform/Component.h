#pragma once

// Components: behaviour attached to nodes, with the engine's lifecycle notifications.
//
// Lifecycle, per component: Awake once when its node first becomes effectively active (during a scene build, after
// the whole scene exists; for an active clone, inside Instantiate); OnEnable/OnDisable on every real change of
// "enabled and effectively active"; Start once, at the next frame's start phase, while active and enabled; then
// FixedUpdate, Update and LateUpdate each frame; OnDestroy last. Dormant templates get nothing.
//
// Concrete component classes put PLATFORM_COMPONENT(ClassName) at the top of their body: it provides cloning (a
// member-wise copy) and tells the engine which per-frame hooks the class overrides. Lifecycle hooks must be
// protected or public, not private.
//
// Clones share nothing by accident. Refs into the cloned subtree are pointed at the copies by the engine (see
// CloneScope), events start without subscribers, and mesh holders and renderers copy their own instance before a
// write. A member that the member-wise copy would still share is declared NotCloned (the clone starts without it: a
// completion callback, a pending action, an asset the holder releases, a pool) or ClonedDeep (the clone holds a copy
// of its own: a mesh or a list edited in place). Both copy as plain values outside a clone.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Node.h"
#include "platform/Object.h"

namespace platform {

// A member that a clone does not take: the clone starts with T's default value.
template <class T>
class NotCloned : public T
{
public:
    NotCloned() = default;
    NotCloned(T value) : T(std::move(value)) {}
    NotCloned(const NotCloned& other) : T(detail::openClone ? T() : static_cast<const T&>(other)) {}
    NotCloned& operator=(T value)
    {
        T::operator=(std::move(value));
        return *this;
    }
};

// A shared pointer that a clone does not share: the clone points at a copy of its own of the pointee (made with the
// pointee's Copy() where it has one).
template <class E>
class ClonedDeep : public std::shared_ptr<E>
{
public:
    ClonedDeep() = default;
    ClonedDeep(std::shared_ptr<E> p) : std::shared_ptr<E>(std::move(p)) {}
    ClonedDeep(const ClonedDeep& other)
        : std::shared_ptr<E>(detail::openClone ? Duplicate(other) : static_cast<const std::shared_ptr<E>&>(other))
    {}
    ClonedDeep& operator=(std::shared_ptr<E> p)
    {
        std::shared_ptr<E>::operator=(std::move(p));
        return *this;
    }

private:
    static std::shared_ptr<E> Duplicate(const std::shared_ptr<E>& p)
    {
        if (!p)
            return nullptr;
        if constexpr (requires { p->Copy(); })
            return p->Copy();
        else
            return std::make_shared<E>(*p);
    }
};

// One timed call of a callable, for cancelling it alone; empty when nothing was scheduled.
class TimedCall
{
public:
    TimedCall() = default;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(TimedCall, TimedCall) = default;

private:
    friend class Component;
    explicit TimedCall(uint64_t value) : id(value) {}
    uint64_t id = 0;
};

class Component : public Object
{
public:
    enum Phase : uint32_t
    {
        kFixedUpdate = 1,
        kUpdate = 2,
        kLateUpdate = 4
    };

    Component() = default;
    // A clone starts unattached and fresh: no lifecycle has run for it.
    Component(const Component& other);
    ~Component() override;

    Node* node() const { return host; }
    const std::string& name() const;
    bool enabled() const { return isEnabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const
    {
        return host ? host->GetComponent<T>() : nullptr;
    }

    // Timed calls by method name, in scaled time. Each request fires once; requests are not coalesced. They die
    // with the object (or its scene), not with deactivation.
    void Invoke(std::string_view method, float delay);
    // The same for a callable owned by this component: it takes its turn among the calls by name (due time, then
    // order of request) and dies with the component, by CancelInvoke() and by CancelInvoke(call).
    TimedCall Invoke(std::function<void()> action, float delay);
    void CancelInvoke(std::string_view method);
    void CancelInvoke(TimedCall call);
    // Every pending call of this component, by name or callable.
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    // Calls the named method now; false (and one log line) when the class has no such method.
    bool SendMessage(std::string_view method);

    // Named methods, for timed calls and animation events; see PLATFORM_METHODS.
    virtual bool Dispatch(std::string_view method, bool invoke) { return false; }
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    virtual uint32_t PhaseMask() const { return 0; }
    virtual std::string_view TypeName() const = 0;

    template <class UpdateFn, class LateFn, class FixedFn>
    static constexpr uint32_t MaskOf()
    {
        return (std::is_same_v<UpdateFn, void (Component::*)()> ? 0u : kUpdate) |
               (std::is_same_v<LateFn, void (Component::*)()> ? 0u : kLateUpdate) |
               (std::is_same_v<FixedFn, void (Component::*)()> ? 0u : kFixedUpdate);
    }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    friend class Node;

    Node* host = nullptr;
    bool isEnabled = true;
    bool awoken = false;
    bool enableNotified = false;
    bool started = false;
    bool startQueued = false;
    bool destroyed = false;
    bool registered = false;
    int32_t phaseSlot[3] = {-1, -1, -1};
    int32_t registrySlot = -1;
    int32_t registryBucket = -1;
};

} // namespace platform

#define PLATFORM_COMPONENT(Type)                                                                                       \
public:                                                                                                                \
    std::unique_ptr<::platform::Component> CloneComponent() const override { return std::make_unique<Type>(*this); }  \
    uint32_t PhaseMask() const override                                                                                \
    {                                                                                                                  \
        return ::platform::Component::MaskOf<decltype(&Type::Update), decltype(&Type::LateUpdate),                     \
                                             decltype(&Type::FixedUpdate)>();                                          \
    }                                                                                                                  \
    std::string_view TypeName() const override { return #Type; }

// Lists a class's named methods: PLATFORM_METHODS(BaseClass, PLATFORM_METHOD(OpenCallback) PLATFORM_METHOD(Hide))
#define PLATFORM_METHODS(Base, ...)                                                                                    \
    bool Dispatch(std::string_view method_, bool invoke_) override                                                     \
    {                                                                                                                  \
        __VA_ARGS__                                                                                                    \
        return Base::Dispatch(method_, invoke_);                                                                       \
    }
#define PLATFORM_METHOD(Name)                                                                                          \
    if (method_ == #Name) {                                                                                            \
        if (invoke_)                                                                                                   \
            Name();                                                                                                    \
        return true;                                                                                                   \
    }
