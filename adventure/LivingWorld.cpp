/*
 * Installs the callbacks through which villains, towns and villages reach the persons, news and
 * quest services, and hands the king's template to the capital. Wire calls Prepare first, because
 * the persons catalogue has to be on the holder before the capital's step looks for it. The
 * installed hooks find their service again, or test their reference to it, at every call. When the
 * service is gone they answer with zero, an empty string or an empty quest.
 */
#include "adventure/LivingWorld.h"

#include <string>

#include "adventure/Capital.h"
#include "adventure/NewsController.h"
#include "adventure/PersonsManager.h"
#include "adventure/QuestsController.h"
#include "adventure/Scenario.h"
#include "adventure/Town.h"
#include "adventure/Village.h"
#include "adventure/VillainsController.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Log.h"
#include "platform/Node.h"

namespace adventure {

namespace {

const Person* Knight(int32_t personId)
{
    const PersonsManager* persons = PersonsManager::Find();
    return persons ? persons->GetKnight(personId) : nullptr;
}

void WireVillains(VillainsController& villains)
{
    // Looked up at every call: the catalogue belongs to the holder, which a new scenario replaces.
    villains.generateKnight = [] {
        PersonsManager* persons = PersonsManager::Find();
        const Person* drawn = persons ? persons->GenerateKnight() : nullptr;
        // Id 0 covers two cases: there is no catalogue, or the catalogue had no knight to give.
        return drawn ? drawn->id : 0;
    };
    villains.knightResources = [](int32_t personId, float progress) {
        const Person* person = Knight(personId);
        return person ? person->GetResources(progress) : 0;
    };
    villains.personTag = [](int32_t personId) {
        const Person* person = Knight(personId);
        return person ? person->tag() : std::string();
    };
}

// Visits just the elements whose dynamic type is T. Other types in the same registry and null
// entries both fail the cast and are skipped, and a registry that was never set visits nothing.
template <class T, class F>
void ForEach(const std::optional<worldmap::WorldMap::Registry<gamedata::Structure>>& list, F&& wire)
{
    if (!list)
        return;
    for (const auto& entry : *list)
        if (T* element = dynamic_cast<T*>(entry.second.get()))
            wire(*element);
}

} // namespace

PersonsManager* LivingWorld::AttachPersons(gamedata::ScenarioResources& resources)
{
    // A catalogue already on the holder is returned as it is, so a repeated call neither adds a
    // second component nor reads the asset again.
    if (auto* held = dynamic_cast<PersonsManager*>(resources.personsManager.get()))
        return held;
    auto* persons = resources.node()->AddComponent<PersonsManager>();
    if (platform::LoadResult loaded = persons->Load(); !loaded)
        platform::Log(loaded.ToString());
    // Stored even when loading failed, so later calls get this same catalogue and do not retry the
    // load.
    resources.personsManager = persons;
    return persons;
}

void LivingWorld::Prepare(Scenario& scenario)
{
    if (gamedata::ScenarioResources* records = scenario.holder())
        AttachPersons(*records);
    if (QuestsController* quests = scenario.questsController.get())
        quests->Init(&scenario);
}

void LivingWorld::Wire(Scenario& scenario)
{
    Prepare(scenario);
    if (VillainsController* villains = scenario.villainsController.get())
        WireVillains(*villains);
    // The villains' hooks above need no map and stay installed without one; the sources below are
    // set on the map's elements.
    worldmap::WorldMap* world = scenario.worldMap();
    if (!world)
        return;

    platform::Ref<NewsController> news = scenario.newsController.get();
    ForEach<Town>(world->towns, [&news](Town& town) {
        // The outer lambda runs before Wire returns and may capture by reference. This inner one
        // is kept by the town, so it needs its own copy of the Ref: a reference to the local would
        // dangle.
        town.newsSource = [news](Town* asking) {
            NewsController* service = news.get();
            return service ? service->GetNews(asking) : std::string();
        };
    });
    platform::Ref<QuestsController> quests = scenario.questsController.get();
    ForEach<Village>(world->villages, [&quests](Village& village) {
        village.questSource = [quests](gamedata::Quest::Type type, int32_t option, int32_t level) {
            const QuestsController* service = quests.get();
            return service ? static_cast<gamedata::QuestInfo>(service->GetQuestInfo(type, option, level))
                           : gamedata::QuestInfo{};
        };
    });
    // The capital keeps the king it already has when the element is of another type or there is no
    // catalogue.
    if (auto* capital = dynamic_cast<Capital*>(world->capital.get()))
        if (const PersonsManager* persons = PersonsManager::Find()) {
            const Person& king = persons->kingdomKing;
            capital->kingdomKing =
                Capital::King{king.troops, king.squadsCounts, king.startResources, king.endResources};
        }
}

} // namespace adventure
