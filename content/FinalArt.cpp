/*
 * Makes small white textures pixel by pixel, wraps them in transparent materials and hangs them on
 * node trees for two effects. PortalTemplate registers BuildPortal under its key on first use and
 * then loads it from Resources, while MakeFireworks builds a new, separate tree at every call.
 * Inside that tree a rocket and its bursts are kept as inactive templates, wired to the display
 * component that is returned. The caller places the display and must activate its node itself.
 */
#include "content/FinalArt.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/MeshBuilder.h"
#include "platform/Curve.h"
#include "platform/ParticleSystem.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"

namespace content {

using platform::Color;
using platform::Node;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr const char* kPortal = "FinalArt/Portal";
constexpr int kTextureSide = 64;

// A ring of the given relative radius and width on a transparent square, brightest along its middle line.
std::shared_ptr<platform::Texture2D> RingTexture(float radius, float width)
{
    // Distances are relative to half the side, so 1 is the middle of an edge. Width is the reach
    // to either side of the middle line and must not be zero: radius 0.78 with width 0.2 lights
    // 0.58 to 0.98 and so ends just inside the square.
    auto texture = std::make_shared<platform::Texture2D>(kTextureSide, kTextureSide);
    const float half = static_cast<float>(kTextureSide) * 0.5f;
    for (int y = 0; y < kTextureSide; ++y)
        for (int x = 0; x < kTextureSide; ++x) {
            // The added 0.5 measures from the pixel's centre: columns 0 and 63 both lie 31.5 from
            // the middle, which keeps the ring symmetrical.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half) / half;
            // The clamp must come before the squaring below. In a corner d is about 1.39, which
            // gives about -2 for the outer ring; squared, that would turn positive and light the
            // corner.
            const float a = std::clamp(1.0f - std::abs(d - radius) / width, 0.0f, 1.0f);
            texture->SetPixel(x, y, Color{1.0f, 1.0f, 1.0f, a * a});
        }
    texture->Apply();
    return texture;
}

// A soft round spark.
std::shared_ptr<platform::Texture2D> SparkTexture()
{
    auto texture = std::make_shared<platform::Texture2D>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The middle of 16 pixels lies at 7.5, between two of them. The four central pixels
            // get an alpha of about 0.91, and the corners, at d of about 1.33, are clamped to 0.
            const float d = std::hypot(static_cast<float>(x) - 7.5f, static_cast<float>(y) - 7.5f) / 8.0f;
            texture->SetPixel(x, y, Color{1.0f, 1.0f, 1.0f, std::clamp(1.0f - d, 0.0f, 1.0f)});
        }
    texture->Apply();
    return texture;
}

// The textures carry only white and a shape in alpha, so one texture can serve materials of
// different colours. Each call makes a new material.
std::shared_ptr<platform::Material> Glow(const std::shared_ptr<platform::Texture2D>& texture, Color color)
{
    auto material = std::make_shared<platform::Material>("Unlit/Transparent");
    material->SetMainTexture(texture);
    material->SetColor(color);
    return material;
}

Node* Plane(const std::string& name, Node* parent, float size, std::shared_ptr<platform::Material> material)
{
    Node* node = Node::Create(name, parent);
    node->AddComponent<platform::MeshFilter>()->SetSharedMesh(
        foundation::MeshBuilder::CreatePlane(Vector2(size), platform::Vector4(0.0f, 0.0f, 1.0f, 1.0f)));
    node->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return node;
}

Node* BuildPortal()
{
    Node* root = Node::Create("Portal");
    auto* portal = root->AddComponent<foundation::PortalEffect>();
    portal->time = 2.0f;
    portal->openTime = 0.7f;
    // Open fast, hold, close.
    portal->scaleCurve = platform::AnimationCurve::Linear({{0.0f, 0.0f}, {0.3f, 1.0f}, {0.75f, 1.0f}, {1.0f, 0.0f}});
    // Both ends keep z at 1, so only width and height differ between the closed and the open
    // portal.
    portal->minScale = Vector3(0.0f, 0.0f, 1.0f);
    portal->maxScale = Vector3(1.0f, 1.0f, 1.0f);
    // In front of the row's art, the outer ring behind the inner one.
    Node* outer = Plane("Outer Ring", root, 2.4f, Glow(RingTexture(0.78f, 0.2f), Color{0.55f, 0.2f, 0.85f, 0.9f}));
    outer->SetLocalPosition(Vector3(0.0f, 0.3f, -0.3f));
    Node* inner = Plane("Inner Ring", root, 1.6f, Glow(RingTexture(0.55f, 0.35f), Color{0.2f, 0.95f, 0.6f, 0.85f}));
    // The slightly lower z puts this ring nearer the camera. The two overlap a little: the inner
    // one fades out at 0.9 * 0.8 = 0.72 from the centre, the outer one begins at 0.58 * 1.2 =
    // 0.70.
    inner->SetLocalPosition(Vector3(0.0f, 0.3f, -0.32f));
    portal->elements = {outer, inner};
    return root;
}

