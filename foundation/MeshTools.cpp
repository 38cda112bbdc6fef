/*
 * Rewrites whole meshes in place so that fewer vertices have to be shaded: by merging repeated
 * ones, by dropping faces turned from the view, or by letting faces of different colours share
 * corners. The three rewriting functions follow one path: check the arrays, build a new index list
 * and a list of the vertices to take over, then copy the attributes in that order and store them.
 * Nothing is written before the checks have passed, so a refused mesh keeps its data.
 * DrawFacesFlat works on a set of renderers: it settles which materials can change together with
 * their meshes, then hands those meshes to ShareCornersOfFlatFaces.
 */
#include "foundation/MeshTools.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <type_traits>

namespace foundation {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

namespace {

// Every face one colour at all its corners.
bool FlatFaced(const platform::Mesh& mesh)
{
    const auto& colors = mesh.colorData();
    const auto& triangles = mesh.triangleData();
    if (triangles.size() % 3 != 0 || (!colors.empty() && colors.size() != mesh.vertexData().size()))
        return false;
    for (int32_t t : triangles)
        if (t < 0 || static_cast<size_t>(t) >= mesh.vertexData().size())
            return false;
    // Without colours all corners count as alike, so such a mesh passes.
    if (colors.empty())
        return true;
    for (size_t t = 0; t < triangles.size(); t += 3) {
        const Color& a = colors[static_cast<size_t>(triangles[t])];
        if (a != colors[static_cast<size_t>(triangles[t + 1])] || a != colors[static_cast<size_t>(triangles[t + 2])])
            return false;
    }
    return true;
}

} // namespace

// The exported models repeat about a quarter of their vertices.
void WeldVertices(platform::Mesh& mesh)
{
    const auto& vertices = mesh.vertexData();
    const auto& uv = mesh.uvData();
    const auto& uv2 = mesh.uv2Data();
    const auto& colors = mesh.colorData();
    const size_t n = vertices.size();
    if ((!uv.empty() && uv.size() != n) || (!uv2.empty() && uv2.size() != n) || (!colors.empty() && colors.size() != n))
        return;
    // Maps a vertex's eleven attribute floats to its new index. The match has no tolerance, so
    // vertices a rounding error apart stay separate. A missing attribute gets the same filler for
    // every vertex and so never tells two apart.
    std::map<std::array<float, 11>, int32_t> seen;
    std::vector<int32_t> remap(n);
    std::vector<size_t> kept;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = uv.empty() ? Vector2(0.0f) : uv[i];
        const Vector2 b = uv2.empty() ? Vector2(0.0f) : uv2[i];
        const Color c = colors.empty() ? Color::White() : colors[i];
        const std::array<float, 11> key{vertices[i].x, vertices[i].y, vertices[i].z, a.x, a.y, b.x,
                                        b.y,           c.r,           c.g,           c.b, c.a};
        // An existing entry is left alone, so the first vertex with given values is the one kept.
        // Vertices P, Q, P, R give remap 0, 1, 0, 2 and kept 0, 1, 3.
        auto [at, added] = seen.emplace(key, static_cast<int32_t>(kept.size()));
        if (added)
            kept.push_back(i);
        remap[i] = at->second;
    }
    if (kept.size() == n)
        return;
    auto pick = [&](const auto& from) {
        std::remove_cvref_t<decltype(from)> out;
        if (!from.empty())
            for (size_t i : kept)
                out.push_back(from[i]);
        return out;
    };
    std::vector<int32_t> triangles = mesh.triangleData();
    for (int32_t& t : triangles)
        if (t >= 0 && static_cast<size_t>(t) < n)
            t = remap[static_cast<size_t>(t)];
    // All new arrays are complete before the first setter runs, because the references above may
    // point into the mesh's own storage.
    auto newVertices = pick(vertices);
    auto newUv = pick(uv);
    auto newUv2 = pick(uv2);
    auto newColors = pick(colors);
    mesh.SetTriangles(std::move(triangles));
    mesh.SetVertices(std::move(newVertices));
    mesh.SetUVs(std::move(newUv));
    mesh.SetUV2s(std::move(newUv2));
    mesh.SetColors(std::move(newColors));
}

