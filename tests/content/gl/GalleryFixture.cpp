/*
 * Loads the screens gallery in one language, turns to a page and measures its picture: pixels near
 * a text's ink within a rectangle, or distinct colours over a coarse grid. Load has to come first,
 * since it sets the gallery pointer that the paging and the node lookup use. CheckPages runs the
 * whole path, from loading to counting, once for each language.
 */
#include "tests/content/gl/GalleryFixture.h"

#include <filesystem>
#include <memory>
#include <set>

#include "foundation/Localizator.h"
#include "platform/Json.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "ui/UIBuilder.h"

namespace gallery_testing {

using namespace platform;

namespace {

// The texts of the table, as the game's resources give them; content's loader is not reachable from here.
Node* BuildLocalizator()
{
    Node* root = Node::Create("Localizator");
    auto* localizator = root->AddComponent<foundation::Localizator>();
    localizator->languages = {{"English", 0}, {"Russian", 1}};
    auto data = std::make_shared<foundation::LocalizatorData>();
    std::shared_ptr<const json::Document> table;
    LoadResult loaded = Resources::LoadJson("localization/LocalizatorData", table);
    if (loaded)
        loaded = json::ReadValue(table->root(), *data, "localization/LocalizatorData");
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value; a failed
    // read is reported and the node is still built.
    EXPECT_TRUE(loaded.ok()) << loaded.ToString();
    localizator->data = data;
    return root;
}

} // namespace

Color32 Ink(Color c)
{
    // Adding a half rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. Channels must lie in
    // 0 to 1, as nothing clamps them.
    return Color32{static_cast<uint8_t>(c.r * 255.0f + 0.5f), static_cast<uint8_t>(c.g * 255.0f + 0.5f),
                   static_cast<uint8_t>(c.b * 255.0f + 0.5f), 255};
}

void GalleryTest::Load(int language)
{
    // The template and the language are in place before the scene loads, so the pages are built
    // with their texts already chosen.
    Resources::RegisterTemplate("Localizator", BuildLocalizator);
    foundation::Localizator::Find();
    foundation::Localizator::SetLocation(language);
    SceneManager::Register("Screens", content::ScreensGallery::Build);
    SceneManager::LoadScene("Screens");
    for (int i = 0; i < 3; ++i)
        Frame();
    gallery = content::ScreensGallery::Find();
}

int GalleryTest::PageOf(const std::string& name) const
{
    for (size_t i = 0; i < gallery->pages.size(); ++i)
        if (gallery->pages[i].name == name)
            return static_cast<int>(i);
    // An unknown name fails the test, yet page 0 is returned so that the caller can run on.
    ADD_FAILURE() << "no page " << name;
    return 0;
}

Image GalleryTest::ShowPage(int page)
{
    gallery->ShowPage(page);
    Image picture;
    // The bubble and the dialogs play no animation, but the backdrops settle over a frame or two.
    for (int i = 0; i < 3; ++i)
        picture = Picture();
    return picture;
}

int GalleryTest::Count(const Image& frame, Vector2 centre, Vector2 size, Color32 c, int tolerance)
{
    // The view is 640 units high whatever the window: at 720 pixels a unit is 1.125 pixels, and a
    // spot 160 wide covers 180 of them.
    const float unit = static_cast<float>(frame.height) / 640.0f;
    const Vector2 lo = Vector2(frame.width, frame.height) * 0.5f + (centre - size * 0.5f) * unit;
    const Vector2 hi = lo + size * unit;
    int n = 0;
    for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
        for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x)
            n += testing_support::Near(frame.At(x, y), c, tolerance) ? 1 : 0;
    return n;
}

int GalleryTest::Colours(const Image& frame)
{
    // Samples every fourth pixel both ways and keeps five bits of a channel, so slight shading
    // adds little: reds 200 and 207 both give 25, while 208 gives 26.
    std::set<uint32_t> seen;
    for (int y = 0; y < frame.height; y += 4)
        for (int x = 0; x < frame.width; x += 4) {
            const Color32 c = frame.At(x, y);
            seen.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
        }
    return static_cast<int>(seen.size());
}

Node* GalleryTest::NodeAt(const std::string& path) const
{
    Node* root = gallery ? gallery->node()->parent() : nullptr;
    if (!root)
        return nullptr;
    ui::UIBuilder paths(root);
    return paths.Of(root).Find(path).node();
}

Vector2 GalleryTest::CentreOf(const TextSpot& spot) const
{
    // Without a path the centre counts from the window's middle; with one it is an offset from the
    // node, so {130, 0} by a node at (-200, 50) is looked for at (-70, 50).
    if (!spot.from)
        return spot.centre;
    Node* n = NodeAt(spot.from);
    if (!n) {
        ADD_FAILURE() << "no node at " << spot.from;
        return spot.centre;
    }
    return Vector2(n->position()) + spot.centre;
}

void GalleryTest::CheckPages(const std::vector<PageCheck>& checks, const std::string& folder, int least,
                             bool inGalleryOrder)
{
    const std::filesystem::path out = std::filesystem::temp_directory_path() / folder;
    std::filesystem::create_directories(out);
    for (int language : {0, 1}) {
        SCOPED_TRACE(language == 0 ? "English" : "Russian");
        Load(language);
        ASSERT_NE(gallery, nullptr);
        if (inGalleryOrder) {
            // Guards the indexing of the gallery's pages in the loop below, as a failed ASSERT
            // leaves the function.
            ASSERT_GE(gallery->pages.size(), checks.size());
        }
        for (size_t p = 0; p < checks.size(); ++p) {
            SCOPED_TRACE(checks[p].name);
            if (inGalleryOrder) {
                ASSERT_EQ(gallery->pages[p].name, checks[p].name);
            }
            const Image frame = inGalleryOrder ? ShowPage(static_cast<int>(p)) : Show(checks[p].name);
            const std::string file = (out / ((language == 0 ? "en-" : "ru-") + std::to_string(p) + ".png")).string();
            EXPECT_TRUE(frame.WritePng(file)) << file;
            EXPECT_GT(Colours(frame), 60) << "a blank picture";
            for (const TextSpot& spot : checks[p].spots) {
                // Worked out after the page is shown, so that the node's position is the one in
                // the picture.
                const Vector2 centre = CentreOf(spot);
                EXPECT_GT(Count(frame, centre, spot.size, Ink(spot.color), 40), least)
                    << "no text at " << centre.x << ", " << centre.y << (spot.from ? " by " : "")
                    << (spot.from ? spot.from : "");
            }
        }
    }
}

} // namespace gallery_testing
