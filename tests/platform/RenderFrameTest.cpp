#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/Application.h"
#include "platform/Devices.h"
#include "platform/ImageBlur.h"
#include "platform/Input.h"
#include "platform/ParticleSystem.h"
#include "platform/Renderers.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

// What one change acts on: a camera looking at a textured quad under a parent, and a second camera, off.
struct Stage
{
    Camera* camera = nullptr;
    Camera* spare = nullptr;
    Node* parent = nullptr;
    MeshRenderer* renderer = nullptr;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<RenderTexture> target;

    Stage()
    {
        camera = Node::Create("camera")->AddComponent<Camera>();
        camera->node()->AddComponent<ImageBlur>();
        spare = Node::Create("spare")->AddComponent<Camera>();
        target = std::make_shared<RenderTexture>(8, 8);
        spare->targetTexture = target;
        spare->SetEnabled(false);
        parent = Node::Create("parent");
        Node* n = Node::Create("quad", parent);
        mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
        mesh->SetTriangles({0, 1, 2});
        n->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        renderer = n->AddComponent<MeshRenderer>();
        texture = std::make_shared<Texture2D>(4, 4);
        material = std::make_shared<Material>();
        material->SetMainTexture(texture);
        renderer->SetSharedMaterial(material);
    }
    ~Stage()
    {
        Destroy(camera->node());
        Destroy(spare->node());
        Destroy(parent);
    }
};

class RenderFrameTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Devices::SetSkipUnchangedFrames(true);
    }
    void TearDown() override
    {
        Devices::SetSkipUnchangedFrames(false);
        Application::SetQualityLevel(6);
        EngineTest::TearDown();
    }
    // Whether the next frame draws the camera.
    static bool Draws(Camera& camera)
    {
        const int before = camera.renderCount;
        Engine::Step();
        EXPECT_EQ(Devices::lastFrameDrawn(), camera.renderCount != before);
        return camera.renderCount != before;
    }
};

