/*
 * Passes changes of a component's state on to Engine while it is attached, and routes messages by
 * name to the method list its class provides through Dispatch.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

// Members left out of this list take their defaults, so registered is false in the copy and its
// host is null.
Component::Component(const Component& other) : Object(other), isEnabled(other.isEnabled) {}

Component::~Component()
{
    // Normally unregistered when destroyed; this covers a component freed some other way.
    if (registered)
        Engine::Unregister(this);
}

const std::string& Component::name() const
{
    static const std::string none;
    return host ? host->name() : none;
}

void Component::SetEnabled(bool enabled)
{
    if (isEnabled == enabled)
        return;
    isEnabled = enabled;
    if (host)
        Engine::RefreshComponent(this);
}

bool Component::isActiveAndEnabled() const
{
    return enableNotified;
}

bool Component::SendMessage(std::string_view method)
{
    if (Dispatch(method, true))
        return true;
    Log(std::string("SendMessage: ") + std::string(TypeName()) + " has no method " + std::string(method));
    return false;
}

} // namespace platform
