#pragma once

// The interface skin: the index of the sprites that tools/skin draws and packs into the textures under assets/ui/.
// A sprite is found by name ("buttons/wide/pressed", "artifacts/IronHelm") and gives its texture's resource name,
// its rectangle and its slice borders, in the forms the plane editors take.
//
// The index is checked once, when it is read: names are unique, rectangles lie inside their texture, and slice borders
// fit and are symmetric (the nine- and three-slice editors take one border per axis). After that, users trust it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"
#include "platform/LoadResult.h"
#include "platform/Maths.h"

namespace platform {
class Node;
}

namespace ui {

using platform::Rect;
using platform::Vector2;

// The stored index, as the skin tool writes it.
struct UISkinIndex
{
    struct Atlas
    {
        std::string texture; // resource name, "ui/skin" for assets/ui/skin.png
        int32_t width = 0;
        int32_t height = 0;
        bool tile = false; // holds one repeating sprite; its users set the texture to wrap

        template <class V> void fields(V& v)
        {
            v("texture", texture);
            v("width", width);
            v("height", height);
            v("tile", tile);
        }
    };

    struct Sprite
    {
        std::string name;
        int32_t atlas = 0;
        // Pixels, from the texture's top-left corner.
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        std::string slice = "none"; // "none", "nine", "three" or "tile"
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = 0;
        int32_t bottom = 0;

        template <class V> void fields(V& v)
        {
            v("name", name);
            v("atlas", atlas);
            v("x", x);
            v("y", y);
            v("width", width);
            v("height", height);
            v("slice", slice);
            v("left", left);
            v("top", top);
            v("right", right);
            v("bottom", bottom);
        }
    };

    // Texture pixels per interface unit.
    int32_t scale = 2;
    std::vector<Atlas> atlases;
    std::vector<Sprite> sprites;

    template <class V> void fields(V& v)
    {
        v("scale", scale);
        v("atlases", atlases);
        v("sprites", sprites);
    }
};

enum class UISkinSlice
{
    None,
    Nine,
    ThreeHorizontal,
    ThreeVertical,
    Tile
};

struct UISkinSprite
{
    std::string texture;
    UISkinSlice slice = UISkinSlice::None;
    // Pixels, from the texture's top-left corner.
    Rect rect;
    // The rectangle in the unit square from the top-left, as MeshEditor::SetUV takes it.
    Rect uv;
    // Pixels.
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    // Interface units: the size it is drawn at unstretched.
    Vector2 size;
    // Interface units, as PlaneNineEditor::SetBorder takes it: x the left (= right) border, y the top (= bottom). A
    // three-slice bar uses x when horizontal, y when vertical.
    Vector2 border;
    // Each border's share of the rectangle: x = left / width, y = top / height, as SetBorderUVRate takes it.
    Vector2 borderUVRate;
};

class UISkin
{
public:
    // "ui/skin" reads assets/ui/skin.json, every member required. A missing index, or one that does not hold, fails
    // naming the asset and the field ("sprites[3].left") and leaves skin empty.
    static platform::LoadResult Load(const std::string& name, std::shared_ptr<const UISkin>& skin);
    // From a parsed index, naming source in the errors; out is empty on failure.
    static platform::LoadResult Read(const platform::json::Value& value, UISkin& out, std::string_view source);

    // nullptr for a name the skin does not have.
    const UISkinSprite* Find(std::string_view name) const;
    const std::map<std::string, UISkinSprite, std::less<>>& sprites() const { return byName; }
    const UISkinIndex& index() const { return stored; }

private:
    UISkinIndex stored;
    std::map<std::string, UISkinSprite, std::less<>> byName;
};

// Gives the node the plane editor its sprite asks for: nine- or three-slice as the sprite is cut (a plain quad when
// not sliced), drawn at size, or at the sprite's own size when size is zero. Without a sprite, a plain quad over the
// whole texture.
void AddSkinPlane(platform::Node* node, const UISkinSprite* sprite, Vector2 size, bool sliced = true);

} // namespace ui