TEST_F(RenderFrameTest, EveryChangeThatShowsDrawsOneFrameAndAStillSceneDrawsNone)
{
    struct Case
    {
        const char* what;
        std::function<void(Stage&)> change;
    };
    const Case cases[] = {
        {"mesh vertices",
         [](Stage& s) {
             s.mesh->SetVertices({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}});
         }},
        {"mesh colours", [](Stage& s) { s.mesh->SetColors(std::vector<Color>(3, Color::Black())); }},
        {"material colour",
         [](Stage& s) {
             s.material->SetColor(Color{1, 0, 0, 1});
         }},
        {"material offset", [](Stage& s) { s.material->SetMainTextureOffset(Vector2(0.5f, 0.0f)); }},
        {"material queue", [](Stage& s) { s.material->renderQueue = 5; }},
        {"material culling", [](Stage& s) { s.material->cullBackFaces = true; }},
        {"material shader", [](Stage& s) { s.material->SetShader("Unlit/Transparent"); }},
        {"texture applied",
         [](Stage& s) {
             s.texture->SetPixel(1, 1, Color::White());
             s.texture->Apply();
         }},
        {"texture filter", [](Stage& s) { s.texture->filterMode = Texture::Filter::Point; }},
        {"texture wrap", [](Stage& s) { s.texture->wrapMode = Texture::Wrap::Repeat; }},
        {"render texture released", [](Stage& s) { s.target->Release(); }},
        {"renderer disabled", [](Stage& s) { s.renderer->SetEnabled(false); }},
        {"renderer material", [](Stage& s) { s.renderer->SetSharedMaterial(std::make_shared<Material>()); }},
        {"renderer own material", [](Stage& s) { s.renderer->material(); }},
        {"renderer clip",
         [](Stage& s) {
             s.renderer->SetClipRect(Rect{0, 0, 1, 1});
         }},
        {"mesh holder", [](Stage& s) { s.renderer->GetComponent<MeshFilter>()->SetSharedMesh(nullptr); }},
        {"node moved", [](Stage& s) { s.renderer->node()->SetLocalPosition(Vector3(1, 0, 0)); }},
        {"parent turned", [](Stage& s) { s.parent->SetLocalEulerAngles(Vector3(0, 0, 30)); }},
        {"node layer", [](Stage& s) { s.renderer->node()->SetLayer(3); }},
        {"node deactivated", [](Stage& s) { s.renderer->node()->SetActive(false); }},
        {"node destroyed", [](Stage& s) { Destroy(s.renderer->node()); }},
        {"renderer added",
         [](Stage& s) {
             Node* n = Node::Create("more", s.parent);
             n->AddComponent<MeshFilter>()->SetSharedMesh(s.mesh);
             n->AddComponent<MeshRenderer>();
         }},
        {"camera background", [](Stage& s) { s.camera->backgroundColor = Color::Black(); }},
        {"camera size", [](Stage& s) { s.camera->orthographicSize = 2.0f; }},
        {"camera mask", [](Stage& s) { s.camera->cullingMask = 1u; }},
        {"camera viewport",
         [](Stage& s) {
             s.camera->rect = Rect{0, 0, 0.5f, 1};
         }},
        {"camera clip",
         [](Stage& s) {
             s.camera->clipRect = Rect{0, 0, 10, 10};
         }},
        {"camera moved", [](Stage& s) { s.camera->node()->SetLocalPosition(Vector3(0, 0, -3)); }},
        {"camera blur", [](Stage& s) { s.camera->GetComponent<ImageBlur>()->radius = 9.0f; }},
        {"camera enabled", [](Stage& s) { s.spare->SetEnabled(true); }},
        {"camera target", [](Stage& s) { s.camera->targetTexture = s.target; }},
        {"camera rendered on demand", [](Stage& s) { s.spare->Render(); }},
        {"screen size", [](Stage&) { InputInjection::ScreenSize(800, 600); }},
        {"multisampling", [](Stage&) { Application::SetQualityLevel(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputInjection::ScreenSize(1136, 640);
        Application::SetQualityLevel(6);
        Stage stage;
        Camera& camera = *stage.camera;
        EXPECT_TRUE(Draws(camera)) << "the first frame of a scene";
        EXPECT_FALSE(Draws(camera)) << "nothing changed";
        EXPECT_FALSE(Draws(camera));
        c.change(stage);
        EXPECT_TRUE(Draws(camera));
        EXPECT_FALSE(Draws(camera)) << "once drawn, the change is old";
    }
}

TEST_F(RenderFrameTest, WritingWhatIsThereAlreadyIsNoChange)
{
    Stage s;
    s.material->SetColor(Color{0, 1, 0, 1});
    s.renderer->SetClipRect(Rect{0, 0, 1, 1});
    EXPECT_TRUE(Draws(*s.camera));
    s.material->SetColor(Color{0, 1, 0, 1});
    s.material->SetMainTexture(s.texture);
    s.material->renderQueue = 0;
    s.texture->filterMode = Texture::Filter::Bilinear;
    s.renderer->SetClipRect(Rect{0, 0, 1, 1});
    s.renderer->node()->SetLayer(0);
    s.camera->orthographicSize = s.camera->orthographicSize;
    // An animation writing the pose it wrote last frame, on a node and on its parent.
    Node* quad = s.renderer->node();
    quad->localToWorldMatrix();
    const uint32_t matrix = quad->matrixVersion();
    for (Node* n : {quad, s.parent}) {
        n->SetLocalPosition(n->localPosition());
        n->SetLocalRotation(n->localRotation());
        n->SetLocalScale(n->localScale());
    }
    EXPECT_FALSE(Draws(*s.camera));
    quad->localToWorldMatrix();
    EXPECT_EQ(quad->matrixVersion(), matrix);
    // Equal is not the same: a -0 is written as it is.
    quad->SetLocalPosition(Vector3(-0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(std::signbit(quad->localPosition().x));
}

TEST_F(RenderFrameTest, LiveParticlesDrawEveryFrameAndTheirEndOnceMore)
{
    Stage s;
    Node* n = Node::Create("sparks");
    n->SetActive(false);
    auto* sparks = n->AddComponent<ParticleSystem>();
    sparks->burstCount = 3;
    sparks->startLifetime = 0.1f;
    n->SetActive(true);
    EXPECT_TRUE(Draws(*s.camera));
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_TRUE(Draws(*s.camera)) << frame;
    Engine::StepFrames(10);
    ASSERT_EQ(sparks->particleCount(), 0);
    EXPECT_FALSE(Draws(*s.camera)) << "the frame without them was drawn while they died";
}

TEST_F(RenderFrameTest, HeadlessDrawsEveryFrameUnlessAsked)
{
    Devices::SetSkipUnchangedFrames(false);
    Stage s;
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_TRUE(Draws(*s.camera)) << frame;
}

} // namespace
