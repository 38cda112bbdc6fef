/*
 * Judges a battle from the live scene graph instead of from pixels: renderers, squads and labels
 * are looked up, and their bounds, meshes and animator state are compared with what a readable
 * picture needs. OnScreen is the shared step that turns world bounds into a window rectangle;
 * plate size, overlap, field extent and bar height are all measured on it. The checks that return
 * lists only collect text, and ExpectReadableBattle turns that text into test failures. Nothing
 * here draws or advances a frame, so the scene must already have been rendered in the state to be
 * judged.
 */
#include "tests/content/gl/BattlePictureChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "battle/BattleMap.h"
#include "battle/BattlefieldGenerator.h"
#include "battle/CreatureView.h"
#include "battle/SquadController.h"
#include "battle/SquadLabel.h"
#include "grid/Map.h"
#include "interfaces/PlayerBattleScreen.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Renderers.h"
#include "platform/TextMesh.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace battle_pictures {

using platform::Camera;
using platform::Node;
using platform::Renderer;
using platform::Vector3;

namespace {

// Builds the path from the root down by putting each parent's name in front, so that nodes sharing
// a name can be told apart in a fault: a Glow below Effects below Battle reads
// Battle/Effects/Glow.
std::string Describe(const Node* node)
{
    std::string path = node->name();
    for (const Node* n = node->parent(); n; n = n->parent())
        path = n->name() + "/" + path;
    return path;
}

// The walk begins at the node itself, so a node counts as being under itself. PlateFaults needs
// that to leave out a renderer sitting directly on the label's own node.
bool Under(const Node* node, const Node* root)
{
    for (const Node* n = node; n; n = n->parent())
        if (n == root)
            return true;
    return false;
}

// Drawn by the camera in the last frame it rendered.
bool DrawnBy(Camera& camera, Renderer& renderer)
{
    return renderer.isVisible() && renderer.isActiveAndEnabled() && camera.Draws(renderer.node()->layer());
}

// Searches depth first, the root before its children, and returns the first match in child order,
// or null when no node has the name. The root itself must not be null.
Node* FindDeep(Node* root, const std::string& name)
{
    if (root->name() == name)
        return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (Node* found = FindDeep(root->child(i), name))
            return found;
    return nullptr;
}

// The mesh's triangles cover its bounding rectangle in the x-y plane (a quad does; a hex, a ring or a figure's part
// does not).
bool FillsItsBox(const platform::Mesh& mesh)
{
    const std::vector<Vector3> v = mesh.vertices();
    const std::vector<int32_t> t = mesh.triangles();
    // Also guards the reads of v[0] below.
    if (v.empty() || t.size() < 3)
        return false;
    platform::Vector2 lo(v[0]), hi(v[0]);
    for (const Vector3& p : v) {
        lo = glm::min(lo, platform::Vector2(p));
        hi = glm::max(hi, platform::Vector2(p));
    }
    // Areas are added without regard to winding, and overlapping triangles count twice. A unit
    // quad gives 0.5 + 0.5 = 1 of its box and passes the 0.95 limit; a regular hexagon covers only
    // 0.75 and does not.
    float covered = 0.0f;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const platform::Vector2 a(v[static_cast<size_t>(t[i])]), b(v[static_cast<size_t>(t[i + 1])]),
            c(v[static_cast<size_t>(t[i + 2])]);
        covered += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    // A mesh seen edge-on has a box of zero area and never counts as filling it.
    const float box = (hi.x - lo.x) * (hi.y - lo.y);
    return box > 0.0f && covered >= 0.95f * box;
}

} // namespace

bool ScreenBox::Overlaps(const ScreenBox& other) const
{
    // The comparisons are strict, so boxes that merely touch do not overlap: 0 to 10 and 10 to 20
    // share nothing.
    return std::min(x1, other.x1) > std::max(x0, other.x0) && std::min(y1, other.y1) > std::max(y0, other.y0);
}

ScreenBox OnScreen(Camera& camera, Renderer& renderer)
{
    const platform::Bounds b = renderer.bounds();
    // Starts inside out, so that the first corner replaces all four edges.
    ScreenBox box{1e9f, 1e9f, -1e9f, -1e9f};
    // The three bits of corner choose the minimum or maximum on each axis: 5 is binary 101, which
    // takes max x, min y and max z. All eight are projected because, under a tilted or perspective
    // camera, any of them may be outermost.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p(corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                        corner & 4 ? b.max().z : b.min().z);
        const Vector3 s = camera.WorldToScreenPoint(p);
        box.x0 = std::min(box.x0, s.x);
        box.y0 = std::min(box.y0, s.y);
        box.x1 = std::max(box.x1, s.x);
        box.y1 = std::max(box.y1, s.y);
    }
    return box;
}

