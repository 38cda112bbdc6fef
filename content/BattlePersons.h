#pragma once

// The battle reads the leaders of the armies it fights through its own narrow catalogue, and the adventure keeps the
// character templates: this component, in the Battle scene, answers the battle from the templates the scenario's
// holder of records keeps, so a gang chief, a fallen knight, the king and the villain lead with their own skills and
// spells. A battle resumed straight from the save comes before any world scene had the holder read them: then the
// holder reads them here, from the same authored table.

#include <map>
#include <utility>

#include "battle/EnemyBattleController.h"
#include "platform/Component.h"

namespace adventure {
struct Person;
}

namespace content {

class BattlePersonsCatalogue final : public platform::Component, public battle::BattlePersons
{
    PLATFORM_COMPONENT(BattlePersonsCatalogue)
public:
    const battle::BattlePerson* morthane() const override;
    const battle::BattlePerson* kingdomKing() const override;
    const battle::BattlePerson* pirate() const override;
    const battle::BattlePerson* GetBandit(int32_t id) const override;
    const battle::BattlePerson* GetWarlock(int32_t id) const override;
    const battle::BattlePerson* GetKnight(int32_t id) const override;

private:
    enum class Role
    {
        Morthane,
        King,
        Pirate,
        Bandit,
        Warlock,
        Knight
    };
    // None without a template; the answer stays valid while this component lives.
    const battle::BattlePerson* Answer(Role role, int32_t id, const adventure::Person* person) const;

    mutable std::map<std::pair<Role, int32_t>, battle::BattlePerson> answers;
};

} // namespace content
