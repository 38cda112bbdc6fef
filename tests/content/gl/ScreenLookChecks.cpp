/*
 * Each check turns the nodes of a screen into boxes of window pixels, by projecting renderer
 * bounds through the camera it is given, and compares those boxes. Drawn decides whether a
 * renderer counts at all, and DrawnUnder applies it to a whole subtree, so what is switched off or
 * out of the camera's layers takes no part. Nothing is kept between calls: the answers hold for
 * the scene as it stands at that moment. The check of the sea also reads a captured frame, which
 * must therefore show the same state as the live nodes. Missing nodes are reported as problems, or
 * as -1 there, so that a check cannot pass by finding nothing to measure.
 */
#include "tests/content/gl/ScreenLookChecks.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "foundation/MeshEditor.h"
#include "interfaces/ControlBar.h"
#include "interfaces/FinalScreen.h"
#include "interfaces/HUD.h"
#include "interfaces/HeroScreen.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "platform/TextMesh.h"
#include "screens/StartScreen.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIDetailsDialog.h"
#include "ui/UIDraggablePanel.h"
#include "ui/UIElement.h"
#include "ui/UIIndicator.h"
#include "ui/UIInventorySlotButtonView.h"

namespace tour_checks {

using platform::Camera;
using platform::Node;
using platform::Renderer;
using platform::Vector2;
using platform::Vector3;

namespace {

// The numbers are rounded to whole pixels, so an overlap of less than a pixel can print as two
// edges that merely meet: 100.2 and 100.4 both read 100. Text beyond the 159 characters that fit
// is cut by snprintf, which matters only for very long node paths.
std::string Describe(const char* what, const Area& a)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s at %.0f..%.0f x %.0f..%.0f", what, a.x0, a.x1, a.y0, a.y1);
    return text;
}

// Built from the node upwards, each parent put in front, so the root comes first. HintOverScreen
// uses it because a bare name may not tell which of several like-named nodes is meant.
std::string PathOf(const Node* n)
{
    std::string path = n->name();
    for (const Node* p = n->parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

// The depth is dropped here; a check that cares what lies in front has to compare world z itself,
// as SparksOverPanel does.
Vector2 OnScreen(Camera& camera, Vector3 world)
{
    const Vector3 s = camera.WorldToScreenPoint(world);
    return Vector2(s.x, s.y);
}

// Every renderer under the node that draws through the camera, with where it draws.
std::vector<std::pair<Renderer*, Area>> DrawnUnder(Node& root, Camera& camera)
{
    std::vector<std::pair<Renderer*, Area>> out;
    for (Renderer* r : root.GetComponentsInChildren<Renderer>(false)) {
        // Empty boxes are left out, so callers can treat every entry as something drawn, and an
        // empty list as a subtree that draws nothing.
        const Area a = Drawn(*r, camera);
        if (!a.empty())
            out.emplace_back(r, a);
    }
    return out;
}

} // namespace

std::string Lines(const std::vector<std::string>& problems)
{
    // Every problem brings its own leading line break, so the result can be appended straight to a
    // sentence, and no problems give an empty string.
    std::string out;
    for (const std::string& p : problems)
        out += "\n  " + p;
    return out;
}

Area Drawn(Renderer& renderer, Camera& camera)
{
    Node* n = renderer.node();
    // The default Area has all its edges at zero, which empty() reports as empty.
    if (!renderer.enabled() || !n->activeInHierarchy() || !camera.Draws(n->layer()))
        return {};
    // Only two opposite corners are projected, which gives the exact box for a camera that looks
    // straight at the interface, not for a turned one. The box is not clipped, so it may reach
    // beyond the window.
    const platform::Bounds b = renderer.bounds();
    const Vector2 lo = OnScreen(camera, b.min());
    const Vector2 hi = OnScreen(camera, b.max());
    // Sorted because projection may swap the corners, and an Area with x1 below x0 would count as
    // empty.
    return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x), std::max(lo.y, hi.y)};
}

