#pragma once

// The two ways the final act goes on the world map, each ending in the deciding battle. After the artifact is dug
// up the villain comes out beside the hero and offers a choice: take his army and storm the capital, or fight him.
// When the days ran out the hero is sent back to the capital, the king speaks, and the villain comes for the hero.

#include "adventure/CutScene.h"
#include "foundation/AObject.h"
#include "foundation/SoundManager.h"
#include "gamedata/InteractiveElement.h"
#include "platform/Component.h"

namespace adventure {

class Hero;
class PlayerController;
class Scenario;

class ScenarioLine : public foundation::AObject
{
    PLATFORM_COMPONENT(ScenarioLine)
public:
    // Seconds between a dialog's answer and what follows it.
    static constexpr float DELAY = 0.25f;

    platform::Ref<CSMorthaneAppear> morthaneAppear;

protected:
    void Bind(Scenario* owner);
    PlayerController* player() const;
    Hero* hero() const;
    void PlaySound(foundation::SoundManager::SoundClip clip);
    void ShowHud();
    // The villain strikes the target; then the battle against it, or for the capital, is handed off.
    void AttackThenBattle(gamedata::InteractiveElement* victim, gamedata::InteractiveElement* battleTarget);

    platform::Ref<Scenario> scenario;
    platform::Ref<foundation::SoundManager> soundManager;
};

class SucceedScenarioLine : public ScenarioLine
{
    PLATFORM_COMPONENT(SucceedScenarioLine)
    PLATFORM_METHODS(ScenarioLine, PLATFORM_METHOD(AttackCapitol) PLATFORM_METHOD(AttackHero))
public:
    void Init(Scenario* owner);
    // With the villain's army, for the capital.
    void AttackCapitol();
    // Against the villain.
    void AttackHero();

private:
    void OnMorthaneArrived();
};

class FailedScenarioLine : public ScenarioLine
{
    PLATFORM_COMPONENT(FailedScenarioLine)
    PLATFORM_METHODS(ScenarioLine, PLATFORM_METHOD(AttackHero))
public:
    void Init(Scenario* owner);
    void AttackHero();
};

} // namespace adventure
