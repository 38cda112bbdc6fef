#pragma once

// Stand-in for the world map's path markers until they are built: keeps the path last shown and how it ends, so
// that the hero controller's previews can be followed.

#include <optional>
#include <vector>

#include "foundation/AObject.h"
#include "gamedata/InteractiveElement.h"
#include "platform/Component.h"

namespace adventure {

class PathMarkers : public foundation::AObject
{
    PLATFORM_COMPONENT(PathMarkers)
public:
    void SetPawn(foundation::AObject* value) { pawn = value; }
    void Clear()
    {
        currentPath.reset();
        endElement = platform::Ref<gamedata::InteractiveElement>();
        confirmPoint.reset();
    }
    void SetPath(const std::vector<platform::Vector3>* points)
    {
        Clear();
        if (points)
            currentPath = *points;
    }
    void SetPath(const std::vector<platform::Vector3>* points, platform::Vector3 confirm)
    {
        SetPath(points);
        if (!currentPath)
            currentPath.emplace();
        confirmPoint = confirm;
    }
    void SetPath(const std::vector<platform::Vector3>* points, gamedata::InteractiveElement* element)
    {
        SetPath(points);
        endElement = element;
    }

    const std::vector<platform::Vector3>* path() const { return currentPath ? &*currentPath : nullptr; }
    foundation::AObject* pawnObject() const { return pawn.get(); }
    std::optional<platform::Vector3> confirmPoint;
    platform::Ref<gamedata::InteractiveElement> endElement;

private:
    platform::Ref<foundation::AObject> pawn;
    std::optional<std::vector<platform::Vector3>> currentPath;
};

} // namespace adventure