std::vector<std::string> FlatBlocks(Camera& camera)
{
    std::vector<std::string> found;
    for (platform::MeshRenderer* r : platform::FindAll<platform::MeshRenderer>()) {
        if (!DrawnBy(camera, *r))
            continue;
        const std::shared_ptr<platform::Material> material = r->sharedMaterial();
        const std::shared_ptr<platform::Mesh> mesh = r->drawnMesh();
        if (!material || !mesh || material->mainTexture())
            continue;
        // With no vertex colours any_of returns false before colours[0] is touched, so such a mesh
        // counts as a single colour. Differences are summed over red, green and blue, and alpha is
        // ignored.
        const std::vector<platform::Color> colours = mesh->colors();
        const bool shaded = std::any_of(colours.begin(), colours.end(), [&](const platform::Color& c) {
            return std::abs(c.r - colours[0].r) + std::abs(c.g - colours[0].g) + std::abs(c.b - colours[0].b) > 0.01f;
        });
        if (shaded || !FillsItsBox(*mesh))
            continue;
        found.push_back(Describe(r->node()) + " paints one flat colour (" + material->shader().name + ")");
    }
    return found;
}

std::vector<std::string> FiguresOutOfPose()
{
    std::vector<std::string> found;
    for (battle::SquadController* squad : platform::FindAll<battle::SquadController>()) {
        battle::CreatureView* view = squad->view.get();
        if (!view)
            continue;
        char line[200];
        // The dead are judged by clip alone and leave the loop before the tilt test, which a
        // figure lying down would fail.
        if (squad->destroyed()) {
            // A corpse keeps its death, the clip the Die trigger enters: any other would stand it up again.
            const platform::Animator* animator = view->creatureAnimator.get();
            // Stays null when there is no animator, no controller or no clip with the Die trigger;
            // the squad is then passed over without a fault.
            const platform::AnimationClip* death = nullptr;
            if (animator && animator->controller)
                for (const platform::AnimationClip& clip : animator->controller->clips)
                    if (clip.trigger == battle::CreatureView::DIE)
                        death = &clip;
            if (death && animator->currentClip() != death->name) {
                std::snprintf(line, sizeof line, "the dead %s at (%.1f, %.1f) plays %s", squad->node()->name().c_str(),
                              squad->position().x, squad->position().y, animator->currentClip().c_str());
                found.emplace_back(line);
            }
            continue;
        }
        Node* pose = FindDeep(view->node(), "Pose");
        // Only the y part of the turned up axis matters, so the direction a figure faces has no
        // effect. A y of 0.87 is about 29.5 degrees and passes, while 0.5 is 60 degrees and is
        // reported.
        const Vector3 up = (pose ? pose : view->node())->rotation() * Vector3(0.0f, 1.0f, 0.0f);
        // Rounding can push y just past 1, where acos gives NaN. NaN > 30 is false, so without the
        // clamp such a figure would be judged on no angle at all.
        const float tilt = glm::degrees(std::acos(std::clamp(glm::normalize(up).y, -1.0f, 1.0f)));
        if (tilt > 30.0f) {
            std::snprintf(line, sizeof line, "the living %s at (%.1f, %.1f) leans %.0f degrees off upright",
                          squad->node()->name().c_str(), squad->position().x, squad->position().y, tilt);
            found.emplace_back(line);
        }
    }
    return found;
}