std::vector<std::string> DecorationOverText(interfaces::ControlBar& bar, Camera& ui)
{
    std::vector<std::pair<Renderer*, Area>> texts;
    std::vector<std::pair<Renderer*, Area>> decoration;
    for (const auto& [renderer, area] : DrawnUnder(*bar.node(), ui)) {
        const std::string& name = renderer->node()->name();
        // A text with no characters is left out, since it has nothing to be covered.
        if (auto* text = dynamic_cast<platform::TextMesh*>(renderer); text && !text->text().empty())
            texts.emplace_back(renderer, area);
        else if (name == "controlbar/rivet" || name == "controlbar/edge")
            decoration.emplace_back(renderer, area);
    }
    std::vector<std::string> problems;
    // With either list empty the loops below would find no overlap, and a bar that draws nothing
    // would pass.
    if (texts.empty() || decoration.empty())
        problems.push_back("the bar shows no text or no decoration to compare");
    // Any shared area counts, whichever of the two is drawn in front. The cast back to TextMesh
    // holds because only renderers that passed the dynamic_cast above went into texts.
    for (const auto& [text, textArea] : texts)
        for (const auto& [piece, pieceArea] : decoration)
            if (pieceArea.Overlaps(textArea))
                problems.push_back(Describe(piece->node()->name().c_str(), pieceArea) + " over \"" +
                                   static_cast<platform::TextMesh*>(text)->text() + "\"");
    return problems;
}

std::vector<std::string> HintOverScreen(interfaces::HUD& hud, ui::UIController& open, Camera& ui)
{
    std::vector<std::string> problems;
    ui::UIMessageDialog* hint = hud.messageView.get();
    if (!hint)
        return {"the HUD has no message pop-up"};
    const auto screen = DrawnUnder(*open.node(), ui);
    // Reported because an open screen without drawn parts could never be covered, and the check
    // would prove nothing.
    if (screen.empty())
        problems.push_back(open.node()->name() + " draws nothing");
    // A pop-up that draws nothing gives no passes here and so no problems. The break keeps it to
    // one line for each piece of the pop-up, however many parts of the screen it covers.
    for (const auto& [piece, area] : DrawnUnder(*hint->node(), ui))
        for (const auto& [part, partArea] : screen)
            if (area.Overlaps(partArea)) {
                problems.push_back(Describe(PathOf(piece->node()).c_str(), area) + " over " + PathOf(part->node()));
                break;
            }
    return problems;
}

