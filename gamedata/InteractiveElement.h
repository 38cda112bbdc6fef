#pragma once

// Bases of everything the player can tap on a map: InteractiveElement, moving Units and buildings (Structure).

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/AObject.h"
#include "gamedata/Squad.h"
#include "grid/Movement.h"
#include "platform/Engine.h"
#include "platform/EngineContext.h"
#include "platform/Maths.h"
#include "platform/Object.h"

namespace gamedata {

class InteractiveElement;

// The touch layer of the world and battle scenes as the elements see it: the scene's touch-layer component
// implements it, and elements add and remove themselves.
class ElementTouchLayer
{
public:
    virtual ~ElementTouchLayer() = default;
    virtual void AddElement(InteractiveElement* element) = 0;
    // The first occurrence; nothing when it is not listed.
    virtual void RemoveElement(InteractiveElement* element) = 0;

    // The scene's touch layer, searched once and kept until it is gone; none in a scene without one.
    static ElementTouchLayer* Find();

private:
    static inline platform::ContextSlot<platform::Ref<platform::Component>> kept;
};

class InteractiveElement : public foundation::AObject
{
public:
    bool disable = false;
    bool movable = false;
    // The highest priority under a touch wins; below 0 is never picked.
    int32_t priority = 0;
    // Offset of the centre from the position.
    platform::Vector2 pivot{0.0f, 0.0f};
    // Width and height of the touch rectangle around the centre.
    platform::Vector2 bounds{1.0f, 1.0f};
    // Footprint in cells relative to the element's own cell.
    platform::Rect mapSize{0.0f, 0.0f, 1.0f, 1.0f};

    // Index of the element's record in the scenario record; set once when it is spawned.
    int32_t id() const { return elementId; }
    void SetId(int32_t value) { elementId = value; }

    virtual bool hasInteractPoint() { return false; }
    virtual platform::Vector3 interactPoint() { return position(); }
    // Whether an actor standing at point can interact with the element.
    virtual bool IsEnableInteract(platform::Vector3 point);
    // Localisation tags from the node's name.
    virtual std::string GetTag();
    virtual std::string GetDirectionTitle();
    virtual std::string GetDescription();
    virtual void SetSelect(bool value) {}
    // The hero or the final villain attacks the element.
    virtual void Interact(InteractiveElement* source) {}

    platform::Vector3 center();
    platform::Bounds GetBounds();
    // Lower edges inclusive, upper edges exclusive; z ignored.
    bool Contains(platform::Vector3 point);
    void RegisterElement();
    void UnregisterElement();

    // A clone of the template at the pose, named like it (so its tags are the template's), under parent.
    template <class T>
    static T* Instantiate(const T* original, platform::Vector3 position, platform::Quaternion rotation,
                          platform::Node* parent)
    {
        return platform::Instantiate(original, position, rotation, parent);
    }

protected:
    static constexpr float INTERACTIVE_RADIUS = 1.1f;

    // Side neighbours are reachable, diagonal ones (1.414 away) are not.
    bool IsInReach(platform::Vector3 from, platform::Vector3 point) const;

private:
    int32_t elementId = 0;
};

class Unit : public InteractiveElement
{
public:
    platform::Ref<grid::Movement> movement;

    // Reached where it is going: the cell being entered while moving.
    virtual platform::Vector3 destination();
    virtual void Init();
    // Units with an army override it.
    virtual std::vector<Squad>* GetSquads() { return nullptr; }
    virtual void SetAnimationSpeed(float value);

    bool IsEnableInteract(platform::Vector3 point) override;

    template <class T>
    static T* Instantiate(const T* original, platform::Vector3 position, platform::Quaternion rotation)
    {
        return platform::Instantiate(original, position, rotation, nullptr);
    }
};

class Structure : public InteractiveElement
{
public:
    bool hasInteractPoint() override { return true; }
    // The cell below the building.
    platform::Vector3 interactPoint() override { return position() + platform::Vector3(0.0f, -1.0f, 0.0f); }
    // Buildings that the villains can hold override these.
    virtual bool captured() { return false; }
    virtual void SetCaptured(bool value) {}
};

} // namespace gamedata