// The plain opaque materials of a model whose meshes are all flat colours per face, and only theirs, draw each face
// in its last corner's colour, so that faces of different colours share their corners: a third fewer vertices for the
// same picture.
void DrawFacesFlat(const std::vector<platform::MeshRenderer*>& drawns, const std::string& flatShader)
{
    auto meshOf = [](platform::MeshRenderer* drawn) -> platform::Mesh* {
        auto* filter = drawn->node()->GetComponent<platform::MeshFilter>();
        return filter ? filter->sharedMesh().get() : nullptr;
    };
    // A material stays true only while every listed renderer using it has it as the sole material,
    // with the expected shader, over a flat-faced mesh. One unfitting use turns it false for all,
    // because a shader change on the material reaches every use at once. Renderers outside the
    // list are not considered.
    std::map<platform::Material*, bool> flat;
    for (platform::MeshRenderer* drawn : drawns) {
        const auto& materials = drawn->sharedMaterials();
        platform::Material* material = materials.size() == 1 ? materials[0].get() : nullptr;
        platform::Mesh* mesh = meshOf(drawn);
        const bool fits = material && mesh && material->shader().name == "Unlit/Texture" && FlatFaced(*mesh);
        for (const std::shared_ptr<platform::Material>& m : materials)
            if (m)
                flat.try_emplace(m.get(), true).first->second &= fits;
    }
    // A mesh drawn with a material that stays blended stays as it is, and so do the other materials drawing it.
    for (bool changed = true; changed;) {
        // A refusal spreads through shared meshes until nothing changes. If mesh A is drawn with
        // M1 and with a refused M2, A is refused and takes M1 with it; a mesh B drawn with M1 then
        // falls in the next pass. Flags only go from true to false, so the loop ends.
        changed = false;
        std::map<platform::Mesh*, bool> meshFlat;
        for (platform::MeshRenderer* drawn : drawns)
            if (platform::Mesh* mesh = meshOf(drawn))
                for (const std::shared_ptr<platform::Material>& m : drawn->sharedMaterials())
                    meshFlat.try_emplace(mesh, true).first->second &= m && flat[m.get()];
        for (platform::MeshRenderer* drawn : drawns)
            if (platform::Mesh* mesh = meshOf(drawn); mesh && !meshFlat[mesh])
                for (const std::shared_ptr<platform::Material>& m : drawn->sharedMaterials())
                    if (m && flat[m.get()]) {
                        flat[m.get()] = false;
                        changed = true;
                    }
    }
    std::map<platform::Mesh*, bool> done;
    for (platform::MeshRenderer* drawn : drawns) {
        platform::Mesh* mesh = meshOf(drawn);
        // After the loop the materials of one mesh are either all flat or all refused, so the
        // first one speaks for the mesh. A null first material looks up as false. A mesh used by
        // several renderers is rewritten once.
        if (!mesh || drawn->sharedMaterials().empty() || !flat[drawn->sharedMaterials()[0].get()] || done[mesh])
            continue;
        done[mesh] = true;
        ShareCornersOfFlatFaces(*mesh);
    }
    for (auto& [material, yes] : flat)
        if (yes)
            material->SetShader(flatShader);
}

