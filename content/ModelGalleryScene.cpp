/*
 * Lays out every model that loads in a grid of cells and keeps each one playing through its clips.
 * BuildModelGalleryScene takes the names from ModelNames, registers any template still missing,
 * puts an instance in each cell, and measures it before scaling and centring it. After that the
 * work is done per frame: GalleryModel moves its model on to the next clip, and GalleryFit sizes
 * the camera to the window. The cells and the camera's area both take their row count from Rows,
 * so they agree about the grid's height.
 */
#include "content/ModelGalleryScene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/ModelTemplates.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Font.h"
#include "platform/Log.h"
#include "platform/ModelAnimation.h"
#include "platform/Node.h"
#include "platform/Numbers.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "platform/Time.h"

namespace content {

using namespace platform;

namespace {

// The grid's camera leaves this layer out of its mask and the interface camera draws nothing else,
// so the caption is not affected by the tilt or the fitting of the grid.
constexpr int kInterfaceLayer = 30;

// Plays the clips of its node's animator one after another, entering each as the game does (trigger, bool or
// plainly), and takes the events they raise so that none goes unanswered.
class GalleryModel final : public Component
{
    PLATFORM_COMPONENT(GalleryModel)
    PLATFORM_METHODS(Component,
                     PLATFORM_METHOD(OnStepAnimation) PLATFORM_METHOD(OnAttackAnimation)
                         PLATFORM_METHOD(OnHitAnimationComplete) PLATFORM_METHOD(OnAttackAnimationComplete)
                             PLATFORM_METHOD(OnFireAnimationComplete) PLATFORM_METHOD(OnDamageAnimationComplete)
                                 PLATFORM_METHOD(OnDieAnimationComplete) PLATFORM_METHOD(OnActionComplete)
                                     PLATFORM_METHOD(OnFire) PLATFORM_METHOD(OnFireComplete))
public:
    void OnStepAnimation() {}
    void OnAttackAnimation() {}
    void OnHitAnimationComplete() {}
    void OnAttackAnimationComplete() {}
    void OnFireAnimationComplete() {}
    void OnDamageAnimationComplete() {}
    void OnDieAnimationComplete() {}
    void OnActionComplete() {}
    void OnFire() {}
    void OnFireComplete() {}

protected:
    // Runs a countdown in left, which starts at zero, so the first clip is entered on the first
    // update. A looping clip of 0.5 s is shown for 1.6 s (twice its length would be only 1.0), a
    // clip of 0.5 s that ends for 1.1 s.
    void Update() override
    {
        Animator* animator = node()->GetComponent<Animator>();
        // The test for an empty list also protects the remainder by clips.size() below.
        if (!animator || !animator->controller || animator->controller->clips.empty())
            return;
        left -= Time::deltaTime();
        if (left > 0.0f)
            return;
        // The bool of the previous clip is dropped before the next clip is entered, otherwise it
        // would stay set and could pull the animator back.
        if (!heldBool.empty())
            animator->SetBool(heldBool, false);
        heldBool.clear();
        const auto& clips = animator->controller->clips;
        // The counter only grows and the remainder wraps it: with 3 clips it picks 0, 1, 2, 0 and
        // so on.
        const AnimationClip& clip = clips[next++ % clips.size()];
        if (!clip.trigger.empty()) {
            animator->SetTrigger(clip.trigger);
        } else if (!clip.whileBool.empty()) {
            heldBool = clip.whileBool;
            animator->SetBool(heldBool, true);
        } else {
            animator->Play(clip.name);
        }
        // A loop shows a few rounds; a clip that ends shows its end for a moment.
        left = clip.loop ? std::max(2.0f * clip.length, 1.6f) : clip.length + 0.6f;
    }

private:
    size_t next = 0;
    float left = 0.0f;
    std::string heldBool;
};

// Keeps the whole grid in view whatever the window's shape.
class GalleryFit final : public Component
{
    PLATFORM_COMPONENT(GalleryFit)
public:
    Vector2 area{1.0f, 1.0f}; // world units to show across and up

protected:
    // The orthographic size is half the visible height, so the larger of the height wanted and the
    // height that the width demands is halved. For an area of 19.3 x 12, an aspect of 1.78 needs
    // only 10.8 for the width, so the size is 6; at 1.33 the width needs 14.5 and the size is
    // about 7.25. The lower bound on the aspect avoids a division by zero.
    void LateUpdate() override
    {
        if (auto* camera = node()->GetComponent<Camera>())
            camera->orthographicSize = std::max(area.y, area.x / std::max(camera->aspect(), 1e-3f)) * 0.5f;
    }
};

// A rectangle centred on the origin in the plane z = 0. The two triangles share the diagonal from
// the bottom left to the top right corner and wind the same way.
std::shared_ptr<Mesh> Quad(float width, float height)
{
    const float w = width * 0.5f;
    const float h = height * 0.5f;
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{-w, -h, 0.0f}, {-w, h, 0.0f}, {w, h, 0.0f}, {w, -h, 0.0f}});
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    m->RecalculateBounds();
    return m;
}

