/*
 * Carries a battle scene from set-up to the return to the world. StartUp builds the field, places
 * two armies, ties both sides to the clock and lets it run. The clock's end event, Surrender and
 * Dominate lead to Finish, and isFinished lets just the first of them through. The armies read at
 * set-up are kept by slot, so each side can later be asked for its losses slot by slot, and these
 * become hit points, score and experience.
 */
#include "battle/BattleScenario.h"

#include <algorithm>

#include "battle/BattleCastle.h"
#include "battle/BattleMap.h"
#include "battle/Catapult.h"
#include "foundation/Game.h"
#include "gamedata/ArmySystem.h"
#include "gamedata/ScenarioResources.h"
#include "gamedata/ScenarioSettings.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Numbers.h"
#include "platform/SettingsStore.h"

namespace battle {

namespace {
template <class T> T* As(const platform::Ref<platform::Component>& component)
{
    // Null for an empty reference and for a component that does not implement the interface, so
    // callers test the result.
    return dynamic_cast<T*>(component.get());
}
} // namespace

gamedata::ScenarioResources* BattleScenario::resources() const
{
    return holder.get();
}

CatapultContoller* BattleScenario::catapult() const
{
    return siegeCatapult.get();
}

BattleScenarioCommander* BattleScenario::playerCommander() const
{
    return As<BattleScenarioCommander>(playerBattleCommander);
}

BattleScenarioCommander* BattleScenario::enemyCommander() const
{
    return As<BattleScenarioCommander>(enemyBattleCommander);
}

gamedata::ScenarioData::Phase BattleScenario::phase() const
{
    const gamedata::ScenarioResources* records = holder.get();
    return records ? records->scenarioData.phase : gamedata::ScenarioData::Phase::Default;
}

void BattleScenario::Start()
{
    StartUp();
}

void BattleScenario::OnDestroy()
{
    // The handler is bound to this object, so it is removed before the object goes; a clock that
    // lives longer would otherwise call into freed memory.
    if (BattleTimeEngine* clock = timeEngine.get())
        clock->onBattleFinished.Remove(this, &BattleScenario::OnBattleFinished);
}

// The order is fixed: the clock lists the player's squads first because the player's side is added first.
void BattleScenario::StartUp()
{
    gamedata::ScenarioResources* records = gamedata::ScenarioResources::Find();
    if (!records)
        records = gamedata::ScenarioResources::Instantiate();
    holder = records;
    // Settled before the setting and the squads are read, because GetPlayerSquads and
    // GetEnemySquads choose their source by it.
    isDebug = !records || !records->scenarioData.initiated;

    fieldSetting = isDebug || !records ? debugSetting : records->battleData.setting;
    BattleMap* field = map.get();
    // The castle, the width and the spawn points used below are read from the generated field, so
    // this comes first.
    if (field)
        field->Generate(fieldSetting);

    player = GetPlayerSquads();
    enemy = GetEnemySquads();

    BattleScenarioCommander* playerSide = playerCommander();
    BattleScenarioCommander* enemySide = enemyCommander();
    if (playerSide)
        playerSide->Init(this);
    if (enemySide)
        enemySide->Init(this);
    if (field && playerSide && enemySide) {
        // The sides face each other from the outer columns: on a field 12 wide, the player takes
        // column 0 and the enemy column 11.
        InitSquads(playerSide, player, field->GetSpawnPoints(0), grid::Map::Direction::Right);
        InitSquads(enemySide, enemy, field->GetSpawnPoints(field->width() - 1), grid::Map::Direction::Left);
    }

    BattleTimeEngine* clock = timeEngine.get();
    if (clock && playerSide && enemySide) {
        clock->onBattleFinished.Add(this, &BattleScenario::OnBattleFinished);
        clock->AddCommander(playerSide);
        clock->AddCommander(enemySide);
    }

    if (BattleCastle* castle = field ? field->castle() : nullptr) {
        if (fieldSetting == gamedata::BattleData::Setting::CastleCreep)
            castle->SetDarkScheme();
        if (CatapultContoller* original = catapultTemplate.get()) {
            siegeCatapult =
                original->Instantiate(field->MapToWorldPoint(castle->catapultPoint(), true), platform::kIdentity);
            if (CatapultContoller* made = siegeCatapult.get()) {
                // Set up before the clock gets it, since the clock calls its StartRound when a
                // round begins.
                made->Init(field);
                if (clock)
                    clock->AddCatapult(made);
            }
        }
    }

    if (!clock || !playerSide || !enemySide) {
        platform::Log("battle: the scene has no clock or no sides; the field is shown without a fight");
        return;
    }
    // A side with no squad loses before the first round: the battle could never end otherwise.
    if (playerSide->squads.empty() || enemySide->squads.empty()) {
        // The player's list is tested first, so two empty sides count as a defeat. The clock is
        // not started on this path.
        OnBattleFinished(clock, playerSide->squads.empty() ? static_cast<BattleSide*>(enemySide) : playerSide);
        return;
    }
    platform::Ref<BattleTimeEngine> engine(clock);
    // The tutorial may call this long after StartUp has returned, so it holds a reference and
    // looks the clock up again instead of keeping a bare pointer.
    auto start = [engine] {
        if (BattleTimeEngine* c = engine.get())
            c->StartBattle();
    };
    BattleTutorial* tutorial = As<BattleTutorial>(tutorialController);
    // A missing key reads as 0, so the tutorial comes first until a value above 0 is stored.
    if (tutorial && platform::Settings().GetInt(TUTORIAL_KEY, 0) <= 0)
        tutorial->Init(start);
    else
        start();
}

// Takes the first source that applies: the scenario record, then the debug lists if debugSquads is
// set, then a generated army. With no army system the list is empty, which StartUp treats as a
// lost side.
std::vector<gamedata::Squad> BattleScenario::GetPlayerSquads()
{
    const gamedata::ScenarioResources* records = holder.get();
    if (!isDebug && records)
        return records->scenarioData.player.squads;
    if (debugSquads)
        return debugPlayerSquads;
    const gamedata::ArmySystem* army = records ? records->armySystem.get() : nullptr;
    return army ? army->GenerateArmy(0, gamedata::ScenarioSettings::difficulty(), 0) : std::vector<gamedata::Squad>{};
}

std::vector<gamedata::Squad> BattleScenario::GetEnemySquads()
{
    const gamedata::ScenarioResources* records = holder.get();
    if (!isDebug && records)
        return records->battleData.targetSquads;
    if (debugSquads)
        return debugEnemySquads;
    const gamedata::ArmySystem* army = records ? records->armySystem.get() : nullptr;
    return army ? army->GenerateArmy(0, gamedata::ScenarioSettings::difficulty(), 0) : std::vector<gamedata::Squad>{};
}

void BattleScenario::InitSquads(BattleScenarioCommander* commander, const std::vector<gamedata::Squad>& squads,
                                const std::vector<platform::Vector3>& spawnPoints, grid::Map::Direction direction)
{
    BattleSquadSpawner* spawner = As<BattleSquadSpawner>(creatureSpawner);
    if (!spawner || !commander)
        return;
    // Slot i stands in row i; an empty slot leaves its row free; a field of fewer rows takes fewer slots.
    const size_t count = std::min(squads.size(), spawnPoints.size());
    // The index goes along as the slot, so GetLosses can later be asked with the same number. With
    // 7 slots and 5 spawn points, slots 5 and 6 are not spawned.
    for (size_t i = 0; i < count; ++i)
        if (!squads[i].isEmpty())
            spawner->SpawnSquad(*commander, static_cast<int32_t>(i), squads[i], spawnPoints[i], direction);
}

void BattleScenario::Finish(bool victory)
{
    // Set before the sides are told, so an end reported from inside their handlers is ignored. The
    // result is stored before them too, so they can already read it.
    isFinished = true;
    if (gamedata::ScenarioResources* records = holder.get())
        records->battleData.result =
            victory ? gamedata::BattleData::Result::Victory : gamedata::BattleData::Result::Defeat;
    if (BattleScenarioCommander* side = playerCommander())
        side->OnBattleFinished(victory);
    if (BattleScenarioCommander* side = enemyCommander())
        side->OnBattleFinished(!victory);
}

// Each end is taken once: a pending kill after a surrender, or both sides emptied in one round, ends nothing more.
void BattleScenario::OnBattleFinished(BattleTimeEngine*, BattleSide* winner)
{
    if (isFinished)
        return;
    // A null winner is a defeat; without that test it would equal a missing player commander and
    // count as a victory.
    Finish(winner != nullptr && winner == static_cast<BattleSide*>(playerCommander()));
}

void BattleScenario::Surrender()
{
    if (!isFinished)
        Finish(false);
}

void BattleScenario::Dominate()
{
    if (!isFinished)
        Finish(true);
}

// Entries follow the slots and are not merged by kind: 3 lost from one slot and 5 from another of
// the same kind give two entries.
std::vector<gamedata::SquadInfo> BattleScenario::Losses(const std::vector<gamedata::Squad>& squads,
                                                        BattleScenarioCommander* commander)
{
    std::vector<gamedata::SquadInfo> losses;
    if (!commander)
        return losses;
    for (size_t slot = 0; slot < squads.size(); ++slot) {
        if (squads[slot].isEmpty())
            continue;
        const int32_t lost = commander->GetLosses(static_cast<int32_t>(slot));
        if (lost <= 0)
            continue;
        gamedata::SquadInfo info;
        info.kind = squads[slot].kind;
        info.amount = lost;
        losses.push_back(info);
    }
    return losses;
}

std::vector<gamedata::SquadInfo> BattleScenario::GetPlayerLosses()
{
    return Losses(player, playerCommander());
}

std::vector<gamedata::SquadInfo> BattleScenario::GetEnemyLosses()
{
    return Losses(enemy, enemyCommander());
}

// A kind without a creature record adds nothing. Losing 3 creatures of 10 hit points each gives
// 30.
float BattleScenario::HitPoints(const std::vector<gamedata::SquadInfo>& losses) const
{
    const gamedata::ScenarioResources* records = holder.get();
    const gamedata::ArmySystem* army = records ? records->armySystem.get() : nullptr;
    float sum = 0.0f;
    for (const gamedata::SquadInfo& loss : losses)
        if (const gamedata::Creature* creature = army ? army->GetCreatureByKind(loss.kind) : nullptr)
            sum += creature->hitpoins * static_cast<float>(loss.amount);
    return sum;
}

int32_t BattleScenario::CalculatePlayerScore(const std::vector<gamedata::SquadInfo>& playerLosses,
                                             const std::vector<gamedata::SquadInfo>& enemyLosses)
{
    // Enemy losses of 1000 hit points and own losses of 400 give 1000 - 100 = 900, and a
    // multiplier of 1.5 makes 1350. Enemy losses of 50 against the same 400 give -50, which
    // becomes 0.
    const float sum = HitPoints(enemyLosses) * SCORE_RATIO - HitPoints(playerLosses) * SCORE_PLAYER_PENALTY;
    const float multiplier = configuration.GetMultiplier(gamedata::ScenarioSettings::difficulty());
    return std::max(0, platform::RoundToEvenInt(sum * multiplier));
}

int32_t BattleScenario::CalculatePlayerExp(const std::vector<gamedata::SquadInfo>& enemyLosses)
{
    return platform::RoundToEvenInt(EXP_RATIO * HitPoints(enemyLosses));
}

void BattleScenario::Quit()
{
    BattleLoadingScreen* screen = As<BattleLoadingScreen>(loadingScreen);
    // On the store's writer, so that the disk holds no frame; the world switches in once the save has landed.
    if (!isDebug) {
        if (gamedata::ScenarioResources* records = holder.get())
            records->SaveAllInBackground();
        platform::Settings().SaveInBackground();
    }
    platform::Ref<BattleScenario> self(this);
    auto load = [self] {
        BattleScenario* scenario = self.get();
        if (scenario && !scenario->isDebug)
            scenario->worldLoad = foundation::Game::LoadScene(std::string(WORLD_SCENE));
    };
    // The world loads behind a covered display.
    if (screen && screen->ShowLoadingScreen(load))
        return;
    // Reached without a screen, or when it reports that it has none; otherwise the screen calls
    // load itself, and a second call here would load the world twice.
    load();
}

void BattleScenario::Update()
{
    if (!worldLoad)
        return;
    if (BattleLoadingScreen* screen = As<BattleLoadingScreen>(loadingScreen))
        screen->SetProgress(worldLoad->progress());
}

void BattleScenario::OnApplicationPause(bool paused)
{
    if (!paused || isDebug)
        return;
    if (gamedata::ScenarioResources* records = holder.get())
        records->SaveAllInBackground();
    platform::Settings().SaveInBackground();
}

// Uses the exit save instead of the background one, which the ending process might cut short.
void BattleScenario::OnApplicationQuit()
{
    if (isDebug)
        return;
    if (gamedata::ScenarioResources* records = holder.get())
        records->SaveAllBeforeExit();
}

} // namespace battle
