/*
 * Checks how map elements are reached, hit, named, registered for touch and copied. Small concrete
 * components stand in for elements, structures and units, and a touch layer that merely records
 * its elements makes registration visible. The tests place nodes at chosen positions and ask the
 * element about nearby points. The moving unit also needs a map, a movement manager and an engine
 * step, since its reach depends on where it is heading.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "gamedata/InteractiveElement.h"
#include "grid/Map.h"
#include "platform/Engine.h"
#include "tests/support/EngineFixture.h"

using namespace gamedata;
using platform::Vector3;

namespace {

class TestElement final : public InteractiveElement
{
    PLATFORM_COMPONENT(TestElement)
};

class TestStructure final : public Structure
{
    PLATFORM_COMPONENT(TestStructure)
};

class TestUnit final : public Unit
{
    PLATFORM_COMPONENT(TestUnit)
};

// Keeps plain pointers without owning the elements. Adding does not filter duplicates and removing
// erases one match, so the list size shows exactly how many calls arrived.
class TouchLayer final : public platform::Component, public ElementTouchLayer
{
    PLATFORM_COMPONENT(TouchLayer)
public:
    std::vector<InteractiveElement*> elements;
    void AddElement(InteractiveElement* element) override { elements.push_back(element); }
    void RemoveElement(InteractiveElement* element) override
    {
        if (auto it = std::find(elements.begin(), elements.end(), element); it != elements.end())
            elements.erase(it);
    }
};

class TestMap final : public grid::Map
{
    PLATFORM_COMPONENT(TestMap)
public:
    void Build(int32_t size)
    {
        // The size is set before Init, so the map is initialised with its final dimensions.
        SetMapSize(size);
        Init();
    }
};

class InteractiveElementTest : public testing_support::EngineTest
{
protected:
    template <class T> T* Make(Vector3 position)
    {
        platform::Node* node = platform::Node::Create("Element");
        node->SetPosition(position);
        return node->AddComponent<T>();
    }
};

TEST_F(InteractiveElementTest, AStructureIsReachedFromTheCellBelowIt)
{
    auto* building = Make<TestStructure>({5, 5, 0});
    EXPECT_TRUE(building->IsEnableInteract({5, 4, 0}));
    // The point is rounded to cell (5, 4) and its z of 2 is ignored, so standing anywhere in the
    // cell below is enough.
    EXPECT_TRUE(building->IsEnableInteract({5.4f, 3.6f, 2}));
    // Both 3.5 and 4.5 round to 4, the even neighbour, which is why both reach the structure. By
    // the same rule 5.5 becomes 6 in the last check and misses the column.
    EXPECT_TRUE(building->IsEnableInteract({5, 3.5f, 0})) << "halves go to the even neighbour";
    EXPECT_TRUE(building->IsEnableInteract({5, 4.5f, 0}));
    EXPECT_FALSE(building->IsEnableInteract({5, 5, 0}));
    EXPECT_FALSE(building->IsEnableInteract({6, 4, 0}));
    EXPECT_FALSE(building->IsEnableInteract({5.5f, 4, 0}));
}

TEST_F(InteractiveElementTest, AnElementWithoutInteractPointIsReachedFromItsSideNeighbours)
{
    auto* element = Make<TestElement>({5, 5, 0});
    EXPECT_TRUE(element->IsEnableInteract({6, 5, 0}));
    EXPECT_TRUE(element->IsEnableInteract({5, 4, 0}));
    EXPECT_TRUE(element->IsEnableInteract({5, 5, 0}));
    // One step along a single axis is in reach, as is the element's own cell, but a diagonal step
    // is not. Unlike for the structure above, a difference in z is not ignored.
    EXPECT_FALSE(element->IsEnableInteract({6, 6, 0}));
    EXPECT_FALSE(element->IsEnableInteract({5, 4, 1})) << "height counts";
}

TEST_F(InteractiveElementTest, HitRectangleIsHalfOpenAroundThePivot)
{
    auto* element = Make<TestElement>({0, 0, 0});
    // The pivot is the centre of the rectangle relative to the node, and bounds is its full size.
    // Here x runs from -0.5 to 0.5 and y from -0.5 to 1.5, with the low edges inside and the high
    // edges outside; z plays no part.
    element->pivot = {0.0f, 0.5f};
    element->bounds = {1.0f, 2.0f};
    EXPECT_TRUE(element->Contains({-0.5f, -0.5f, 7}));
    EXPECT_FALSE(element->Contains({0.5f, 0.0f, 0}));
    EXPECT_FALSE(element->Contains({0.0f, 1.5f, 0}));
    EXPECT_TRUE(element->Contains({0.49f, 1.49f, 0}));
    const platform::Bounds box = element->GetBounds();
    EXPECT_EQ(box.center, Vector3(0, 0.5f, 0));
    EXPECT_EQ(box.size(), Vector3(1, 2, 0));
}

TEST_F(InteractiveElementTest, TagsComeFromTheNodeName)
{
    auto* element = Make<TestElement>({0, 0, 0});
    element->node()->SetName("Harbour");
    EXPECT_EQ(element->GetTag(), "Harbour");
    EXPECT_EQ(element->GetDirectionTitle(), "Harbour");
    // The node name doubles as a text key, and the description key is that name with a fixed
    // suffix.
    EXPECT_EQ(element->GetDescription(), "HarbourDescription");
}

TEST_F(InteractiveElementTest, RegistersWithTheScenesTouchLayerWhenThereIsOne)
{
    auto* element = Make<TestElement>({0, 0, 0});
    element->RegisterElement(); // no layer: nothing happens
    auto* layer = platform::Node::Create("Touch")->AddComponent<TouchLayer>();
    element->RegisterElement();
    // Registering twice lists the element twice, and a single unregister takes away one entry, so
    // calls have to be paired.
    element->RegisterElement();
    EXPECT_EQ(layer->elements.size(), 2u);
    element->UnregisterElement();
    EXPECT_EQ(layer->elements.size(), 1u);

    platform::Destroy(layer->node());
    auto* next = platform::Node::Create("Touch")->AddComponent<TouchLayer>();
    // No frame is stepped after the destroy, so the element must notice at once that its
    // remembered layer is gone and find the new one.
    element->RegisterElement();
    EXPECT_EQ(next->elements.size(), 1u) << "a gone layer is searched for again";
}

TEST_F(InteractiveElementTest, AMovingUnitIsReachedWhereItIsGoing)
{
    platform::Node* mapNode = platform::Node::Create("Map");
    auto* map = mapNode->AddComponent<TestMap>();
    auto* manager = mapNode->AddComponent<grid::MovementManager>();
    // The manager is given its map by hand before the map is built and before the unit starts to
    // move.
    manager->map = map;
    map->Build(8);

    auto* unit = Make<TestUnit>({2, 2, 0});
    unit->movement = unit->node()->AddComponent<grid::Movement>();
    auto* layer = platform::Node::Create("Touch")->AddComponent<TouchLayer>();
    // Init registers the unit, so the touch layer has to exist before this call, and movement is
    // assigned first as well. A unit standing still reports its own position as its destination.
    unit->Init();
    EXPECT_EQ(layer->elements.size(), 1u);
    EXPECT_EQ(unit->destination(), Vector3(2, 2, 0));

    unit->SetAnimationSpeed(0.5f);
    EXPECT_FLOAT_EQ(unit->movement->multiplier, 0.5f);
    ASSERT_TRUE(unit->movement->Move(std::make_shared<grid::Movement::Path>(grid::Movement::Path{{3, 2, 0}})));
    // The step is short and the speed halved, so the unit is still between the two cells when it
    // is examined.
    platform::Engine::Step(0.1f);
    ASSERT_TRUE(unit->movement->isMoving());
    EXPECT_EQ(unit->destination(), Vector3(3, 2, 0));
    // Reach is measured from the destination (3, 2): (4, 2) is one step from it, while (1, 2) is
    // two steps away although it borders the starting cell.
    EXPECT_TRUE(unit->IsEnableInteract({4, 2, 0}));
    EXPECT_FALSE(unit->IsEnableInteract({1, 2, 0}));
    // A plain Unit has no army of its own, so callers must be ready for a null result.
    EXPECT_EQ(unit->GetSquads(), nullptr);
}

TEST_F(InteractiveElementTest, InstantiatedElementsKeepTheTemplatesName)
{
    auto* original = Make<TestStructure>({0, 0, 0});
    original->node()->SetName("Tavern");
    platform::Node* parent = platform::Node::Create("Buildings");
    // The tag comes from the node name, so a copy with an altered name would lose its texts. The
    // position and parent are taken from the arguments.
    auto* copy = InteractiveElement::Instantiate(original, {3, 4, 0}, platform::kIdentity, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTag(), "Tavern");
    EXPECT_EQ(copy->node()->parent(), parent);
    EXPECT_EQ(copy->position(), Vector3(3, 4, 0));

    auto* unit = Make<TestUnit>({0, 0, 0});
    unit->node()->SetName("Gang");
    // Without a parent argument the copy becomes a root node.
    auto* unitCopy = Unit::Instantiate(unit, {1, 1, 0}, platform::kIdentity);
    EXPECT_EQ(unitCopy->GetTag(), "Gang");
    EXPECT_EQ(unitCopy->node()->parent(), nullptr);
}

} // namespace
