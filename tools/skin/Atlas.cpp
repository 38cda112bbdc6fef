/*
 * Sorts a flat list of sprites into groups by texture name and lays out each group as one texture.
 * A group made of a single tile is copied as it stands; other groups go through a placement pass
 * that fixes positions and height, then a drawing pass that writes pixels and index entries. The
 * index is completed once every texture exists, and from there the text and PNG steps read the
 * finished result without changing it. Bad input ends the process, so callers have no error to
 * handle.
 */
#include "tools/skin/Atlas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include <stb_image_write.h>

#include "platform/Json.h"
#include "tools/skin/Style.h"

namespace skin {

namespace {

// Fixed width of the shelf-packed textures; their height follows from the content, while a tile
// keeps its own size.
constexpr int kAtlasWidth = 1024;
// Wide enough for the bilinear sampler at half size, where one texel reaches two of ours.
constexpr int kGutter = 4;

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

[[noreturn]] void Die(const std::string& message)
{
    std::fprintf(stderr, "skin: %s\n", message.c_str());
    std::exit(2);
}

// The renderer takes any size; a multiple of 32 keeps rows aligned for the uploads.
int RoundUp(int v)
{
    // Rounds up and leaves exact multiples alone: 33 gives 64 / 32 * 32 = 64, and 64 gives 95 / 32
    // * 32 = 64.
    return (v + 31) / 32 * 32;
}

// Spreads colour outwards from the painted pixels, one ring of pixels per pass, into those whose
// alpha is zero. Alpha itself stays zero, so the picture looks the same, but a filter that mixes
// an edge with its clear neighbour finds a matching colour there. Clear pixels further away than
// the number of passes keep the colour they had.
void Bleed(Image& a, int passes)
{
    const size_t n = static_cast<size_t>(a.width) * static_cast<size_t>(a.height);
    std::vector<uint8_t> known(n);
    for (size_t i = 0; i < n; ++i)
        known[i] = a.rgba[i * 4 + 3] > 0;
    for (int pass = 0; pass < passes; ++pass) {
        // New pixels are marked in a copy, so a pixel coloured in this pass does not feed its
        // neighbours until the next one. Without that the colour would run along the scan
        // direction.
        std::vector<uint8_t> next = known;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const size_t i = static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x);
                if (known[i])
                    continue;
                int sum[3] = {0, 0, 0};
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= a.width || ny >= a.height)
                            continue;
                        const size_t j =
                            static_cast<size_t>(ny) * static_cast<size_t>(a.width) + static_cast<size_t>(nx);
                        if (!known[j])
                            continue;
                        for (int c = 0; c < 3; ++c)
                            sum[c] += a.rgba[j * 4 + static_cast<size_t>(c)];
                        ++count;
                    }
                if (count == 0)
                    continue;
                // Adding half the count rounds the average to nearest: values 10 and 11 give (21 +
                // 1) / 2 = 11.
                for (int c = 0; c < 3; ++c)
                    a.rgba[i * 4 + static_cast<size_t>(c)] = static_cast<uint8_t>((sum[c] + count / 2) / count);
                next[i] = 1;
            }
        known = std::move(next);
    }
}

// Copies the sprite at (x, y), its clear pixels coloured from their neighbours, and repeats its outermost pixels
// through the gutter around it.
void Blit(PackedAtlas& a, const Sprite& s, int x, int y, int gutter)
{
    Image own{s.canvas.width(), s.canvas.height(), s.canvas.Rgba8()};
    Bleed(own, gutter + 2);
    const std::vector<uint8_t>& px = own.rgba;
    const int w = own.width;
    const int h = own.height;
    for (int ty = y - gutter; ty < y + h + gutter; ++ty)
        for (int tx = x - gutter; tx < x + w + gutter; ++tx) {
            if (tx < 0 || ty < 0 || tx >= a.width || ty >= a.height)
                continue;
            // Clamping to the sprite makes the gutter repeat the nearest edge pixel, alpha
            // included. For a sprite 10 wide at x = 4 with a gutter of 4, tx runs from 0 to 17: 0
            // to 3 read column 0, and 14 to 17 read column 9.
            const int sx = std::clamp(tx - x, 0, w - 1);
            const int sy = std::clamp(ty - y, 0, h - 1);
            const size_t from = (static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)) * 4;
            const size_t to = (static_cast<size_t>(ty) * static_cast<size_t>(a.width) + static_cast<size_t>(tx)) * 4;
            std::copy_n(px.begin() + static_cast<ptrdiff_t>(from), 4, a.rgba.begin() + static_cast<ptrdiff_t>(to));
        }
}

// The position recorded is the corner of the picture itself, inside its gutter, and the size
// leaves the gutter out.
ui::UISkinIndex::Sprite Entry(const Sprite& s, int atlas, int x, int y)
{
    ui::UISkinIndex::Sprite e;
    e.name = s.name;
    e.atlas = atlas;
    e.x = x;
    e.y = y;
    e.width = s.canvas.width();
    e.height = s.canvas.height();
    e.slice = SliceName(s.slice);
    e.left = s.left;
    e.top = s.top;
    e.right = s.right;
    e.bottom = s.bottom;
    return e;
}

} // namespace

