#pragma once

// The coast border of a land tile, merged from pieces for its land mask: outer corners where both sides of a corner
// are water, inner corners where both sides are land and the diagonal is water, and half sides along water sides.
// One merged mesh per land mask, shared by every border tile with that mask.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Renderers.h"

namespace worldmap {

class MapTile;

class MapTileBorderData
{
public:
    static constexpr int32_t CORNER_TOP_LEFT = 0;
    static constexpr int32_t SIDE_TOP = 1;
    static constexpr int32_t CORNER_TOP_RIGHT = 2;
    static constexpr int32_t SIDE_LEFT = 3;
    static constexpr int32_t SIDE_RIGHT = 5;
    static constexpr int32_t CORNER_BOTTOM_LEFT = 6;
    static constexpr int32_t SIDE_BOTTOM = 7;
    static constexpr int32_t CORNER_BOTTOM_RIGHT = 8;

    // A piece by its array and slot, in the order of assembly.
    enum class Kind : int32_t
    {
        Corner,
        Backcorner,
        Side
    };
    struct Piece
    {
        Kind kind;
        int32_t index;
        friend bool operator==(const Piece&, const Piece&) = default;
    };

    // A dormant mesh holder with the border material, cloned once per border tile.
    platform::Ref<platform::MeshFilter> borderTemplate;
    // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
    std::array<std::shared_ptr<platform::Mesh>, 4> corners;
    std::array<std::shared_ptr<platform::Mesh>, 4> backcorners;
    // 0 top left half, 1 top right half, 2 right top half, 3 right bottom half, 4 bottom right half, 5 bottom left
    // half, 6 left bottom half, 7 left top half.
    std::array<std::shared_ptr<platform::Mesh>, 8> sides;

    static bool CheckLayer(int32_t mask, int32_t layer) { return (mask >> layer) & 1; }
    static std::vector<Piece> Pieces(int32_t mask);

    // The merged mesh of the mask, made the first time it is asked for.
    std::shared_ptr<platform::Mesh> GetMesh(int32_t mask);
    // A clone of the template under the tile, at its pose, showing the mask's mesh; nullptr without a template.
    platform::MeshFilter* Instantiate(MapTile* tile, int32_t mask);
    size_t cachedCount() const { return cacheMap.size(); }

private:
    std::unordered_map<int32_t, std::shared_ptr<platform::Mesh>> cacheMap;
};

} // namespace worldmap
