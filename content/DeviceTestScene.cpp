/*
 * Builds a scene in which each object shows one ability of the renderer: vertex colours, sharp
 * textures, mirrored scale, rendering to a texture, blur, blending, layer masks, particles and
 * text. Layers decide which camera sees what. Two cameras film a square into textures that quads
 * in the main view display, and an interface camera lays the caption over the main picture.
 * ScreenPoint turns a place in the main view into pixels, using the same kOrthoSize as the main
 * camera.
 */
#include "content/DeviceTestScene.h"

#include <algorithm>
#include <memory>

#include "platform/Font.h"
#include "platform/ImageBlur.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"

namespace content {

using namespace platform;

namespace {

constexpr int kFilmLayer = 9;
// No camera below has this layer in its mask.
constexpr int kHiddenLayer = 8;
constexpr int kInterfaceLayer = 30;

// The corners run bottom-left, top-left, top-right, bottom-right, and colours must come in that
// order. The triangles are clockwise for a camera on the negative z side, where MakeCamera puts
// it.
std::shared_ptr<Mesh> Quad(float size, std::vector<Color> colors = {})
{
    const float h = size * 0.5f;
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{-h, -h, 0.0f}, {-h, h, 0.0f}, {h, h, 0.0f}, {h, -h, 0.0f}});
    m->SetUVs({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    m->SetColors(std::move(colors));
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

Node* Drawn(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vector3 position,
            int layer = 0)
{
    Node* n = Node::Create(name);
    n->SetLocalPosition(position);
    n->SetLayer(layer);
    n->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    n->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return n;
}

// The size is half the height of the view in world units. A greater depth draws later, which is
// how the interface comes over the main picture.
Camera* MakeCamera(const char* name, float size, uint32_t mask, float depth)
{
    Node* n = Node::Create(name);
    n->SetLocalPosition(Vector3(0.0f, 0.0f, -10.0f));
    auto* c = n->AddComponent<Camera>();
    c->orthographicSize = size;
    c->cullingMask = mask;
    c->depth = depth;
    return c;
}

std::shared_ptr<Material> Colored(const char* shader, Color color)
{
    auto m = std::make_shared<Material>(shader);
    m->SetColor(color);
    return m;
}

} // namespace

// Holds for a camera centred on the origin, with y counted from the bottom. With kOrthoSize 5 and
// a screen of 1600 by 1000, a unit is 100 pixels, so (1, -2) lands on (900, 300).
Vector2 DeviceTestLayout::ScreenPoint(Vector2 world, int screenWidth, int screenHeight)
{
    const float unit = static_cast<float>(screenHeight) / (2.0f * kOrthoSize);
    return Vector2(static_cast<float>(screenWidth) * 0.5f + world.x * unit,
                   static_cast<float>(screenHeight) * 0.5f + world.y * unit);
}

void BuildDeviceTestScene(Scene&)
{
    using L = DeviceTestLayout;
    Camera* main = MakeCamera("Main Camera", L::kOrthoSize,
                              ~((1u << kFilmLayer) | (1u << kHiddenLayer) | (1u << kInterfaceLayer) | (1u << 31)), 0);
    main->isMain = true;
    main->backgroundColor = L::kBackground;

    // The view is 640 units high, so the caption at y = -270 sits 50 above the bottom edge. Only
    // depth is cleared; clearing colour would wipe the main camera's picture.
    Camera* ui = MakeCamera("Interface Camera", 320.0f, 1u << kInterfaceLayer, 1);
    ui->clearFlags = Camera::ClearFlags::Depth;

    // Filmed into a render texture: an orange square turned by 30 degrees on teal.
    auto film = std::make_shared<RenderTexture>(128, 128, 16);
    Camera* filming = MakeCamera("Film Camera", 1.0f, 1u << kFilmLayer, 0);
    filming->targetTexture = film;
    filming->backgroundColor = L::kFilmBackground;
    // Turned by 30 degrees, the square reaches 0.6 * (0.87 + 0.5), about 0.82 from the centre, and
    // so fits within the film camera's 1.0.
    Node* subject =
        Drawn("Filmed", Quad(1.2f), Colored("Unlit/Texture", {1.0f, 0.55f, 0.0f, 1.0f}), Vector3(0.0f), kFilmLayer);
    subject->SetLocalEulerAngles(Vector3(0.0f, 0.0f, 30.0f));
    // The blur gets its own camera and texture, so the sharp film stays available beside it.
    auto blurred = std::make_shared<RenderTexture>(128, 128, 16);
    Camera* blurring = MakeCamera("Blur Camera", 1.0f, 1u << kFilmLayer, 1);
    blurring->targetTexture = blurred;
    blurring->backgroundColor = L::kFilmBackground;
    blurring->node()->AddComponent<ImageBlur>()->radius = 12.0f;

    // Red bottom-left, green top-left, blue top-right, yellow bottom-right: a flipped or turned
    // picture shows at once.
    Drawn("Gradient", Quad(3.0f, {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}}),
          std::make_shared<Material>("Unlit/Texture"), Vector3(L::kGradientQuad, 0.0f));

    auto checker = std::make_shared<Texture2D>(8, 8, Texture2D::Format::RGB24);
    // Point filtering keeps the squares' edges hard when 8 pixels are stretched over the quad.
    checker->filterMode = Texture::Filter::Point;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            checker->SetPixel(x, y, (x + y) % 2 ? Color{0.95f, 0.95f, 0.95f, 1.0f} : Color{0.2f, 0.2f, 0.7f, 1.0f});
    checker->SetPixel(0, 0, Color{1.0f, 0.0f, 0.0f, 1.0f}); // row 0 is the bottom: this one sits bottom-left
    checker->Apply();
    auto checkerMaterial = std::make_shared<Material>("Unlit/Texture");
    checkerMaterial->SetMainTexture(checker);
    Drawn("Checker", Quad(3.0f), checkerMaterial, Vector3(L::kCheckerQuad, 0.0f));
    // Mirrored by a negative scale: its winding turns round, and it must still be drawn.
    Drawn("Mirrored", Quad(3.0f), checkerMaterial, Vector3(L::kMirroredQuad, 0.0f))
        ->SetLocalScale(Vector3(-1.0f, 1.0f, 1.0f));

    auto filmMaterial = std::make_shared<Material>("Unlit/Texture");
    filmMaterial->SetMainTexture(film);
    Drawn("Film", Quad(3.0f), filmMaterial, Vector3(L::kFilmedQuad, 0.0f));
    auto blurMaterial = std::make_shared<Material>("Unlit/Texture");
    blurMaterial->SetMainTexture(blurred);
    Drawn("Blurred Film", Quad(3.0f), blurMaterial, Vector3(L::kBlurredQuad, 0.0f));

    // Blending: the half-transparent blue square lies in front (nearer the camera) though it is made first.
    Drawn("Blend Front", Quad(2.0f), Colored("Unlit/Transparent", {0.0f, 0.0f, 1.0f, 0.5f}),
          Vector3(L::kBlendQuads + Vector2(0.5f, -0.5f), -1.0f));
    // The squares overlap in a unit square around kBlendQuads. Sorted by distance, it shows half
    // blue over red, (0.5, 0, 0.5); drawn in order of creation, the opaque red would hide the
    // blue.
    Drawn("Blend Back", Quad(2.0f), Colored("Unlit/Transparent", {1.0f, 0.0f, 0.0f, 1.0f}),
          Vector3(L::kBlendQuads + Vector2(-0.5f, 0.5f), 0.0f));

    // Magenta in the picture means that a camera ignored its culling mask.
    Drawn("Hidden", Quad(3.0f), Colored("Unlit/Texture", {1.0f, 0.0f, 1.0f, 1.0f}), Vector3(L::kHiddenQuad, 0.0f),
          kHiddenLayer);

    Node* sparks = Node::Create("Sparks");
    sparks->SetLocalPosition(Vector3(L::kParticles, 0.0f));
    auto* particles = sparks->AddComponent<ParticleSystem>();
    particles->looping = true;
    particles->duration = 1.0f;
    particles->burstCount = 24;
    // At 30 a second and 1.5 seconds of life, the steady flow alone keeps about 45 sparks alive.
    particles->emissionRate = 30.0f;
    particles->startLifetime = 1.5f;
    particles->startSpeed = 1.0f;
    particles->startSize = 0.35f;
    particles->startColor = Color{1.0f, 0.9f, 0.3f, 1.0f};
    particles->alphaOverLifetime = AnimationCurve::Linear({{0.0f, 1.0f}, {1.0f, 0.0f}});
    // A soft round spark, written on the CPU.
    auto spark = std::make_shared<Texture2D>(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The centre lies between pixels, at 7.5. Pixel (7, 7) gets an alpha of about 0.91; a
            // corner is at 1.33, which would give a negative alpha, hence the clamp.
            const float d = glm::length(Vector2(static_cast<float>(x) - 7.5f, static_cast<float>(y) - 7.5f)) / 8.0f;
            spark->SetPixel(x, y, Color{1.0f, 1.0f, 1.0f, std::clamp(1.0f - d, 0.0f, 1.0f)});
        }
    }
    spark->Apply();
    particles->material = std::make_shared<Material>("Unlit/Transparent");
    particles->material->SetMainTexture(spark);

    Node* caption = Node::Create("Caption");
    caption->SetLayer(kInterfaceLayer);
    caption->SetLocalPosition(Vector3(0.0f, -270.0f, 0.0f));
    auto* text = caption->AddComponent<TextMesh>();
    text->characterSize = 8.0f;
    std::shared_ptr<const Font> font;
    if (const LoadResult loaded = Font::Load("fonts/DejaVuSans", font); !loaded)
        Log(loaded.ToString());
    text->SetFont(font);
    // The second line needs glyphs beyond ASCII: Cyrillic, angle quotes, a dash and an ellipsis.
    // The line break also tests text of more than one line.
    text->SetText("Device test: Tideholm 0123456789\nПроверка устройств: «ёжик» — ЖЩЫЯ…");
}

} // namespace content
