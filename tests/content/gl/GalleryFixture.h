#pragma once

// The screens gallery in a hidden window, in the game's own texts, for the tests that look at its pages: a page is
// shown by name, and a check finds text of an ink where the layout puts each label.

#include <string>
#include <vector>

#include "content/ScreensGallery.h"
#include "platform/Image.h"
#include "platform/Maths.h"
#include "tests/support/WindowFixture.h"

namespace gallery_testing {

// The colour a text of this ink is drawn in.
platform::Color32 Ink(platform::Color c);

// Where a page must show text of a colour: a rectangle in interface units about the node at the path from (from the
// interface root, as the layouts write paths), or about the centre of the window without one, so that a label moved
// in its layout is looked for where it went.
struct TextSpot
{
    platform::Vector2 centre;
    platform::Vector2 size;
    platform::Color color;
    const char* from = nullptr;
};

struct PageCheck
{
    const char* name;
    std::vector<TextSpot> spots;
};

class GalleryTest : public testing_support::WindowTest
{
protected:
    // The gallery scene with the texts of the language (0 English, 1 Russian).
    void Load(int language);
    int PageOf(const std::string& name) const;
    // The page, once the backdrops have settled over a frame or two.
    platform::Image ShowPage(int page);
    platform::Image Show(const std::string& name) { return ShowPage(PageOf(name)); }

    // Pixels near c in the rectangle given in interface units from the centre (one unit is a pixel at 640 high).
    static int Count(const platform::Image& frame, platform::Vector2 centre, platform::Vector2 size,
                     platform::Color32 c, int tolerance);
    static int Colours(const platform::Image& frame);
    // The node at the path from the interface root, as the layouts write paths; nullptr when there is none.
    platform::Node* NodeAt(const std::string& path) const;
    // The spot's centre in interface units from the centre of the window, a failure when its node is missing.
    platform::Vector2 CentreOf(const TextSpot& spot) const;

    // Every page of the checks in both languages: a picture with content, and more than least pixels of the spot's
    // ink in each spot. The pictures are written to the temporary folder's folder for a look; with inGalleryOrder the
    // checks must also name the gallery's first pages in its order.
    void CheckPages(const std::vector<PageCheck>& checks, const std::string& folder, int least, bool inGalleryOrder);

    content::ScreensGallery* gallery = nullptr;
};

} // namespace gallery_testing