bool DropUnseenFaces(platform::Mesh& mesh, const platform::Matrix4& toView)
{
    // Twice the area, in square model units, below which a face counts as edge-on.
    constexpr float kEdgeOn = 1e-5f;
    const auto& vertices = mesh.vertexData();
    const std::vector<int32_t>& triangles = mesh.triangleData();
    const size_t n = vertices.size();
    if (triangles.size() % 3 != 0)
        return false;
    std::vector<Vector2> seen;
    seen.reserve(n);
    for (const Vector3& v : vertices) {
        // Only x and y are kept, without dividing by w, so toView must not contain a perspective.
        const platform::Vector4 p = toView * platform::Vector4(v, 1.0f);
        seen.emplace_back(p.x, p.y);
    }
    std::vector<int32_t> kept;
    kept.reserve(triangles.size());
    for (size_t t = 0; t < triangles.size(); t += 3) {
        const int32_t a = triangles[t];
        const int32_t b = triangles[t + 1];
        const int32_t c = triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(std::max({a, b, c})) >= n)
            return false;
        // The cross product of these two edges is twice the face's signed area, positive when it
        // winds counter-clockwise. Corners (0,0), (1,0), (0,1) give 1 * 1 - 0 * 0 = 1, so the face
        // goes; with the last two swapped the result is -1 and it stays.
        const Vector2 ab = seen[static_cast<size_t>(b)] - seen[static_cast<size_t>(a)];
        const Vector2 ac = seen[static_cast<size_t>(c)] - seen[static_cast<size_t>(a)];
        // The renderer's front faces wind clockwise on the screen, whose y points up. A face all but edge-on may
        // turn the other way once placed and swayed, so only the clear back faces go.
        if (ab.x * ac.y - ac.x * ab.y < kEdgeOn)
            kept.insert(kept.end(), {a, b, c});
    }
    // With no face dropped the mesh is not rewritten, so vertices that no face uses stay too.
    if (kept.size() == triangles.size())
        return true;
    // Vertices are renumbered in the order the kept faces first use them, -1 meaning not used yet.
    // Kept indices 5, 2, 7, 7, 2, 9 become 0, 1, 2, 2, 1, 3, and used becomes 5, 2, 7, 9.
    std::vector<int32_t> remap(n, -1);
    std::vector<size_t> used;
    for (int32_t& t : kept) {
        int32_t& to = remap[static_cast<size_t>(t)];
        if (to < 0) {
            to = static_cast<int32_t>(used.size());
            used.push_back(static_cast<size_t>(t));
        }
        t = to;
    }
    // An attribute without one entry per vertex comes out empty, so the rewritten mesh loses it.
    auto pick = [&](const auto& from) {
        std::remove_cvref_t<decltype(from)> out;
        if (from.size() == n)
            for (size_t i : used)
                out.push_back(from[i]);
        return out;
    };
    auto newVertices = pick(vertices);
    auto newUv = pick(mesh.uvData());
    auto newUv2 = pick(mesh.uv2Data());
    auto newColors = pick(mesh.colorData());
    // Triangles go first: the new indices fit both the old vertex array and the shorter new one,
    // so they are in range after each setter.
    mesh.SetTriangles(std::move(kept));
    mesh.SetVertices(std::move(newVertices));
    mesh.SetUVs(std::move(newUv));
    mesh.SetUV2s(std::move(newUv2));
    mesh.SetColors(std::move(newColors));
    return true;
}

