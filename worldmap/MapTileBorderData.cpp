/*
 * Picks border pieces by a land mask, merges their meshes and hangs the result under a coast tile.
 * Instantiate clones the template and asks GetMesh for the shape; GetMesh runs Pieces the first
 * time a mask turns up and later answers from cacheMap. The piece meshes have to be in place
 * before the first request, since a cached mesh is not built again.
 */
#include "worldmap/MapTileBorderData.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "worldmap/MapTile.h"

namespace worldmap {

// Mask 24 has land in the centre (bit 4) and on the left (bit 3). It gives corners 1 and 2, where
// both sides are water, then sides 0 and 5, the left halves of the top and bottom edges.
std::vector<MapTileBorderData::Piece> MapTileBorderData::Pieces(int32_t mask)
{
    const bool t = CheckLayer(mask, SIDE_TOP);
    const bool r = CheckLayer(mask, SIDE_RIGHT);
    const bool b = CheckLayer(mask, SIDE_BOTTOM);
    const bool l = CheckLayer(mask, SIDE_LEFT);
    const bool tl = CheckLayer(mask, CORNER_TOP_LEFT);
    const bool tr = CheckLayer(mask, CORNER_TOP_RIGHT);
    const bool br = CheckLayer(mask, CORNER_BOTTOM_RIGHT);
    const bool bl = CheckLayer(mask, CORNER_BOTTOM_LEFT);
    std::vector<Piece> pieces;
    // The diagonal matters only between two land sides; with one land and one water side no corner
    // piece is placed.
    auto corner = [&](int32_t index, bool sideA, bool sideB, bool diagonal) {
        if (!sideA && !sideB)
            pieces.push_back({Kind::Corner, index});
        else if (sideA && sideB && !diagonal)
            pieces.push_back({Kind::Backcorner, index});
    };
    corner(0, t, l, tl);
    corner(1, t, r, tr);
    corner(2, r, b, br);
    corner(3, b, l, bl);
    auto side = [&](int32_t index, bool diagonal, bool neighbour) {
        if (!diagonal && neighbour)
            pieces.push_back({Kind::Side, index});
    };
    if (!t) {
        side(0, tl, l);
        side(1, tr, r);
    }
    if (!r) {
        side(2, tr, t);
        side(3, br, b);
    }
    if (!b) {
        side(4, br, r);
        side(5, bl, l);
    }
    if (!l) {
        side(6, bl, b);
        side(7, tl, t);
    }
    return pieces;
}

std::shared_ptr<platform::Mesh> MapTileBorderData::GetMesh(int32_t mask)
{
    if (auto found = cacheMap.find(mask); found != cacheMap.end())
        return found->second;
    std::vector<std::shared_ptr<platform::Mesh>> collected;
    for (const Piece& piece : Pieces(mask)) {
        const size_t i = static_cast<size_t>(piece.index);
        collected.push_back(piece.kind == Kind::Corner       ? corners[i]
                            : piece.kind == Kind::Backcorner ? backcorners[i]
                                                             : sides[i]);
    }
    std::shared_ptr<platform::Mesh> merged = platform::Mesh::Combine(collected);
    merged->name = "Border " + std::to_string(mask);
    cacheMap.emplace(mask, merged);
    return merged;
}

platform::MeshFilter* MapTileBorderData::Instantiate(MapTile* tile, int32_t mask)
{
    const platform::MeshFilter* original = borderTemplate.get();
    if (!original || !tile)
        return nullptr;
    platform::MeshFilter* border = platform::Instantiate(original, tile->position(), tile->rotation(), tile->node());
    // The mesh is shared through the cache, so altering it would alter the borders of other tiles
    // with this mask.
    if (border)
        border->SetSharedMesh(GetMesh(mask));
    return border;
}

} // namespace worldmap