std::vector<std::string> PlateFaults(Camera& camera, float minTextHeight)
{
    std::vector<std::string> found;
    // Gathered once, since every visible plate is compared with the whole list.
    const std::vector<Renderer*> drawn = [&] {
        std::vector<Renderer*> list;
        for (Renderer* r : platform::FindAll<Renderer>())
            if (DrawnBy(camera, *r))
                list.push_back(r);
        return list;
    }();
    for (battle::SquadLabel* label : platform::FindAll<battle::SquadLabel>()) {
        // The last enabled theme supplies the plate. A label with none, or whose plate the camera
        // does not draw, is skipped.
        Renderer* plate = nullptr;
        for (const battle::SquadLabel::Theme& theme : label->themes)
            if (theme.enabled())
                plate = theme.renderer.get();
        if (!plate || !DrawnBy(camera, *plate))
            continue;
        const ScreenBox box = OnScreen(camera, *plate);
        const std::string amount = label->textMesh ? label->textMesh->text() : std::string("?");
        char where[96];
        std::snprintf(where, sizeof where, "the plate %s at (%.0f, %.0f)", amount.c_str(), (box.x0 + box.x1) * 0.5f,
                      (box.y0 + box.y1) * 0.5f);
        if (platform::TextMesh* text = label->textMesh.get()) {
            const float height = OnScreen(camera, *text).height();
            if (height < minTextHeight) {
                char line[160];
                std::snprintf(line, sizeof line, "%s: its amount is %.0f pixels high, under %.0f", where, height,
                              minTextHeight);
                found.emplace_back(line);
            }
        }
        // Smaller z counts as nearer to the camera. With the plate's centre at -1, a renderer
        // spanning -1.5 to -0.5 can cover it, and one spanning -1 to 0 cannot.
        const float face = plate->bounds().center.z;
        for (Renderer* r : drawn) {
            if (Under(r->node(), label->node()) || r->bounds().min().z >= face || !OnScreen(camera, *r).Overlaps(box))
                continue;
            found.push_back(std::string(where) + " is covered by " + Describe(r->node()));
        }
    }
    return found;
}

ScreenBox FieldOnScreen(Camera& camera)
{
    ScreenBox field{1e9f, 1e9f, -1e9f, -1e9f};
    auto* map = dynamic_cast<battle::BattleMap*>(grid::Map::Find());
    // The zero box returned here has no height, so it cannot pass for a field that fills the view.
    if (!map || !map->generator)
        return {};
    for (const auto& column : map->generator->cells())
        for (const auto& cell : column)
            if (battle::BattlefieldCell* c = cell.get(); c && c->cellRenderer) {
                const ScreenBox box = OnScreen(camera, *c->cellRenderer);
                field.x0 = std::min(field.x0, box.x0);
                field.y0 = std::min(field.y0, box.y0);
                field.x1 = std::max(field.x1, box.x1);
                field.y1 = std::max(field.y1, box.y1);
            }
    return field;
}

// Measured with the interface's own camera, while the field uses the battle camera; the two can be
// compared because both results are window pixels. Without a manager, a camera or buttons the
// result is 0, the window's bottom edge.
float CommandBarTop(interfaces::PlayerBattleScreen& command)
{
    Camera* ui = ui::UIManager::current() ? ui::UIManager::current()->uiCamera.get() : nullptr;
    float top = 0.0f;
    if (!ui)
        return top;
    for (ui::UIButton* button : {command.defenceButton.get(), command.magicButton.get(), command.surrenderButton.get()})
        if (button)
            for (Renderer* r : button->node()->GetComponentsInChildren<Renderer>(true))
                top = std::max(top, OnScreen(*ui, *r).y1);
    return top;
}

void ExpectReadableBattle(const std::string& picture, interfaces::PlayerBattleScreen& command)
{
    SCOPED_TRACE(picture);
    Camera* camera = Camera::main();
    // Returns from this function only; the calling test carries on.
    ASSERT_NE(camera, nullptr);
    const float width = camera->pixelWidth();
    const float height = camera->pixelHeight();
    for (const std::string& fault : FlatBlocks(*camera))
        ADD_FAILURE() << fault;
    for (const std::string& fault : FiguresOutOfPose())
        ADD_FAILURE() << fault;
    // The limit grows with the window: at 720 pixels high, an amount must be at least 20 pixels
    // high.
    for (const std::string& fault : PlateFaults(*camera, height / 36.0f))
        ADD_FAILURE() << fault;
    const ScreenBox field = FieldOnScreen(*camera);
    const float bar = CommandBarTop(command);
    EXPECT_GE(field.y0, bar) << "the bottom row stands behind the command bar";
    EXPECT_LE(field.y1, height) << "the top row is cut by the window's edge";
    EXPECT_GE(field.x0, 0.0f);
    EXPECT_LE(field.x1, width);
    // In a window 720 high with a bar reaching 90, 630 pixels remain and the field must take at
    // least 567 of them.
    EXPECT_GE(field.height(), 0.9f * (height - bar))
        << "the field is " << field.height() << " pixels high, with " << height - bar << " above the bar";
}

} // namespace battle_pictures