// The groups hold pointers into the caller's list, which must stay unchanged until this returns.
// Names must be unique across all textures, not just within one, because the index is a single
// list.
Packed Pack(const std::vector<Sprite>& sprites)
{
    std::map<std::string, std::vector<const Sprite*>> byAtlas;
    std::set<std::string> names;
    for (const Sprite& s : sprites) {
        if (!names.insert(s.name).second)
            Die("two sprites are named " + s.name);
        byAtlas[s.atlas].push_back(&s);
    }
    Packed out;
    for (auto& [texture, list] : byAtlas) {
        const int atlasIndex = static_cast<int>(out.atlases.size());
        PackedAtlas atlas;
        atlas.texture = texture;
        // Only the first sprite is tested here, before sorting; a tile further down a mixed group
        // is caught in the placement loop. A group has at least one sprite, since it is created by
        // adding one.
        if (list.front()->slice == Slice::Tile) {
            if (list.size() != 1)
                Die(texture + ": a tile needs a texture of its own");
            const Sprite& s = *list.front();
            atlas.tile = true;
            atlas.width = s.canvas.width();
            atlas.height = s.canvas.height();
            atlas.rgba = s.canvas.Rgba8();
            out.index.sprites.push_back(Entry(s, atlasIndex, 0, 0));
            out.atlases.push_back(std::move(atlas));
            continue;
        }
        // Height first keeps sprites of similar height on one shelf, which wastes less space.
        // Names are unique, so the final comparison leaves no ties and the layout does not depend
        // on the order of the input.
        std::sort(list.begin(), list.end(), [](const Sprite* a, const Sprite* b) {
            if (a->canvas.height() != b->canvas.height())
                return a->canvas.height() > b->canvas.height();
            if (a->canvas.width() != b->canvas.width())
                return a->canvas.width() > b->canvas.width();
            return a->name < b->name;
        });
        struct Place
        {
            const Sprite* sprite;
            int x;
            int y;
        };
        std::vector<Place> places;
        int penX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
        for (const Sprite* s : list) {
            if (s->slice == Slice::Tile)
                Die(s->name + ": a tile needs a texture of its own");
            const int w = s->canvas.width() + 2 * kGutter;
            const int h = s->canvas.height() + 2 * kGutter;
            // The width includes both gutters, so 1016 pixels is the widest sprite that fits. This
            // test also ensures that an empty shelf can hold any sprite that passes it.
            if (w > kAtlasWidth)
                Die(s->name + " is wider than a texture");
            // Starts a new shelf below the tallest cell of the current one. Three sprites 500 wide
            // take 508 each: two end at 1016, and the third would reach 1524, so it moves down.
            if (penX + w > kAtlasWidth) {
                shelfY += shelfHeight;
                penX = 0;
                shelfHeight = 0;
            }
            places.push_back({s, penX + kGutter, shelfY + kGutter});
            penX += w;
            shelfHeight = std::max(shelfHeight, h);
        }
        atlas.width = kAtlasWidth;
        atlas.height = RoundUp(shelfY + shelfHeight);
        // Pixels can be allocated only now that the shelves have fixed the height; whatever no
        // sprite covers stays fully clear.
        atlas.rgba.assign(static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height) * 4, 0);
        for (const Place& p : places) {
            Blit(atlas, *p.sprite, p.x, p.y, kGutter);
            out.index.sprites.push_back(Entry(*p.sprite, atlasIndex, p.x, p.y));
        }
        out.atlases.push_back(std::move(atlas));
    }
    // Follows the order of the textures, because each sprite entry refers to its texture by
    // position in this list. Sorting the sprites afterwards is harmless, as they carry that number
    // with them.
    for (const PackedAtlas& a : out.atlases)
        out.index.atlases.push_back({a.texture, a.width, a.height, a.tile});
    std::sort(out.index.sprites.begin(), out.index.sprites.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    out.index.scale = kScale;
    return out;
}

// The outer object is assembled by hand to control the line breaks, and only the entries go
// through the JSON writer. The last entry of a list gets no comma, and an empty list still yields
// a valid array.
std::string IndexText(const ui::UISkinIndex& index)
{
    std::string text = "{\"scale\":" + std::to_string(index.scale) + ",\n\"atlases\":[\n";
    for (size_t i = 0; i < index.atlases.size(); ++i)
        text += platform::json::Write(index.atlases[i]) + (i + 1 < index.atlases.size() ? ",\n" : "\n");
    text += "],\n\"sprites\":[\n";
    for (size_t i = 0; i < index.sprites.size(); ++i)
        text += platform::json::Write(index.sprites[i]) + (i + 1 < index.sprites.size() ? ",\n" : "\n");
    text += "]}\n";
    return text;
}

std::vector<uint8_t> EncodePng(const PackedAtlas& atlas)
{
    std::vector<uint8_t> bytes;
    // The encoder hands over its output through this callback, with the byte vector as context. It
    // captures nothing, which lets it convert to the plain function pointer the library expects.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* p = static_cast<const uint8_t*>(data);
        out->insert(out->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(append, &bytes, atlas.width, atlas.height, 4, atlas.rgba.data(), atlas.width * 4))
        Die("cannot encode " + atlas.texture);
    return bytes;
}

} // namespace skin
