#include <gtest/gtest.h>

#include <memory>

#include "platform/Render.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "tests/support/WindowFixture.h"
#include "ui/UIFont.h"
#include "ui/UITextRenderer.h"

using namespace platform;
using testing_support::Near;
using testing_support::OrthoCamera;
using testing_support::Rgb;
using testing_support::Seen;

namespace {

using TextRendererWindowTest = testing_support::WindowTest;

// The window shows each letter's cell of the font texture where the layout puts its quad, the right way up (row 0 of
// the grid at the top of the picture), coloured by the text's colour.
TEST_F(TextRendererWindowTest, GlyphsShowTheirTexelsTheRightWayUp)
{
    auto texture = Resources::LoadTexture("fonts/DejaVuSansGrid");
    ASSERT_TRUE(texture);
    auto* font = Node::Create("font")->AddComponent<ui::UIFont>();
    ASSERT_TRUE(font->Load("fonts/DejaVuSansGrid"));

    Camera* camera = OrthoCamera();
    Node* n = Node::Create("text");
    n->SetActive(false);
    n->AddComponent<MeshFilter>();
    auto material = std::make_shared<Material>("Unlit/Transparent");
    material->SetTexture("_MainTex", texture);
    n->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    auto* text = n->AddComponent<ui::UITextRenderer>();
    text->font = font;
    text->fontSize = 8.0f;
    text->anchor = ui::TextParser::Middle;
    text->alignment = ui::TextParser::Center;
    text->colorSource = Color{1, 0, 0, 1};
    text->textSource = "Бq";
    n->SetActive(true);

    const Image picture = Picture();
    const Mesh& mesh = *n->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_EQ(mesh.vertexCount(), 8);
    const int w = texture->width();
    const int h = texture->height();
    const int32_t codes[] = {0x411, 'q'};
    int inked = 0;
    int clear = 0;
    for (int glyph = 0; glyph < 2; ++glyph) {
        const Vector3 lo = mesh.vertexData()[4 * glyph];     // bottom left
        const Vector3 hi = mesh.vertexData()[4 * glyph + 2]; // top right
        // The letter's strip of its cell, from the font alone.
        const int32_t index = font->GlyphIndex(codes[glyph]);
        const float cw = 1.0f / static_cast<float>(font->xCount);
        const float ch = 1.0f / static_cast<float>(font->yCount);
        const float k = font->GetKerning(index);
        const float left = static_cast<float>(index % font->xCount) * cw + (cw - cw * k) / 2.0f;
        const float bottom = 1.0f - static_cast<float>(index / font->xCount + 1) * ch;
        // Magnified many times, the pixel at a texel's centre shows that texel alone: alpha times red over black.
        for (int ty = 0; ty < h; ++ty)
            for (int tx = 0; tx < w; ++tx) {
                const float fx = ((static_cast<float>(tx) + 0.5f) / static_cast<float>(w) - left) / (cw * k);
                const float fy = ((static_cast<float>(ty) + 0.5f) / static_cast<float>(h) - bottom) / ch;
                if (fx < 0.05f || fx > 0.95f || fy < 0.05f || fy > 0.95f)
                    continue;
                const int a = texture->pixels32()[static_cast<size_t>(ty * w + tx)].a;
                const Vector3 world(lo.x + (hi.x - lo.x) * fx, lo.y + (hi.y - lo.y) * fy, 0.0f);
                EXPECT_TRUE(Near(Seen(picture, *camera, world), Rgb(a, 0, 0), 12))
                    << "glyph " << glyph << " texel " << tx << "," << ty << " alpha " << a;
                inked += a == 255;
                clear += a == 0;
            }
    }
    EXPECT_GT(inked, 20);
    EXPECT_GT(clear, 20);
}

} // namespace
