#include "content/BattlePersons.h"

#include "adventure/LivingWorld.h"
#include "adventure/PersonsManager.h"
#include "gamedata/ScenarioResources.h"

namespace content {

namespace {

// The holder keeps the catalogue once a world scene started in full; a battle resumed straight from the save comes
// before that, so it has the holder read the authored templates itself, as the world would.
const adventure::PersonsManager* Persons()
{
    if (const adventure::PersonsManager* kept = adventure::PersonsManager::Find())
        return kept;
    gamedata::ScenarioResources* records = gamedata::ScenarioResources::Find();
    return records ? adventure::LivingWorld::AttachPersons(*records) : nullptr;
}

} // namespace

const battle::BattlePerson* BattlePersonsCatalogue::Answer(Role role, int32_t id,
                                                           const adventure::Person* person) const
{
    if (!person)
        return nullptr;
    battle::BattlePerson& answer = answers[{role, id}];
    answer.attack = person->attack;
    answer.defence = person->defence;
    answer.power = person->power;
    answer.resistance = person->resistance;
    answer.initiative = person->initiative;
    answer.speed = person->speed;
    answer.morale = person->morale;
    answer.spells.clear();
    // The templates are checked when they load: every spell is one of the battle's types.
    for (int32_t spell : person->spells)
        if (spell >= 0 && spell < battle::MagicSpell::TYPES_COUNT)
            answer.spells.push_back(static_cast<battle::MagicSpell::Type>(spell));
    return &answer;
}

const battle::BattlePerson* BattlePersonsCatalogue::morthane() const
{
    const adventure::PersonsManager* persons = Persons();
    return Answer(Role::Morthane, 0, persons ? &persons->morthane : nullptr);
}

const battle::BattlePerson* BattlePersonsCatalogue::kingdomKing() const
{
    const adventure::PersonsManager* persons = Persons();
    return Answer(Role::King, 0, persons ? &persons->kingdomKing : nullptr);
}

const battle::BattlePerson* BattlePersonsCatalogue::pirate() const
{
    const adventure::PersonsManager* persons = Persons();
    return Answer(Role::Pirate, 0, persons ? &persons->pirate : nullptr);
}

const battle::BattlePerson* BattlePersonsCatalogue::GetBandit(int32_t id) const
{
    const adventure::PersonsManager* persons = Persons();
    return Answer(Role::Bandit, id, persons ? persons->GetBandit(id) : nullptr);
}

const battle::BattlePerson* BattlePersonsCatalogue::GetWarlock(int32_t id) const
{
    const adventure::PersonsManager* persons = Persons();
    return Answer(Role::Warlock, id, persons ? persons->GetWarlock(id) : nullptr);
}

const battle::BattlePerson* BattlePersonsCatalogue::GetKnight(int32_t id) const
{
    const adventure::PersonsManager* persons = Persons();
    return Answer(Role::Knight, id, persons ? persons->GetKnight(id) : nullptr);
}

} // namespace content