// The world box of everything drawn under root.
Bounds DrawnBounds(Node& root)
{
    Bounds box;
    // The first box is taken as it is, because merging it into the default box would make that one
    // part of the result. With no renderer below root the default box is returned.
    bool first = true;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
        const Bounds b = r->bounds();
        if (first)
            box = b;
        else
            box.Encapsulate(b);
        first = false;
    }
    return box;
}

int Rows(int count)
{
    using L = ModelGalleryLayout;
    // Rounds up, so a part-filled row counts: 19 models give 1 row, 20 give 2, and none give 0.
    return (count + L::kColumns - 1) / L::kColumns;
}

} // namespace

// Centres the full grid on the origin, with y falling as the row grows. With 40 models there are 3
// rows: index 0 is at (-9, 1) and index 20, in column 1 of row 1, at (-8, 0). A short last row
// stays at the left.
Vector3 ModelGalleryLayout::CellCentre(int index, int count)
{
    const int rows = Rows(count);
    const int column = index % kColumns;
    const int row = index / kColumns;
    return Vector3((static_cast<float>(column) - (kColumns - 1) * 0.5f) * kPitch,
                   ((rows - 1) * 0.5f - static_cast<float>(row)) * kPitch, 0.0f);
}

void BuildModelGalleryScene(Scene&)
{
    using L = ModelGalleryLayout;
    const std::vector<std::string> names = ModelNames();
    const int count = static_cast<int>(names.size());
    const int rows = std::max(1, Rows(count));

    // The camera looks down by kTilt at the grid's middle; its size fits the grid and the caption in a 16:9 window.
    Node* eye = Node::Create("Gallery Camera");
    eye->SetLocalEulerAngles(Vector3(L::kTilt, 0.0f, 0.0f));
    // The aim is raised by half the caption's room, which leaves that room above the grid and none
    // below it.
    const Vector3 look(0.0f, L::kCaption * 0.5f, 0.0f);
    // Steps back 30 units along the camera's own view direction. In an orthographic view the
    // distance does not change any size; it only has to keep the models within the clip planes.
    eye->SetLocalPosition(look - eye->localRotation() * Vector3(0.0f, 0.0f, 30.0f));
    auto* camera = eye->AddComponent<Camera>();
    camera->isMain = true;
    auto* fit = eye->AddComponent<GalleryFit>();
    // 100 models make 6 rows, so the area is 19.3 x 7.2 with the margin of 0.3 in each direction.
    fit->area = Vector2(L::kColumns * L::kPitch + 0.3f, static_cast<float>(rows) * L::kPitch + L::kCaption + 0.3f);
    camera->orthographicSize = fit->area.y * 0.5f;
    camera->farClipPlane = 100.0f;
    camera->backgroundColor = L::kBackground;
    camera->cullingMask = ~((1u << kInterfaceLayer) | (1u << 31));

    Node* ui = Node::Create("Interface Camera");
    ui->SetLocalPosition(Vector3(0.0f, 0.0f, -10.0f));
    auto* uiCamera = ui->AddComponent<Camera>();
    // Half of 640 units, so the caption at y = 300 sits 20 units below the top edge.
    uiCamera->orthographicSize = 320.0f;
    uiCamera->cullingMask = 1u << kInterfaceLayer;
    uiCamera->depth = 1.0f;
    // Only the depth is cleared, so the grid's picture stays beneath the caption.
    uiCamera->clearFlags = Camera::ClearFlags::Depth;

    auto backing = std::make_shared<Material>("Unlit/Texture");
    backing->SetColor(L::kCell);
    const auto tile = Quad(L::kPitch * 0.94f, L::kPitch * 0.94f);

    Node* gallery = Node::Create("Model Gallery");
    int shown = 0;
    // The cell follows from i and not from shown, so a model that fails to load leaves its cell
    // empty and the others keep their places.
    for (int i = 0; i < count; ++i) {
        const std::string& name = names[static_cast<size_t>(i)];
        // Templates registered earlier, for instance by LoadModelTemplates, are used as they are.
        if (!Resources::HasTemplate(name))
            gltf::RegisterModelTemplate(name);
        const Node* made = Resources::Load(name);
        if (!made)
            continue; // its error is in the log
        Node* cell = Node::Create(L::CellName(name), gallery);
        cell->SetLocalPosition(L::CellCentre(i, count));
        Node* back = Node::Create("Backing", cell);
        // Behind every model, turned to face the camera.
        back->SetLocalRotation(eye->localRotation());
        // Moved 3 units along the view direction, which does not shift it on the screen in an
        // orthographic view.
        back->SetLocalPosition(eye->localRotation() * Vector3(0.0f, 0.0f, 3.0f));
        back->AddComponent<MeshFilter>()->SetSharedMesh(tile);
        back->AddComponent<MeshRenderer>()->SetSharedMaterial(backing);

        Node* model = Instantiate(made, cell);
        model->SetLocalPosition(Vector3(0.0f));
        // Measured while the model is still unscaled and at the cell's origin; the scale and the
        // shift below are both worked out from this box.
        const Bounds rest = DrawnBounds(*model);
        const Vector3 size = rest.size();
        const float tilt = glm::radians(L::kTilt);
        // The height as the tilted camera sees it: part of the depth adds to it. A box of 2 x 3 x
        // 1 shows about 3 * 0.97 + 1 * 0.24 = 3.15 high, more than its width of 2, so the scale is
        // 0.84 / 3.15, about 0.27. The last value keeps the division valid for a model that draws
        // nothing.
        const float seen = std::max({size.x, size.y * std::cos(tilt) + size.z * std::sin(tilt), 1e-3f});
        const float scale = L::kFill * L::kPitch / seen;
        model->SetLocalScale(Vector3(scale));
        // Scaling about the model's origin also scales the distance from there to the box's
        // centre, so the shift that brings this centre onto the cell is scaled alike. This holds
        // because the cell itself is neither turned nor scaled.
        model->SetLocalPosition((cell->position() - rest.center) * scale);
        // Goes on the model's root, since it looks for the animator on its own node only.
        model->AddComponent<GalleryModel>();
        ++shown;
    }

    Node* caption = Node::Create("Caption");
    caption->SetLayer(kInterfaceLayer);
    caption->SetLocalPosition(Vector3(0.0f, 300.0f, 0.0f));
    auto* text = caption->AddComponent<TextMesh>();
    text->characterSize = 6.0f;
    text->color = Color{0.85f, 0.88f, 0.95f, 1.0f};
    std::shared_ptr<const Font> font;
    if (const LoadResult loaded = Font::Load("fonts/DejaVuSans", font); !loaded)
        Log(loaded.ToString());
    text->SetFont(font);
    text->SetText("Model gallery: " + FormatInt(shown) + " models, each playing its clips in turn");
}

} // namespace content
