#pragma once
// Builds the scenery of one battle: the landscape tiles, one cell object per hex, the setting's construction, a ring
// of environment objects round the field and props on it. Only what a construction marks as a static obstacle takes
// part in the fight.
//
// The constructions of this file (ship decks, the crypt fence) and the castle (BattleCastle.h) are BattleElements;
// environments and props are plain object templates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattlefieldCell.h"
#include "foundation/AObject.h"
#include "gamedata/BattleData.h"
#include "grid/Pathfinder.h"
#include "platform/Renderers.h"

namespace battle {

class BattleMap;
class BattlefieldGenerator;

// One square tile of the landscape under the field.
class BattleMapTile : public foundation::AObject
{
    PLATFORM_COMPONENT(BattleMapTile)
public:
    // Spelled so: the name the scene data uses.
    platform::Ref<platform::MeshRenderer> tileRendere;
    std::vector<std::shared_ptr<platform::Material>> materials;
    // The spacing of tiles in world units.
    float size = 1.0f;

    // Called on the template.
    BattleMapTile* Instantiate(platform::Vector3 position, platform::Quaternion rotation);
    void Customize();
};

// The base of constructions.
class BattleElement : public foundation::AObject
{
    PLATFORM_COMPONENT(BattleElement)
public:
    // Called on the template.
    BattleElement* Instantiate(platform::Vector3 position, platform::Quaternion rotation, platform::Node* parent);
    virtual void Init(BattlefieldGenerator* generator, BattleMap* map) {}
};

// What can block a line of fire; the battle map lists the ones standing.
class MapObstacle : public foundation::AObject
{
    PLATFORM_COMPONENT(MapObstacle)
};

// Indices drawn without repetition: every entry once before any a second time.
class DrawBag
{
public:
    // -1 for an empty source.
    int32_t Draw(int32_t count);

private:
    std::vector<int32_t> bag;
};

// Two decks side by side: the sea between them blocks cells, the rest of the ship locks cells for scenery.
class BattleShip : public BattleElement
{
    PLATFORM_COMPONENT(BattleShip)
public:
    platform::Ref<platform::Node> deckA;
    platform::Ref<platform::Node> deckB;
    std::vector<std::shared_ptr<platform::Material>> deckMaterialsA;
    std::vector<std::shared_ptr<platform::Material>> deckMaterialsB;
    // Cell coordinates, truncated.
    std::vector<platform::Vector2> obstacles;
    std::vector<platform::Vector2> lockedPoints;

    void Init(BattlefieldGenerator* generator, BattleMap* map) override;
};

// A fence that locks its area for scenery and blocks nothing.
class CryptWall : public BattleElement
{
    PLATFORM_COMPONENT(CryptWall)
public:
    std::vector<platform::Ref<platform::MeshRenderer>> fenceRenderers;
    std::vector<std::shared_ptr<platform::Material>> fenceMaterials;
    platform::Rect area;

    void Init(BattlefieldGenerator* generator, BattleMap* map) override;
};

// A barrel whose lid faces away from the field's middle.
class BattleBarrel : public foundation::AObject
{
    PLATFORM_COMPONENT(BattleBarrel)
public:
    platform::Ref<platform::MeshFilter> meshFilter;
    std::shared_ptr<platform::Mesh> rightMesh;
    std::shared_ptr<platform::Mesh> leftMesh;

protected:
    void Start() override;
};

class BattlefieldGenerator : public foundation::AObject
{
    PLATFORM_COMPONENT(BattlefieldGenerator)
public:
    using Point = grid::Pathfinder::Point;

    static constexpr int32_t ENVIRONMENT_BORDER = 2;
    static constexpr float ENVIRONMENT_OFFSET = 0.25f;
    static constexpr float PROPS_MIN_RANGE = 2.0f;
    static constexpr float GRID_LAYER = 0.5f;
    static constexpr float PROPS_LAYER = 0.2f;

    // The side of the field a ring cell lies beyond: an index into the ring's offsets.
    enum class Offset : int32_t
    {
        Top = 0,
        Right = 1,
        Bottom = 2,
        Left = 3
    };

    struct Setting
    {
        std::string name;
        platform::Ref<BattleMapTile> tile;
        std::vector<platform::Ref<platform::Node>> environments;
        std::vector<platform::Ref<platform::Node>> props;
        platform::Ref<BattleElement> construction;
        int32_t lastPropsIndex = -1;

        platform::Node* GetRandomEnvironment(platform::Vector3 position, platform::Quaternion rotation,
                                             platform::Node* parent);
        platform::Node* GetRandomProps(platform::Vector3 position, platform::Quaternion rotation,
                                       platform::Node* parent);
        // Another prop than the previous one.
        int32_t GetRandomPropsIndex();

    private:
        DrawBag environmentsList;
        DrawBag propsList;
    };

    int32_t width = 7;
    int32_t height = 5;
    int32_t landscapeWidth = 17;
    int32_t landscapeHeight = 11;
    float environmentsRate = 0.5f;
    float propsRate = 0.2f;
    platform::Ref<platform::Node> gridRootTransform;
    platform::Ref<platform::Node> landscapeRootTransform;
    platform::Ref<BattlefieldCell> cellTemplate;
    // Indexed by BattleData::Setting.
    std::vector<Setting> settings;

    void Init(BattleMap* map, gamedata::BattleData::Setting setting);

    // Indexed [column][row]; nullptr off the field.
    BattlefieldCell* cell(int32_t x, int32_t y) const;
    const std::vector<std::vector<platform::Ref<BattlefieldCell>>>& cells() const { return cellObjects; }
    const std::vector<Point>& lockedEnvironmentPoints() const { return locked; }

    void AddLockedEnvironmentPoint(int32_t x, int32_t y) { locked.emplace_back(x, y); }
    bool CheckEnvironmentPoint(int32_t x, int32_t y) const;
    bool CheckPropsPoint(int32_t x, int32_t y, const std::vector<Point>& placed) const;
    static float GetOffset(Offset offset, const std::vector<float>& offsets);

    void GenerateLandscape(int32_t tilesWidth, int32_t tilesHeight, Setting& setting);
    void GenerateBattleGrid(BattleMap* map);
    void GenerateConstruction(BattleMap* map, Setting& setting);
    void GenerateEnvironment(BattleMap* map, Setting& setting, int32_t border, const std::vector<float>& offsets);
    void GenerateProps(BattleMap* map, Setting& setting);

private:
    std::vector<std::vector<platform::Ref<BattlefieldCell>>> cellObjects;
    std::vector<Point> locked;
};

} // namespace battle
