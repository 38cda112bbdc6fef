/*
 * Reduces a mesh to short lists of single coordinates, in the order the caller names the vertices,
 * and supplies a matcher to compare such lists with expected numbers.
 */
#pragma once

// Reading plane meshes in tests: columns and rows of vertices, texture coordinate ranges.

#include <gmock/gmock.h>

#include <vector>

#include "platform/Render.h"

namespace mesh_test {

using ::testing::ElementsAreArray;
using ::testing::FloatNear;

// The x (or y) of each listed vertex.
inline std::vector<float> Xs(const platform::Mesh& mesh, std::vector<int> indices)
{
    // Indices may repeat and come in any order, but each must name an existing vertex, as no range
    // check is made here.
    std::vector<float> out;
    for (int i : indices)
        out.push_back(mesh.vertexData()[static_cast<size_t>(i)].x);
    return out;
}
inline std::vector<float> Ys(const platform::Mesh& mesh, std::vector<int> indices)
{
    std::vector<float> out;
    for (int i : indices)
        out.push_back(mesh.vertexData()[static_cast<size_t>(i)].y);
    return out;
}
inline std::vector<float> Us(const platform::Mesh& mesh, std::vector<int> indices)
{
    // The mesh needs texture coordinates for the listed vertices, not just positions.
    std::vector<float> out;
    for (int i : indices)
        out.push_back(mesh.uvData()[static_cast<size_t>(i)].x);
    return out;
}
inline std::vector<float> Vs(const platform::Mesh& mesh, std::vector<int> indices)
{
    std::vector<float> out;
    for (int i : indices)
        out.push_back(mesh.uvData()[static_cast<size_t>(i)].y);
    return out;
}

// Length and order must match too. The tolerance is an absolute 0.00001, enough for rounding in
// values such as 1/3.
inline auto Near(std::vector<float> expected)
{
    std::vector<::testing::Matcher<float>> m;
    for (float e : expected)
        m.push_back(FloatNear(e, 1e-5f));
    return ElementsAreArray(m);
}

} // namespace mesh_test
