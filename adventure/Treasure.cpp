/*
 * Places treasures on the map and removes them, keeping the path grid in step, and animates
 * floating barrels. Init blocks the cell and Remove unblocks it, so the two belong in pairs.
 */
#include "adventure/Treasure.h"

#include "foundation/Localizator.h"
#include "platform/Time.h"

namespace adventure {

void Treasure::Init(const gamedata::ScenarioData::Treasure& record)
{
    SetId(record.id);
    level = record.level;
    RegisterElement();
    map = grid::Map::Find();
    if (grid::Map* grid = map.get())
        grid->SetObstacle(position(), true);
}

// The cell is freed at the node's present position, so a treasure must not be moved between Init
// and here.
void Treasure::Remove()
{
    if (grid::Map* grid = map.get())
        grid->SetObstacle(position(), false);
    UnregisterElement();
    platform::Destroy(node());
}

std::string Chest::GetDescription()
{
    return foundation::Localizator::GetTextByTag("TreasureChest");
}

std::string Barrel::GetDescription()
{
    return foundation::Localizator::GetTextByTag("SupplyBarrel");
}

void Barrel::Update()
{
    platform::Renderer* view = mainRenderer.get();
    if (!view || !view->isVisible())
        return;
    // Off screen the cycle stands still. Past 1 it keeps the remainder, so 0.95 plus 0.1 goes on
    // at 0.05 without a jump.
    cycle += platform::Time::deltaTime() * animationSpeed;
    if (cycle > 1.0f)
        cycle -= 1.0f;
    if (platform::Node* model = barrelTransform.get())
        model->SetLocalPosition(floatingVector * floatingCurve.Evaluate(cycle));
    if (platform::Node* shadow = shadowTransform.get())
        shadow->SetLocalScale(platform::Vector3(scalingCurve.Evaluate(cycle), 1.0f, 1.0f));
}

} // namespace adventure
