/*
 * The tests move fingers or the mouse over draggable panels and check which slot is picked up,
 * which target is pressed under the finger and what is reported at the end. A drag runs from a
 * panel's slots to its targets, and a drop is reported as an index into each of these two lists.
 * The slots' looks and the panel's events write to one journal, so the expected strings also fix
 * how the two interleave. The last test replaces the journalling looks with unit slot views and
 * connects two panels to squad data, so that a drop changes the data and the data then redraws the
 * slots.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/ui/ControlsFixture.h"
#include "ui/UIDraggablePanel.h"
#include "ui/UIDraggableSlot.h"
#include "ui/UIUnitSlotButtonView.h"

using namespace ui;
using namespace ui_test;

namespace {

class DraggablePanelTest : public ControlsTest
{
protected:
    // A 600 x 300 panel at the origin whose drag rectangle is the panel, its events journalled.
    UIDraggablePanel* MakePanel(Vector3 local = Vector3(0.0f), Vector2 size = Vector2(600, 300))
    {
        auto* p = Make<UIDraggablePanel>("panel", nullptr, local, [&](UIDraggablePanel& d) {
            d.size = size;
            // The drag rectangle takes extents as a full size, not a half size, so the panel's own
            // size goes in unhalved.
            d.draggableArea.extents = Vector3(size, 0.0f);
        });
        p->onSlotFocused.Add([](UIDraggablePanel*, int32_t i, bool focused) {
            Journal().push_back("focused(" + std::to_string(i) + "," + (focused ? "1" : "0") + ")");
        });
        p->onSlotClicked.Add(
            [](UIDraggablePanel*, int32_t i) { Journal().push_back("clicked(" + std::to_string(i) + ")"); });
        p->onSlotDragStarted.Add(
            [](UIDraggablePanel*, int32_t i) { Journal().push_back("dragStarted(" + std::to_string(i) + ")"); });
        p->onSlotDragged.Add([](UIDraggablePanel*, int32_t i, int32_t j) {
            Journal().push_back("dragged(" + std::to_string(i) + "," + std::to_string(j) + ")");
        });
        p->SetShow(true);
        return p;
    }
    // An 80 x 80 slot with a journalling look, under the panel.
    UIDraggableSlot* MakeSlot(UIDraggablePanel* panel, const std::string& tag, Vector2 at, Vector2 size = Vector2(80))
    {
        UIDraggableSlot* slot = Make<UIDraggableSlot>(tag, panel->node(), Vector3(at, 0.0f), [&](UIDraggableSlot& s) {
            s.size = size;
            s.view = Look(tag, s.node());
        });
        slot->SetShow(true);
        return slot;
    }
    // Three slots in a row at y 0 and two targets above them.
    UIDraggablePanel* MakeStrip()
    {
        UIDraggablePanel* panel = MakePanel();
        // Slot centres are at x -200, 0 and 200. At 80 units wide, s0 covers x -240 to -160 and y
        // -40 to 40.
        for (int i = 0; i < 3; ++i)
            panel->slots.push_back(MakeSlot(panel, "s" + std::to_string(i), {-200.0f + 200.0f * i, 0}));
        // The targets are centred on (-100, 100) and (100, 100), so t0 covers x -140 to -60 and y
        // 60 to 140, clear of every slot.
        for (int j = 0; j < 2; ++j)
            panel->targets.push_back(MakeSlot(panel, "t" + std::to_string(j), {-100.0f + 200.0f * j, 100}));
        // Building and showing the slots may already have written entries, so the tests start from
        // an empty journal.
        Journal().clear();
        return panel;
    }
    // Each element is sent as an input of its own with a single finger, so a list reads as the
    // successive phases of one touch.
    void Path(const std::vector<Finger>& path)
    {
        for (const Finger& f : path)
            Fingers({f});
    }
};

constexpr TouchPhase B = TouchPhase::Began;
constexpr TouchPhase M = TouchPhase::Moved;
constexpr TouchPhase S = TouchPhase::Stationary;
constexpr TouchPhase E = TouchPhase::Ended;
constexpr TouchPhase C = TouchPhase::Canceled;

TEST_F(DraggablePanelTest, EachWayATouchCanGoReportsItsOwnEvents)
{
    struct Case
    {
        const char* name;
        std::vector<Finger> path;
        const char* expected;
    };
    // A move to (10, 5) stays inside s1, so the touch remains a tap and ends in a click. A move to
    // (-150, 50) is past s0's edges at -160 and 40, so it starts a drag although no target is
    // under it yet. Coming back to (-190, 10), inside s0, ends in neither a click nor a drop. At y
    // 160 the finger is above the panel's top edge at 150, which ends the drag for good: returning
    // over t0 revives nothing. A touch that begins beside the slots picks none up later, even when
    // it moves onto s1.
    const Case cases[] = {
        {"tap",
         {{0, B, {0, 0}}, {0, S, {0, 0}}, {0, M, {10, 5}}, {0, E, {10, 5}}},
         "s1.Press(1) focused(1,1) s1.Release clicked(1) focused(1,0) s1.Press(0)"},
        {"drop on a target",
         {{0, B, {-200, 0}}, {0, M, {-150, 50}}, {0, M, {100, 100}}, {0, M, {110, 90}}, {0, E, {110, 90}}},
         "s0.Press(1) focused(0,1) dragStarted(0) s0.Drag(-150,50) t1.Press(1) s0.Drag(100,100) s0.Drag(110,90) "
         "s0.Release dragged(0,1) t1.Press(0) focused(0,0) s0.Press(0)"},
        {"from one target straight onto the next",
         {{0, B, {-200, 0}}, {0, M, {-100, 100}}, {0, M, {100, 100}}, {0, E, {100, 100}}},
         "s0.Press(1) focused(0,1) dragStarted(0) t0.Press(1) s0.Drag(-100,100) t0.Press(0) t1.Press(1) "
         "s0.Drag(100,100) s0.Release dragged(0,1) t1.Press(0) focused(0,0) s0.Press(0)"},
        {"released over no target",
         {{0, B, {-200, 0}}, {0, M, {-100, -100}}, {0, E, {-100, -100}}},
         "s0.Press(1) focused(0,1) dragStarted(0) s0.Drag(-100,-100) s0.Release focused(0,0) s0.Press(0)"},
        {"out over a target and back",
         {{0, B, {-200, 0}}, {0, M, {-100, 100}}, {0, M, {-190, 10}}, {0, E, {-190, 10}}},
         "s0.Press(1) focused(0,1) dragStarted(0) t0.Press(1) s0.Drag(-100,100) s0.Release t0.Press(0) "
         "focused(0,0) s0.Press(0)"},
        {"out of the drag rectangle",
         {{0, B, {-200, 0}}, {0, M, {-100, 100}}, {0, M, {-100, 160}}, {0, M, {-100, 100}}, {0, E, {-100, 100}}},
         "s0.Press(1) focused(0,1) dragStarted(0) t0.Press(1) s0.Drag(-100,100) focused(0,0) s0.Press(0) "
         "s0.Release t0.Press(0)"},
        {"canceled over a target",
         {{0, B, {-200, 0}}, {0, M, {100, 100}}, {0, C, {100, 100}}},
         "s0.Press(1) focused(0,1) dragStarted(0) t1.Press(1) s0.Drag(100,100) focused(0,0) s0.Release "
         "s0.Press(0) t1.Press(0)"},
        {"begins on the panel beside every slot", {{0, B, {0, -100}}, {0, M, {0, 0}}, {0, E, {0, 0}}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIDraggablePanel* panel = MakeStrip();
        Path(c.path);
        EXPECT_EQ(JournalText(), c.expected);
        // The old panel has to go before the next case, or two panels would lie under the same
        // finger.
        platform::Destroy(panel->node());
        Step();
    }
}

TEST_F(DraggablePanelTest, PanelConsumesTouchesOnItsEmptySpaceButNotOutsideItself)
{
    MakeStrip();
    // The probe is larger than the panel and lies behind it, so it receives exactly those touches
    // that the panel lets through.
    MakeProbe("behind", nullptr, Vector3(0, 0, 0.1f), Vector2(2000.0f));
    // The point (250, -120) is inside the 600 by 300 panel but below every slot, so the panel
    // takes the touch and reports nothing. The later point at x 400 is past the panel's edge at
    // 300 and reaches the probe.
    Click({250, -120});
    EXPECT_EQ(JournalText(), "");
    Click({400, 0});
    EXPECT_EQ(JournalText(), "behind.Began behind.Stationary behind.Ended");
}

TEST_F(DraggablePanelTest, FirstSlotAndFirstTargetInListOrderWinWhereTheyOverlap)
{
    UIDraggablePanel* panel = MakePanel();
    // Listed against their depth order, so only the lists can decide.
    UIDraggableSlot* under = MakeSlot(panel, "under", {0, 0}, Vector2(100));
    UIDraggableSlot* over = MakeSlot(panel, "over", {20, 0}, Vector2(100));
    under->SetDepth(5);
    panel->slots = {under, over};
    UIDraggableSlot* first = MakeSlot(panel, "first", {150, 100}, Vector2(100));
    UIDraggableSlot* second = MakeSlot(panel, "second", {170, 100}, Vector2(100));
    panel->targets = {second, first};
    Journal().clear();
    // The press at x 30 is inside both slots, which cover -50 to 50 and -30 to 70. The drop at x
    // 170 is inside both targets, which cover 100 to 200 and 120 to 220. The lists begin with
    // "under" and "second", so the report is (0,0).
    Path({{0, B, {30, 0}}, {0, M, {170, 100}}, {0, E, {170, 100}}});
    EXPECT_EQ(JournalText(), "under.Press(1) focused(0,1) dragStarted(0) second.Press(1) under.Drag(170,100) "
                             "under.Release dragged(0,0) second.Press(0) focused(0,0) under.Press(0)");
}

// Being disabled matters only at the source. This lets a squad be dropped on an empty slot, which
// is disabled so that nothing can be dragged from it.
TEST_F(DraggablePanelTest, DisabledSlotCannotBePickedUpButADisabledTargetTakesADrop)
{
    UIDraggablePanel* panel = MakeStrip();
    panel->slots[0]->SetDisable(true);
    panel->targets[1]->SetDisable(true);
    Journal().clear();
    Path({{0, B, {-200, 0}}, {0, M, {100, 100}}, {0, E, {100, 100}}});
    EXPECT_EQ(JournalText(), "");
    Path({{0, B, {0, 0}}, {0, M, {100, 100}}, {0, E, {100, 100}}});
    EXPECT_EQ(JournalText(), "s1.Press(1) focused(1,1) dragStarted(1) t1.Press(1) s1.Drag(100,100) s1.Release "
                             "dragged(1,1) t1.Press(0) focused(1,0) s1.Press(0)");
}

TEST_F(DraggablePanelTest, DragRectangleTakesTheAreaExtentsAsItsFullSizeAroundTheAreaCentre)
{
    struct Case
    {
        Vector2 point;
        bool kept;
    };
    // Panel at (50, 20), area centre (10, 0) and extents (400, 200): x from -140 to 260, y from -80 to 120.
    for (const Case& c : {Case{{259.5f, 0}, true}, Case{{260.5f, 0}, false}, Case{{-139.5f, 0}, true},
                          Case{{-140.5f, 0}, false}, Case{{0, 119.5f}, true}, Case{{0, 120.5f}, false}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        // The panel is much larger than the drag rectangle, so the rectangle alone decides whether
        // the drag survives.
        UIDraggablePanel* panel = MakePanel(Vector3(50, 20, 0), Vector2(1000));
        panel->draggableArea.center = Vector3(10, 0, 0);
        panel->draggableArea.extents = Vector3(400, 200, 0);
        panel->slots.push_back(MakeSlot(panel, "s", {0, 0}));
        Journal().clear();
        Path({{0, B, {50, 20}}, {0, M, c.point}, {0, E, c.point}});
        // A kept drag writes seven entries: press, focus, drag start, drag, release, focus lost
        // and press off. A move outside the rectangle has no drag entry, which leaves six.
        EXPECT_EQ(Journal().size(), c.kept ? 7u : 6u) << JournalText();
        // Entry 3 comes right after the drag start. Only its beginning is compared, so the
        // coordinates do not matter here.
        EXPECT_EQ(Journal()[3].rfind("s.Drag", 0) == 0, c.kept) << JournalText();
        platform::Destroy(panel->node());
        Step();
    }
}

TEST_F(DraggablePanelTest, TargetRemovedFromTheListDuringADragTakesNoDrop)
{
    UIDraggablePanel* panel = MakeStrip();
    Path({{0, B, {-200, 0}}, {0, M, {100, 100}}});
    // The finger is over t1 at this moment. The slot object still exists and has only left the
    // list, so it must lose its pressed look at the release even though no drop is reported.
    panel->targets.pop_back();
    Journal().clear();
    Path({{0, E, {100, 100}}});
    EXPECT_EQ(JournalText(), "s0.Release t1.Press(0) focused(0,0) s0.Press(0)");
}

// The hero's army and a garrison: a squad dragged from one onto a slot of the other swaps the two.
TEST_F(DraggablePanelTest, SquadDraggedFromOnePanelOntoAnotherSwapsTheirSlots)
{
    struct Squad
    {
        // A negative kind marks an empty slot, so a default squad is an empty one.
        int kind = -1;
        int count = 0;
    };
    std::array<Squad, 2> army{Squad{3, 12}, Squad{5, 4}};
    std::array<Squad, 2> garrison{Squad{}, Squad{7, 30}};

    auto makePanel = [&](const std::string& name, float x) {
        auto* panel = Make<UIDraggablePanel>(name, nullptr, Vector3(x, 0, 0), [](UIDraggablePanel& p) {
            p.size = Vector2(300, 120);
            // Wide enough to carry a squad over to the other panel.
            p.draggableArea.center = Vector3(-p.node()->localPosition().x, 0, 0);
            // The centre set above cancels the panel's own x, so both panels share one rectangle
            // around the world origin: x -500 to 500 and y -200 to 200.
            p.draggableArea.extents = Vector3(1000, 400, 0);
        });
        // The slots sit 60 to either side of the panel's centre: the army's at world x -260 and
        // -140, the garrison's at 140 and 260.
        for (int i = 0; i < 2; ++i) {
            auto* slot =
                Make<UIDraggableSlot>(name + std::to_string(i), panel->node(), Vector3(-60.0f + 120.0f * i, 0, 0.01f),
                                      [](UIDraggableSlot& s) { s.size = Vector2(100); });
            auto* look = slot->node()->AddComponent<UIUnitSlotButtonView>();
            look->elementTransform = slot->node();
            look->borderView = View("border", slot->node());
            look->backgroundView = View("background", slot->node(), Vector3(0, 0, 0.01f));
            look->iconView = Make<PreviewProbe>("creature", slot->node(), Vector3(0, 0, -0.01f));
            look->textView = Text("count", slot->node(), Vector3(30, -30, -0.01f));
            slot->view = look;
            panel->slots.push_back(slot);
        }
        panel->SetShow(true);
        return panel;
    };
    UIDraggablePanel* armyPanel = makePanel("army", -200);
    UIDraggablePanel* garrisonPanel = makePanel("garrison", 200);
    // Each panel's targets are the other's slots in the same order, so the second index of a drop
    // can be used directly on the other side's squads.
    armyPanel->targets = garrisonPanel->slots;
    garrisonPanel->targets = armyPanel->slots;

    // The slots hold no squad data of their own. After each change the whole panel is redrawn from
    // the array, and an empty squad also disables its slot.
    auto refresh = [&](UIDraggablePanel* panel, const std::array<Squad, 2>& squads) {
        for (size_t i = 0; i < squads.size(); ++i) {
            UIDraggableSlot* slot = panel->slots[i].get();
            const bool empty = squads[i].kind < 0;
            slot->SetDisable(empty);
            slot->view->SetParams(empty ? std::string() : std::to_string(squads[i].count), squads[i].kind);
        }
    };
    auto swapOn = [&](UIDraggablePanel* panel, std::array<Squad, 2>& from, std::array<Squad, 2>& to) {
        // The listener holds references to both arrays, so they have to outlive every drop the
        // panels can report.
        panel->onSlotDragged.Add([&](UIDraggablePanel*, int32_t i, int32_t j) {
            // Whole squads change places, so a drop on an empty slot is simply a swap with an
            // empty squad and needs no case of its own.
            std::swap(from[i], to[j]);
            // A swap changes one slot on each side, so both panels are refreshed whichever of them
            // reported the drop.
            refresh(armyPanel, army);
            refresh(garrisonPanel, garrison);
        });
    };
    swapOn(armyPanel, army, garrison);
    swapOn(garrisonPanel, garrison, army);
    refresh(armyPanel, army);
    refresh(garrisonPanel, garrison);

    auto* dragged = dynamic_cast<UIUnitSlotButtonView*>(armyPanel->slots[1]->view.get());
    UIDraggableSlot* target = garrisonPanel->slots[0].get();
    auto* targetLook = dynamic_cast<UIUnitSlotButtonView*>(target->view.get());
    MouseDown({-140, 0});
    // The second argument is the movement since the last position: from (-140, 0) to (0, 30) is
    // (140, 30). The grab was at the slot's centre, so the creature's own position should equal
    // the finger's.
    MouseHeld({0, 30}, {140, 30});
    EXPECT_NEAR(dragged->iconView->position().x, 0.0f, 1e-3f) << "the creature follows the finger";
    EXPECT_NEAR(dragged->iconView->position().y, 30.0f, 1e-3f);
    EXPECT_LT(dragged->iconView->position().z, dragged->borderView->position().z) << "in front of its slot";
    MouseHeld({140, 10}, {140, -20});
    EXPECT_FLOAT_EQ(target->node()->localScale().x, 1.1f) << "the target under the finger is pressed";
    MouseUp({140, 10});

    // The army's slot now holds the empty squad that was in the garrison's first slot.
    EXPECT_EQ(army[1].kind, -1);
    EXPECT_EQ(garrison[0].kind, 5);
    EXPECT_EQ(garrison[0].count, 4);
    EXPECT_TRUE(armyPanel->slots[1]->disable()) << "the emptied slot can no longer be picked up";
    EXPECT_FALSE(dragged->iconView->show());
    EXPECT_EQ(dragged->iconView->localPosition(), Vector3(0.0f)) << "the creature is back in its slot";
    EXPECT_FLOAT_EQ(target->node()->localScale().x, 1.0f);
    EXPECT_EQ(dynamic_cast<PreviewProbe*>(targetLook->iconView.get())->kind, 5);
    EXPECT_EQ(targetLook->textView->text(), "4");
    EXPECT_TRUE(targetLook->iconView->show());

    // The squad goes back the other way through the garrison's panel, onto the army's first slot: a swap.
    MouseDown({140, 0});
    // From x 140 to -260 is a move of -400, still inside the shared rectangle. Both slots are
    // filled this time: 4 of kind 5 go to the army and 12 of kind 3 come back.
    MouseHeld({-260, 0}, {-400, 0});
    MouseUp({-260, 0});
    EXPECT_EQ(army[0].kind, 5);
    EXPECT_EQ(garrison[0].kind, 3);
    EXPECT_EQ(garrison[0].count, 12);
}

} // namespace
