/*
 * Gives map elements their touch area and interaction rules, and lets them join the touch layer
 * that is looked up on demand. Units change the rules by measuring reach from where they are
 * heading rather than where they stand.
 */
#include "gamedata/InteractiveElement.h"

#include "platform/Numbers.h"

namespace gamedata {

ElementTouchLayer* ElementTouchLayer::Find()
{
    // The remembered layer spares a scene search. A failed search stores null, so the next call
    // searches again.
    if (auto* layer = dynamic_cast<ElementTouchLayer*>(kept->get()))
        return layer;
    ElementTouchLayer* found = platform::FindFirst<ElementTouchLayer>();
    *kept = dynamic_cast<platform::Component*>(found);
    return found;
}

bool InteractiveElement::IsInReach(platform::Vector3 from, platform::Vector3 point) const
{
    return glm::distance(from, point) <= INTERACTIVE_RADIUS;
}

// An element with an interact point needs the same rounded x and y, ignoring z: 1.6 and 2.4 both
// match 2. Others accept any point within the radius.
bool InteractiveElement::IsEnableInteract(platform::Vector3 point)
{
    if (hasInteractPoint()) {
        const platform::Vector3 target = interactPoint();
        return platform::RoundHalfEven(point.x) == platform::RoundHalfEven(target.x) &&
               platform::RoundHalfEven(point.y) == platform::RoundHalfEven(target.y);
    }
    return IsInReach(position(), point);
}

std::string InteractiveElement::GetTag()
{
    return node()->name();
}

std::string InteractiveElement::GetDirectionTitle()
{
    return node()->name();
}

std::string InteractiveElement::GetDescription()
{
    return node()->name() + "Description";
}

platform::Vector3 InteractiveElement::center()
{
    return position() + platform::Vector3(pivot.x, pivot.y, 0.0f);
}

// Bounds takes a half size, hence the factor of 0.5.
platform::Bounds InteractiveElement::GetBounds()
{
    return {center(), platform::Vector3(bounds.x, bounds.y, 0.0f) * 0.5f};
}

// Left and bottom edges count, right and top do not, so a point on the border of two adjoining
// elements belongs to one. A width of 2 centred on 0 covers -1 but not 1.
bool InteractiveElement::Contains(platform::Vector3 point)
{
    const platform::Vector3 p = position();
    const float left = p.x + pivot.x - bounds.x / 2.0f;
    const float bottom = p.y + pivot.y - bounds.y / 2.0f;
    return point.x >= left && point.x < left + bounds.x && point.y >= bottom && point.y < bottom + bounds.y;
}

// Without a layer in the scene this quietly does nothing.
void InteractiveElement::RegisterElement()
{
    if (ElementTouchLayer* layer = ElementTouchLayer::Find())
        layer->AddElement(this);
}

void InteractiveElement::UnregisterElement()
{
    if (ElementTouchLayer* layer = ElementTouchLayer::Find())
        layer->RemoveElement(this);
}

platform::Vector3 Unit::destination()
{
    grid::Movement* m = movement.get();
    return m && m->isMoving() ? m->destination() : position();
}

void Unit::Init()
{
    // Movement is optional, so a unit without it is still registered.
    if (grid::Movement* m = movement.get())
        m->Init();
    RegisterElement();
}

void Unit::SetAnimationSpeed(float value)
{
    if (grid::Movement* m = movement.get())
        m->multiplier = value;
}

// A moving unit is reached at its destination, so a point near its present position may be
// refused.
bool Unit::IsEnableInteract(platform::Vector3 point)
{
    if (hasInteractPoint())
        return InteractiveElement::IsEnableInteract(point);
    return IsInReach(destination(), point);
}

} // namespace gamedata
