// skin: draws the interface skin and packs it into the textures and index under assets/ui/.
//
//     skin                 writes into the source tree's assets/ui/
//     skin --out DIR       writes into DIR
//     skin --check DIR     draws afresh and compares with DIR: fails on any byte of the index or any pixel that differs

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <stb_image.h>

#include "platform/Json.h"
#include "tools/skin/Atlas.h"
#include "tools/skin/Sprite.h"
#include "ui/UISkin.h"

namespace {

namespace fs = std::filesystem;

// Write stores the index under this name, and Check both reads it and counts it among the expected
// files.
constexpr const char* kIndexFile = "skin.json";

// Keeps the last part of the texture's path, so "ui/skin0" becomes "skin0.png". Write and Check
// both name files through here, which is how a check finds what a write left.
std::string FileName(const std::string& texture)
{
    return fs::path(texture).filename().string() + ".png";
}

// Replaces out with the whole file. An empty file gives an empty vector and true. When the file
// cannot be opened, out keeps what it held, so look at the result before using it.
bool ReadBytes(const fs::path& path, std::vector<uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Stream buffer iterators take raw bytes; formatted reading would skip whitespace and damage a
    // PNG.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteBytes(const fs::path& path, const void* data, size_t size)
{
    // A failed open needs no test of its own: the stream stays in its failed state, the write does
    // nothing, and the result is false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// The index must read back through the game's own loader before anything is written or trusted.
bool SelfCheck(const std::string& text)
{
    platform::json::Document document;
    std::string error;
    ui::UISkin skin;
    if (!document.Parse(text, error)) {
        std::fprintf(stderr, "skin: the index is not JSON: %s\n", error.c_str());
        return false;
    }
    // The skin filled here is thrown away; what counts is whether the read succeeds.
    if (auto read = ui::UISkin::Read(document.root(), skin, "the index"); !read) {
        std::fprintf(stderr, "skin: %s\n", read.ToString().c_str());
        return false;
    }
    return true;
}

// Textures go first and the index last, so a texture that cannot be written ends the run before
// the index is replaced. Files already in the directory under other names stay there, and Check
// reports them.
int Write(const fs::path& dir, const skin::Packed& packed, const std::string& index)
{
    fs::create_directories(dir);
    for (const auto& atlas : packed.atlases) {
        const auto png = skin::EncodePng(atlas);
        if (!WriteBytes(dir / FileName(atlas.texture), png.data(), png.size())) {
            std::fprintf(stderr, "skin: cannot write %s\n", (dir / FileName(atlas.texture)).c_str());
            return 1;
        }
    }
    if (!WriteBytes(dir / kIndexFile, index.data(), index.size())) {
        std::fprintf(stderr, "skin: cannot write %s\n", (dir / kIndexFile).c_str());
        return 1;
    }
    std::printf("skin: %zu sprites in %zu textures, written to %s\n", packed.index.sprites.size(),
                packed.atlases.size(), dir.c_str());
    return 0;
}

bool SamePixels(const std::vector<uint8_t>& png, const skin::PackedAtlas& atlas, std::string& why)
{
    int w = 0;
    int h = 0;
    int channels = 0;
    // Asking for 4 channels makes stb expand the picture to RGBA, the layout it is compared in,
    // whatever the file stores.
    stbi_uc* px = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
    if (!px) {
        why = "cannot be decoded";
        return false;
    }
    // The sizes must agree before the loop runs, because it walks the decoded pixels by the length
    // of the drawn ones.
    bool same = w == atlas.width && h == atlas.height;
    if (!same)
        why = "is " + std::to_string(w) + "x" + std::to_string(h) + ", drawn " + std::to_string(atlas.width) + "x" +
              std::to_string(atlas.height);
    for (size_t i = 0; same && i < atlas.rgba.size(); ++i)
        if (px[i] != atlas.rgba[i]) {
            // Four bytes make a pixel: in a texture 256 wide, byte 5130 belongs to pixel 1282,
            // reported as (2, 5).
            const size_t pixel = i / 4;
            why = "differs first at pixel (" + std::to_string(pixel % static_cast<size_t>(w)) + ", " +
                  std::to_string(pixel / static_cast<size_t>(w)) + ")";
            same = false;
        }
    stbi_image_free(px);
    return same;
}

// Counts faults instead of stopping at the first, so one run lists everything that is out of date.
// The index must match byte for byte, while a texture may differ in bytes as long as its pixels
// agree.
int Check(const fs::path& dir, const skin::Packed& packed, const std::string& index)
{
    int faults = 0;
    std::vector<uint8_t> committed;
    if (!ReadBytes(dir / kIndexFile, committed) || std::string(committed.begin(), committed.end()) != index) {
        std::fprintf(stderr, "skin: %s is not what the tool writes\n", (dir / kIndexFile).c_str());
        ++faults;
    }
    std::set<std::string> expected{kIndexFile};
    for (const auto& atlas : packed.atlases) {
        const fs::path path = dir / FileName(atlas.texture);
        expected.insert(FileName(atlas.texture));
        std::string why;
        if (!ReadBytes(path, committed)) {
            std::fprintf(stderr, "skin: %s is missing\n", path.c_str());
            ++faults;
        } else if (committed != skin::EncodePng(atlas)) {
            // The encoder is a system library: another version may pack the same pixels differently.
            if (SamePixels(committed, atlas, why))
                std::printf("skin: %s has the drawn pixels in other bytes\n", path.c_str());
            else {
                std::fprintf(stderr, "skin: %s %s\n", path.c_str(), why.c_str());
                ++faults;
            }
        }
    }
    // Whatever else lies in the directory is a fault too, so a texture the tool has stopped making
    // cannot linger unnoticed.
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (!expected.count(name)) {
            std::fprintf(stderr, "skin: %s is not made by the tool\n", entry.path().c_str());
            ++faults;
        }
    }
    if (faults) {
        std::fprintf(stderr, "skin: run tools/skin to bring %s up to date\n", dir.c_str());
        return 1;
    }
    std::printf("skin: %s is up to date (%zu sprites)\n", dir.c_str(), packed.index.sprites.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path dir = fs::path(GAME_SOURCE_DIR) / "assets" / "ui";
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        // An option given last has no value to take and falls through to the usage message, with
        // exit code 2 to tell it from a failed run's 1.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--out") == 0 && hasValue)
            dir = argv[++i];
        else if (std::strcmp(argv[i], "--check") == 0 && hasValue) {
            dir = argv[++i];
            check = true;
        } else {
            std::fprintf(stderr, "usage: skin [--out DIR | --check DIR]\n");
            return 2;
        }
    }
    std::vector<skin::Sprite> sprites = skin::DrawControls();
    for (auto& s : skin::DrawIcons())
        sprites.push_back(std::move(s));
    const skin::Packed packed = skin::Pack(sprites);
    const std::string index = skin::IndexText(packed.index);
    // Runs in both modes, so an index the loader refuses is neither written nor compared.
    if (!SelfCheck(index))
        return 1;
    return check ? Check(dir, packed, index) : Write(dir, packed, index);
}
