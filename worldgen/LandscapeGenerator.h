#pragma once

// Island heightmaps: a diamond-square surface with the corners forced low and the centre raised, normalised, with
// its outer band faded line by line by an authored curve.

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Curve.h"
#include "platform/LoadResult.h"
#include "platform/Maths.h"
#include "platform/Random.h"
#include "worldgen/Array2D.h"

namespace platform::json {
class Value;
}

namespace worldgen {

class LandscapeGenerator : public platform::Component
{
    PLATFORM_COMPONENT(LandscapeGenerator)
public:
    // Evaluated at t in [0, 1) across the border band.
    platform::AnimationCurve islandBordersCurve;
    float roughness = 1.0f;

    // A (size + 2 * border)-sided grid with the island in the middle; also leaves the (size + 1)-sided raw
    // heightmap in heightmap(). Every draw comes from random, mapped as the engine's Random::Range maps a draw.
    Array2D<float> GenerateIsland(int32_t size, int32_t border, platform::RandomSource& random);
    // -1 outside the raw heightmap.
    float GetHeight(int32_t x, int32_t y) const;
    const Array2D<float>& heightmap() const { return heights; }

    // Reads the curve and the roughness from a data asset ({"islandBordersCurve": [...], "roughness": r}; the
    // roughness may be left out, giving 1). A missing or broken asset fails naming it and the field, and changes
    // nothing.
    platform::LoadResult Load(const std::string& name);
    // The same from a parsed asset, named source in the problems.
    static platform::LoadResult FromJson(const platform::json::Value& root, const std::string& source,
                                         LandscapeGenerator& out);

private:
    void GenerateHeightmap(int32_t n);
    void DiamondSquare(int32_t lx, int32_t ly, int32_t rx, int32_t ry);
    void Square(int32_t lx, int32_t ly, int32_t rx, int32_t ry);
    void Diamond(int32_t x, int32_t y, int32_t s);
    void Normalize();
    float Range(float a, float b);
    void FadeTop(Array2D<float>& m, int32_t content, int32_t border) const;
    void FadeBottom(Array2D<float>& m, int32_t content, int32_t border) const;
    void FadeRight(Array2D<float>& m, int32_t content, int32_t border) const;
    void FadeLeft(Array2D<float>& m, int32_t content, int32_t border) const;

    int32_t mapSize = 0;
    // Widened by every square step since this generator was made, across all islands of a world.
    float minHeight = platform::kInfinity;
    float maxHeight = -platform::kInfinity;
    Array2D<float> heights;
    // For the duration of GenerateIsland only.
    platform::RandomSource* random = nullptr;
};

} // namespace worldgen
