// terrainart: draws the world map's terrain textures into assets/world/: ground variants, the water and its two wave
// sequences, the coast foam, the creep atlases (one per ground variant, a frame per set of creeped sides) and the
// road creep atlas (8 x 8 frames, frame 0 clean). Everything is computed from integer hashes, so every run draws the
// same pixels.
//
//     terrainart               writes into the source tree's assets/world/
//     terrainart --out DIR     writes into DIR
//     terrainart --check DIR   draws afresh and compares with DIR: fails on any pixel that differs

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Render.h"

namespace {

namespace fs = std::filesystem;
using platform::Color32;

struct Rgb
{
    float r, g, b;
};

Rgb Hex(uint32_t v)
{
    return {static_cast<float>((v >> 16) & 255) / 255.0f, static_cast<float>((v >> 8) & 255) / 255.0f,
            static_cast<float>(v & 255) / 255.0f};
}

Rgb Mix(Rgb a, Rgb b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb a, float s)
{
    return {a.r * s, a.g * s, a.b * s};
}

uint8_t Byte(float v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Color32 Pixel(Rgb c, float alpha = 1.0f)
{
    return Color32{Byte(c.r), Byte(c.g), Byte(c.b), Byte(alpha)};
}

uint32_t Hash(int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Unit(int32_t x, int32_t y, uint32_t seed)
{
    return static_cast<float>(Hash(x, y, seed) & 0xffffff) / static_cast<float>(0xffffff);
}

// Value noise on a lattice of period cells, so a texture of that many cells tiles.
float Noise(float x, float y, int32_t period, uint32_t seed)
{
    const int32_t x0 = static_cast<int32_t>(std::floor(x));
    const int32_t y0 = static_cast<int32_t>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    auto at = [&](int32_t i, int32_t j) {
        return Unit(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

struct Picture
{
    std::string name;
    platform::Image image;
};

platform::Image Draw(int size, const std::function<Color32(int, int)>& pixel)
{
    platform::Image image;
    image.width = size;
    image.height = size;
    image.pixels.resize(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.pixels[static_cast<size_t>(x + y * size)] = pixel(x, y);
    return image;
}

constexpr int kTile = 64;
// The model palette's grass and leaf, sand and water.
const Rgb kGrass = Hex(0x6b9f3a);
const Rgb kLeaf = Hex(0x4f9a3c);
const Rgb kSand = Hex(0xd9c48a);
const Rgb kWater = Hex(0x3f86c6);
const Rgb kCreep = Hex(0x5a3a6e);
const Rgb kCreepGlow = Hex(0x8a4ab0);
// Each ground variant leans a little another way.
const Rgb kVariantTint[4] = {Hex(0x6b9f3a), Hex(0x78a43c), Hex(0x5f9640), Hex(0x7a9a36)};

Rgb Ground(int variant, int x, int y)
{
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const uint32_t seed = 11u + static_cast<uint32_t>(variant);
    const float broad = Noise(fx / 16.0f, fy / 16.0f, 4, seed);
    const float fine = Noise(fx / 4.0f, fy / 4.0f, 16, seed + 100u);
    Rgb c = Mix(kVariantTint[variant], kLeaf, broad * 0.45f);
    c = Scale(c, 0.9f + 0.2f * fine);
    // Tufts and a few flowers, fewer on the plain variant.
    const float tuft = Unit(x, y, seed + 200u);
    if (tuft > 0.985f - 0.004f * static_cast<float>(variant))
        c = Mix(c, Hex(0x2f6e2c), 0.6f);
    if (variant >= 2 && tuft < 0.004f)
        c = variant == 2 ? Hex(0xf4f4f0) : Hex(0xe8c040);
    return c;
}

// Creep over the ground: how strongly a pixel of a frame is creeped, a blot at the centre with an arm towards each
// creeped side (bits 1 up, 2 right, 4 down, 8 left; image row 0 is the south edge). Arms of neighbouring frames meet
// at the shared edge.
float CreepCover(int sides, float u, float v, uint32_t seed, float centre, float arm)
{
    const float dx = u - 0.5f;
    const float dy = v - 0.5f;
    float reach = centre - std::sqrt(dx * dx + dy * dy);
    const float toward[4] = {dy, dx, -dy, -dx};
    const float across[4] = {std::fabs(dx), std::fabs(dy), std::fabs(dx), std::fabs(dy)};
    for (int side = 0; side < 4; ++side)
        if ((sides >> side) & 1 && toward[side] > 0.0f)
            reach = std::max(reach, arm - across[side]);
    // Two creeped sides that meet fill the corner between them: creep comes in patches, not crosses.
    for (int side = 0; side < 4; ++side) {
        const int next = (side + 1) % 4;
        if ((sides >> side) & 1 && (sides >> next) & 1 && toward[side] > 0.0f && toward[next] > 0.0f)
            reach = std::max(reach, arm);
    }
    reach += (Noise(u * 8.0f, v * 8.0f, 8, seed) - 0.5f) * 0.1f;
    return std::clamp(reach * 16.0f, 0.0f, 1.0f);
}

Rgb CreepColour(int x, int y, uint32_t seed)
{
    const float n = Noise(static_cast<float>(x) / 6.0f, static_cast<float>(y) / 6.0f, 0x7fff, seed);
    Rgb c = Mix(kCreep, kCreepGlow, n * 0.6f);
    if (Unit(x, y, seed + 9u) > 0.975f)
        c = Hex(0xb070e0);
    return c;
}

std::vector<Picture> DrawAll()
{
    std::vector<Picture> out;
    for (int variant = 0; variant < 4; ++variant)
        out.push_back({"ground" + std::to_string(variant),
                       Draw(kTile, [variant](int x, int y) { return Pixel(Ground(variant, x, y)); })});
    out.push_back({"water", Draw(kTile, [](int x, int y) {
                       const float n = Noise(static_cast<float>(x) / 16.0f, static_cast<float>(y) / 16.0f, 4, 31u);
                       return Pixel(Scale(kWater, 0.85f + 0.15f * n));
                   })});
    // Two sequences of crests; a crest grows and fades over a sequence.
    for (int layer = 0; layer < 2; ++layer) {
        for (int frame = 0; frame < 4; ++frame) {
            out.push_back({"waves" + std::to_string(layer) + "_" + std::to_string(frame),
                           Draw(kTile, [layer, frame](int x, int y) {
                               const float u = static_cast<float>(x) / kTile;
                               const float v = static_cast<float>(y) / kTile;
                               const float n = Noise(u * 4.0f, v * 4.0f, 4, 41u + static_cast<uint32_t>(layer));
                               const float band = std::fabs(std::sin((v * 3.0f + n * 1.5f + frame * 0.08f) * 6.2832f));
                               const float crest = std::clamp((band - 0.93f + 0.01f * frame) * 18.0f, 0.0f, 1.0f);
                               return Pixel(Hex(0xd8ecf8), crest * (0.32f - 0.05f * frame));
                           })});
        }
    }
    // Foam streaks along the coast, scrolled by the water effect.
    out.push_back({"coast", Draw(kTile, [](int x, int y) {
                       const float n = Noise(static_cast<float>(x) / 8.0f, static_cast<float>(y) / 8.0f, 8, 51u);
                       return Pixel(Mix(Hex(0xf4f4f0), kSand, 0.2f), 0.55f + 0.45f * n);
                   })});
    // One atlas per ground variant, 4 x 4 frames: frame k shows the creep reaching the sides of the bits of k.
    for (int variant = 0; variant < 4; ++variant) {
        out.push_back({"creep" + std::to_string(variant), Draw(4 * kTile, [variant](int x, int y) {
                           const int sides = (x / kTile) + 4 * (y / kTile);
                           const float u = (static_cast<float>(x % kTile) + 0.5f) / kTile;
                           const float v = (static_cast<float>(y % kTile) + 0.5f) / kTile;
                           // Creep on every side covers the whole cell.
                           const float cover = sides == 15 ? 1.0f : CreepCover(sides, u, v, 61u, 0.36f, 0.3f);
                           return Pixel(Mix(Ground(variant, x % kTile, y % kTile), CreepColour(x, y, 62u), cover));
                       })});
    }
    // The road's creep frames: frame k (k < 16, then repeated) creeps the arms of the bits of k from the centre;
    // frame 0 is clear.
    out.push_back({"roadcreep", Draw(8 * kTile, [](int x, int y) {
                       // Frame f sits at column f mod 8 and row f div 8 counted from the bottom, as uv counts.
                       const int column = x / kTile;
                       const int row = y / kTile;
                       const int frame = (column + 8 * row) % 16;
                       const float u = (static_cast<float>(x % kTile) + 0.5f) / kTile;
                       const float v = (static_cast<float>(y % kTile) + 0.5f) / kTile;
                       if (frame == 0)
                           return Color32{0, 0, 0, 0};
                       const float cover = CreepCover(frame, u, v, 71u, 0.22f, 0.2f);
                       return Pixel(CreepColour(x, y, 72u), cover * 0.9f);
                   })});
    return out;
}

bool SameImage(const platform::Image& drawn, const platform::Texture2D& committed)
{
    if (committed.width() != drawn.width || committed.height() != drawn.height)
        return false;
    return committed.pixels32() == drawn.pixels;
}

} // namespace

int main(int argc, char** argv)
{
    std::string dir = std::string(GAME_SOURCE_DIR) + "/assets/world";
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
            dir = argv[++i];
        } else if (std::strcmp(argv[i], "--check") == 0 && hasValue) {
            dir = argv[++i];
            check = true;
        } else {
            std::fprintf(stderr, "usage: terrainart [--out DIR | --check DIR]\n");
            return 2;
        }
    }
    int failures = 0;
    if (!check)
        fs::create_directories(dir);
    for (const Picture& picture : DrawAll()) {
        const std::string path = dir + "/" + picture.name + ".png";
        if (check) {
            const std::shared_ptr<platform::Texture2D> committed = platform::Texture2D::LoadPng(path);
            if (!committed || !SameImage(picture.image, *committed)) {
                std::fprintf(stderr, "terrainart: %s differs from what the tool draws; run terrainart\n", path.c_str());
                ++failures;
            }
        } else if (!picture.image.WritePng(path)) {
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
