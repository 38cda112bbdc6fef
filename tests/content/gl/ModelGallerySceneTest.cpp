/*
 * Loads the model gallery scene and judges it by pictures: each model name must have a cell with
 * something drawn in it, and each creature's cell must look different 240 frames later. A model's
 * renderer bounds are projected to a screen box, and pixels are then counted inside that box. The
 * boxes come from the live scene while the pictures are kept copies, so a box fits a picture only
 * if no frame runs between the two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/ModelGalleryScene.h"
#include "content/ModelTemplates.h"
#include "gamedata/RulesTables.h"
#include "platform/Animator.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "tests/support/WindowFixture.h"

using namespace platform;
using testing_support::Near;

namespace {

class ModelGallerySceneTest : public testing_support::WindowTest
{
protected:
    void TearDown() override
    {
        Resources::ClearRegistrations();
        WindowTest::TearDown();
    }

    // The screen box of what the model in a cell draws.
    static Camera::PixelBox ScreenBox(Camera& camera, Node& cell)
    {
        // Inverted limits, so the first corner replaces all four. A cell with no renderer besides
        // its backing keeps them, and its width comes out at -1999999999, which still fits an int.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (MeshRenderer* r : cell.GetComponentsInChildren<MeshRenderer>()) {
            if (r->node()->name() == "Backing")
                continue;
            const Bounds b = r->bounds();
            // Bits 1, 2 and 4 of the corner choose max or min for x, y and z: corner 5 is max x,
            // min y, max z. Any of the eight can be the outermost one once projected.
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 p(corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                                corner & 4 ? b.max().z : b.min().z);
                const Vector3 s = camera.WorldToScreenPoint(p);
                x0 = std::min(x0, s.x);
                y0 = std::min(y0, s.y);
                x1 = std::max(x1, s.x);
                y1 = std::max(y1, s.y);
            }
        }
        // The casts drop fractions, and the + 1 keeps a span of 0.4 pixels one pixel wide.
        return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0) + 1,
                static_cast<int>(y1 - y0) + 1};
    }

    // Pixels in box that are neither the cell's backing nor the background.
    static int Drawn(const Image& frame, const Camera::PixelBox& box)
    {
        const Color32 cell = ToColor32(content::ModelGalleryLayout::kCell);
        const Color32 background = ToColor32(content::ModelGalleryLayout::kBackground);
        int drawn = 0;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                // The background is drawn exactly; a faint ring (HexNone) comes within 6 of it without multisampling.
                if (!Near(frame.At(x, y), cell, 6) && !Near(frame.At(x, y), background, 2))
                    ++drawn;
        return drawn;
    }

    static int Changed(const Image& a, const Image& b, const Camera::PixelBox& box)
    {
        // Both pictures are read at the same coordinates and nothing is clipped here, so the box
        // has to lie inside each.
        int changed = 0;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                if (!Near(a.At(x, y), b.At(x, y), 6))
                    ++changed;
        return changed;
    }

    static Color32 ToColor32(Color c)
    {
        // Clamped first, as a value above 1 would not fit the byte: 1.2 gives 255, and 0.5 gives
        // 127.5, rounded to 128.
        auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        return {byte(c.r), byte(c.g), byte(c.b), 255};
    }
};

TEST_F(ModelGallerySceneTest, EveryModelIsDrawnInItsCellAndTheCreaturesMove)
{
    SceneManager::Register("ModelGallery", content::BuildModelGalleryScene);
    SceneManager::LoadScene("ModelGallery");
    const Image early = [&] {
        Image frame;
        for (int i = 0; i < 30; ++i)
            frame = Picture();
        return frame;
    }();
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const std::vector<std::string> names = content::ModelNames();
    Node* gallery = SceneManager::activeScene()->FindNode("Model Gallery");
    ASSERT_NE(gallery, nullptr);
    // With distinct names, equal counts and a cell found for each name below leave no room for a
    // stray child.
    ASSERT_EQ(gallery->childCount(), static_cast<int>(names.size())) << "every model has its cell";

    EXPECT_TRUE(Near(early.At(4, 4), ToColor32(content::ModelGalleryLayout::kBackground), 3)) << "the background";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Node* cell = gallery->FindChild(content::ModelGalleryLayout::CellName(name));
        ASSERT_NE(cell, nullptr);
        // Measured before any further frame runs, so the box matches the pose in the early
        // picture.
        const Camera::PixelBox box = ScreenBox(*camera, *cell);
        ASSERT_FALSE(box.empty());
        // Fitted to its cell, 58 pixels apart: a model is at least a few pixels across.
        EXPECT_GE(std::max(box.width, box.height), 30);
        EXPECT_GE(Drawn(early, box), 20) << "nothing drawn at (" << box.x << ", " << box.y << ")";
    }

    // Four seconds on, every creature has left its idle clip for the next one: its cell looks different.
    Image later;
    for (int i = 0; i < 240; ++i)
        later = Picture();
    const LoadResult rules = gamedata::RulesTables::Load();
    ASSERT_TRUE(rules) << rules.ToString();
    for (const gamedata::CreatureRef& creature : gamedata::RulesTables::current()->creatures) {
        SCOPED_TRACE(creature->name);
        Node* cell = gallery->FindChild(content::ModelGalleryLayout::CellName(creature->name));
        ASSERT_NE(cell, nullptr);
        EXPECT_NE(cell->GetComponentInChildren<Animator>(), nullptr);
        // The box is taken anew from the later pose and used on both pictures, so changes outside
        // that pose's box do not count.
        EXPECT_GE(Changed(early, later, ScreenBox(*camera, *cell)), 10);
    }
}

} // namespace
