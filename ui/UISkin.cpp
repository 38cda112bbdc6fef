/*
 * Turns a parsed sprite index into a table of ready-to-draw sprites, and puts the matching mesh
 * editor on a node. Load fetches the JSON and hands its root to Read, which checks the atlases,
 * then checks and converts the sprites one by one. Results are built in locals and moved into the
 * skin only after the last check, so a failure leaves it empty. Find gives out pointers into that
 * table, and AddSkinPlane takes such a pointer, null included, to choose a nine-slice, three-slice
 * or plain editor.
 */
#include "ui/UISkin.h"

#include "foundation/MeshEditor.h"
#include "platform/Node.h"
#include "platform/Resources.h"

namespace ui {

namespace {

std::string At(size_t i, const char* member)
{
    return "sprites[" + std::to_string(i) + "]." + member;
}

// A problem with one member: the field it names and what is wrong.
struct Problem
{
    // Doubles as the success flag: empty() looks only at this member, so a problem returned
    // without a field would count as none.
    std::string field;
    std::string message;
    bool empty() const { return field.empty(); }
};

// Returns false and leaves out untouched for an unknown word. "three" carries no direction, so the
// borders decide: left 6 and right 6 give ThreeHorizontal, while zeros there give ThreeVertical.
// Borders on both axes also come out horizontal here, and CheckBorders then rejects them.
bool ReadSlice(const UISkinIndex::Sprite& s, UISkinSlice& out)
{
    if (s.slice == "none")
        out = UISkinSlice::None;
    else if (s.slice == "nine")
        out = UISkinSlice::Nine;
    else if (s.slice == "tile")
        out = UISkinSlice::Tile;
    else if (s.slice == "three")
        out = s.left > 0 || s.right > 0 ? UISkinSlice::ThreeHorizontal : UISkinSlice::ThreeVertical;
    else
        return false;
    return true;
}

// None when the borders suit the slice.
Problem CheckBorders(size_t i, const UISkinIndex::Sprite& s, UISkinSlice slice)
{
    if (s.left < 0 || s.top < 0 || s.right < 0 || s.bottom < 0)
        return {At(i, "left"), "borders must not be negative"};
    // One side above zero is enough to count its axis as bordered; unequal sides are caught by the
    // equality tests further down.
    const bool horizontal = s.left > 0 || s.right > 0;
    const bool vertical = s.top > 0 || s.bottom > 0;
    switch (slice) {
    case UISkinSlice::None:
    case UISkinSlice::Tile:
        if (horizontal || vertical)
            return {At(i, "slice"), "\"" + s.slice + "\" takes no borders"};
        return {};
    case UISkinSlice::Nine:
        if (!horizontal || !vertical)
            return {At(i, "slice"), "a nine-slice sprite needs borders on both axes"};
        break;
    case UISkinSlice::ThreeHorizontal:
    case UISkinSlice::ThreeVertical:
        // Equal flags mean that both axes have borders or that neither has.
        if (horizontal == vertical)
            return {At(i, "slice"), "a three-slice sprite needs borders on exactly one axis"};
        break;
    }
    if (s.left != s.right)
        return {At(i, "right"), "must equal left"};
    if (s.top != s.bottom)
        return {At(i, "bottom"), "must equal top"};
    // At least one pixel must remain between the borders: with left and right at 8, a width of 16
    // fails and 17 passes. On the unused axis of a three-slice sprite both borders are 0, so any
    // positive size passes.
    if (s.left + s.right >= s.width)
        return {At(i, "left"), "left and right borders leave no middle"};
    if (s.top + s.bottom >= s.height)
        return {At(i, "top"), "top and bottom borders leave no middle"};
    return {};
}

} // namespace

platform::LoadResult UISkin::Read(const platform::json::Value& value, UISkin& out, std::string_view source)
{
    // Drops what an earlier read left, so that even a failure inside ReadValue gives the caller an
    // empty skin.
    out = UISkin();
    UISkinIndex index;
    if (auto read = platform::json::ReadValue(value, index, source, platform::json::ReadOptions::Authored()); !read)
        return read;
    auto fail = [&](std::string field, std::string message) {
        out = UISkin();
        return platform::LoadResult::Fail(std::string(source), std::move(field), std::move(message));
    };
    // Sizes and borders are divided by scale below, so zero must stop here.
    if (index.scale <= 0)
        return fail("scale", "must be above 0");
    if (index.atlases.empty())
        return fail("atlases", "the skin has no texture");
    for (size_t a = 0; a < index.atlases.size(); ++a) {
        const auto& atlas = index.atlases[a];
        const std::string at = "atlases[" + std::to_string(a) + "].";
        if (atlas.texture.empty())
            return fail(at + "texture", "must not be empty");
        // Both are divisors for the uv rectangle below.
        if (atlas.width <= 0 || atlas.height <= 0)
            return fail(at + "width", "the texture must have a size");
    }
    std::map<std::string, UISkinSprite, std::less<>> found;
    // The keys are views of the names inside index.sprites, so that list must stay unchanged while
    // this map is in use. The value is the first position of the name, for the duplicate message.
    std::map<std::string_view, size_t> first;
    std::vector<int> spritesPerAtlas(index.atlases.size(), 0);
    for (size_t i = 0; i < index.sprites.size(); ++i) {
        const auto& s = index.sprites[i];
        if (s.name.empty())
            return fail(At(i, "name"), "must not be empty");
        if (auto it = first.find(s.name); it != first.end())
            return fail(At(i, "name"), "\"" + s.name + "\" is also sprites[" + std::to_string(it->second) + "]");
        first.emplace(s.name, i);
        // The sign is tested before the cast to size_t. From here on s.atlas is a valid index into
        // both atlases and spritesPerAtlas.
        if (s.atlas < 0 || static_cast<size_t>(s.atlas) >= index.atlases.size())
            return fail(At(i, "atlas"), "no texture " + std::to_string(s.atlas));
        const auto& atlas = index.atlases[static_cast<size_t>(s.atlas)];
        ++spritesPerAtlas[static_cast<size_t>(s.atlas)];
        if (s.width <= 0 || s.height <= 0)
            return fail(At(i, "width"), "the sprite must have a size");
        // Touching the far edge is allowed: in a texture 256 wide, x = 200 passes with width 56
        // and fails with 57.
        if (s.x < 0 || s.y < 0 || s.x + s.width > atlas.width || s.y + s.height > atlas.height)
            return fail(At(i, "x"), "the rectangle leaves its " + std::to_string(atlas.width) + "x" +
                                        std::to_string(atlas.height) + " texture");
        UISkinSlice slice = UISkinSlice::None;
        if (!ReadSlice(s, slice))
            return fail(At(i, "slice"), "unknown slice \"" + s.slice + "\"");
        if (Problem problem = CheckBorders(i, s, slice); !problem.empty())
            return fail(problem.field, problem.message);
        // Works in both directions: a tile needs an atlas marked tile, and a marked atlas takes no
        // other slice.
        if ((slice == UISkinSlice::Tile) != atlas.tile)
            return fail(At(i, "slice"), (atlas.tile ? "a repeating texture holds only a tile"
                                                    : "a tile needs a repeating texture of its own"));
        // Wrapping repeats the whole texture, so anything outside the sprite would be repeated
        // along with it.
        if (slice == UISkinSlice::Tile && (s.x != 0 || s.y != 0 || s.width != atlas.width || s.height != atlas.height))
            return fail(At(i, "width"), "a tile must fill its texture");

        const float w = static_cast<float>(atlas.width);
        const float h = static_cast<float>(atlas.height);
        const float scale = static_cast<float>(index.scale);
        UISkinSprite sprite;
        sprite.texture = atlas.texture;
        sprite.slice = slice;
        sprite.rect = Rect{static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.width),
                           static_cast<float>(s.height)};
        // In a 256x128 texture, a rectangle at (64, 32) of 32x16 pixels gives (0.25, 0.25, 0.125,
        // 0.125).
        sprite.uv = Rect{sprite.rect.x / w, sprite.rect.y / h, sprite.rect.width / w, sprite.rect.height / h};
        sprite.left = s.left;
        sprite.top = s.top;
        sprite.right = s.right;
        sprite.bottom = s.bottom;
        sprite.size = Vector2{sprite.rect.width / scale, sprite.rect.height / scale};
        // Left and top stand for the opposite sides too, as CheckBorders lets only symmetric
        // borders through. With left 8, width 32 and scale 2, border.x is 4 units and
        // borderUVRate.x is 0.25.
        sprite.border = Vector2{static_cast<float>(s.left) / scale, static_cast<float>(s.top) / scale};
        sprite.borderUVRate =
            Vector2{static_cast<float>(s.left) / sprite.rect.width, static_cast<float>(s.top) / sprite.rect.height};
        found.emplace(s.name, std::move(sprite));
    }
    // Needs the complete counts, so it runs after the loop. It catches a marked atlas without any
    // sprite, and two tiles that each fill the same texture and so pass the checks made per
    // sprite.
    for (size_t a = 0; a < index.atlases.size(); ++a)
        if (index.atlases[a].tile && spritesPerAtlas[a] != 1)
            return fail("atlases[" + std::to_string(a) + "].tile", "a repeating texture holds exactly one sprite");
    out.stored = std::move(index);
    out.byName = std::move(found);
    return {};
}