// Returns the count of wrong pixels, or -1 when the picture cannot be measured; a caller that
// expects exactly 0 fails on both.
int NotSeaRoundTheHero(const platform::Image& frame, screens::StartScreen& start, Camera& ui)
{
    ui::UICreaturePreview* preview = start.previewView.get();
    const int32_t selected = preview ? preview->selectedElement() : -1;
    // The negative test comes first, since -1 stands for no preview and would become a huge index
    // once cast to size_t.
    if (selected < 0 || static_cast<size_t>(selected) >= preview->elements.size())
        return -1;
    Node* picture = preview->elements[static_cast<size_t>(selected)].pictureNode.get();
    auto* renderer = picture ? picture->GetComponent<Renderer>() : nullptr;
    if (!renderer)
        return -1;
    const auto texture = std::dynamic_pointer_cast<platform::Texture2D>(renderer->sharedMaterial()->mainTexture());
    const Area area = Drawn(*renderer, ui);
    if (!texture || area.empty())
        return -1;
    const std::vector<platform::Color32>& texels = texture->pixels32();
    const int tw = texture->width();
    const int th = texture->height();
    // Clear of the hero, his shadow and the filtering round them, by a few texels.
    auto clear = [&](int tx, int ty) {
        // Looks at the 7 by 7 block of texels round the point, cut off at the texture's edges: for
        // tx = 1 the columns are 0 to 4. An alpha of 8 or less still passes as transparent.
        for (int y = std::max(0, ty - 3); y <= std::min(th - 1, ty + 3); ++y)
            for (int x = std::max(0, tx - 3); x <= std::min(tw - 1, tx + 3); ++x)
                if (texels[static_cast<size_t>(y * tw + x)].a > 8)
                    return false;
        return true;
    };
    // The middle of the picture: its outer tenth on each side may reach the islands' shallows.
    const float w = area.x1 - area.x0;
    const float h = area.y1 - area.y0;
    int wrong = 0;
    // A picture from x = 100 to 300 is 200 wide, so columns 120 to 279 are looked at.
    for (int y = static_cast<int>(area.y0 + 0.1f * h); y < static_cast<int>(area.y1 - 0.1f * h); ++y)
        for (int x = static_cast<int>(area.x0 + 0.1f * w); x < static_cast<int>(area.x1 - 0.1f * w); ++x) {
            // Maps the window pixel back to the texel drawn there, taking the picture to show its
            // whole texture unflipped. With x0 = 100, w = 200 and tw = 64, x = 150 gives 0.25 * 64
            // = texel 16. The clamp keeps rounding at the edges inside the texture.
            const int tx = std::clamp(static_cast<int>((static_cast<float>(x) - area.x0) / w * tw), 0, tw - 1);
            const int ty = std::clamp(static_cast<int>((static_cast<float>(y) - area.y0) / h * th), 0, th - 1);
            if (!clear(tx, ty))
                continue;
            // Open sea, its ripples too, is blue well above red and green.
            const platform::Color32 c = frame.At(x, y);
            // The sums are done in int, so adding to a bright channel does not wrap. A pixel of
            // 40, 110, 180 passes, as 180 is above both 100 and 130; one of 90, 140, 180 fails the
            // green test and is counted.
            if (!(c.b > c.r + 60 && c.b > c.g + 20))
                ++wrong;
        }
    return wrong;
}

std::vector<std::string> SparksOverPanel(interfaces::FinalScreen& final, Camera& ui)
{
    Renderer* panel = nullptr;
    // The parent is compared as well as the name, so that a dialog panel nested deeper in the
    // screen is not taken for the screen's own.
    for (Renderer* r : final.node()->GetComponentsInChildren<Renderer>(false))
        if (r->node()->name() == "panels/dialog" && r->node()->parent() == final.node())
            panel = r;
    if (!panel)
        return {"the final screen has no panel"};
    const Area area = Drawn(*panel, ui);
    if (area.empty())
        return {"the final screen's panel is not drawn"};
    const float panelZ = panel->node()->position().z;
    std::vector<std::string> problems;
    // The search covers the whole scene, not just the final screen's children, so systems that are
    // inactive or on layers this camera does not draw have to be skipped.
    for (platform::ParticleSystem* sparks : platform::FindAll<platform::ParticleSystem>()) {
        Node* n = sparks->node();
        if (!n->activeInHierarchy() || !ui.Draws(n->layer()))
            continue;
        // A world-space system's particles already hold world positions; the others are relative
        // to their node and need its transform. A spark is judged by its centre, without its size.
        for (const platform::ParticleSystem::Particle& p : sparks->liveParticles()) {
            const Vector3 world = sparks->worldSpace ? p.position : n->TransformPoint(p.position);
            // The interface camera looks along +z: a smaller z is drawn in front.
            if (world.z < panelZ && area.Contains(OnScreen(ui, world))) {
                // The message gives world coordinates, unlike the window pixels of the other
                // checks. The first offending spark ends the search, as one is enough to fail.
                char text[96];
                std::snprintf(text, sizeof text, "a spark at %.0f, %.0f in front of the panel", world.x, world.y);
                problems.push_back(text);
                return problems;
            }
        }
    }
    return problems;
}

