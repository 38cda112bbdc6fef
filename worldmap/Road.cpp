/*
 * Turns the creep around a road piece into a texture frame. SetCreep asks the RoadManager for a
 * frame: GetMask gathers the creeped connected neighbours into a bit mask, and the part listed for
 * the road's type maps that mask to a frame. SetMaskIndex then writes the frame into the piece's
 * second uv set. Lookups that find nothing end in frame 0.
 */
#include "worldmap/Road.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "worldmap/WorldMap.h"

namespace worldmap {

void Road::SetCreep(bool value)
{
    RoadManager* roads = Manager();
    SetMaskIndex(value && roads ? roads->GetFrame(this) : 0);
}

void Road::SetMaskIndex(int32_t index)
{
    // Stored before the early returns, so SetTestFrame can apply the frame again even if there was
    // no mesh to change this time.
    testFrame = index;
    platform::MeshFilter* filter = meshFilter.get();
    if (!filter)
        return;
    if (!mesh) {
        const std::shared_ptr<platform::Mesh>& shared = filter->sharedMesh();
        if (!shared)
            return;
        // The uvs are written per piece, so it needs its own mesh; editing the shared one would
        // change the frame of other roads using it.
        mesh = shared->Copy();
        uv2 = mesh->uv2();
        filter->SetSharedMesh(mesh);
    }
    if (clearFrameUndrawn)
        if (auto* drawn = filter->node()->GetComponent<platform::MeshRenderer>())
            drawn->SetEnabled(index != 0);
    if (uv2.size() < 4)
        return;
    // Frame 10 is column 2, row 1: a is 0.25 and b is 0.125, and the corners span one step of
    // 0.125 each way.
    constexpr float kStep = 1.0f / static_cast<float>(COLS);
    const float a = static_cast<float>(index % COLS) * kStep;
    const float b = static_cast<float>(index / COLS) * kStep;
    uv2[0] = {a, b};
    uv2[1] = {a, b + kStep};
    uv2[2] = {a + kStep, b + kStep};
    uv2[3] = {a + kStep, b};
    mesh->SetUV2s(uv2);
}

void Road::LogFrame()
{
    if (RoadManager* roads = Manager())
        platform::Log("Road " + node()->name() + ": creep mask " + platform::FormatInt(roads->GetMask(this)));
}

RoadManager* Road::Manager()
{
    if (!manager)
        manager = RoadManager::Find();
    return manager.get();
}

RoadManager* RoadManager::Find()
{
    if (!*managerReference)
        *managerReference = platform::FindFirst<RoadManager>();
    return managerReference->get();
}

void RoadManager::Build()
{
    partsCache.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        RoadPart& part = parts[i];
        // The cache holds positions in parts, so reordering parts calls for another Build. When a
        // type is listed twice, emplace keeps the first.
        partsCache.emplace(part.type, i);
        part.framesCache.clear();
        for (const RoadPart::Frame& frame : part.frames)
            part.framesCache.emplace(frame.mask, frame.frame);
    }
    built = true;
}

int32_t RoadManager::RoadPart::GetFrame(int32_t mask) const
{
    const auto found = framesCache.find(mask);
    return found == framesCache.end() ? 0 : found->second;
}

int32_t RoadManager::GetMask(Road* road)
{
    WorldMap* world = worldMap.get();
    if (!road || !world)
        return 0;
    if (!built)
        Build();
    if (!partsCache.contains(road->type))
        return 0;
    return GetMask(*road, world->WorldToMapPoint(road->position()));
}

int32_t RoadManager::GetMask(const Road& road, grid::Pathfinder::Point cell)
{
    WorldMap* world = worldMap.get();
    if (!world)
        return 0;
    if (!built)
        Build();
    if (!partsCache.contains(road.type))
        return 0;
    int32_t mask = 0;
    // Connections up and right with creep on both neighbours give 1 | 2 = 3; creep on a side
    // without a connection adds nothing.
    for (int32_t i = 0; i < 4; ++i)
        if (road.connections[static_cast<size_t>(i)] &&
            world->GetCreep(cell.x + vectors[i][0], cell.y + vectors[i][1]) > 0)
            mask |= 1 << i;
    return mask;
}

int32_t RoadManager::GetFrame(int32_t roadType, int32_t mask)
{
    if (!built)
        Build();
    const auto found = partsCache.find(roadType);
    return found == partsCache.end() ? 0 : parts[found->second].GetFrame(mask);
}

} // namespace worldmap
