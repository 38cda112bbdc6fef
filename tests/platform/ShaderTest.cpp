/*
 * Checks the process-wide shader registry and what materials get from it. A helper builds one
 * complete definition; the tests register it under their own names, then look it up with Find or
 * All and through materials that name it. Definitions outlive a test, so what is registered here
 * adds to what later tests in the same run see, and counts of the whole registry can only be lower
 * bounds. Pointers are compared as identities, because callers may hold on to what Register
 * returned.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Render.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

// Shaders stay registered for the whole run, so each test names its own.
Shader Glow(const std::string& name)
{
    Shader s;
    // All the fields get a non-empty or true value, so that the refusal cases below can each clear
    // or replace one and be sure the definition really differs.
    s.name = name;
    s.textures = {"_MainTex", "_GlowTex"};
    s.colors = {"_Color"};
    s.floats = {"_Gain"};
    s.transparent = true;
    s.overlays = {"_GlowTex"};
    s.fragment = "void main() { fragColor = vColor; }\n";
    return s;
}

class ShaderTest : public testing_support::EngineTest
{
};

TEST_F(ShaderTest, MaterialsOfARegisteredShaderKeepItsProperties)
{
    static int run = 0; // a name of its own each time the test runs in one process
    const std::string name = "Test/GlowEarly" + std::to_string(run++);
    auto texture = std::make_shared<Texture2D>(1, 1);
    {
        LogCapture log;
        Material early(name);
        EXPECT_EQ(early.shader().name, "Unlit/Texture") << "an unknown shader draws unlit";
        // Unlit/Texture declares only _MainTex, so a value set under _GlowTex is dropped and reads
        // back as null.
        early.SetTexture("_GlowTex", texture);
        EXPECT_EQ(early.GetTexture("_GlowTex"), nullptr);
        EXPECT_TRUE(log.Contains("unknown shader " + name));
    }
    const Shader* glow = Shader::Register(Glow(name));
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(Shader::Find(name), glow);

    Material material(name);
    EXPECT_EQ(&material.shader(), glow);
    material.SetTexture("_GlowTex", texture);
    material.SetFloat("_Gain", 0.25f);
    EXPECT_EQ(material.GetTexture("_GlowTex"), texture);
    EXPECT_EQ(material.GetFloat("_Gain"), 0.25f);
    // The copy carries the property values along and refers to the same texture object, not to a
    // duplicate of it.
    EXPECT_EQ(material.Copy()->GetTexture("_GlowTex"), texture);
}

TEST_F(ShaderTest, ANameIsRegisteredOnceWithOneDefinition)
{
    // Registering an equal definition returns the existing shader, so this also holds when the
    // test is repeated in one process.
    const Shader* first = Shader::Register(Glow("Test/GlowOnce"));
    ASSERT_NE(first, nullptr);
    struct Case
    {
        const char* what;
        std::function<void(Shader&)> change;
        bool accepted;
    };
    const Case cases[] = {
        {"the same definition again", [](Shader&) {}, true},
        {"other textures", [](Shader& s) { s.textures.push_back("_MaskTex"); }, false},
        {"other colours", [](Shader& s) { s.colors.clear(); }, false},
        {"other floats", [](Shader& s) { s.floats = {"_Radius"}; }, false},
        {"opaque", [](Shader& s) { s.transparent = false; }, false},
        {"no overlays", [](Shader& s) { s.overlays.clear(); }, false},
        {"another fragment", [](Shader& s) { s.fragment = "void main() { fragColor = vec4(1.0); }\n"; }, false},
        {"an engine shader's name", [](Shader& s) { s.name = "Unlit/Texture"; }, false},
        {"no name", [](Shader& s) { s.name.clear(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting again from the accepted definition leaves one difference per case, so a refusal
        // can only come from the field that the case changed.
        Shader shader = Glow("Test/GlowOnce");
        c.change(shader);
        LogCapture log;
        const Shader* got = Shader::Register(shader);
        if (c.accepted) {
            EXPECT_EQ(got, first);
            // Repeating a definition is silent, while a refusal logs exactly one line; an extra
            // message on either path fails the test.
            EXPECT_TRUE(log.Lines().empty());
        } else {
            EXPECT_EQ(got, nullptr);
            EXPECT_EQ(log.Lines().size(), 1u);
        }
    }
    EXPECT_EQ(*Shader::Find("Test/GlowOnce"), Glow("Test/GlowOnce")) << "the first definition stays";
    const Shader* unlit = Shader::Find("Unlit/Texture");
    ASSERT_NE(unlit, nullptr);
    // One case above offered a definition with its own fragment and a _GlowTex under this name.
    // The empty fragment and single texture show that the engine's shader was not overwritten.
    EXPECT_TRUE(unlit->fragment.empty());
    EXPECT_EQ(unlit->textures, std::vector<std::string>{"_MainTex"});
}

TEST_F(ShaderTest, RegisteringMoreNeverMovesAKnownShader)
{
    const Shader* held = Shader::Register(Glow("Test/GlowHeld"));
    ASSERT_NE(held, nullptr);
    Material material("Test/GlowHeld");
    // Enough registrations to make a container that stores shaders by value in one growing block
    // move them, which would leave both the held pointer and the material's reference dangling.
    for (int i = 0; i < 200; ++i)
        ASSERT_NE(Shader::Register(Glow("Test/GlowMore" + std::to_string(i))), nullptr);
    EXPECT_EQ(Shader::Find("Test/GlowHeld"), held);
    EXPECT_EQ(&material.shader(), held);
    EXPECT_EQ(material.shader().name, "Test/GlowHeld");

    // The engine's own first, then in the order registered.
    const std::vector<const Shader*> all = Shader::All();
    // Three engine shaders, the held one and the 200 from the loop make 204. More are allowed,
    // since other tests of the run may have registered theirs.
    ASSERT_GE(all.size(), 3u + 201u);
    EXPECT_EQ(all[0]->name, "Unlit/Texture");
    EXPECT_EQ(all[1]->name, "Unlit/Transparent");
    EXPECT_EQ(all[2]->name, "Hidden/Blur");
    auto at = [&](const std::string& name) {
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i]->name == name)
                return i;
        // An absent name yields the size, one past the last valid index.
        return all.size();
    };
    EXPECT_LT(at("Test/GlowHeld"), at("Test/GlowMore0"));
    // Nothing else registers during the loop, so number 199 stands exactly 199 places after number
    // 0.
    EXPECT_EQ(at("Test/GlowMore0") + 199, at("Test/GlowMore199"));
}

} // namespace
