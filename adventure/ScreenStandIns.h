#pragma once

// Stand-ins for the world HUD and its dialogs until the screens are built: each keeps what it was shown with and
// hands its callbacks back, so that the player controller's flow can be followed and answered.

#include <functional>
#include <string>

#include "foundation/AObject.h"
#include "gamedata/InteractiveElement.h"
#include "platform/Component.h"
#include "platform/Event.h"

namespace adventure {

// The HUD: shown when no other screen covers it.
class HudStandIn : public foundation::AObject
{
    PLATFORM_COMPONENT(HudStandIn)
public:
    platform::Event<HudStandIn*> onShowed;
    bool shown = true;
    // The controls are locked.
    bool disable = false;

    void Show()
    {
        shown = true;
        onShowed.Raise(this);
    }
    // Another screen covers the HUD.
    void Cover() { shown = false; }
};

class MessageDialogStandIn : public foundation::AObject
{
    PLATFORM_COMPONENT(MessageDialogStandIn)
public:
    using Callback = std::function<void(MessageDialogStandIn*)>;
    bool shown = false;
    std::string title;
    std::string text;
    Callback callback;

    void Show(std::string titleText, std::string bodyText, Callback closed)
    {
        shown = true;
        title = std::move(titleText);
        text = std::move(bodyText);
        callback = std::move(closed);
    }
    // The player's Ok: the callback decides what follows; without one the dialog closes.
    void Confirm()
    {
        Callback run = std::move(callback);
        callback = nullptr;
        if (run)
            run(this);
        else
            Close();
    }
    void Close() { shown = false; }
};

class ConfirmDialogStandIn : public foundation::AObject
{
    PLATFORM_COMPONENT(ConfirmDialogStandIn)
public:
    using Callback = std::function<void(ConfirmDialogStandIn*)>;
    bool shown = false;
    std::string title;
    std::string text;
    Callback onConfirm;

    void Show(std::string titleText, std::string bodyText, Callback confirmed)
    {
        shown = true;
        title = std::move(titleText);
        text = std::move(bodyText);
        onConfirm = std::move(confirmed);
        onCancel = nullptr;
    }
    void Confirm()
    {
        Callback run = std::move(onConfirm);
        onConfirm = nullptr;
        onCancel = nullptr;
        if (run)
            run(this);
    }
    void Close() { shown = false; }

    // A question whose No has a follow-up of its own.
    Callback onCancel;
    void Show(std::string titleText, std::string bodyText, Callback confirmed, Callback cancelled)
    {
        Show(std::move(titleText), std::move(bodyText), std::move(confirmed));
        onCancel = std::move(cancelled);
    }
    // The player's No: the cancel callback, or the dialog closes without one.
    void Cancel()
    {
        Callback run = std::move(onCancel);
        onCancel = nullptr;
        onConfirm = nullptr;
        if (run)
            run(this);
        else
            Close();
    }
};

// A location or reward screen: what it shows and the callback its action runs.
class ScreenStandIn : public foundation::AObject
{
    PLATFORM_COMPONENT(ScreenStandIn)
public:
    using Callback = std::function<void(ScreenStandIn*)>;
    bool shown = false;
    std::string tag;
    int32_t type = 0;
    int32_t value = 0;
    platform::Ref<gamedata::InteractiveElement> element;
    Callback callback;

    void Show(gamedata::InteractiveElement* about, std::string shownTag, int32_t shownType, int32_t shownValue,
              Callback action)
    {
        shown = true;
        element = about;
        tag = std::move(shownTag);
        type = shownType;
        value = shownValue;
        callback = std::move(action);
    }
    void Take()
    {
        Callback run = std::move(callback);
        callback = nullptr;
        if (run)
            run(this);
    }
    void Close() { shown = false; }
};

} // namespace adventure
