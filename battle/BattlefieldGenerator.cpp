/*
 * Lays out a battle's scenery from one Setting chosen by index, in a fixed sequence: tiles, hex
 * cells, construction, outer ring, props. The passes share two members: cellObjects, filled by the
 * grid pass and read through cell(), and locked, filled by the construction's Init and read by
 * CheckEnvironmentPoint. Environments, props and the materials of constructions are drawn through
 * DrawBag, which spreads repeats out. A missing template skips its own step, and the later passes
 * still run.
 */
#include "battle/BattlefieldGenerator.h"

#include "battle/BattleMap.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Random.h"

namespace battle {

namespace {

platform::Node* Place(const platform::Node* original, platform::Vector3 position, platform::Quaternion rotation,
                      platform::Node* parent)
{
    return original ? platform::Instantiate(original, position, rotation, parent) : nullptr;
}

void DressFromBag(platform::Node* part, const std::vector<std::shared_ptr<platform::Material>>& materials)
{
    if (!part || materials.empty())
        return;
    // The bag lives for one call, so each deck is dressed independently. With three materials and
    // five renderers, the first three renderers all differ and the last two differ from each
    // other.
    DrawBag bag;
    for (platform::MeshRenderer* r : part->GetComponentsInChildren<platform::MeshRenderer>(true))
        r->SetSharedMaterial(materials[static_cast<size_t>(bag.Draw(static_cast<int32_t>(materials.size())))]);
}

} // namespace

BattleMapTile* BattleMapTile::Instantiate(platform::Vector3 position, platform::Quaternion rotation)
{
    return platform::Instantiate(this, position, rotation);
}

void BattleMapTile::Customize()
{
    if (tileRendere && !materials.empty())
        tileRendere->SetSharedMaterial(
            materials[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(materials.size())))]);
}

BattleElement* BattleElement::Instantiate(platform::Vector3 position, platform::Quaternion rotation,
                                          platform::Node* parent)
{
    return platform::Instantiate(this, position, rotation, parent);
}

// Takes a random index out of the bag and refills it once it is empty. count matters only at a
// refill, so one bag must serve a list of unchanging size, or a leftover index could lie past the
// end. With count 3 the draws may run 2, 0, 1; the fourth call refills first, so it can return 1
// again.
int32_t DrawBag::Draw(int32_t count)
{
    if (count <= 0)
        return -1;
    if (bag.empty())
        for (int32_t i = 0; i < count; ++i)
            bag.push_back(i);
    const auto at = static_cast<size_t>(platform::Random::Range(0, static_cast<int>(bag.size())));
    const int32_t index = bag[at];
    bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(at));
    return index;
}

void BattleShip::Init(BattlefieldGenerator* generator, BattleMap* map)
{
    for (const platform::Vector2 cell : obstacles) {
        const auto x = static_cast<int32_t>(cell.x);
        const auto y = static_cast<int32_t>(cell.y);
        map->SetStaticObstacle(x, y, true);
        // Blocking alone would not keep the ring off this cell: GenerateEnvironment looks only at
        // the locked points, and cells beyond the field have no cell object to disable.
        generator->AddLockedEnvironmentPoint(x, y);
    }
    for (const platform::Vector2 cell : lockedPoints)
        generator->AddLockedEnvironmentPoint(static_cast<int32_t>(cell.x), static_cast<int32_t>(cell.y));
    DressFromBag(deckA.get(), deckMaterialsA);
    DressFromBag(deckB.get(), deckMaterialsB);
}

void CryptWall::Init(BattlefieldGenerator* generator, BattleMap*)
{
    DrawBag bag;
    for (const auto& renderer : fenceRenderers) {
        // An index is drawn even for an empty renderer slot. With no fence materials Draw gives
        // -1, and the renderers keep what they have.
        const int32_t index = bag.Draw(static_cast<int32_t>(fenceMaterials.size()));
        if (renderer && index >= 0)
            renderer->SetSharedMaterial(fenceMaterials[static_cast<size_t>(index)]);
    }
    const auto x0 = static_cast<int32_t>(area.x);
    const auto y0 = static_cast<int32_t>(area.y);
    // The far edges are excluded: x 7 with width 2 locks columns 7 and 8. Position and size are
    // truncated separately.
    for (int32_t x = x0; x < x0 + static_cast<int32_t>(area.width); ++x)
        for (int32_t y = y0; y < y0 + static_cast<int32_t>(area.height); ++y)
            generator->AddLockedEnvironmentPoint(x, y);
}

void BattleBarrel::Start()
{
    if (meshFilter)
        meshFilter->SetSharedMesh(position().x > 0.0f ? rightMesh : leftMesh);
}

