/*
 * Clamps camera positions to the border node's rectangle and reports which of its edges a point is
 * close to, both worked out in the node's local frame.
 */
#include "worldmap/CameraBorder.h"

#include "platform/Engine.h"

namespace worldmap {

CameraBorder* CameraBorder::Find()
{
    return platform::FindFirst<CameraBorder>();
}

Vector3 CameraBorder::CheckPosition(Vector3 point)
{
    const float x = platform::maths::Clamp(point.x, worldRect.xMin(), worldRect.xMax());
    const float y = platform::maths::Clamp(point.y, worldRect.yMin(), worldRect.yMax());
    Vector3 local = goTransform()->InverseTransformPoint(Vector3(x, y, 0.0f));
    local.x = platform::maths::Clamp(local.x, -width / 2.0f, width / 2.0f);
    local.y = platform::maths::Clamp(local.y, -height / 2.0f, height / 2.0f);
    return goTransform()->TransformPoint(local);
}

CameraBorder::Border CameraBorder::CheckBorder(Vector3 point, float delta)
{
    const Vector3 local = goTransform()->InverseTransformPoint(point);
    Border border;
    // With height 50 and delta 2, up is set from local y 23 and down from -23; points beyond the
    // border count too.
    border.up = local.y >= height / 2.0f - delta;
    border.right = local.x >= width / 2.0f - delta;
    border.down = local.y <= -(height / 2.0f - delta);
    border.left = local.x <= -(width / 2.0f - delta);
    return border;
}

} // namespace worldmap
