// Fuzz target: arbitrary and mutated model files through the glTF reader. Whatever it accepts must hold together:
// every index inside its mesh, every channel on a node that exists, every key time in order.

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::gltf::Model model;
    std::string error;
    if (!platform::gltf::Read(std::span<const uint8_t>(data, size), "fuzz.glb", model, error)) {
        Require(!error.empty() && model.nodes.empty());
        return 0;
    }
    for (const auto& mesh : model.meshes)
        for (const auto& p : mesh.primitives) {
            Require(p.material < static_cast<int>(model.materials.size()));
            for (int32_t t : p.mesh->triangleData())
                Require(t >= 0 && t < p.mesh->vertexCount());
        }
    for (const auto& clip : model.clips)
        for (const auto& c : clip.channels) {
            Require(c.node >= 0 && c.node < static_cast<int>(model.nodes.size()));
            Require(!c.times.empty() && c.times.size() == c.values.size());
            for (size_t k = 1; k < c.times.size(); ++k)
                Require(c.times[k] >= c.times[k - 1]);
            (void)c.Sample(clip.length * 0.5f);
        }
    for (int r : model.roots)
        Require(r >= 0 && r < static_cast<int>(model.nodes.size()) && model.nodes[static_cast<size_t>(r)].parent < 0);
    return 0;
}