std::vector<std::string> VictoryKindShown(interfaces::FinalScreen& final, int kind, Camera& ui)
{
    ui::UIIndicator* kinds = final.victoryType.get();
    // At least two states are needed, or there would be no other kind to prove hidden.
    if (!kinds || kinds->states.size() < 2)
        return {"the final screen shows no kind of victory"};
    std::vector<std::string> problems;
    for (size_t i = 0; i < kinds->states.size(); ++i) {
        ui::UIElement* state = kinds->states[i].get();
        bool picture = false;
        bool line = false;
        for (const auto& [renderer, area] : DrawnUnder(*state->node(), ui)) {
            // A text never counts as the picture, even an empty one, so each half of the state is
            // proved by its own renderer.
            if (auto* text = dynamic_cast<platform::TextMesh*>(renderer))
                line = line || !text->text().empty();
            else
                picture = true;
        }
        // Both halves must agree with this. For kind 0, state 0 needs its picture and its line,
        // while state 1 must show neither, so a stray line alone is a problem.
        const bool wanted = static_cast<int>(i) == kind;
        if (picture != wanted || line != wanted)
            problems.push_back("kind " + std::to_string(i) + (wanted ? " is not" : " is") + " drawn (picture " +
                               (picture ? "shown" : "hidden") + ", line " + (line ? "shown" : "hidden") + ")");
    }
    return problems;
}

std::vector<std::string> DetailsBubbleLayout(interfaces::HUD& hud, Camera& ui, Camera& map)
{
    ui::UIDetailsDialog* details = hud.detailsView.get();
    if (!details || details->hidden)
        return {"the details bubble is not up"};
    Renderer* frameRenderer =
        details->backgroundEditor ? details->backgroundEditor->node()->GetComponent<Renderer>() : nullptr;
    const Area frame = frameRenderer ? Drawn(*frameRenderer, ui) : Area{};
    if (frame.empty())
        return {"the details bubble's frame is not drawn"};
    // The union of all that is drawn under the node. The first box is taken as it is, because
    // merging it with the zero Area would stretch the result to the window's corner.
    const auto drawnOf = [&](Node* n) {
        Area a;
        for (const auto& [renderer, area] : DrawnUnder(*n, ui))
            a = a.empty() ? area
                          : Area{std::min(a.x0, area.x0), std::min(a.y0, area.y0), std::max(a.x1, area.x1),
                                 std::max(a.y1, area.y1)};
        return a;
    };
    // Shared edges count as inside, so a piece flush with the frame is accepted.
    const auto inside = [](const Area& inner, const Area& outer) {
        return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 && inner.y1 <= outer.y1;
    };
    // The bubble's pieces other than its slots, by name; an empty area is a piece not drawn now.
    std::vector<std::pair<std::string, Area>> pieces;
    if (details->header)
        pieces.emplace_back("the title \"" + details->header->text() + "\"", drawnOf(details->header->node()));
    if (Renderer* rule = details->separatorRenderer.get())
        pieces.emplace_back("the rule", Drawn(*rule, ui));
    if (details->pointerView)
        pieces.emplace_back("the pointer", drawnOf(details->pointerView->node()));
    if (details->details)
        pieces.emplace_back("the text \"" + details->details->text() + "\"", drawnOf(details->details->node()));
    std::vector<std::string> problems;
    // The pointer is exempt, as it is held only to the map's view, further down.
    for (const auto& [name, area] : pieces)
        if (!area.empty() && name != "the pointer" && !inside(area, frame))
            problems.push_back(Describe(name.c_str(), area) + " out of the frame " + Describe("", frame));
    // A slot that draws nothing keeps its place in the list, so hiding one does not renumber those
    // after it in the messages.
    std::vector<Area> slots;
    for (const auto& slotRef : details->unitsSlots)
        if (ui::UIUnitSlotView* slot = slotRef.get())
            slots.push_back(drawnOf(slot->node()));
    for (size_t i = 0; i < slots.size(); ++i) {
        const Area& slot = slots[i];
        if (slot.empty())
            continue;
        const std::string name = "slot " + std::to_string(i);
        if (!inside(slot, frame))
            problems.push_back(Describe(name.c_str(), slot) + " out of the frame " + Describe("", frame));
        for (const auto& [piece, area] : pieces)
            if (slot.Overlaps(area))
                problems.push_back(Describe(name.c_str(), slot) + " over " + Describe(piece.c_str(), area));
        // Starting at i + 1 compares each pair once and never a slot with itself.
        for (size_t k = i + 1; k < slots.size(); ++k)
            if (slot.Overlaps(slots[k]))
                problems.push_back(Describe(name.c_str(), slot) + " over slot " + std::to_string(k));
    }
    // The map camera's rect is in fractions of the window. With a width of 0.8 from x = 0 in a
    // window 1280 wide, the view ends at pixel 1024.
    const platform::Rect r = map.rect;
    const float width = ui.pixelWidth();
    const float height = ui.pixelHeight();
    const Area view{r.x * width, r.y * height, (r.x + r.width) * width, (r.y + r.height) * height};
    const Area pointer = details->pointerView ? drawnOf(details->pointerView->node()) : Area{};
    for (const auto& [name, area] : {std::pair<const char*, Area>{"the frame", frame}, {"the pointer", pointer}})
        if (!area.empty() && !inside(area, view))
            problems.push_back(Describe(name, area) + " out of the map's view " + Describe("", view));
    return problems;
}