platform::Node* BattlefieldGenerator::Setting::GetRandomEnvironment(platform::Vector3 position,
                                                                    platform::Quaternion rotation,
                                                                    platform::Node* parent)
{
    // The index leaves the bag before the template is looked at, so an empty entry in the list
    // uses up its turn and yields nullptr.
    const int32_t index = environmentsList.Draw(static_cast<int32_t>(environments.size()));
    return index < 0 ? nullptr : Place(environments[static_cast<size_t>(index)].get(), position, rotation, parent);
}

platform::Node* BattlefieldGenerator::Setting::GetRandomProps(platform::Vector3 position, platform::Quaternion rotation,
                                                              platform::Node* parent)
{
    const int32_t index = propsList.Draw(static_cast<int32_t>(props.size()));
    return index < 0 ? nullptr : Place(props[static_cast<size_t>(index)].get(), position, rotation, parent);
}

int32_t BattlefieldGenerator::Setting::GetRandomPropsIndex()
{
    const auto count = static_cast<int32_t>(props.size());
    if (count == 0)
        return -1;
    // The step is at least 1 and at most count - 1, so with two or more props it can't land on the
    // previous index. With 4 props, a previous index of 3 and a step of 2 give 5 % 4 = 1.
    lastPropsIndex = (lastPropsIndex + platform::Random::Range(1, count)) % count;
    return lastPropsIndex;
}

void BattlefieldGenerator::Init(BattleMap* map, gamedata::BattleData::Setting setting)
{
    const auto index = static_cast<size_t>(setting);
    // A setting with no entry builds nothing at all; a negative value turns into a huge index and
    // is refused here too.
    if (index >= settings.size())
        return;
    Setting& entry = settings[index];
    GenerateLandscape(landscapeWidth, landscapeHeight, entry);
    // Must precede the construction: each cell subscribes to the map's obstacle updates as it is
    // made, and one made later would miss the obstacles the construction sets.
    GenerateBattleGrid(map);
    // Before the ring and the props: the cells it locks or blocks are kept free of both.
    GenerateConstruction(map, entry);
    GenerateEnvironment(map, entry, ENVIRONMENT_BORDER, {0.2f, 0.7f});
    GenerateProps(map, entry);
}

BattlefieldCell* BattlefieldGenerator::cell(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= static_cast<int32_t>(cellObjects.size()))
        return nullptr;
    const auto& column = cellObjects[static_cast<size_t>(x)];
    return y < static_cast<int32_t>(column.size()) ? column[static_cast<size_t>(y)].get() : nullptr;
}

bool BattlefieldGenerator::CheckEnvironmentPoint(int32_t x, int32_t y) const
{
    for (const Point& p : locked)
        if (p.x == x && p.y == y)
            return false;
    return true;
}

bool BattlefieldGenerator::CheckPropsPoint(int32_t x, int32_t y, const std::vector<Point>& placed) const
{
    if (!CheckEnvironmentPoint(x, y))
        return false;
    // Squared distances are compared, so the limit is 4, and a prop at exactly the minimum range
    // is accepted.
    for (const Point& p : placed)
        if (Point::SqrDistance(Point(x, y), p) < PROPS_MIN_RANGE * PROPS_MIN_RANGE)
            return false;
    return true;
}

// A short list repeats its last entry for the remaining sides. Init's {0.2, 0.7} gives 0.2 for the
// top and 0.7 for the right, bottom and left.
float BattlefieldGenerator::GetOffset(Offset offset, const std::vector<float>& offsets)
{
    if (offsets.empty())
        return 0.0f;
    const auto index = static_cast<size_t>(offset);
    return index < offsets.size() ? offsets[index] : offsets.back();
}

void BattlefieldGenerator::GenerateLandscape(int32_t tilesWidth, int32_t tilesHeight, Setting& setting)
{
    BattleMapTile* tile = setting.tile.get();
    platform::Node* root = landscapeRootTransform.get();
    if (!tile || !root)
        return;
    const float s = tile->size;
    for (int32_t i = 0; i < tilesWidth; ++i)
        for (int32_t j = 0; j < tilesHeight; ++j) {
            BattleMapTile* made = tile->Instantiate(
                root->position() + platform::Vector3(s * static_cast<float>(i), -s * static_cast<float>(j), 0.0f),
                root->rotation());
            if (!made)
                continue;
            made->SetParent(root);
            made->Customize();
        }
}

