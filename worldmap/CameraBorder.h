#pragma once

// The rectangle the touch camera may be moved in: width x height centred on the node, itself kept inside the fixed
// world rectangle. The hero controller keeps it fitted around the explored part of the map.

#include "foundation/AObject.h"
#include "platform/Maths.h"

namespace worldmap {

using platform::Vector2;
using platform::Vector3;

class CameraBorder : public foundation::AObject
{
    PLATFORM_COMPONENT(CameraBorder)
public:
    // Which edges a point is within delta of.
    struct Border
    {
        bool up = false;
        bool right = false;
        bool down = false;
        bool left = false;
    };

    float width = 50.0f;
    float height = 50.0f;
    // World x and y; set with the scene.
    platform::Rect worldRect;

    // The scene's border, searched on every call; nullptr when there is none.
    static CameraBorder* Find();

    // The point clamped into the world rectangle, then into the border in the border's own frame. The input's z is
    // not kept: for an unrotated border the result lies on the border's plane.
    Vector3 CheckPosition(Vector3 point);
    Border CheckBorder(Vector3 point, float delta);
};

} // namespace worldmap
