// Fuzz target: arbitrary and mutated model files through the glTF reader. Whatever it accepts must hold together:
// every index inside its mesh, every channel on a node that exists, every key time in order, and every vertex, node
// transform and key finite and of a size a model can have.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/Gltf.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The reader's bound on a single number is 10000; a node's scale taken from a matrix is a column's length, up to
// sqrt(3) times that.
bool Sized(float v, float bound = 20000.0f)
{
    return std::isfinite(v) && std::abs(v) <= bound;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::gltf::Model model;
    const platform::LoadResult loaded = platform::gltf::Read(std::span<const uint8_t>(data, size), "fuzz.glb", model);
    if (!loaded) {
        Require(loaded.errors().size() == 1 && loaded.errors()[0].source == "fuzz.glb" && model.nodes.empty());
        return 0;
    }
    for (const auto& node : model.nodes) {
        for (int i = 0; i < 3; ++i)
            Require(Sized(node.position[i]) && Sized(node.scale[i]));
        Require(Sized(node.rotation.x, 1.01f) && Sized(node.rotation.y, 1.01f) && Sized(node.rotation.z, 1.01f) &&
                Sized(node.rotation.w, 1.01f));
    }
    for (const auto& mesh : model.meshes)
        for (const auto& p : mesh.primitives) {
            Require(p.material < static_cast<int>(model.materials.size()));
            for (const auto& v : p.mesh->vertices())
                Require(Sized(v.x) && Sized(v.y) && Sized(v.z));
            for (int32_t t : p.mesh->triangleData())
                Require(t >= 0 && t < p.mesh->vertexCount());
        }
    for (const auto& clip : model.clips)
        for (const auto& c : clip.channels) {
            Require(c.node >= 0 && c.node < static_cast<int>(model.nodes.size()));
            Require(!c.times.empty() && c.times.size() == c.values.size());
            for (const auto& v : c.values)
                Require(Sized(v.x) && Sized(v.y) && Sized(v.z) && Sized(v.w));
            for (size_t k = 1; k < c.times.size(); ++k)
                Require(c.times[k] >= c.times[k - 1]);
            (void)c.Sample(clip.length * 0.5f);
        }
    for (int r : model.roots)
        Require(r >= 0 && r < static_cast<int>(model.nodes.size()) && model.nodes[static_cast<size_t>(r)].parent < 0);
    return 0;
}
