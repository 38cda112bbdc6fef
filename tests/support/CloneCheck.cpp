/*
 * Turns a node subtree into plain text and uses that text to check that working on a clone leaves
 * its original untouched. A clone case builds an original, clones it, takes the text of the
 * original, lets the clone act for some frames, then takes the text again and compares the two.
 * Whatever the text leaves out cannot make the comparison fail, so the describing helpers decide
 * what the check covers.
 */
#include "tests/support/CloneCheck.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"
#include "platform/TextMesh.h"

namespace testing_support {

using namespace platform;

namespace {

std::ostream& operator<<(std::ostream& out, Vector3 v)
{
    return out << '(' << v.x << ' ' << v.y << ' ' << v.z << ')';
}

std::ostream& operator<<(std::ostream& out, Vector2 v)
{
    return out << '(' << v.x << ' ' << v.y << ')';
}

std::ostream& operator<<(std::ostream& out, Color c)
{
    return out << '(' << c.r << ' ' << c.g << ' ' << c.b << ' ' << c.a << ')';
}

std::ostream& operator<<(std::ostream& out, Quaternion q)
{
    return out << '(' << q.x << ' ' << q.y << ' ' << q.z << ' ' << q.w << ')';
}

// Elements need no separator because each prints its own parentheses. An empty list still prints
// its label, as in " uv[]", which keeps it distinct from " no mesh".
template <class T> void List(std::ostream& out, const char* label, const std::vector<T>& values)
{
    out << ' ' << label << '[';
    for (const T& v : values)
        out << v;
    out << ']';
}

void DescribeMesh(std::ostream& out, const Mesh* mesh)
{
    if (!mesh) {
        out << " no mesh";
        return;
    }
    List(out, "v", mesh->vertexData());
    List(out, "uv", mesh->uvData());
    List(out, "c", mesh->colorData());
}

// The casts are separate tests, not an else chain, so a component matching several types adds a
// part for each. One that matches none shows just its type name and enabled state.
void DescribeComponent(std::ostream& out, Component* c)
{
    out << "  " << c->TypeName() << (c->enabled() ? "" : " disabled");
    if (auto* filter = dynamic_cast<MeshFilter*>(c))
        DescribeMesh(out, filter->sharedMesh().get());
    // A null material prints as the clear colour rather than being skipped, so the number of slots
    // stays visible.
    if (auto* renderer = dynamic_cast<Renderer*>(c))
        for (const auto& m : renderer->sharedMaterials())
            out << " material" << (m ? m->color() : Color::Clear());
    if (auto* text = dynamic_cast<TextMesh*>(c)) {
        out << " text '" << text->text() << "'";
        DescribeMesh(out, text->mesh().get());
    }
    if (auto* camera = dynamic_cast<Camera*>(c))
        out << ' ' << camera->orthographicSize << ' ' << camera->depth << camera->backgroundColor << ' '
            << camera->renderCount << (camera->targetTexture ? " texture" : "");
    if (auto* source = dynamic_cast<AudioSource*>(c))
        out << ' ' << (source->clip ? source->clip->name : "-") << ' ' << source->volume << ' ' << source->pitch
            << (source->isPlaying() ? " playing" : "");
    if (auto* animator = dynamic_cast<Animator*>(c))
        out << ' ' << animator->currentClip() << ' ' << animator->clipTime() << ' ' << animator->speed;
    if (auto* particles = dynamic_cast<ParticleSystem*>(c))
        out << ' ' << particles->particleCount() << (particles->isPlaying() ? " playing" : "");
    if (auto* box = dynamic_cast<BoxCollider*>(c))
        out << ' ' << box->center << box->size;
    if (auto* rect = dynamic_cast<RectCollider*>(c))
        out << ' ' << rect->center << rect->size;
    out << '\n';
}

// Writes a node, then its components, then its children, so reordering children changes the text.
// A node at depth 2 is indented four spaces.
void DescribeNode(std::ostream& out, Node* n, int depth)
{
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << n->name() << (n->activeSelf() ? "" : " inactive")
        << " layer " << n->layer() << ' ' << n->localPosition() << n->localRotation() << n->localScale() << '\n';
    for (int i = 0; i < n->componentCount(); ++i)
        DescribeComponent(out, n->component(i));
    for (int i = 0; i < n->childCount(); ++i)
        DescribeNode(out, n->child(i), depth + 1);
}

void Freeze(Node* root)
{
    root->Visit([](Node& n) {
        for (int i = 0; i < n.componentCount(); ++i)
            n.component(i)->SetEnabled(false);
        return true;
    });
}

} // namespace

std::string Describe(Node* root)
{
    std::ostringstream out;
    DescribeNode(out, root, 0);
    return out.str();
}

void RunCloneCase(const CloneCase& c, CloneOrigin origin)
{
    Node* original = origin == CloneOrigin::Template ? Engine::BuildDormant(c.build) : c.build();
    ASSERT_NE(original, nullptr);
    Ref<Node> kept(original);
    Engine::Step();
    Ref<Node> clone(Instantiate(original, nullptr));
    ASSERT_TRUE(clone);
    // This has to precede the first description, since the enabled state is part of the text.
    if (origin == CloneOrigin::Live)
        Freeze(original);
    const std::string before = Describe(original);
    Engine::Step();
    ASSERT_TRUE(clone) << "the clone died before it was used";
    c.change(clone.get());
    Engine::StepFrames(3);
    // Describe takes a raw pointer, so the original must be known to be alive before it is read
    // again.
    ASSERT_TRUE(kept) << "the original died";
    EXPECT_EQ(Describe(original), before) << "the clone changed its original";
    if (c.check)
        c.check(original, clone.get());
}

// The result becomes part of a gtest test name, so kind may hold only letters, digits and
// underscores and must be unique within its suite. "Camera" with Live gives
// "CameraFromLiveObject".
std::string CloneCaseName(const CloneCase& c, CloneOrigin origin)
{
    return c.kind + (origin == CloneOrigin::Live ? "FromLiveObject" : "FromTemplate");
}

} // namespace testing_support