// Shared by the trail and the showers. What differs between them comes in as arguments; the caller
// sets looping and emission rate itself when it wants a steady stream.
platform::ParticleSystem* Sparks(Node* node, Color color, int burst, float speed, float life, float size,
                                 const std::shared_ptr<platform::Texture2D>& spark)
{
    auto* particles = node->AddComponent<platform::ParticleSystem>();
    particles->burstCount = burst;
    particles->startSpeed = speed;
    particles->startLifetime = life;
    particles->startSize = size;
    particles->startColor = color;
    particles->alphaOverLifetime = platform::AnimationCurve::Linear({{0.0f, 1.0f}, {1.0f, 0.0f}});
    particles->sizeOverLifetime = platform::AnimationCurve::Linear({{0.0f, 1.0f}, {1.0f, 0.4f}});
    // White, because the hue is already in startColor.
    particles->material = Glow(spark, Color::White());
    return particles;
}

} // namespace

// Null when the template cannot be loaded. No copy is made here, so the result is for
// instantiating from.
foundation::PortalEffect* PortalTemplate()
{
    if (!platform::Resources::HasTemplate(kPortal))
        platform::Resources::RegisterTemplate(kPortal, BuildPortal);
    Node* original = platform::Resources::Load(kPortal);
    return original ? original->GetComponent<foundation::PortalEffect>() : nullptr;
}

foundation::FireworkSystem* MakeFireworks(Node* parent, Vector3 at, float unit, int32_t layer)
{
    const std::shared_ptr<platform::Texture2D> spark = SparkTexture();
    Node* root = Node::Create("Fireworks", parent);
    // Off before anything is added, so that the display is fully wired by the time its node first
    // becomes active.
    root->SetActive(false);
    root->SetLocalPosition(at);

    // The templates stay inactive under the display; the pool makes the copies that fly.
    Node* templates = Node::Create("Templates", root);
    // Needed besides the root's own switch, which the caller turns on later.
    templates->SetActive(false);
    Node* rocketNode = Node::Create("Rocket", templates);
    auto* rocket = rocketNode->AddComponent<foundation::Firework>();
    rocket->damping = platform::AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    // Lengths and speeds are multiplied by unit, times and angles are not, so the display keeps
    // its proportions at any scale: at a unit of 45 this is -67.5.
    rocket->gravity = Vector3(0.0f, -1.5f * unit, 0.0f);
    platform::ParticleSystem* trail = Sparks(Node::Create("Trail", rocketNode), Color{1.0f, 0.85f, 0.5f, 1.0f}, 0,
                                             0.2f * unit, 0.6f, 0.25f * unit, spark);
    trail->looping = true;
    trail->emissionRate = 40.0f;
    rocket->trailEffect = trail;
    for (const Color color :
         {Color{1.0f, 0.35f, 0.3f, 1.0f}, Color{0.4f, 0.8f, 1.0f, 1.0f}, Color{1.0f, 0.9f, 0.35f, 1.0f}}) {
        Node* burst = Node::Create("Burst", templates);
        auto* effect = burst->AddComponent<foundation::AutoRemoveEffect>();
        // Longer than the sparks' life of 1.2, so a shower has faded out before its node goes.
        effect->delay = 1.6f;
        Sparks(burst, color, 80, 2.0f * unit, 1.2f, 0.32f * unit, spark);
        rocket->explosions.emplace_back(effect);
    }

    auto* display = root->AddComponent<foundation::FireworkSystem>();
    display->fireworkTemplate = rocket;
    display->speed = foundation::Interval{20.0f * unit, 24.0f * unit};
    display->time = foundation::Interval{1.2f, 1.6f};
    display->delay = foundation::Interval{0.4f, 0.9f};
    display->angle = 4.0f;
    // Gives the layer to the whole tree, templates included. This has to follow the creation of
    // the last node, since one added afterwards would miss the layer and could be drawn by the
    // wrong camera.
    std::vector<Node*> open{root};
    while (!open.empty()) {
        Node* next = open.back();
        open.pop_back();
        next->SetLayer(layer);
        for (int i = 0; i < next->childCount(); ++i)
            open.push_back(next->child(i));
    }
    return display;
}

} // namespace content