void BattlefieldGenerator::GenerateBattleGrid(BattleMap* map)
{
    // Sized before the template check, so the table has the field's full shape even when no cell
    // can be made, and cell() then returns nullptr for each entry.
    cellObjects.assign(static_cast<size_t>(width),
                       std::vector<platform::Ref<BattlefieldCell>>(static_cast<size_t>(height)));
    BattlefieldCell* original = cellTemplate.get();
    if (!original)
        return;
    // Twice the radius, because BattlefieldCell::radius() halves the x scale.
    const platform::Vector3 scale(BattleMap::HEX_RADIUS * 2.0f);
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y) {
            const platform::Vector3 at = map->MapToWorldPoint(x, y, true) + platform::Vector3(0.0f, 0.0f, GRID_LAYER);
            BattlefieldCell* made = original->Instantiate(at, platform::kIdentity, scale, gridRootTransform.get());
            if (!made)
                continue;
            made->Init(map, BattlefieldCell::Highlight::None);
            cellObjects[static_cast<size_t>(x)][static_cast<size_t>(y)] = made;
        }
}

void BattlefieldGenerator::GenerateConstruction(BattleMap* map, Setting& setting)
{
    BattleElement* construction = setting.construction.get();
    if (!construction)
        return;
    // Init is virtual, so the concrete construction decides which cells to block or lock, using
    // the generator and the map passed in.
    if (BattleElement* made = construction->Instantiate(position(), platform::kIdentity, node()))
        made->Init(this, map);
}

// Walks the field enlarged by border on each side and skips the field itself. With the default 7
// by 5 field and a border of 2 that is 11 * 9 - 35 = 64 ring cells, less the locked ones.
void BattlefieldGenerator::GenerateEnvironment(BattleMap* map, Setting& setting, int32_t border,
                                               const std::vector<float>& offsets)
{
    if (setting.environments.empty())
        return;
    platform::Node* root = landscapeRootTransform.get();
    const platform::Quaternion none(1.0f, 0.0f, 0.0f, 0.0f);
    auto jitter = [] {
        const float x = platform::Random::Range(-ENVIRONMENT_OFFSET, ENVIRONMENT_OFFSET);
        const float y = platform::Random::Range(-ENVIRONMENT_OFFSET, ENVIRONMENT_OFFSET);
        return platform::Vector3(x, y, 0.0f);
    };
    for (int32_t x = -border; x < width + border; ++x)
        for (int32_t y = -border; y < height + border; ++y) {
            if (x >= 0 && y >= 0 && x < width && y < height)
                continue;
            if (!CheckEnvironmentPoint(x, y))
                continue;
            // Pushes the object outward from the field. Rows above the field have negative y but
            // lie higher in the world, so the top offset is added and the bottom one subtracted; a
            // corner cell gets both shifts.
            float dx = 0.0f;
            float dy = 0.0f;
            if (x < 0)
                dx = -GetOffset(Offset::Left, offsets);
            else if (x >= width)
                dx = GetOffset(Offset::Right, offsets);
            if (y < 0)
                dy = GetOffset(Offset::Top, offsets);
            else if (y >= height)
                dy = -GetOffset(Offset::Bottom, offsets);
            const platform::Vector3 point = map->MapToWorldPoint(x, y, true) + platform::Vector3(dx, dy, 0.0f);
            // The props roll happens only when the environment roll fails. At the default rates a
            // free cell gets an environment object with chance 0.5, a prop with 0.5 * 0.2 = 0.1,
            // and otherwise stays empty.
            if (platform::Random::value() < environmentsRate) {
                setting.GetRandomEnvironment(point + jitter(), none, root);
            } else if (!setting.props.empty() && platform::Random::value() < propsRate) {
                setting.GetRandomProps(point + jitter() + platform::Vector3(0.0f, 0.0f, PROPS_LAYER), none, root);
            }
        }
}

// Scans column by column, so a prop placed early keeps later cells near it empty. The outcome
// therefore depends on the scan order as well as on the rolls.
void BattlefieldGenerator::GenerateProps(BattleMap* map, Setting& setting)
{
    if (setting.props.empty())
        return;
    platform::Node* root = landscapeRootTransform.get();
    const platform::Quaternion rotation = root ? root->rotation() : platform::kIdentity;
    std::vector<Point> placed;
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y) {
            BattlefieldCell* object = cell(x, y);
            // Cells hidden by a static obstacle are passed over, as are those for which no object
            // was made.
            if (!object || object->disabled())
                continue;
            if (platform::Random::value() >= propsRate || !CheckPropsPoint(x, y, placed))
                continue;
            const std::vector<platform::Vector3> rim = map->GetEdgePoints(x, y, 0.8f);
            // The prop stands at one of the first three edge points, not at the cell's centre.
            const platform::Vector3 at = rim[static_cast<size_t>(platform::Random::Range(0, 3))];
            setting.GetRandomProps(at + platform::Vector3(0.0f, 0.0f, PROPS_LAYER), rotation, root);
            placed.emplace_back(x, y);
        }
}

} // namespace battle
