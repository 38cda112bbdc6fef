/*
 * Checks custom shaders registered at run time by drawing quads in the fixture's window and
 * reading one pixel back from the picture. Each test registers a shader under a name, makes a
 * material by that same name, and compares the pixel at the world origin with an expected colour.
 * One shader compiles and turns texture alphas and a float into colour channels. The other cannot
 * compile, so its test looks at the log and at the rest of the frame.
 */
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/Render.h"
#include "tests/support/WindowFixture.h"

using namespace platform;
using testing_support::Drawn;
using testing_support::Near;
using testing_support::OnePixel;
using testing_support::OrthoCamera;
using testing_support::QuadMesh;
using testing_support::Rgb;
using testing_support::Seen;
using testing_support::Solid;

namespace {

class ShaderRegistrationTest : public testing_support::WindowTest
{
};

TEST_F(ShaderRegistrationTest, ShaderRegisteredAfterTheWindowOpensDrawsWithItsUnsetTextures)
{
    // Shows what it reads: red the mask's alpha, green the overlay's, blue the float.
    Shader probe;
    probe.name = "Test/Probe";
    probe.textures = {"_MainTex", "_OverTex", "_MaskTex"};
    probe.colors = {"_Color"};
    probe.floats = {"_Gain"};
    probe.overlays = {"_OverTex"};
    probe.fragment = R"(
uniform sampler2D _OverTex;
uniform vec4 _OverTex_ST;
uniform sampler2D _MaskTex;
uniform vec4 _MaskTex_ST;
uniform float _Gain;
void main()
{
    fragColor = vec4(texture(_MaskTex, vUv0).a, texture(_OverTex, vUv0).a, _Gain, 1.0);
}
)";
    ASSERT_NE(Shader::Register(probe), nullptr);

    struct Case
    {
        const char* what;
        float overAlpha; // below 0: left unset
        float maskAlpha; // below 0: left unset
        float gain;
        Color32 expected;
    };
    // The gain of 0.5 lands in blue as 0.5 * 255 = 127.5, rounded to 128.
    const Case cases[] = {
        {"unset: the overlay reads clear, the mask white", -1.0f, -1.0f, 0.5f, Rgb(255, 0, 128)},
        {"an opaque overlay", 1.0f, -1.0f, 0.0f, Rgb(255, 255, 0)},
        {"a clear mask", -1.0f, 0.0f, 1.0f, Rgb(0, 0, 255)},
    };
    Camera* camera = OrthoCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto material = std::make_shared<Material>("Test/Probe");
        if (c.overAlpha >= 0.0f)
            material->SetTexture("_OverTex", OnePixel({1, 1, 1, c.overAlpha}));
        if (c.maskAlpha >= 0.0f)
            material->SetTexture("_MaskTex", OnePixel({1, 1, 1, c.maskAlpha}));
        material->SetFloat("_Gain", c.gain);
        MeshRenderer* quad = Drawn(QuadMesh(2.0f), material);
        EXPECT_TRUE(Near(Seen(Picture(), *camera, Vector3(0.0f)), c.expected));
        // Takes this case's quad away before the next is drawn at the same place, or the next
        // reading could come from the old one.
        Destroy(quad->node());
    }
}

TEST_F(ShaderRegistrationTest, ShaderThatDoesNotBuildDrawsNothingAndIsReportedOnce)
{
    Shader broken;
    broken.name = "Test/Broken";
    broken.textures = {"_MainTex"};
    broken.fragment = "void main() { fragColor = notDeclared; }\n";
    // Registering gives back a shader even for source that cannot compile; the failure is expected
    // to show only once pictures are taken.
    ASSERT_NE(Shader::Register(broken), nullptr);
    Camera* camera = OrthoCamera();
    // This red quad covers the pixel that is read, so red there shows that the broken quad left
    // nothing on it.
    Drawn(QuadMesh(4.0f), Solid({1, 0, 0, 1}), Vector3(0.0f, 0.0f, 1.0f));
    Drawn(QuadMesh(2.0f), std::make_shared<Material>("Test/Broken"));

    // Capture starts before the first picture and spans two, so a report made on every frame would
    // count 2.
    LogCapture log;
    Picture();
    const Image frame = Picture();
    EXPECT_EQ(log.Count("Test/Broken"), 1);
    EXPECT_TRUE(Near(Seen(frame, *camera, Vector3(0.0f)), Rgb(255, 0, 0))) << "the rest of the frame still draws";
}

} // namespace