// Rebuilds the mesh face by face, greedily: each face needs one vertex of its own colour to end
// on, and its other two corners may be any vertex at the right place. The result depends on the
// order of the faces.
bool ShareCornersOfFlatFaces(platform::Mesh& mesh)
{
    const auto& vertices = mesh.vertexData();
    const auto& uv = mesh.uvData();
    const auto& uv2 = mesh.uv2Data();
    const auto& colors = mesh.colorData();
    const std::vector<int32_t>& triangles = mesh.triangleData();
    const size_t n = vertices.size();
    if (triangles.size() % 3 != 0 || (!uv.empty() && uv.size() != n) || (!uv2.empty() && uv2.size() != n) ||
        (!colors.empty() && colors.size() != n))
        return false;
    for (int32_t t : triangles)
        if (t < 0 || static_cast<size_t>(t) >= n)
            return false;
    auto colorOf = [&](int32_t i) { return colors.empty() ? Color::White() : colors[static_cast<size_t>(i)]; };
    for (size_t t = 0; t < triangles.size(); t += 3)
        if (colorOf(triangles[t]) != colorOf(triangles[t + 1]) || colorOf(triangles[t]) != colorOf(triangles[t + 2]))
            return false;
    // A corner is everything of a vertex but its colour.
    using Corner = std::array<float, 7>;
    auto cornerOf = [&](int32_t i) {
        const size_t k = static_cast<size_t>(i);
        const Vector2 a = uv.empty() ? Vector2(0.0f) : uv[k];
        const Vector2 b = uv2.empty() ? Vector2(0.0f) : uv2[k];
        return Corner{vertices[k].x, vertices[k].y, vertices[k].z, a.x, a.y, b.x, b.y};
    };
    using Key = std::array<float, 11>;
    auto keyOf = [](const Corner& c, const Color& color) {
        return Key{c[0], c[1], c[2], c[3], c[4], c[5], c[6], color.r, color.g, color.b, color.a};
    };
    // made finds a vertex by corner and colour, anyAt by corner alone, where the first one made
    // stays the entry. A key is made only after a lookup has missed it, so no vertex is made
    // twice.
    std::map<Key, int32_t> made;
    std::map<Corner, int32_t> anyAt;
    std::vector<int32_t> from;
    auto make = [&](int32_t source, const Corner& corner, const Color& color) {
        const int32_t index = static_cast<int32_t>(from.size());
        from.push_back(source);
        made.emplace(keyOf(corner, color), index);
        anyAt.emplace(corner, index);
        return index;
    };
    std::vector<Color> newColors;
    std::vector<int32_t> out;
    out.reserve(triangles.size());
    for (size_t t = 0; t < triangles.size(); t += 3) {
        const Color color = colorOf(triangles[t]);
        const std::array<Corner, 3> corners{cornerOf(triangles[t]), cornerOf(triangles[t + 1]),
                                            cornerOf(triangles[t + 2])};
        // The face's colour comes from the corner it ends on: one that already carries that colour, else one not
        // made yet, else a new one.
        int32_t last = -1;
        // Take a red face A, B, C and a blue face A, C, D. Red makes A, B and C and ends on A,
        // giving B, C, A. Blue finds no blue vertex, makes D as its last and reuses the red A and
        // C, giving A, C, D: four vertices instead of six.
        size_t lastCorner = 0;
        for (size_t k = 0; k < 3 && last < 0; ++k)
            if (auto found = made.find(keyOf(corners[k], color)); found != made.end()) {
                last = found->second;
                lastCorner = k;
            }
        for (size_t k = 0; k < 3 && last < 0; ++k)
            if (!anyAt.contains(corners[k])) {
                last = make(triangles[t + k], corners[k], color);
                lastCorner = k;
            }
        if (last < 0)
            last = make(triangles[t], corners[0], color);
        std::array<int32_t, 3> face{};
        for (size_t k = 0; k < 3; ++k) {
            if (k == lastCorner) {
                face[k] = last;
                continue;
            }
            // The colour found here does not matter, because the face is drawn in the colour of
            // its last corner.
            auto found = anyAt.find(corners[k]);
            face[k] = found != anyAt.end() ? found->second : make(triangles[t + k], corners[k], color);
        }
        // Turned, not mirrored, so that the face keeps its winding.
        for (size_t k = 1; k <= 3; ++k)
            out.push_back(face[(lastCorner + k) % 3]);
    }
    // The colours a made vertex carries are those it was made with.
    newColors.resize(from.size());
    // Each made vertex has exactly one entry in made, so this fills every slot.
    for (const auto& [key, index] : made)
        newColors[static_cast<size_t>(index)] = Color{key[7], key[8], key[9], key[10]};
    auto pick = [&](const auto& source) {
        std::remove_cvref_t<decltype(source)> picked;
        if (source.size() == n)
            for (int32_t i : from)
                picked.push_back(source[static_cast<size_t>(i)]);
        return picked;
    };
    auto newVertices = pick(vertices);
    auto newUv = pick(uv);
    auto newUv2 = pick(uv2);
    mesh.SetTriangles(std::move(out));
    mesh.SetVertices(std::move(newVertices));
    mesh.SetUVs(std::move(newUv));
    mesh.SetUV2s(std::move(newUv2));
    // A mesh that had no colours stays without them.
    if (!colors.empty())
        mesh.SetColors(std::move(newColors));
    return true;
}

} // namespace foundation
