/*
 * Renders small scenes through the real window and compares the pixels that come back with colours
 * worked out by hand. A test places quads, cameras, text or particles in the scene, runs a frame,
 * and looks up the pixel where a world point falls through a given camera. The usual camera shows
 * 10 units of height in a 1136 x 640 window, so one unit is 64 pixels and the view reaches 8.875
 * units to either side. A change to a node, material or mesh is seen in the next frame taken, so
 * the order of writes and pictures is part of each check. Loops that run several cases in one
 * window destroy what a case made before the next one begins. Some tests also read the renderer's
 * own figures: bytes held, texels uploaded, batches, and fragments per pixel.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <stb_image.h>

#include "platform/Application.h"
#include "platform/Devices.h"
#include "platform/Font.h"
#include "platform/ImageBlur.h"
#include "platform/Input.h"
#include "platform/ParticleSystem.h"
#include "platform/TextMesh.h"
#include "platform/gl/DrawList.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlInput.h"
#include "tests/support/WindowFixture.h"

using namespace platform;
using testing_support::Drawn;
using testing_support::Near;
using testing_support::OrthoCamera;
using testing_support::QuadMesh;
using testing_support::Rgb;
using testing_support::Seen;
using testing_support::Solid;

namespace {

class GlRendererTest : public testing_support::WindowTest
{
};

// The three factors multiply channel by channel. In the last case each channel is halved by a
// different factor: red by the material, green by the texel, blue by the vertex colours. All three
// come out at 0.5, or 128, so a factor left out shows as one channel at 255.
TEST_F(GlRendererTest, ColourIsTextureTimesVertexColourTimesMaterialColour)
{
    struct Case
    {
        const char* what;
        std::vector<Color> vertexColors; // empty: none, which draws as white
        Color material;
        Color texel;
        Color32 expected;
    };
    const Case cases[] = {
        {"no texture, no vertex colours", {}, {1.0f, 0.5f, 0.0f, 1.0f}, {1, 1, 1, 1}, Rgb(255, 128, 0)},
        {"vertex colours",
         std::vector<Color>(4, Color{0.5f, 1.0f, 1.0f, 1.0f}),
         {1.0f, 0.5f, 1.0f, 1.0f},
         {1, 1, 1, 1},
         Rgb(128, 128, 255)},
        {"all three",
         std::vector<Color>(4, Color{1.0f, 1.0f, 0.5f, 1.0f}),
         {0.5f, 1.0f, 1.0f, 1.0f},
         {1.0f, 0.5f, 1.0f, 1.0f},
         Rgb(128, 128, 128)},
    };
    Camera* camera = OrthoCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mesh = QuadMesh(2.0f);
        // An empty list is passed on as it is, so the first case covers a mesh without colours,
        // which must draw as if they were white.
        mesh->SetColors(c.vertexColors);
        auto material = Solid(c.material);
        auto texture = std::make_shared<Texture2D>(1, 1);
        texture->SetPixel(0, 0, c.texel);
        texture->Apply();
        material->SetMainTexture(texture);
        MeshRenderer* r = Drawn(mesh, material);
        Image frame = Picture();
        EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(0.0f)), c.expected));
        EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(3.0f, 0.0f, 0.0f)), Rgb(0, 0, 0))) << "outside the quad";
        // The quads of all cases sit at the origin. One left behind would still be drawn there
        // beside the next.
        Destroy(r->node());
    }
}

// Visibility is read after a picture has been taken, because it tells what the cameras drew in it,
// not what the masks and positions would allow.
TEST_F(GlRendererTest, CullingMaskLeavesLayersOutAndIsVisibleFollowsWhatWasDrawn)
{
    // Bit n of the mask stands for layer n, so this camera draws every layer but 8.
    Camera* main = OrthoCamera(5.0f, ~(1u << 8));
    MeshRenderer* onEight = Drawn(QuadMesh(2.0f), Solid({1, 0, 0, 1}), Vector3(-2.0f, 0.0f, 0.0f), 8);
    MeshRenderer* onZero = Drawn(QuadMesh(2.0f), Solid({0, 1, 0, 1}), Vector3(2.0f, 0.0f, 0.0f), 0);
    // The view ends at x 8.875, so a quad at x 40 is outside it although its layer is one the
    // camera draws.
    MeshRenderer* outside = Drawn(QuadMesh(2.0f), Solid({0, 0, 1, 1}), Vector3(40.0f, 0.0f, 0.0f), 0);

    Image frame = Picture();
    EXPECT_TRUE(Near(Seen(frame, *main, Vector3(-2.0f, 0.0f, 0.0f)), Rgb(0, 0, 0)));
    EXPECT_TRUE(Near(Seen(frame, *main, Vector3(2.0f, 0.0f, 0.0f)), Rgb(0, 255, 0)));
    EXPECT_FALSE(onEight->isVisible());
    EXPECT_TRUE(onZero->isVisible());
    EXPECT_FALSE(outside->isVisible()) << "outside the view";

    // A second camera that draws layer 8 only, over the first.
    Camera* second = OrthoCamera(5.0f, 1u << 8, 1.0f);
    // With a clear of its own this camera would wipe out the green quad that the first one drew,
    // and the check on green below would fail.
    second->clearFlags = Camera::ClearFlags::Nothing;
    frame = Picture();
    EXPECT_TRUE(Near(Seen(frame, *main, Vector3(-2.0f, 0.0f, 0.0f)), Rgb(255, 0, 0)));
    EXPECT_TRUE(Near(Seen(frame, *main, Vector3(2.0f, 0.0f, 0.0f)), Rgb(0, 255, 0)));
    EXPECT_TRUE(onEight->isVisible());

    // Disabled renderers and inactive nodes are not drawn.
    onZero->SetEnabled(false);
    // The two quads are taken out in different ways: the green one by its renderer, the red one by
    // its node.
    onEight->node()->SetActive(false);
    frame = Picture();
    EXPECT_TRUE(Near(Seen(frame, *main, Vector3(-2.0f, 0.0f, 0.0f)), Rgb(0, 0, 0)));
    EXPECT_TRUE(Near(Seen(frame, *main, Vector3(2.0f, 0.0f, 0.0f)), Rgb(0, 0, 0)));
    EXPECT_FALSE(onZero->isVisible());
}

// A camera films a quad into a texture and a second camera shows that texture on a larger quad.
// Releasing the texture between the rounds drops its contents, so the second round passes only if
// the picture is made anew.
TEST_F(GlRendererTest, RenderTextureShowsItsPictureOnAQuadAndSurvivesRelease)
{
    auto target = std::make_shared<RenderTexture>(64, 64, 16);
    // The filmed quad lives on layer 9, which this camera alone draws. The main camera draws layer
    // 0, so red on the screen can have come only through the texture.
    Camera* filming = OrthoCamera(1.0f, 1u << 9, 0.0f, Color{0.0f, 0.0f, 1.0f, 1.0f});
    filming->targetTexture = target;
    Drawn(QuadMesh(1.0f), Solid({1, 0, 0, 1}), Vector3(0.0f), 9); // the middle half of the picture
    Camera* main = OrthoCamera(5.0f, 1u << 0);
    auto shown = std::make_shared<Material>("Unlit/Texture");
    shown->SetMainTexture(target);
    Drawn(QuadMesh(4.0f), shown);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first" : "after Release");
        Image frame = Picture();
        EXPECT_TRUE(Near(Seen(frame, *main, Vector3(0.0f)), Rgb(255, 0, 0)));
        // The filmed quad fills the middle half of the texture, which on the 4-unit quad is -1 to
        // 1. The point at 1.6 is past that but still on the quad, which ends at 2, so it shows the
        // filming camera's blue background.
        EXPECT_TRUE(Near(Seen(frame, *main, Vector3(1.6f, 1.6f, 0.0f)), Rgb(0, 0, 255)));
        EXPECT_TRUE(Near(window->renderer().ReadTexture(*target).At(32, 32), Rgb(255, 0, 0)));
        target->Release();
    }
    // One rendering for each round. Reading the texture back and releasing it do not count.
    EXPECT_EQ(target->renderCount, 2);
}

// The filming camera has no quad to draw, so its green background is the whole picture. The single
// count at the end shows that the frame run before the call did not render it.
TEST_F(GlRendererTest, OnDemandRenderDrawsADisabledCameraAtOnce)
{
    auto target = std::make_shared<RenderTexture>(16, 16, 0);
    Camera* filming = OrthoCamera(1.0f, 1u << 9, 0.0f, Color{0.0f, 1.0f, 0.0f, 1.0f});
    filming->targetTexture = target;
    filming->SetEnabled(false);
    Picture();
    // A render texture that nothing has rendered into reads back as an empty image, not as a black
    // one.
    EXPECT_TRUE(window->renderer().ReadTexture(*target).empty()) << "a disabled camera does not render each frame";
    filming->Render();
    EXPECT_TRUE(Near(window->renderer().ReadTexture(*target).At(8, 8), Rgb(0, 255, 0)));
    EXPECT_EQ(target->renderCount, 1);
}

// The cameras look along +z, so the quad at z -1 is the nearer one. Both orders of making them
// must give the same picture, which shows that transparent draws are sorted by depth and not by
// age.
TEST_F(GlRendererTest, TransparentQuadsBlendBackToFrontWhateverOrderTheyWereMadeIn)
{
    for (bool frontFirst : {true, false}) {
        SCOPED_TRACE(frontFirst ? "front made first" : "back made first");
        Camera* camera = OrthoCamera();
        std::vector<Node*> made;
        auto front = [&] {
            made.push_back(
                Drawn(QuadMesh(2.0f), Solid({0, 0, 1, 0.5f}, "Unlit/Transparent"), Vector3(0, 0, -1))->node());
        };
        auto back = [&] {
            made.push_back(Drawn(QuadMesh(2.0f), Solid({1, 0, 0, 1}, "Unlit/Transparent"), Vector3(0, 0, 1))->node());
        };
        if (frontFirst) {
            front();
            back();
        } else {
            back();
            front();
        }
        Image frame = Picture();
        // Half of blue over solid red gives 0.5 of each, or 128, 0, 128. Drawn the other way
        // round, the solid red would cover the blue and leave 255, 0, 0.
        EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(0.0f)), Rgb(128, 0, 128)));
        for (Node* n : made)
            Destroy(n);
        // Each pass makes its own camera, so this one has to go as well or two would draw the next
        // pass.
        Destroy(camera->node());
    }
}

// All quads here have full alpha and cover the same pixels, so the colour seen is that of the one
// drawn last. At equal depth the order is that of the node tree: a parent, then its children, then
// its next sibling.
TEST_F(GlRendererTest, TransparentQuadsAtEqualDepthDrawInTraversalOrder)
{
    Camera* camera = OrthoCamera();
    Node* first = Drawn(QuadMesh(2.0f), Solid({1, 0, 0, 1}, "Unlit/Transparent"))->node();
    Drawn(QuadMesh(2.0f), Solid({0, 1, 0, 1}, "Unlit/Transparent"));
    EXPECT_TRUE(Near(Seen(Picture(), *camera, Vector3(0.0f)), Rgb(0, 255, 0))) << "the later root is on top";

    // A child comes after its parent but before the parent's later siblings.
    Drawn(QuadMesh(2.0f), Solid({0, 0, 1, 1}, "Unlit/Transparent"), Vector3(0.0f), 0, first);
    // The blue child was made last but belongs to the first root, so the order is red, blue, green
    // and green stays on top.
    EXPECT_TRUE(Near(Seen(Picture(), *camera, Vector3(0.0f)), Rgb(0, 255, 0)));
    first->SetParent(Node::Create("Late")); // now after the green one, with its child after it
    EXPECT_TRUE(Near(Seen(Picture(), *camera, Vector3(0.0f)), Rgb(0, 0, 255)));
}

// The quad is 4 units wide and shows 2 x 2 texels, so each texel covers 2 x 2 units and its centre
// lies at plus or minus 1.
TEST_F(GlRendererTest, CpuWrittenTextureHasRowZeroAtTheBottomAndShowsWritesAfterApply)
{
    Camera* camera = OrthoCamera();
    auto texture = std::make_shared<Texture2D>(2, 2, Texture2D::Format::RGB24);
    texture->filterMode = Texture::Filter::Point;
    // The list runs along row 0 first and then along row 1: red and green are the lower pair, blue
    // and white the upper.
    texture->SetPixels(0, 0, 2, 2, {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}});
    texture->Apply();
    auto material = std::make_shared<Material>("Unlit/Texture");
    material->SetMainTexture(texture);
    Drawn(QuadMesh(4.0f), material);

    Image frame = Picture();
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(-1, -1, 0)), Rgb(255, 0, 0))) << "texel (0, 0) bottom-left";
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(1, -1, 0)), Rgb(0, 255, 0)));
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(-1, 1, 0)), Rgb(0, 0, 255))) << "row 1 above";
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(1, 1, 0)), Rgb(255, 255, 255)));

    texture->SetPixel(0, 0, Color{1, 1, 0, 1});
    EXPECT_TRUE(Near(Seen(Picture(), *camera, Vector3(-1, -1, 0)), Rgb(255, 0, 0))) << "not applied yet";
    // Until this call the write exists only in the texture's own pixels, and the picture before it
    // still showed the old red.
    texture->Apply();
    EXPECT_TRUE(Near(Seen(Picture(), *camera, Vector3(-1, -1, 0)), Rgb(255, 255, 0)));
}

// Four things are drawn side by side, two that may let go of their data in main memory and two
// that must keep it. The flags are read after the first picture, because it is the upload that
// lets the data go.
TEST_F(GlRendererTest, CpuCopiesGoOnceUploadedWhereNothingReadsThemBack)
{
    Camera* camera = OrthoCamera();
    // A mesh made to be drawn and made again: its arrays go, its count and bounds stay, and it goes on drawing.
    auto released = QuadMesh(2.0f);
    // Asked for before the first draw, so that the first upload already lets the arrays go.
    released->SetReleasedAfterUpload(true);
    MeshRenderer* drawn = Drawn(released, Solid({1, 0, 0, 1}), Vector3(-2.0f, 0.0f, 0.0f));
    // Any other mesh keeps what it was given.
    auto kept = QuadMesh(2.0f);
    Drawn(kept, Solid({0, 0, 1, 1}), Vector3(2.0f, 0.0f, 0.0f));
    // A picture read from a file is read again by whoever asks for its pixels.
    const std::string file = (std::filesystem::path(::testing::TempDir()) / "cpu-copy.png").string();
    Image source;
    source.width = source.height = 1;
    source.pixels = {Color32{0, 255, 0, 255}};
    ASSERT_TRUE(source.WritePng(file));
    std::shared_ptr<Texture2D> picture = Texture2D::LoadPng(file);
    ASSERT_TRUE(picture);
    auto pictured = std::make_shared<Material>("Unlit/Texture");
    pictured->SetMainTexture(picture);
    Drawn(QuadMesh(1.0f), pictured, Vector3(0.0f, 2.0f, 0.0f));
    // A picture the game writes is its own and keeps its pixels.
    auto written = std::make_shared<Texture2D>(1, 1);
    written->SetPixel(0, 0, Color{1, 1, 0, 1});
    written->Apply();
    auto writtenLook = std::make_shared<Material>("Unlit/Texture");
    writtenLook->SetMainTexture(written);
    Drawn(QuadMesh(1.0f), writtenLook, Vector3(0.0f, -2.0f, 0.0f));

    Image frame = Picture();
    EXPECT_TRUE(released->arraysReleased());
    EXPECT_TRUE(released->vertexData().empty());
    EXPECT_EQ(released->vertexCount(), 4);
    // The count and the extents, half of the 2-unit side, can still be asked for when the vertices
    // themselves are gone.
    EXPECT_EQ(released->bounds().extents, Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_FALSE(kept->arraysReleased());
    EXPECT_EQ(kept->vertexData().size(), 4u);
    EXPECT_TRUE(picture->pixelsReleased());
    EXPECT_FALSE(written->pixelsReleased());
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(0.0f, 2.0f, 0.0f)), Rgb(0, 255, 0)));
    // Asking for a pixel loads the file again and the pixels then stay in memory. The check that
    // they were released therefore has to come before this line, and the file has to be there
    // still.
    EXPECT_EQ(picture->GetPixel(0, 0), (Color{0, 1, 0, 1})) << "read from the file again";
    EXPECT_FALSE(picture->pixelsReleased());

    // The move makes the next frame differ, so the mesh has to be drawn again at a time when its
    // arrays are empty.
    drawn->node()->SetPosition(Vector3(-2.5f, 0.0f, 0.0f));
    frame = Picture();
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(-2.5f, 0.0f, 0.0f)), Rgb(255, 0, 0)))
        << "drawn from the device's copy";
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(0.0f, -2.0f, 0.0f)), Rgb(255, 255, 0)));
    // Written after it was read again, the picture is the game's own: it shows the write and keeps it.
    picture->SetPixel(0, 0, Color{1, 0, 1, 1});
    picture->Apply();
    frame = Picture();
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(0.0f, 2.0f, 0.0f)), Rgb(255, 0, 255)));
    // After a write the file no longer holds what the picture shows. Reading it again would lose
    // the write, so the picture stops being reloadable and keeps its pixels from here on.
    EXPECT_FALSE(picture->reloadable());
    EXPECT_FALSE(picture->pixelsReleased());
}

// Unlike a picture from a file, this one has nowhere to get its pixels from again. Once they are
// dropped, reads give black and the device holds the sole copy of what was written.
TEST_F(GlRendererTest, AWrittenPictureMarkedSoDropsItsPixelsOnceUploadedAndKeepsWhatTheDeviceShows)
{
    Camera* camera = OrthoCamera();
    auto picture = std::make_shared<Texture2D>(2, 1);
    picture->filterMode = Texture::Filter::Point;
    picture->SetPixels({Color{0, 1, 0, 1}, Color{0, 0, 1, 1}});
    picture->Apply();
    picture->SetReleasedAfterUpload(true);
    auto look = std::make_shared<Material>("Unlit/Texture");
    look->SetMainTexture(picture);
    Drawn(QuadMesh(4.0f), look);
    const Vector3 left(-1.0f, 0.0f, 0.0f);
    const Vector3 right(1.0f, 0.0f, 0.0f);

    Image frame = Picture();
    EXPECT_TRUE(picture->pixelsReleased());
    EXPECT_EQ(picture->GetPixel(0, 0), Color::Black()) << "read as black";
    EXPECT_TRUE(Near(Seen(frame, *camera, left), Rgb(0, 255, 0)));
    EXPECT_TRUE(Near(Seen(frame, *camera, right), Rgb(0, 0, 255)));
    // A write starts from black, and only the written box goes to the device: the rest shows as it did.
    picture->SetPixel(1, 0, Color{1, 0, 0, 1});
    // The pixels in memory are now black but for the one just written. If the whole texture were
    // uploaded here, the left texel would turn from green to black.
    picture->Apply();
    frame = Picture();
    EXPECT_TRUE(Near(Seen(frame, *camera, left), Rgb(0, 255, 0)));
    EXPECT_TRUE(Near(Seen(frame, *camera, right), Rgb(255, 0, 0)));
    EXPECT_TRUE(picture->pixelsReleased()) << "dropped again once uploaded";
}

// Two textures with the same pixels are drawn in turn, one loaded from a file and one written by
// the game. The loaded one takes a quarter of the device memory, and the pictures must still be
// equal to the bit.
TEST_F(GlRendererTest, APictureWhiteButForItsAlphaIsKeptAsItsAlphaAndDrawsAsItsWholeSelf)
{
    // White in every pixel with an alpha that varies, as the fonts are; drawn blended, filtered and off the pixel
    // grid, so that every texel and every weight of the filter shows.
    Image white;
    white.width = white.height = 16;
    // The alpha goes up by 37 from texel to texel and by 11 more from row to row, wrapped at 256.
    // Texel 0 has 0, texel 16, the first of the second row, has 592 + 11 = 603, which wraps to 91.
    // Neighbours thus differ both ways, and a swapped or shifted row would show.
    for (int i = 0; i < 16 * 16; ++i)
        white.pixels.push_back(Color32{255, 255, 255, static_cast<uint8_t>((i * 37 + i / 16 * 11) % 256)});
    const std::string file = (std::filesystem::path(::testing::TempDir()) / "white-alpha.png").string();
    ASSERT_TRUE(white.WritePng(file));
    std::shared_ptr<Texture2D> fromFile = Texture2D::LoadPng(file);
    ASSERT_TRUE(fromFile);
    // The same pixels written by the game, which the device keeps whole.
    auto written = std::make_shared<Texture2D>(16, 16);
    written->SetPixels32(fromFile->pixels32());
    written->Apply();

    OrthoCamera(5.0f, ~0u, 0.0f, Color{0.2f, 0.5f, 0.7f, 1.0f});
    auto look = std::make_shared<Material>("Unlit/Transparent");
    look->SetColor(Color{1.0f, 0.8f, 0.3f, 1.0f});
    // The quad is 7.3 units or about 467 pixels wide, so a texel covers about 29.2 pixels. With
    // the odd position and the turn of 17 degrees below, pixels fall on many different places
    // between texel centres.
    MeshRenderer* drawn = Drawn(QuadMesh(7.3f), look, Vector3(0.37f, 0.21f, 0.0f));
    drawn->node()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, 17.0f));
    // Both pictures are taken with the same quad and the same material and only the texture is
    // exchanged, so a difference between two frames can come only from the texture.
    auto frameWith = [&](const std::shared_ptr<Texture2D>& picture) {
        look->SetMainTexture(picture);
        return Picture();
    };

    // The renderer may hold other textures already, so sizes are measured as growth from here.
    const int64_t before = window->renderer().textureBytes();
    const Image wholeFrame = frameWith(written);
    EXPECT_EQ(window->renderer().textureBytes() - before, 16 * 16 * 4);
    const Image alphaFrame = frameWith(fromFile);
    // The whole texture takes 16 x 16 x 4 = 1024 bytes and the one kept as alpha 256, which makes
    // 1280 together.
    EXPECT_EQ(window->renderer().textureBytes() - before, 16 * 16 * 4 + 16 * 16) << "a byte a texel";
    EXPECT_TRUE(alphaFrame.pixels == wholeFrame.pixels) << "the same picture, pixel for pixel";

    // Written by the game, the picture is kept whole again and shows its colours.
    for (const std::shared_ptr<Texture2D>& picture : {fromFile, written}) {
        // The written box is not white, so alpha alone can no longer stand for the picture and its
        // storage on the device has to change from one byte a texel to four.
        picture->SetPixels(4, 4, 3, 3, std::vector<Color>(9, Color{1.0f, 0.0f, 0.5f, 0.75f}));
        picture->Apply();
    }
    const Image wholeAgain = frameWith(written);
    const Image alphaAgain = frameWith(fromFile);
    // Both textures are whole now: 2 x 1024 = 2048 bytes. The 256 bytes of the alpha form must be
    // gone from the sum, not added to it.
    EXPECT_EQ(window->renderer().textureBytes() - before, 2 * 16 * 16 * 4);
    EXPECT_TRUE(alphaAgain.pixels == wholeAgain.pixels);
    // Without this, two pictures that both missed the write would pass the comparison above.
    EXPECT_FALSE(alphaAgain.pixels == alphaFrame.pixels) << "the write shows";
}

TEST_F(GlRendererTest, CpuWrittenTextureUploadsOnlyTheBoxWrittenSinceTheLastDraw)
{
    // 32 x 32 texels over 8 x 8 units: a texel is a quarter unit, 16 pixels.
    Camera* camera = OrthoCamera();
    auto texture = std::make_shared<Texture2D>(32, 32);
    texture->filterMode = Texture::Filter::Point;
    texture->SetPixels(std::vector<Color>(32 * 32, Color{0, 0, 1, 1}));
    texture->Apply();
    auto material = std::make_shared<Material>("Unlit/Texture");
    material->SetMainTexture(texture);
    Drawn(QuadMesh(8.0f), material);
    // Gives the world position of a texel's centre. Texel (0, 0) lies at -4 + 0.5 x 0.25 = -3.875
    // both ways, half a texel in from the quad's corner.
    auto texel = [](int x, int y) { return Vector3(-4.0f + (x + 0.5f) * 0.25f, -4.0f + (y + 0.5f) * 0.25f, 0.0f); };
    Picture();
    // The first draw has nothing on the device to build on, so it uploads all 1024 texels.
    EXPECT_EQ(window->renderer().lastFrame().texelsUploaded, 32 * 32);

    struct Case
    {
        const char* what;
        std::vector<Vector2Int> written;
        int64_t uploaded;
    };
    // The count is that of the box around the writes, not of the writes. The first case fills its
    // box, 2 wide and 3 high, so 6. The second writes two texels, but x 3 to 6 and y 28 to 30 make
    // a box of 4 x 3 = 12.
    const Case cases[] = {
        {"one block away from the origin", {{20, 5}, {21, 5}, {20, 6}, {21, 6}, {20, 7}, {21, 7}}, 6},
        {"two corners: their box", {{3, 28}, {6, 30}}, 4 * 3},
    };
    // Carried over from case to case, since the texture is the same one. After the second case the
    // texels of the first must still be red.
    std::vector<Color32> expected(32 * 32, Rgb(0, 0, 255));
    Color32 shown = Rgb(255, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Vector2Int p : c.written) {
            texture->SetPixel(p.x, p.y, ToColor(shown));
            // Rows lie one after the other from the bottom: (20, 5) is entry 5 x 32 + 20 = 180.
            expected[static_cast<size_t>(p.y * 32 + p.x)] = shown;
        }
        texture->Apply();
        Image frame = Picture();
        EXPECT_EQ(window->renderer().lastFrame().texelsUploaded, c.uploaded);
        // Every texel, written or not, inside the uploaded box or outside it.
        int wrong = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (!Near(Seen(frame, *camera, texel(x, y)), expected[static_cast<size_t>(y * 32 + x)]))
                    ++wrong;
        // Misses are counted and checked once, so a wrong upload gives one failure and not up to
        // 1024 of them.
        EXPECT_EQ(wrong, 0);
        // The second case writes green, which tells its texels from the red ones of the first.
        shown = Rgb(0, 255, 0);
    }
}

TEST_F(GlRendererTest, CameraAndRendererClipRectanglesLimitWhatIsDrawn)
{
    // The camera's clip: its left half only, clear included; the screen outside is black.
    Camera* camera = OrthoCamera(5.0f, ~0u, 0.0f, Color{1, 0, 0, 1});
    // The camera's clip is in pixels, and 568 is half of the window's 1136. The renderers' clips
    // below are in world units. Both are given as a corner and a size.
    camera->clipRect = Rect{0.0f, 0.0f, 568.0f, 640.0f};
    // A panel on the left: a big quad shown only in the world rectangle (-4, -1) to (-2, 1).
    Drawn(QuadMesh(6.0f), Solid({0, 1, 0, 1}), Vector3(-3.0f, 0.0f, 0.0f))->SetClipRect(Rect{-4.0f, -1.0f, 2.0f, 2.0f});
    // The same beside it, seen through its own, other rectangle.
    Drawn(QuadMesh(6.0f), Solid({0, 0, 1, 1}, "Unlit/Transparent"), Vector3(-3.0f, 0.0f, -1.0f))
        ->SetClipRect(Rect{-6.0f, 2.0f, 1.0f, 1.0f});

    Image frame = Picture();
    struct Case
    {
        Vector3 world;
        Color32 expected;
        const char* what;
    };
    // All points but the last lie within the area of both quads, which reach from x -6 to 0 and y
    // -3 to 3. Red at one of them therefore means that both clips cut there, not that a quad
    // ended.
    const Case cases[] = {
        {{-3.0f, 0.0f, 0.0f}, Rgb(0, 255, 0), "inside the panel's rectangle"},
        {{-3.0f, 1.5f, 0.0f}, Rgb(255, 0, 0), "above it: the camera's background"},
        {{-1.5f, 0.0f, 0.0f}, Rgb(255, 0, 0), "right of it, still on the quad"},
        {{-5.5f, 2.5f, 0.0f}, Rgb(0, 0, 255), "inside the other rectangle"},
        {{-4.5f, 2.5f, 0.0f}, Rgb(255, 0, 0), "beside the other rectangle"},
        {{3.0f, 0.0f, 0.0f}, Rgb(0, 0, 0), "outside the camera's clip"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Seen(frame, *camera, c.world), c.expected)) << c.what;
    // A clip that starts at 0 and is 568 wide has column 567 as its last. Row 600 is clear of the
    // quads, so the two neighbouring pixels compare the camera's background with the untouched
    // screen.
    EXPECT_TRUE(Near(frame.At(567, 600), Rgb(255, 0, 0)));
    EXPECT_TRUE(Near(frame.At(568, 600), Rgb(0, 0, 0))) << "the clip's right edge is exact";
}

// After the resize the same 10 units of height fill 480 pixels, so a unit is 48 pixels instead of
// 64 and the view is as wide as it is high.
TEST_F(GlRendererTest, AResizedWindowDrawsItsWholeNewSizeAndTellsTheGameFirst)
{
    Camera* camera = OrthoCamera(5.0f, ~0u, 0.0f, Color{0, 0, 1, 1});
    Drawn(QuadMesh(1.0f), Solid({1, 1, 1, 1}), Vector3(4.0f, 0.0f, 0.0f));
    std::vector<std::pair<int, int>> sizes;
    // The handler holds a reference to the local list above, so it has to be removed before this
    // test returns.
    const auto token = Screen::onSizeChanged().Add([&](int w, int h) { sizes.emplace_back(w, h); });
    Picture();
    window->Resize(480, 480);
    Image frame = Picture();
    // Removed before the checks, because a failing ASSERT leaves the test at once and would leave
    // the handler behind with a dead reference.
    Screen::onSizeChanged().Remove(token);
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{480, 480}}));
    ASSERT_EQ(frame.width, 480);
    ASSERT_EQ(frame.height, 480);
    // The four corner pixels show that the camera's background reaches the new edges and is not
    // cut off or left at the old size.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{479, 0}, std::pair{0, 479}, std::pair{479, 479}})
        EXPECT_TRUE(Near(frame.At(x, y), Rgb(0, 0, 255))) << x << ", " << y;
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
    // Square now: x 4 lies at 90% of the width, where the wide picture had it at 73%.
    EXPECT_TRUE(Near(frame.At(432, 240), Rgb(255, 255, 255)));
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(4.0f, 0.0f, 0.0f)), Rgb(255, 255, 255)));
}

// Follows two counters through a run of frames: whether a frame was drawn, and how many were
// presented. Without a change neither moves. An exposed window has to be presented again, and
// whether that needs a new drawing depends on whether the last frame was kept as a picture.
TEST_F(GlRendererTest, AnUnchangedFrameIsNeitherDrawnNorShownAndAnExposedWindowIsShownAgain)
{
    Application::SetTargetFrameRate(-1);
    window->KeepFramesAsPictures(false);
    Camera* camera = OrthoCamera();
    auto material = Solid({1, 0, 0, 1});
    MeshRenderer* quad = Drawn(QuadMesh(2.0f), material);
    for (int i = 0; i < 3; ++i) // the window's own first events come and go
        window->RunFrame();
    ASSERT_TRUE(window->renderer().drewToWindow()) << "straight into the window, kept nowhere else";
    // Counted from here, because the frames run above to settle the window presented some of their
    // own.
    int shown = window->presentedFrames();
    window->RunFrame();
    window->RunFrame();
    EXPECT_FALSE(Devices::lastFrameDrawn());
    EXPECT_EQ(window->presentedFrames(), shown);
    EXPECT_TRUE(quad->isVisible()) << "what was drawn last is still what is seen";

    // The system asked to see it again: a frame that went straight into the window did not outlive its swap, so
    // it is drawn again to be shown.
    SdlEvents::Window(SdlEvents::WindowChange::Exposed);
    window->RunFrame();
    EXPECT_TRUE(Devices::lastFrameDrawn());
    EXPECT_EQ(window->presentedFrames(), shown + 1);

    // Kept as pictures, the last frame reads back after it was shown and is shown again without being drawn.
    window->KeepFramesAsPictures(true);
    // The change of colour forces one drawing in the new mode, so there is a picture to keep
    // before the idle frame below.
    material->SetColor(Color{0, 1, 0, 1});
    window->RunFrame();
    EXPECT_FALSE(window->renderer().drewToWindow());
    shown = window->presentedFrames();
    window->RunFrame();
    EXPECT_FALSE(Devices::lastFrameDrawn());
    EXPECT_TRUE(Near(Seen(window->ReadFrame(), *camera, Vector3(0.0f)), Rgb(0, 255, 0))) << "the last picture stays";
    SdlEvents::Window(SdlEvents::WindowChange::Exposed);
    window->RunFrame();
    EXPECT_FALSE(Devices::lastFrameDrawn());
    // One more frame is presented while nothing is drawn, unlike the exposure above, where the
    // frame straight into the window had to be drawn again.
    EXPECT_EQ(window->presentedFrames(), shown + 1);
}

// Takes one busy scene both ways, through an off-screen picture and straight into the window, and
// compares the results. Time stands still in the later steps, so the particles cannot account for
// a difference.
TEST_F(GlRendererTest, AFrameDrawnStraightIntoTheWindowIsThePictureDrawnOffScreen)
{
    // Something of everything the screen shows: opaque and blended quads at equal and different depths, a texture,
    // a clipped renderer, a second camera over part of the view, text, particles and a blurred render texture.
    OrthoCamera(5.0f, ~(1u << 9), 0.0f, Color{0.2f, 0.3f, 0.4f, 1.0f});
    auto target = std::make_shared<RenderTexture>(64, 64, 16);
    Camera* filming = OrthoCamera(1.0f, 1u << 9, 0.0f, Color{0.0f, 0.0f, 1.0f, 1.0f});
    filming->targetTexture = target;
    // The blur works on the filming camera's texture, so the frame includes a pass that draws off
    // the screen even when the rest goes straight into the window.
    filming->node()->AddComponent<ImageBlur>()->radius = 3.0f;
    Drawn(QuadMesh(1.0f), Solid({1, 1, 0, 1}), Vector3(0.2f, 0.0f, 0.0f), 9);
    auto shown = std::make_shared<Material>("Unlit/Texture");
    shown->SetMainTexture(target);
    Drawn(QuadMesh(3.0f), shown, Vector3(-3.0f, 1.0f, 0.0f));
    auto texture = std::make_shared<Texture2D>(2, 2);
    texture->SetPixel(0, 0, Color{1, 0, 0, 1});
    texture->SetPixel(1, 1, Color{0, 1, 0, 1});
    texture->Apply();
    auto textured = Solid({1, 1, 1, 1});
    textured->SetMainTexture(texture);
    Drawn(QuadMesh(2.5f), textured, Vector3(2.0f, 2.0f, 1.0f));
    Drawn(QuadMesh(2.0f), Solid({0, 1, 1, 1}), Vector3(2.5f, 2.5f, 1.0f));
    Drawn(QuadMesh(3.0f), Solid({1, 0, 1, 0.5f}, "Unlit/Transparent"), Vector3(1.0f, 1.0f, -1.0f));
    // Overlaps the quad before it at the same depth, so the blended colour depends on the two
    // being drawn in the same order both ways.
    Drawn(QuadMesh(3.0f), Solid({1, 1, 1, 0.3f}, "Unlit/Transparent"), Vector3(1.5f, 0.5f, -1.0f));
    Drawn(QuadMesh(4.0f), Solid({0, 1, 0, 1}), Vector3(-2.0f, -2.5f, 0.0f))
        ->SetClipRect(Rect{-3.0f, -4.0f, 1.5f, 2.0f});
    Camera* inset = OrthoCamera(2.0f, ~(1u << 9), 1.0f, Color{0.5f, 0.0f, 0.0f, 1.0f});
    // Parts of the window, not pixels: the right 30% of the width and the lower 40% of the height.
    inset->rect = Rect{0.7f, 0.0f, 0.3f, 0.4f};
    auto* text = Node::Create("Label")->AddComponent<TextMesh>();
    std::shared_ptr<const Font> font;
    ASSERT_TRUE(Font::Load("fonts/DejaVuSans", font));
    text->SetFont(font);
    text->characterSize = 0.4f;
    text->SetText("Tide 42");
    text->node()->SetLocalPosition(Vector3(-4.0f, -1.0f, -2.0f));
    Node* sparks = Node::Create("Sparks");
    // Kept inactive while the settings go in, so that the system starts with them when the node is
    // switched on.
    sparks->SetActive(false);
    auto* particles = sparks->AddComponent<ParticleSystem>();
    particles->burstCount = 30;
    particles->startSpeed = 1.0f;
    particles->startSize = 0.4f;
    particles->startLifetime = 10.0f;
    particles->startColor = Color{1.0f, 0.6f, 0.2f, 0.7f};
    sparks->SetLocalPosition(Vector3(3.0f, -2.0f, -3.0f));
    sparks->SetActive(true);
    Picture();
    const auto [through, straight] = BothWays();
    EXPECT_TRUE(testing_support::SamePicture(straight, through));
    window->KeepFramesAsPictures(false);
    // A step of zero seconds draws without moving the particles, which fly at speed 1 and would
    // otherwise be elsewhere.
    Engine::Step(0.0f);
    EXPECT_TRUE(window->ReadFrame().pixels == straight.pixels) << "straight again, the same to the bit";

    // A window whose drawable is not the screen's size (a resize on its way) takes the frame through the picture,
    // which Present scales to the window.
    window->renderer().SetWindowSize(window->pixelWidth() + 16, window->pixelHeight());
    // The renderer now believes the window to be 16 pixels wider than the frame, so it must fall
    // back to the off-screen picture. What is read back then equals the earlier off-screen result.
    Engine::Step(0.0f);
    EXPECT_FALSE(window->renderer().drewToWindow());
    EXPECT_TRUE(window->ReadFrame().pixels == through.pixels);
    // After the events have been handled the sizes agree again and the next step goes straight
    // into the window.
    window->PumpEvents();
    Engine::Step(0.0f);
    EXPECT_TRUE(window->renderer().drewToWindow());
}

// The scale multiplies the texture coordinate, which runs from 0 to 1 across the quad. With scale
// 2 the right half of the quad asks for 1 to 2, and there the wrap mode decides what is seen.
TEST_F(GlRendererTest, SamplingFollowsFilterWrapAndTextureScale)
{
    struct Case
    {
        const char* what;
        Texture::Filter filter;
        Texture::Wrap wrap;
        float scale;
        float x;         // world x on a 4-unit quad from -2 to 2
        int expectedRed; // the texture is black on the left texel and white on the right
    };
    // At x 0.5 with scale 2 the coordinate is 2.5 / 4 x 2 = 1.25. Repeat takes that as 0.25, the
    // black texel, and clamp holds it at 1, the white one. At x -0.1 with scale 1 it is 0.475,
    // just left of the seam at 0.5. At x 0 bilinear lies midway between the texel centres and
    // gives 128.
    const Case cases[] = {
        {"point keeps texels whole", Texture::Filter::Point, Texture::Wrap::Clamp, 1.0f, -0.1f, 0},
        {"bilinear blends at the seam", Texture::Filter::Bilinear, Texture::Wrap::Clamp, 1.0f, 0.0f, 128},
        {"repeat shows the texture twice", Texture::Filter::Point, Texture::Wrap::Repeat, 2.0f, 0.5f, 0},
        {"clamp holds the edge", Texture::Filter::Point, Texture::Wrap::Clamp, 2.0f, 0.5f, 255},
    };
    Camera* camera = OrthoCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto texture = std::make_shared<Texture2D>(2, 1);
        texture->SetPixels32({{0, 0, 0, 255}, {255, 255, 255, 255}});
        texture->filterMode = c.filter;
        texture->wrapMode = c.wrap;
        auto material = std::make_shared<Material>("Unlit/Texture");
        material->SetMainTexture(texture);
        material->SetMainTextureScale(Vector2(c.scale, 1.0f));
        MeshRenderer* r = Drawn(QuadMesh(4.0f), material);
        Image frame = Picture();
        // A texel is 128 pixels wide here, so the blend changes by about 2 levels a pixel. The
        // tolerance of 6 allows for a pixel centre that lies beside the seam.
        EXPECT_NEAR(Seen(frame, *camera, Vector3(c.x, 0.0f, 0.0f)).r, c.expectedRed, 6);
        Destroy(r->node());
    }
}

// The draws of one camera set only the state that differs from the draw before: looks that differ from each other in
// one thing each, drawn in one frame, in the next, and with every instance moved along.
TEST_F(GlRendererTest, QuadsDrawnInOneFrameEachKeepTheirOwnLook)
{
    // A third of it across the quad: the left third blue, the right third green, the middle (all of it) red.
    auto threeTexels = std::make_shared<Texture2D>(3, 1);
    threeTexels->SetPixels32({{0, 0, 255, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}});
    threeTexels->filterMode = Texture::Filter::Point;
    auto red = std::make_shared<Texture2D>(1, 1);
    red->SetPixel(0, 0, {1.0f, 0.0f, 0.0f, 1.0f});
    red->Apply();
    // The quad's coordinate is multiplied by the scale and then moved by the offset. Scale 1/3
    // with offset 2/3 runs from 2/3 to 1 and shows just the right texel, green.
    const auto textured = [](std::shared_ptr<Texture2D> texture, float scale, float offset) {
        auto m = std::make_shared<Material>("Unlit/Texture");
        m->SetMainTexture(std::move(texture));
        m->SetMainTextureScale(Vector2(scale, 1.0f));
        m->SetMainTextureOffset(Vector2(offset, 0.0f));
        return m;
    };
    // Nothing but this flag separates the culled quad from the plain white mirrored one at the end
    // of the list.
    auto culled = Solid({1, 1, 1, 1});
    culled->cullBackFaces = true;
    struct Case
    {
        const char* what;
        std::shared_ptr<Material> material;
        std::vector<Color> vertexColors;
        bool mirrored;
        Color32 expected;
    };
    // State that leaks from one draw into another changes a colour here. Vertex colours left on
    // would tint the quad after them, and blending left on would halve the opaque quad of alpha
    // 0.5, which must come out at its full 255, 128, 0.
    const Case cases[] = {
        {"its own texture", textured(red, 1.0f, 0.0f), {}, false, Rgb(255, 0, 0)},
        {"the left texel", textured(threeTexels, 1.0f / 3.0f, 0.0f), {}, false, Rgb(0, 0, 255)},
        {"the same texture, the right texel",
         textured(threeTexels, 1.0f / 3.0f, 2.0f / 3.0f),
         {},
         false,
         Rgb(0, 255, 0)},
        {"vertex colours", Solid({1, 1, 1, 1}), std::vector<Color>(4, Color{1, 1, 0, 1}), false, Rgb(255, 255, 0)},
        {"none after some", Solid({0, 1, 1, 1}), {}, false, Rgb(0, 255, 255)},
        {"blended", Solid({1, 0, 1, 0.5f}, "Unlit/Transparent"), {}, false, Rgb(128, 0, 128)},
        {"opaque after blended", Solid({1, 0.5f, 0, 0.5f}), {}, false, Rgb(255, 128, 0)},
        {"mirrored and culled", culled, {}, true, Rgb(0, 0, 0)},
        {"mirrored, not culled", Solid({1, 1, 1, 1}), {}, true, Rgb(255, 255, 255)},
    };
    Camera* camera = OrthoCamera();
    std::vector<MeshRenderer*> quads;
    // Nine quads of one unit at steps of 1.1, from x -4.4 to 4.4. The gaps keep them from
    // touching, and the centre of each is the point checked.
    const auto at = [](size_t i) { return Vector3(-4.4f + 1.1f * static_cast<float>(i), 0.0f, 0.0f); };
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto mesh = QuadMesh(1.0f);
        mesh->SetColors(cases[i].vertexColors);
        quads.push_back(Drawn(mesh, cases[i].material, at(i)));
        if (cases[i].mirrored)
            quads.back()->node()->SetLocalScale(Vector3(-1.0f, 1.0f, 1.0f));
    }
    for (const char* frame : {"first frame", "second frame", "without the first quad"}) {
        SCOPED_TRACE(frame);
        // Without the first quad the rest have a different draw at the start, so a look that
        // relied on state set by the first would go wrong now.
        if (std::string(frame) == "without the first quad")
            quads.front()->SetEnabled(false);
        const Image picture = Picture();
        for (size_t i = std::string(frame) == "without the first quad" ? 1 : 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].what);
            EXPECT_TRUE(Near(Seen(picture, *camera, at(i)), cases[i].expected));
        }
    }
}

// A negative scale on one axis turns the winding of the triangles round, so a mirrored quad shows
// its back to the camera.
TEST_F(GlRendererTest, MirroredMeshesDrawUnlessTheirMaterialCullsBackFaces)
{
    struct Case
    {
        float scaleX;
        bool cull;
        bool drawn;
    };
    // The third case draws an unmirrored quad with culling on. It shows that the second one is
    // missing because of the mirroring and not because culling drops whatever it meets.
    const Case cases[] = {{-1.0f, false, true}, {-1.0f, true, false}, {1.0f, true, true}};
    Camera* camera = OrthoCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale x " << c.scaleX << ", cull " << c.cull);
        auto material = Solid({1, 1, 0, 1});
        material->cullBackFaces = c.cull;
        MeshRenderer* r = Drawn(QuadMesh(2.0f), material);
        r->node()->SetLocalScale(Vector3(c.scaleX, 1.0f, 1.0f));
        EXPECT_TRUE(Near(Seen(Picture(), *camera, Vector3(0.0f)), c.drawn ? Rgb(255, 255, 0) : Rgb(0, 0, 0)));
        Destroy(r->node());
    }
}

// A triangle takes the colour of the last index in its face: (0, 1, 2) that of corner 2, blue, and
// (0, 2, 3) that of corner 3, yellow. The same mesh with an ordinary shader is the counter-check.
TEST_F(GlRendererTest, FlatColoursGiveEachTriangleItsLastCornersColour)
{
    Shader flat;
    flat.name = "Test/FlatColours";
    flat.textures = {"_MainTex"};
    flat.colors = {"_Color"};
    flat.flatColors = true;
    flat.fragment = "void main() { fragColor = texture(_MainTex, MainUv()) * vColor; }\n";
    // Registered shaders outlast a test, so a repeated run in the same process finds the name
    // taken and must not register it again.
    if (!Shader::Find(flat.name))
        Shader::Register(flat);
    // Corners bottom-left, top-left, top-right, bottom-right; faces (0, 1, 2) above the diagonal, (0, 2, 3) below.
    const std::vector<Color> corners = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    const Vector3 nearBottomLeftAbove(-0.8f, -0.6f, 0.0f);
    const Vector3 nearBottomLeftBelow(-0.6f, -0.8f, 0.0f);
    Camera* camera = OrthoCamera();
    for (const char* shader : {"Test/FlatColours", "Unlit/Texture"}) {
        SCOPED_TRACE(shader);
        auto mesh = QuadMesh(2.0f);
        mesh->SetColors(corners);
        MeshRenderer* r = Drawn(mesh, Solid({1, 1, 1, 1}, shader));
        const Image frame = Picture();
        const Color32 above = Seen(frame, *camera, nearBottomLeftAbove);
        const Color32 below = Seen(frame, *camera, nearBottomLeftBelow);
        if (shader == flat.name) {
            EXPECT_TRUE(Near(above, Rgb(0, 0, 255))) << "the top-right corner's";
            EXPECT_TRUE(Near(below, Rgb(255, 255, 0))) << "the bottom-right corner's";
        } else {
            // Blended, mostly the bottom-left corner's red.
            EXPECT_GT(above.r, 150);
            // Above the diagonal the bottom-left corner weighs 0.8 and the others 0.1 each, so red
            // is about 204 and blue about 26. Below it yellow adds its own red, which makes about
            // 230.
            EXPECT_GT(below.r, 150);
            EXPECT_LT(above.b, 100);
        }
        Destroy(r->node());
    }
}

// A mesh that cannot be drawn leaves the rest of the frame alone and is reported once, not in each
// of the three frames.
TEST_F(GlRendererTest, InconsistentMeshIsSkippedWithOneLogLineUntilItIsMended)
{
    Camera* camera = OrthoCamera();
    auto mesh = QuadMesh(2.0f);
    mesh->SetTriangles({0, 1, 2, 0, 2, 7}); // an index past the vertices
    Drawn(mesh, Solid({1, 1, 1, 1}));
    // In place before the first picture, because the one line is written when the mesh is first
    // met.
    LogCapture log;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Near(Seen(Picture(), *camera, Vector3(0.0f)), Rgb(0, 0, 0)));
    EXPECT_EQ(log.Count("is not drawn"), 1);

    // Written attribute by attribute after a Clear, as the mesh editors do; whole by the frame's end.
    mesh->Clear();
    mesh->SetVertices(QuadMesh(2.0f)->vertices());
    mesh->SetUVs(QuadMesh(2.0f)->uv());
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    // Between the setters the mesh was incomplete, with vertices but no faces. That does no harm
    // as long as it fits together when the frame is drawn.
    EXPECT_TRUE(Near(Seen(Picture(), *camera, Vector3(0.0f)), Rgb(255, 255, 255)));
}

// Colours and vertices are each replaced while the other attributes stay as they were. The next
// frame must take up the new one without losing the others.
TEST_F(GlRendererTest, AttributeWrittenAloneReachesTheNextFrame)
{
    Camera* camera = OrthoCamera();
    auto mesh = QuadMesh(2.0f);
    mesh->SetColors(std::vector<Color>(4, Color{1, 0, 0, 1}));
    Drawn(mesh, Solid({1, 1, 1, 1}));
    EXPECT_TRUE(Near(Seen(Picture(), *camera, Vector3(0.0f)), Rgb(255, 0, 0)));
    mesh->SetColors(std::vector<Color>(4, Color{0, 0, 1, 1}));
    EXPECT_TRUE(Near(Seen(Picture(), *camera, Vector3(0.0f)), Rgb(0, 0, 255)));
    // Moving the vertices alone keeps the colours.
    auto moved = mesh->vertices();
    for (Vector3& v : moved)
        v.x += 3.0f;
    mesh->SetVertices(moved);
    // The quad now reaches from x 2 to 4. The origin is therefore clear of it and turns black if
    // the old vertices are really gone.
    Image frame = Picture();
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(3.0f, 0.0f, 0.0f)), Rgb(0, 0, 255)));
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(0.0f)), Rgb(0, 0, 0)));
}

// Each step changes one thing that places or shapes the quad: its own node, its parent, or the
// mesh it refers to. The old spot is checked too after each move, so a quad drawn twice would be
// found.
TEST_F(GlRendererTest, MovedNodesAndSwappedMeshesAreDrawnAsTheyAreNow)
{
    Camera* camera = OrthoCamera();
    Node* parent = Node::Create("Parent");
    MeshRenderer* r = Drawn(QuadMesh(1.0f), Solid({1, 1, 1, 1}), Vector3(0.0f), 0, parent);
    EXPECT_TRUE(Near(Seen(Picture(), *camera, Vector3(0.0f)), Rgb(255, 255, 255)));

    r->node()->SetLocalPosition(Vector3(2.0f, 0.0f, 0.0f));
    Image frame = Picture();
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(2.0f, 0.0f, 0.0f)), Rgb(255, 255, 255)));
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(0.0f)), Rgb(0, 0, 0)));

    parent->SetLocalPosition(Vector3(0.0f, 2.0f, 0.0f)); // the child moves with it
    frame = Picture();
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(2.0f, 2.0f, 0.0f)), Rgb(255, 255, 255)));
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(2.0f, 0.0f, 0.0f)), Rgb(0, 0, 0)));

    r->GetComponent<MeshFilter>()->SetSharedMesh(QuadMesh(3.0f));
    // The quad's centre is at (2, 2), so the 1-unit mesh ended at 2.5 and the 3-unit one reaches
    // 3.5. The point at 3.2 is covered by the new mesh alone.
    EXPECT_TRUE(Near(Seen(Picture(), *camera, Vector3(3.2f, 3.2f, 0.0f)), Rgb(255, 255, 255)));
    r->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
    // A filter without a mesh draws nothing and is not an error.
    EXPECT_TRUE(Near(Seen(Picture(), *camera, Vector3(2.0f, 2.0f, 0.0f)), Rgb(0, 0, 0)));
}

// Three cameras draw in order of depth into one window. The first clears it red, the second clears
// the right half green and draws no layer at all, and the third adds its quad on top.
TEST_F(GlRendererTest, ViewportsAndClearFlagsCompose)
{
    Camera* main = OrthoCamera(5.0f, 1u << 0, 0.0f, Color{1, 0, 0, 1});
    Drawn(QuadMesh(1.0f), Solid({1, 1, 1, 1}), Vector3(-6.0f, 0.0f, 0.0f));
    // The right half: cleared green by a second camera.
    Camera* right = OrthoCamera(5.0f, 0u, 1.0f, Color{0, 1, 0, 1});
    // Parts of the window again, so the green begins at pixel column 568.
    right->rect = Rect{0.5f, 0.0f, 0.5f, 1.0f};
    // An interface camera that clears depth only and draws layer 30 over everything.
    Camera* ui = OrthoCamera(5.0f, 1u << 30, 2.0f);
    ui->clearFlags = Camera::ClearFlags::Depth;
    Drawn(QuadMesh(1.0f), Solid({0, 0, 1, 1}), Vector3(4.0f, 0.0f, 0.0f), 30);

    Image frame = Picture();
    // Column 100 is about x -7.3, to the left of the white quad, so this is the first camera's
    // bare background.
    EXPECT_TRUE(Near(frame.At(100, 320), Rgb(255, 0, 0)));
    EXPECT_TRUE(Near(Seen(frame, *main, Vector3(-6.0f, 0.0f, 0.0f)), Rgb(255, 255, 255)));
    EXPECT_TRUE(Near(frame.At(1000, 100), Rgb(0, 255, 0)));
    // The interface camera covers the whole window and x 4 falls in the green half. The green
    // around the quad survives because this camera clears depth alone.
    EXPECT_TRUE(Near(Seen(frame, *ui, Vector3(4.0f, 0.0f, 0.0f)), Rgb(0, 0, 255)));
}

// Materials that are separate objects but differ only in colour must not split a batch, and each
// instance still has to show its own colour.
TEST_F(GlRendererTest, IdenticalMeshesDrawAsOneInstancedBatchWithTheirOwnColours)
{
    Camera* camera = OrthoCamera(5.0f);
    auto mesh = QuadMesh(0.1f);
    const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    std::vector<std::shared_ptr<Material>> materials;
    for (Color c : colours)
        materials.push_back(Solid(c));
    // 60 x 40 quads; each gets its own copy of one of three materials that differ only in colour.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            Drawn(mesh, materials[static_cast<size_t>((x + y) % 3)]->Copy(),
                  Vector3(-6.0f + 0.2f * static_cast<float>(x), -4.0f + 0.2f * static_cast<float>(y), 0.0f));
    Image frame = Picture();
    // All 60 x 40 = 2400 quads go out in a single draw, although each of them has its own material
    // object.
    EXPECT_EQ(window->renderer().lastFrame().batches, 1);
    EXPECT_EQ(window->renderer().lastFrame().instances, 2400);
    for (int y : {0, 17, 39})
        for (int x : {0, 31, 59}) {
            // The same rule that chose the material. For x 31, y 17 the sum is 48, which leaves 0,
            // so red; for x 59, y 39 it is 98, which leaves 2, so blue.
            const Color c = colours[(x + y) % 3];
            EXPECT_TRUE(
                Near(Seen(frame, *camera,
                          Vector3(-6.0f + 0.2f * static_cast<float>(x), -4.0f + 0.2f * static_cast<float>(y), 0)),
                     Rgb(int(c.r * 255), int(c.g * 255), int(c.b * 255))))
                << x << ", " << y;
        }
}

// The same scene is filmed with and without the blur, and single pixels on either side of one
// upright edge are compared.
TEST_F(GlRendererTest, BlurSoftensAnEdgeOfTheCameraTarget)
{
    auto target = std::make_shared<RenderTexture>(64, 64, 0);
    Camera* filming = OrthoCamera(1.0f, 1u << 9, 0.0f, Color::Black());
    filming->targetTexture = target;
    Drawn(QuadMesh(2.0f), Solid({1, 1, 1, 1}), Vector3(-1.0f, 0.0f, 0.0f), 9); // the left half white
    Picture();
    const Image sharp = window->renderer().ReadTexture(*target);
    filming->node()->AddComponent<ImageBlur>()->radius = 8.0f;
    Picture();
    const Image soft = window->renderer().ReadTexture(*target);

    // The camera shows 2 units in 64 pixels, so the quad's right side at x 0 falls between columns
    // 31 and 32. Column 30 is wholly white and column 33 wholly black.
    EXPECT_EQ(sharp.At(30, 32).r, 255);
    EXPECT_EQ(sharp.At(33, 32).r, 0);
    // Both columns have their centres 1.5 pixels from the edge, so they end on either side of the
    // middle value 128: softened, but still the brighter and the darker one.
    EXPECT_GT(soft.At(30, 32).r, 130);
    EXPECT_LT(soft.At(30, 32).r, 250);
    EXPECT_GT(soft.At(33, 32).r, 5);
    EXPECT_LT(soft.At(33, 32).r, 125);
    // Columns 4 and 60 are about 28 pixels from the edge, well beyond the radius of 8.
    EXPECT_EQ(soft.At(4, 32).r, 255) << "far from the edge nothing changes";
    EXPECT_EQ(soft.At(60, 32).r, 0);
}

TEST_F(GlRendererTest, ParticlesAreDrawnWhereTheyLive)
{
    Camera* camera = OrthoCamera();
    Node* n = Node::Create("Sparks");
    // The node is switched on after the settings are in, so that the burst is made with them.
    n->SetActive(false);
    auto* particles = n->AddComponent<ParticleSystem>();
    particles->burstCount = 8;
    particles->startSpeed = 0.0f;
    particles->startSize = 1.0f;
    particles->startLifetime = 10.0f;
    particles->startColor = Color{1, 0, 1, 1};
    n->SetActive(true);
    Image frame = Picture();
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(0.0f)), Rgb(255, 0, 255)));
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(1.0f, 0.0f, 0.0f)), Rgb(0, 0, 0)));
    // The particles would live for 10 seconds, so an empty next picture is the work of this call
    // and not of their age.
    particles->Clear();
    EXPECT_TRUE(Near(Seen(Picture(), *camera, Vector3(0.0f)), Rgb(0, 0, 0)));
}

TEST_F(GlRendererTest, TextMeshDrawsItsGlyphsInsideItsBounds)
{
    Camera* camera = OrthoCamera();
    Node* n = Node::Create("Label");
    auto* text = n->AddComponent<TextMesh>();
    text->characterSize = 0.5f;
    std::shared_ptr<const Font> font;
    ASSERT_TRUE(Font::Load("fonts/DejaVuSans", font));
    text->SetFont(font);
    ASSERT_NE(text->font(), nullptr);
    text->SetText("ЖЖЖ");
    // Taken before the first picture, so the text has to be laid out when its bounds are asked for
    // and not only when it is drawn.
    const Bounds b = text->bounds();
    Image frame = Picture();
    int lit = 0;
    const Vector3 lo = camera->WorldToScreenPoint(b.min());
    const Vector3 hi = camera->WorldToScreenPoint(b.max());
    for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
        for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x)
            lit += frame.At(x, y).r > 128;
    // A low bar on purpose: it asks for glyphs inside the bounds without depending on how their
    // edges are smoothed.
    EXPECT_GT(lit, 50);
    // Three pixels beyond the upper right corner nothing may be lit, so the bounds are not too
    // small there.
    EXPECT_TRUE(Near(frame.At(static_cast<int>(hi.x) + 3, static_cast<int>(hi.y) + 3), Rgb(0, 0, 0)));
}

// A small quad is drawn at a known point, and both directions of the camera's mapping are held
// against it: from the world to the pixel and from the pixel back to a ray.
TEST_F(GlRendererTest, ProjectionsPointAtWhatIsDrawn)
{
    struct Case
    {
        const char* what;
        bool orthographic;
        Vector3 cameraEuler;
        Vector3 point;
    };
    const Case cases[] = {
        {"orthographic", true, Vector3(0.0f), Vector3(2.5f, -1.5f, 0.0f)},
        {"perspective with pitch", false, Vector3(-30.0f, 0.0f, 0.0f), Vector3(-1.0f, 2.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera* camera = OrthoCamera();
        camera->orthographic = c.orthographic;
        camera->node()->SetLocalEulerAngles(c.cameraEuler);
        MeshRenderer* r = Drawn(QuadMesh(0.3f), Solid({0, 1, 1, 1}), c.point);
        Image frame = Picture();
        EXPECT_TRUE(Near(Seen(frame, *camera, c.point), Rgb(0, 255, 255)));
        // The ray through that pixel passes the drawn point.
        const Vector3 screen = camera->WorldToScreenPoint(c.point);
        const Ray ray = camera->ScreenPointToRay(screen);
        // The distance along the ray to the place nearest the point. This holds for a direction of
        // length 1; with another length the check below would fail even for a ray that hits.
        const float along = glm::dot(c.point - ray.origin, ray.direction);
        EXPECT_LT(glm::length(ray.GetPoint(along) - c.point), 1e-3f);
        Destroy(r->node());
        Destroy(camera->node());
    }
}

// The upper half of the view is red and the lower half blue, so the first and last rows of the
// file tell which way up it was written.
TEST_F(GlRendererTest, ScreenshotPngHasTheTopRowFirst)
{
    OrthoCamera(5.0f, ~0u, 0.0f, Color{0, 0, 1, 1});
    // The quad is 20 units high around y 10, so it begins at y 0 and is cut off by the top of the
    // view.
    Drawn(QuadMesh(20.0f), Solid({1, 0, 0, 1}), Vector3(0.0f, 10.0f, 0.0f)); // the top half red
    const Image frame = Picture();
    const std::string path = (std::filesystem::temp_directory_path() / "tideholm-gl-shot.png").string();
    ASSERT_TRUE(frame.WritePng(path));
    int w = 0;
    int h = 0;
    int channels = 0;
    // Asks for four bytes a pixel whatever the file holds, which the offsets below rely on.
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 1136);
    EXPECT_EQ(h, 640);
    EXPECT_TRUE(Near(Color32{png[0], png[1], png[2], 255}, Rgb(255, 0, 0))) << "first row: the top";
    // Start of the last row: 639 rows of 1136 pixels of 4 bytes, which is byte 2903616.
    const size_t last = (static_cast<size_t>(h - 1) * static_cast<size_t>(w)) * 4;
    EXPECT_TRUE(Near(Color32{png[last], png[last + 1], png[last + 2], 255}, Rgb(0, 0, 255)));
    // The buffer belongs to stb_image and has to be given back through its own function.
    stbi_image_free(png);
    std::filesystem::remove(path);
}

TEST_F(GlRendererTest, CountedFrameGivesTheFragmentsThatPassTheDepthTestPerScreenPixel)
{
    // The window is 1136 x 640 and the camera shows 17.75 x 10 units: a 40-unit quad covers it, one 20 units wide at
    // x -10 its left half, a 10-unit one at (-5, -5) its bottom-left quarter.
    struct Quad
    {
        float size;
        Vector3 at;
        const char* shader;
        int layer;
    };
    struct Case
    {
        const char* what;
        std::vector<Quad> quads; // made in this order
        double expected;
    };
    const Vector3 middle(0.0f);
    // The figure is fragments divided by the window's 727040 pixels. A full quad gives 1.0 and one
    // over the left half adds 0.5. The hidden opaque quad adds nothing, because its fragments fail
    // the depth test behind the nearer one.
    const Case cases[] = {
        {"one opaque quad over the screen", {{40.0f, middle, "Unlit/Texture", 0}}, 1.0},
        {"nothing drawn: the clear is no fragment", {}, 0.0},
        {"a see-through quad over its left half",
         {{40.0f, middle, "Unlit/Texture", 0}, {20.0f, Vector3(-10.0f, 0.0f, -1.0f), "Unlit/Transparent", 0}},
         1.5},
        {"an opaque quad hidden behind a nearer one drawn first",
         {{40.0f, Vector3(0.0f, 0.0f, -1.0f), "Unlit/Texture", 0},
          {40.0f, Vector3(0.0f, 0.0f, 1.0f), "Unlit/Texture", 0}},
         1.0},
        {"the interface camera's quads count too",
         {{40.0f, middle, "Unlit/Texture", 0}, {10.0f, Vector3(-5.0f, -5.0f, 0.0f), "Unlit/Transparent", 30}},
         1.25},
        {"what a camera draws into a texture does not",
         {{40.0f, middle, "Unlit/Texture", 0}, {40.0f, middle, "Unlit/Texture", 9}},
         1.0},
    };
    // Layers 30 and 9 are left to the two cameras below, so that no quad is counted by two
    // cameras.
    OrthoCamera(5.0f, ~((1u << 30) | (1u << 9)));
    Camera* ui = OrthoCamera(5.0f, 1u << 30, 1.0f);
    ui->clearFlags = Camera::ClearFlags::Depth;
    Camera* filming = OrthoCamera(5.0f, 1u << 9);
    filming->targetTexture = std::make_shared<RenderTexture>(64, 64, 16);
    window->renderer().SetCountOverdraw(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Node*> made;
        for (const Quad& q : c.quads)
            made.push_back(Drawn(QuadMesh(q.size), Solid({1, 1, 1, 0.5f}, q.shader), q.at, q.layer)->node());
        // The figures are all that is wanted here, so a frame is run without asking for its
        // picture.
        Frame();
        EXPECT_NEAR(window->renderer().lastFrame().overdraw, c.expected, 1e-3);
        for (Node* n : made)
            Destroy(n);
    }
    window->renderer().SetCountOverdraw(false);
}

// Goes from plain frames to counted ones and back twice. A counted frame must give its figure
// without disturbing what is on the screen.
TEST_F(GlRendererTest, CountedFramesLeaveTheScreenAsTheLastUncountedFrameDrewIt)
{
    Camera* camera = OrthoCamera();
    auto material = Solid({1, 0, 0, 1});
    Drawn(QuadMesh(2.0f), material);
    EXPECT_TRUE(Near(Seen(Picture(), *camera, Vector3(0.0f)), Rgb(255, 0, 0)));
    // -1 means that nothing was counted. Zero would not do, since it is the true result for a
    // frame without quads.
    EXPECT_EQ(window->renderer().lastFrame().overdraw, -1.0) << "not counted unless asked";

    window->renderer().SetCountOverdraw(true);
    material->SetColor(Color{0, 1, 0, 1});
    Image frame = Picture();
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(0.0f)), Rgb(255, 0, 0))) << "the counted frame is not shown";
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(3.0f, 0.0f, 0.0f)), Rgb(0, 0, 0)));
    // Kept for the comparison at the end. The quad covers 128 x 128 pixels of 727040, about
    // 0.0225.
    const double first = window->renderer().lastFrame().overdraw;
    EXPECT_GT(first, 0.0);

    // The engine took the counted frame for drawn: the next one draws when something changes.
    window->renderer().SetCountOverdraw(false);
    // The change is needed: the engine holds the last frame to be drawn already and would
    // otherwise leave the screen red.
    material->SetColor(Color{0, 0, 1, 1});
    EXPECT_TRUE(Near(Seen(Picture(), *camera, Vector3(0.0f)), Rgb(0, 0, 255)));
    EXPECT_EQ(window->renderer().lastFrame().overdraw, -1.0);

    // Switched off, counting let its picture go; switched on again, it makes another and counts the same.
    window->renderer().SetCountOverdraw(true);
    material->SetColor(Color{0, 1, 0, 1});
    Picture();
    // Colour has no part in the count, so the same quad in the same place must give exactly the
    // earlier figure.
    EXPECT_DOUBLE_EQ(window->renderer().lastFrame().overdraw, first);
    window->renderer().SetCountOverdraw(false);
}

} // namespace
