// retouch: edits the pictures that tools/art/pictures.py renders, where a rendered picture does not suit its screen.
// Today one edit: the start screen's backdrop had its ship in the middle of the sea, right behind the hero the screen
// shows there, so the ship is moved out to the open sea by the east island.
//
//     retouch                  edits the source tree's assets/pictures/StartBackground.png, just rendered
//     retouch --in A --out B   reads A, writes B
//     retouch --check FILE     fails unless FILE is retouched: open sea behind the hero, the ship by the island
//
// The move is exact and takes no random draw: every pixel of the ship's box that differs from its row's sea is carried
// over as its difference from that sea onto the sea of its new row (the sea darkens a little downwards), and its old
// place gets its row's sea. A picture already retouched is refused, so the edit never runs twice.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "platform/Image.h"
#include "platform/Render.h"

namespace {

namespace fs = std::filesystem;

using platform::Color32;
using platform::Image;

// In the picture's own pixels, rows counted from the top as the file stores them.
constexpr int kWidth = 1024;
constexpr int kHeight = 576;
struct Box
{
    int x0, y0, x1, y1;
};
// Where pictures.py puts the ship, with a margin of sea round it, and how far it sails.
constexpr Box kShip{412, 196, 536, 314};
constexpr int kMoveX = 380;
constexpr int kMoveY = -104;
// Open sea in every row the edit touches, left and right of the ship, for the colour of each row's sea.
constexpr std::array<Box, 2> kSeaSamples{{{370, 0, 410, kHeight}, {540, 0, 580, kHeight}}};
// The sea's own dither is one step; a ship's edge differs by more.
constexpr int kSeaTolerance = 3;
// A hull's worth of brown: the ship is there.
constexpr int kShipPixels = 1500;

struct Picture
{
    Image image;
    Color32& At(int x, int y) { return image.pixels[static_cast<size_t>((kHeight - 1 - y) * kWidth + x)]; }
    Color32 At(int x, int y) const { return image.pixels[static_cast<size_t>((kHeight - 1 - y) * kWidth + x)]; }
};

bool Read(const fs::path& path, Picture& out)
{
    const std::shared_ptr<platform::Texture2D> t = platform::Texture2D::LoadPng(path.string());
    if (!t || t->width() != kWidth || t->height() != kHeight) {
        std::fprintf(stderr, "retouch: %s is not the %dx%d start backdrop\n", path.string().c_str(), kWidth, kHeight);
        return false;
    }
    out.image.width = kWidth;
    out.image.height = kHeight;
    out.image.pixels = t->pixels32();
    return true;
}

// The row's sea: the median of each channel over the sample spans, which ripples are too short to move.
Color32 Sea(const Picture& p, int y)
{
    std::array<std::vector<uint8_t>, 3> channels;
    for (const Box& span : kSeaSamples)
        for (int x = span.x0; x < span.x1; ++x) {
            const Color32 c = p.At(x, y);
            channels[0].push_back(c.r);
            channels[1].push_back(c.g);
            channels[2].push_back(c.b);
        }
    std::array<uint8_t, 3> median{};
    for (size_t i = 0; i < 3; ++i) {
        std::vector<uint8_t>& v = channels[i];
        std::nth_element(v.begin(), v.begin() + static_cast<ptrdiff_t>(v.size() / 2), v.end());
        median[i] = v[v.size() / 2];
    }
    return Color32{median[0], median[1], median[2], 255};
}

int Difference(Color32 a, Color32 b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

uint8_t Channel(int sea, int difference)
{
    return static_cast<uint8_t>(std::clamp(sea + difference, 0, 255));
}

// Brown of the hull's planks within the box moved by (dx, dy).
int ShipPixels(const Picture& p, int dx, int dy)
{
    int count = 0;
    for (int y = kShip.y0; y < kShip.y1; ++y)
        for (int x = kShip.x0; x < kShip.x1; ++x) {
            const Color32 c = p.At(x + dx, y + dy);
            count += c.r > c.g && c.g > c.b && c.r > 60 && c.r - c.b > 30 ? 1 : 0;
        }
    return count;
}

// Pixels of the ship's old box that are not their row's sea.
int NotSea(const Picture& p)
{
    int count = 0;
    for (int y = kShip.y0; y < kShip.y1; ++y) {
        const Color32 sea = Sea(p, y);
        for (int x = kShip.x0; x < kShip.x1; ++x)
            count += Difference(p.At(x, y), sea) > kSeaTolerance ? 1 : 0;
    }
    return count;
}

void MoveShip(Picture& p)
{
    struct Moved
    {
        int x, y, dr, dg, db;
    };
    std::vector<Moved> moved;
    for (int y = kShip.y0; y < kShip.y1; ++y) {
        const Color32 sea = Sea(p, y);
        for (int x = kShip.x0; x < kShip.x1; ++x) {
            Color32& c = p.At(x, y);
            if (Difference(c, sea) <= kSeaTolerance)
                continue;
            moved.push_back({x, y, c.r - sea.r, c.g - sea.g, c.b - sea.b});
            c = sea;
        }
    }
    for (const Moved& m : moved) {
        const int y = m.y + kMoveY;
        const Color32 sea = Sea(p, y);
        p.At(m.x + kMoveX, y) = Color32{Channel(sea.r, m.dr), Channel(sea.g, m.dg), Channel(sea.b, m.db), 255};
    }
}

// As pictures.py writes it: opaque, so without alpha, the top row first.
bool WriteRgb(const Picture& p, const fs::path& path)
{
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(kWidth * kHeight * 3));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color32 c = p.At(x, y);
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    if (stbi_write_png(path.string().c_str(), kWidth, kHeight, 3, rgb.data(), kWidth * 3))
        return true;
    std::fprintf(stderr, "retouch: cannot write %s\n", path.string().c_str());
    return false;
}

int Check(const fs::path& path)
{
    Picture p;
    if (!Read(path, p))
        return 1;
    const int left = NotSea(p);
    const int arrived = ShipPixels(p, kMoveX, kMoveY);
    if (left == 0 && arrived >= kShipPixels)
        return 0;
    std::fprintf(stderr,
                 "retouch: %s is not retouched (%d pixels behind the hero are not sea, %d of the ship where it "
                 "sails); render it and run retouch\n",
                 path.string().c_str(), left, arrived);
    return 1;
}

int Edit(const fs::path& in, const fs::path& out)
{
    Picture p;
    if (!Read(in, p))
        return 1;
    if (ShipPixels(p, 0, 0) < kShipPixels) {
        std::fprintf(stderr, "retouch: %s has no ship where pictures.py renders it: already retouched?\n",
                     in.string().c_str());
        return 1;
    }
    MoveShip(p);
    return WriteRgb(p, out) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path committed = fs::path(GAME_SOURCE_DIR) / "assets" / "pictures" / "StartBackground.png";
    if (argc == 1)
        return Edit(committed, committed);
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0)
        return Check(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "--in") == 0 && std::strcmp(argv[3], "--out") == 0)
        return Edit(argv[2], argv[4]);
    std::fprintf(stderr, "usage: retouch [--in FILE --out FILE | --check FILE]\n");
    return 2;
}
