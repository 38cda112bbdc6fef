// worldart: draws the fog's art into assets/world/fog/: the dispersal atlas (3 x 3 frames of a fog puff thinning
// away, frame 0 at the bottom left as sprites count them) and the treasure map's mask (a torn sheet of parchment).
//
//     worldart                 writes into the source tree's assets/world/fog/
//     worldart --out DIR       writes into DIR
//     worldart --check DIR     draws afresh and compares with DIR: fails on any pixel that differs
//
// Everything is drawn from integer hashes, so the output is the same on every run and every machine.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Render.h"

namespace {

namespace fs = std::filesystem;

using platform::Color32;
using platform::Image;

constexpr int kFrame = 64;
constexpr int kFrames = 9;
constexpr int kCols = 3;
constexpr int kMask = 256;
// The fog's colour, as the window's material shows it.
constexpr Color32 kFog{38, 46, 62, 255};

uint32_t Hash(int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float Lattice(int32_t x, int32_t y, uint32_t seed)
{
    return static_cast<float>(Hash(x, y, seed) & 0xffffu) / 65535.0f;
}

// Value noise of period `cell` pixels, smooth between its lattice points.
float Noise(float x, float y, float cell, uint32_t seed)
{
    const float fx = x / cell;
    const float fy = y / cell;
    const int32_t ix = static_cast<int32_t>(std::floor(fx));
    const int32_t iy = static_cast<int32_t>(std::floor(fy));
    const float tx = fx - static_cast<float>(ix);
    const float ty = fy - static_cast<float>(iy);
    const float sx = tx * tx * (3.0f - 2.0f * tx);
    const float sy = ty * ty * (3.0f - 2.0f * ty);
    const float a = Lattice(ix, iy, seed) + (Lattice(ix + 1, iy, seed) - Lattice(ix, iy, seed)) * sx;
    const float b = Lattice(ix, iy + 1, seed) + (Lattice(ix + 1, iy + 1, seed) - Lattice(ix, iy + 1, seed)) * sx;
    return a + (b - a) * sy;
}

float Fractal(float x, float y, uint32_t seed)
{
    return 0.5f * Noise(x, y, 16.0f, seed) + 0.3f * Noise(x, y, 8.0f, seed + 1) + 0.2f * Noise(x, y, 4.0f, seed + 2);
}

uint8_t Byte(float v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Frame 0 covers its cell as the fog quad did; later frames break up from the edges and through holes the noise
// opens, and drift outwards a little, until the last is nearly clear. What is left of the puff stays as dense as the
// fog: a veil that thinned all over would show the cell's trees and hills through it as grey ghosts.
Image FogAtlas()
{
    Image atlas;
    atlas.width = kFrame * kCols;
    atlas.height = kFrame * (kFrames / kCols);
    atlas.pixels.assign(static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height), Color32{0, 0, 0, 0});
    for (int f = 0; f < kFrames; ++f) {
        const float t = static_cast<float>(f) / static_cast<float>(kFrames - 1);
        const int ox = (f % kCols) * kFrame;
        const int oy = (f / kCols) * kFrame;
        for (int y = 0; y < kFrame; ++y) {
            for (int x = 0; x < kFrame; ++x) {
                const float cx = (static_cast<float>(x) + 0.5f) / kFrame * 2.0f - 1.0f;
                const float cy = (static_cast<float>(y) + 0.5f) / kFrame * 2.0f - 1.0f;
                // The cell's square, rounded as it grows and softens.
                const float p = 2.0f + 10.0f * (1.0f - t);
                const float square = std::pow(std::pow(std::fabs(cx), p) + std::pow(std::fabs(cy), p), 1.0f / p);
                const float reach = 0.7f + 0.25f * t;
                const float edge = std::clamp((reach + 0.3f - square) / 0.06f, 0.0f, 1.0f);
                const float drift = 6.0f * t;
                const float n = Fractal(static_cast<float>(x) + drift * cx, static_cast<float>(y) + drift * cy, 7u);
                const float holes = std::clamp((n - t * 1.05f + 0.15f) / 0.03f, 0.0f, 1.0f);
                const float alpha = f == 0 ? 1.0f : edge * holes;
                const float light = 0.1f * (n - 0.5f);
                Color32& px = atlas.pixels[static_cast<size_t>(ox + x) + static_cast<size_t>(oy + y) * atlas.width];
                px = Color32{Byte(kFog.r / 255.0f + light), Byte(kFog.g / 255.0f + light),
                             Byte(kFog.b / 255.0f + light), Byte(alpha)};
            }
        }
    }
    return atlas;
}

// A sheet with torn edges: opaque inside, clear outside, a soft rim between. Only its alpha is read.
Image TreasureMask()
{
    Image mask;
    mask.width = kMask;
    mask.height = kMask;
    mask.pixels.resize(static_cast<size_t>(kMask) * kMask);
    for (int y = 0; y < kMask; ++y) {
        for (int x = 0; x < kMask; ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            const float fy = static_cast<float>(y) + 0.5f;
            const float inset = std::min({fx, fy, kMask - fx, kMask - fy});
            const float tear = 6.0f + 14.0f * Fractal(fx, fy, 31u);
            const float alpha = std::clamp((inset - tear) / 3.0f, 0.0f, 1.0f);
            mask.pixels[static_cast<size_t>(x) + static_cast<size_t>(y) * kMask] = Color32{255, 255, 255, Byte(alpha)};
        }
    }
    return mask;
}

struct Output
{
    const char* file;
    Image image;
};

std::vector<Output> Draw()
{
    std::vector<Output> out;
    out.push_back({"FogAtlas.png", FogAtlas()});
    out.push_back({"TreasureMask.png", TreasureMask()});
    return out;
}

bool Same(const Image& drawn, const fs::path& path)
{
    const std::shared_ptr<platform::Texture2D> committed = platform::Texture2D::LoadPng(path.string());
    if (!committed || committed->width() != drawn.width || committed->height() != drawn.height)
        return false;
    return committed->pixels32() == drawn.pixels;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path dir = fs::path(GAME_SOURCE_DIR) / "assets" / "world" / "fog";
    bool check = false;
    if (argc == 3 && (std::strcmp(argv[1], "--out") == 0 || std::strcmp(argv[1], "--check") == 0)) {
        check = std::strcmp(argv[1], "--check") == 0;
        dir = argv[2];
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: worldart [--out DIR | --check DIR]\n");
        return 2;
    }
    int failures = 0;
    if (!check)
        fs::create_directories(dir);
    for (const Output& o : Draw()) {
        const fs::path path = dir / o.file;
        if (check) {
            if (!Same(o.image, path)) {
                std::fprintf(stderr, "worldart: %s differs from what the tool draws; run worldart\n",
                             path.string().c_str());
                ++failures;
            }
        } else if (!o.image.WritePng(path.string())) {
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
