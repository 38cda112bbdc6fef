/*
 * Builds a small field for a test and lets it read back what was placed. SetUp registers the
 * templates, Prepare makes a root node carrying the map and its generator and lets the test adjust
 * the generator and one setting, and Generate then runs the map. What was put on the landscape
 * root can be found again by name through Placed. A test that restarts the engine in between
 * registers the templates anew before it generates again.
 */
#pragma once
// A battle field built in code: cell, tile, scenery and prop templates registered by name, a map at the origin and
// its generator with one setting that each test dresses.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleMap.h"
#include "battle/BattlefieldGenerator.h"
#include "platform/Node.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

class BattlefieldTest : public EngineTest
{
protected:
    using Setting = gamedata::BattleData::Setting;
    using Point = battle::BattleMap::Point;

    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterTemplates();
    }
    void TearDown() override
    {
        platform::Resources::ClearRegistrations();
        EngineTest::TearDown();
    }

    static void RegisterTemplates()
    {
        platform::Resources::RegisterTemplate("Cell", [] {
            platform::Node* n = platform::Node::Create("Cell");
            auto* cell = n->AddComponent<battle::BattlefieldCell>();
            cell->meshFilter = n->AddComponent<platform::MeshFilter>();
            cell->cellRenderer = n->AddComponent<platform::MeshRenderer>();
            // Five separate meshes, so a test can tell a cell's highlight by comparing pointers:
            // entry 0 is none, entry 3 a target.
            for (int i = 0; i < 5; ++i)
                cell->schemes.push_back(std::make_shared<platform::Mesh>());
            return n;
        });
        platform::Resources::RegisterTemplate("Tile", [] {
            platform::Node* n = platform::Node::Create("Tile");
            auto* tile = n->AddComponent<battle::BattleMapTile>();
            tile->tileRendere = n->AddComponent<platform::MeshRenderer>();
            return n;
        });
        // The lambda copies the pointer, which stays valid after the loop because it points to a
        // string literal. The prefixes Env and Prop are what tests pass to Placed.
        for (const char* name : {"Env0", "Env1", "Env2", "Prop0", "Prop1", "Prop2"})
            platform::Resources::RegisterTemplate(name, [name] { return platform::Node::Create(name); });
    }

    static platform::Ref<platform::Node> Template(const std::string& name) { return platform::Resources::Load(name); }

    // The map and its generator; dress fills the setting at index setting before the field is generated.
    battle::BattleMap* Generate(const std::function<void(battle::BattlefieldGenerator::Setting&)>& dress,
                                Setting setting = Setting::Forest,
                                const std::function<void(battle::BattlefieldGenerator&)>& tune = nullptr)
    {
        Prepare(dress, setting, tune);
        map->Generate(setting);
        return map;
    }

    // The same, left for the caller to generate.
    battle::BattleMap* Prepare(const std::function<void(battle::BattlefieldGenerator::Setting&)>& dress,
                               Setting setting = Setting::Forest,
                               const std::function<void(battle::BattlefieldGenerator&)>& tune = nullptr)
    {
        platform::Node* root = platform::Node::Create("Battle");
        map = root->AddComponent<battle::BattleMap>();
        generator = root->AddComponent<battle::BattlefieldGenerator>();
        map->generator = generator;
        landscape = platform::Node::Create("Landscape", root);
        grid = platform::Node::Create("Grid", root);
        generator->landscapeRootTransform = landscape;
        generator->gridRootTransform = grid;
        generator->cellTemplate = Template("Cell")->GetComponent<battle::BattlefieldCell>();
        // The setting's number is the index, so it has to be below 6; the entries not dressed stay
        // empty.
        generator->settings.resize(6);
        // Both rates stay at zero unless tune, which runs after these lines, raises them, so a
        // test has to ask for scenery.
        generator->environmentsRate = 0.0f;
        generator->propsRate = 0.0f;
        if (tune)
            tune(*generator);
        // Called without a check, unlike tune, so a test with nothing to add passes an empty
        // lambda.
        dress(generator->settings[static_cast<size_t>(setting)]);
        return map;
    }

    // The children of the landscape root whose names start with prefix, in creation order.
    std::vector<platform::Node*> Placed(const std::string& prefix) const
    {
        std::vector<platform::Node*> found;
        // Searching backwards from position 0 can match only at the start, so Env takes Env1 but
        // not a name with Env further in.
        for (int i = 0; i < landscape->childCount(); ++i)
            if (landscape->child(i)->name().rfind(prefix, 0) == 0)
                found.push_back(landscape->child(i));
        return found;
    }

    // These four point to the field of the latest Prepare and are null before it.
    battle::BattleMap* map = nullptr;
    battle::BattlefieldGenerator* generator = nullptr;
    platform::Node* landscape = nullptr;
    platform::Node* grid = nullptr;
};

} // namespace testing_support