platform::LoadResult UISkin::Load(const std::string& name, std::shared_ptr<const UISkin>& skin)
{
    // Done before anything can fail, so the caller never keeps an earlier skin after an error.
    skin.reset();
    std::shared_ptr<const platform::json::Document> table;
    if (auto loaded = platform::Resources::LoadJson(name, table); !loaded)
        return loaded;
    auto read = std::make_shared<UISkin>();
    if (auto result = Read(table->root(), *read, name); !result)
        return result;
    skin = std::move(read);
    return {};
}

// The std::less<> comparator lets the map search by string_view without building a string. The
// result points into the map, so it must not be used after the skin is destroyed or read again.
const UISkinSprite* UISkin::Find(std::string_view name) const
{
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : &it->second;
}

void AddSkinPlane(platform::Node* node, const UISkinSprite* sprite, Vector2 size, bool sliced)
{
    const UISkinSprite* s = sprite;
    // Without a sprite there is no size to fall back on, so a zero size stays zero.
    const Vector2 drawn = size == Vector2(0.0f) && s ? s->size : size;
    const Rect uv = s ? s->uv : Rect{0.0f, 0.0f, 1.0f, 1.0f};
    // A missing sprite becomes None here, which is why the sliced branches can use s without
    // testing it.
    const UISkinSlice slice = s && sliced ? s->slice : UISkinSlice::None;
    if (slice == UISkinSlice::Nine) {
        auto* e = node->AddComponent<foundation::PlaneNineEditor>();
        e->sizeSource = drawn;
        e->borderSource = s->border;
        e->borderUVRateSource = s->borderUVRate;
        e->uvSource = uv;
    } else if (slice == UISkinSlice::ThreeHorizontal || slice == UISkinSlice::ThreeVertical) {
        auto* e = node->AddComponent<foundation::PlaneThreeEditor>();
        const bool vertical = slice == UISkinSlice::ThreeVertical;
        e->sizeSource = drawn;
        e->verticalSorce = vertical;
        // This editor takes a single border, so the axis is picked here: a vertical bar with
        // border (0, 6) passes 6.
        e->borderSource = vertical ? s->border.y : s->border.x;
        e->borderUVRateSource = vertical ? s->borderUVRate.y : s->borderUVRate.x;
        e->uvSource = uv;
    } else {
        // A tile ends here too, as a plain quad whose uv covers its texture once.
        auto* e = node->AddComponent<foundation::PlaneEditor>();
        e->sizeSource = drawn;
        e->uvSource = uv;
    }
}

} // namespace ui