std::vector<std::string> CaptionsOnFrames(interfaces::HeroScreen& hero, Camera& ui)
{
    ui::UIDraggablePanel* panel = hero.equipmentPanel.get();
    if (!panel || panel->slots.empty())
        return {"the sheet has no equipment slots"};
    std::vector<std::string> problems;
    for (const auto& slotRef : panel->slots) {
        ui::UIDraggableSlot* slot = slotRef.get();
        auto* look = slot ? dynamic_cast<ui::UIItemSlotButtonView*>(slot->view.get()) : nullptr;
        ui::UIIndicator* background = look ? look->background.get() : nullptr;
        // A slot without these parts ends the check at once with this single line, since nothing
        // can be measured on it.
        if (!look || !look->titleText || !background || background->states.empty())
            return {"an equipment slot has no caption or frame"};
        // The background's first state stands for the frame.
        Renderer* frame = background->states[0]->node()->GetComponent<Renderer>();
        auto* caption = look->titleText->node()->GetComponent<platform::TextMesh>();
        if (!frame || !caption)
            return {"an equipment slot's frame or caption draws nothing"};
        const Area f = Drawn(*frame, ui);
        const Area c = Drawn(*caption, ui);
        if (f.empty() || c.empty()) {
            problems.push_back("slot " + caption->text() + ": its frame or caption is not drawn");
            continue;
        }
        // Inside means within the face, past the rim: a fifth of the frame's side from every edge.
        const float rimX = 0.2f * (f.x1 - f.x0);
        // A frame from 100 to 200 has a rim of 20, so a caption inside it must stay within 120 to
        // 180. One from 90 to 130 is neither beside nor inside and is reported.
        const float rimY = 0.2f * (f.y1 - f.y0);
        // Overlaps is strict, so a caption that just touches the frame's edge is still beside it.
        const bool beside = !f.Overlaps(c);
        const bool inside = c.x0 >= f.x0 + rimX && c.x1 <= f.x1 - rimX && c.y0 >= f.y0 + rimY && c.y1 <= f.y1 - rimY;
        if (!beside && !inside)
            problems.push_back(Describe(("the caption \"" + caption->text() + "\"").c_str(), c) + " on its frame " +
                               Describe("", f));
    }
    return problems;
}

} // namespace tour_checks
