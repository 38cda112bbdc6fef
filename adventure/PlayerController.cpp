#include "adventure/PlayerController.h"

#include <algorithm>
#include <utility>

#include "adventure/Capital.h"
#include "adventure/Castle.h"
#include "adventure/Dungeon.h"
#include "adventure/FallenKnight.h"
#include "adventure/Gang.h"
#include "adventure/Tavern.h"
#include "adventure/Town.h"
#include "adventure/Treasure.h"
#include "adventure/Village.h"
#include "foundation/Localizator.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Log.h"
#include "worldmap/Pointer.h"

namespace adventure {

using gamedata::BattleData;
using SoundClip = foundation::SoundManager::SoundClip;

namespace {

std::string Text(std::string_view tag)
{
    return foundation::Localizator::GetTextByTag(tag);
}

} // namespace

gamedata::ScenarioData::Player* PlayerController::playerData() const
{
    Scenario* owner = scenario.get();
    gamedata::ScenarioResources* holder = owner ? owner->resources.get() : nullptr;
    return holder ? &holder->scenarioData.player : nullptr;
}

worldmap::WorldMap* PlayerController::map() const
{
    Scenario* owner = scenario.get();
    return owner ? owner->worldMap() : nullptr;
}

Hero* PlayerController::hero() const
{
    HeroController* heroes = heroController.get();
    return heroes ? heroes->hero() : nullptr;
}

void PlayerController::Init(Scenario* owner, BattleData::Result result)
{
    scenario = owner;
    if (gamedata::PlayerDataProvider* provider = dataProvider.get())
        provider->Init(owner ? owner->resources.get() : nullptr);
    if (worldmap::InteractiveElementController* layer = elementsController.get()) {
        layer->onTouchBegan.Add(this, &PlayerController::OnTouchBegan);
        layer->onTouchEnded.Add(this, &PlayerController::OnTouchEnded);
        layer->onElementTouch.Add(this, &PlayerController::OnElementTouch);
        layer->onElementTap.Add(this, &PlayerController::OnElementTap);
        layer->onTap.Add(this, &PlayerController::OnTap);
        layer->onElementLongTap.Add(this, &PlayerController::OnElementLongTap);
        touches = layer;
    }
    if (HudStandIn* screen = hud.get()) {
        screen->onShowed.Add(this, &PlayerController::OnHudShowed);
        subscribedHud = screen;
    }
    gamedata::ScenarioData::Player* player = playerData();
    worldmap::WorldMap* world = map();
    HeroController* heroes = heroController.get();
    if (!player || !world || !heroes)
        return;
    const platform::Vector3 spawnPoint = world->MapToWorldPoint(player->x, player->y, true);
    heroes->onHeroAttacked.Add(this, &PlayerController::OnHeroAttacked);
    heroes->onHeroLanded.Add(this, &PlayerController::OnHeroLanded);
    heroes->Init(this, spawnPoint);
    if (worldmap::DynamicCamera* camera = dynamicCamera.get()) {
        if (worldmap::InteractiveElementController* layer = elementsController.get())
            camera->SetElementController(layer);
        if (Hero* spawned = hero())
            camera->MoveTo(spawned->position(), false);
    }
    if (foundation::SoundManager* sound = foundation::SoundManager::Find()) {
        if (player->ship)
            sound->SetSeaTheme();
        else
            sound->SetForestTheme();
    }
    onHeroSpawned.Raise(this, hero());
    Open(result);
}

void PlayerController::Open(BattleData::Result result)
{
    Scenario* owner = scenario.get();
    gamedata::ScenarioResources* records = owner ? owner->resources.get() : nullptr;
    if (!records)
        return;
    gamedata::ScenarioData& data = records->scenarioData;
    if (!data.initiated) {
        data.initiated = true;
        if (MessageDialogStandIn* message = capitalScreen.get())
            message->Show(Text(QUEST), Text("CapitalDialog"), nullptr);
        return;
    }
    if (result == BattleData::Result::Defeat) {
        if (MessageDialogStandIn* message = messageDialog.get())
            message->Show("", Text(DEFEATED_DIALOG),
                          [this](MessageDialogStandIn* dialog) { OnDefeatedMessageCompleted(dialog); });
        return;
    }
    if (result == BattleData::Result::Victory && records->battleData.targetType == BattleData::TargetType::Gang) {
        // Credited as it is drawn, so that a kill while the screen is open loses nothing.
        const Reward reward{Reward::Type::Gold, records->battleData.reward};
        Credit(reward);
        if (ScreenStandIn* screen = rewardScreen.get())
            screen->Show(nullptr, "", static_cast<int32_t>(reward.type), reward.value, [this](ScreenStandIn* shown) {
                shown->Close();
                ShowHud();
            });
        return;
    }
    if (result == BattleData::Result::None && owner->phase() == gamedata::ScenarioData::Phase::Final) {
        if (HudStandIn* screen = hud.get())
            screen->disable = true;
        ShowHud();
        return;
    }
    ShowHud();
}

void PlayerController::OnDestroy()
{
    if (worldmap::InteractiveElementController* layer = touches.get()) {
        layer->onTouchBegan.Remove(this, &PlayerController::OnTouchBegan);
        layer->onTouchEnded.Remove(this, &PlayerController::OnTouchEnded);
        layer->onElementTouch.Remove(this, &PlayerController::OnElementTouch);
        layer->onElementTap.Remove(this, &PlayerController::OnElementTap);
        layer->onTap.Remove(this, &PlayerController::OnTap);
        layer->onElementLongTap.Remove(this, &PlayerController::OnElementLongTap);
    }
    if (HudStandIn* screen = subscribedHud.get())
        screen->onShowed.Remove(this, &PlayerController::OnHudShowed);
    if (HeroController* heroes = heroController.get()) {
        heroes->onHeroAttacked.Remove(this, &PlayerController::OnHeroAttacked);
        heroes->onHeroLanded.Remove(this, &PlayerController::OnHeroLanded);
    }
}

void PlayerController::NextTurn()
{
    Scenario* owner = scenario.get();
    worldmap::WorldTimeEngine* clock = owner ? owner->clock() : nullptr;
    if (clock && !clock->realTimeMode)
        clock->NextTurn();
}

bool PlayerController::hudShown() const
{
    const HudStandIn* screen = hud.get();
    return !screen || screen->shown;
}

void PlayerController::ShowHud()
{
    if (HudStandIn* screen = hud.get())
        screen->Show();
}

void PlayerController::ShortMessage(const char* tag)
{
    if (MessageDialogStandIn* message = messageView.get())
        message->Show("", Text(tag), nullptr);
}

void PlayerController::PlaySound(SoundClip clip)
{
    if (foundation::SoundManager* sound = foundation::SoundManager::Find())
        sound->PlaySound(clip);
}

void PlayerController::Income(int32_t value)
{
    if (gamedata::ScenarioData::Player* player = playerData())
        player->money += value;
}

bool PlayerController::Payment(int32_t value)
{
    gamedata::ScenarioData::Player* player = playerData();
    if (!player || player->money < value)
        return false;
    player->money -= value;
    PlaySound(SoundClip::Payment);
    return true;
}

void PlayerController::Credit(const Reward& reward)
{
    gamedata::ScenarioData::Player* player = playerData();
    if (!player)
        return;
    switch (reward.type) {
    case Reward::Type::Gold:
    case Reward::Type::DungeonGold:
        Income(reward.value);
        break;
    case Reward::Type::Scroll:
        player->scrolls.push_back(reward.value);
        break;
    case Reward::Type::Map:
        player->map.push_back(reward.value);
        break;
    case Reward::Type::Artifact:
    case Reward::Type::HiddenAtrifact:
    case Reward::Type::None:
        break;
    }
}

void PlayerController::Interact(gamedata::InteractiveElement* element)
{
    if (!element)
        return;
    gamedata::ScenarioData::Player* player = playerData();
    Scenario* owner = scenario.get();
    if (dynamic_cast<Gang*>(element) || dynamic_cast<FallenKnight*>(element)) {
        Attack(element);
    } else if (auto* castle = dynamic_cast<Castle*>(element)) {
        gamedata::ScenarioResources* records = owner ? owner->resources.get() : nullptr;
        const gamedata::ScenarioData::Castle* record =
            records ? records->scenarioData.GetCastle(castle->id()) : nullptr;
        if (record && record->faction == gamedata::ScenarioData::Castle::Faction::Hero) {
            ShowLocation(castle);
        } else if (player && !player->catapult) {
            if (MessageDialogStandIn* message = messageDialog.get())
                message->Show(Text("Castle"), Text("CastleNoCatapult"), nullptr);
        } else if (ConfirmDialogStandIn* question = confirmDialog.get()) {
            platform::Ref<Castle> target(castle);
            question->Show(Text("Castle"), Text("CastleDialog"), [this, target](ConfirmDialogStandIn* dialog) {
                Attack(target.get());
                dialog->Close();
            });
        }
    } else if (auto* treasure = dynamic_cast<Treasure*>(element)) {
        RewardController* rewards = owner ? owner->rewardController.get() : nullptr;
        const Reward reward = rewards ? rewards->GetTreasure(treasure->level) : Reward{};
        const std::string tag = treasure->GetTag();
        // Credited as it is drawn, so that a kill while the screen is open loses nothing.
        Credit(reward);
        if (gamedata::ScenarioResources* records = owner ? owner->resources.get() : nullptr)
            records->scenarioData.RemoveTreasure(treasure->id());
        treasure->Remove();
        if (ScreenStandIn* screen = treasureScreen.get())
            screen->Show(nullptr, tag, static_cast<int32_t>(reward.type), reward.value,
                         [](ScreenStandIn* shown) { shown->Close(); });
    } else if (auto* ship = dynamic_cast<worldmap::Ship*>(element)) {
        PlaySound(SoundClip::Shipping);
        if (foundation::SoundManager* sound = foundation::SoundManager::Find())
            sound->SetSeaTheme();
        if (HeroController* heroes = heroController.get())
            heroes->MoveHeroToShip(ship);
    } else if (auto* village = dynamic_cast<Village*>(element)) {
        gamedata::ScenarioResources* records = owner ? owner->resources.get() : nullptr;
        const gamedata::ScenarioData::Village* record =
            records ? records->scenarioData.GetVillage(village->id()) : nullptr;
        if (record && record->captured) {
            if (ConfirmDialogStandIn* question = confirmDialog.get()) {
                platform::Ref<Village> target(village);
                question->Show(Text(village->GetTag()), Text("VillageDialog"),
                               [this, target](ConfirmDialogStandIn* dialog) {
                                   Attack(target.get());
                                   dialog->Close();
                               });
            }
        } else {
            ShowLocation(village);
        }
    } else if (auto* dungeon = dynamic_cast<Dungeon*>(element)) {
        gamedata::ScenarioResources* records = owner ? owner->resources.get() : nullptr;
        const gamedata::ScenarioData::Dungeon* record =
            records ? records->scenarioData.GetDungeon(dungeon->id()) : nullptr;
        if (record && record->captured) {
            ShowLocation(dungeon);
        } else if (ConfirmDialogStandIn* question = confirmDialog.get()) {
            platform::Ref<Dungeon> target(dungeon);
            question->Show(Text(dungeon->GetTag()), Text("DungeonDialog"),
                           [this, target](ConfirmDialogStandIn* dialog) {
                               Attack(target.get());
                               dialog->Close();
                           });
        }
    } else if (dynamic_cast<Capital*>(element)) {
        if (MessageDialogStandIn* message = capitalScreen.get())
            message->Show(Text(QUEST), Text("CapitalDialog"), nullptr);
    } else if (dynamic_cast<Town*>(element) || dynamic_cast<Tavern*>(element) ||
               dynamic_cast<worldmap::Pointer*>(element)) {
        ShowLocation(element);
    } else if (dynamic_cast<Hero*>(element)) {
        if (HeroController* heroes = heroController.get())
            heroes->InterruptAction();
        ShowLocation(element);
    } else if (owner && owner->enableLog) {
        platform::Log("Interact -> " + element->node()->name());
    }
}

void PlayerController::ShowLocation(gamedata::InteractiveElement* element)
{
    if (ScreenStandIn* screen = locationScreen.get())
        screen->Show(element, element->GetTag(), 0, 0, [](ScreenStandIn* shown) { shown->Close(); });
    if (HudStandIn* screen = hud.get())
        screen->Cover();
}

void PlayerController::Inspect(gamedata::InteractiveElement* element)
{
    if (!element)
        return;
    onElementInspect.Raise(this, element);
}

void PlayerController::Attack(gamedata::InteractiveElement* target)
{
    HeroController* heroes = heroController.get();
    if (!target || !heroes)
        return;
    if (HudStandIn* screen = hud.get())
        screen->disable = true;
    PlaySound(SoundClip::Battle);
    platform::Ref<gamedata::InteractiveElement> kept(target);
    platform::Ref<Scenario> owner = scenario;
    heroes->Attack(target, [kept, owner] {
        if (Scenario* s = owner.get())
            s->StartBattle(kept.get());
    });
}

int32_t PlayerController::MergeSquads(const std::vector<gamedata::Squad>& squads, const gamedata::Squad& squad)
{
    for (size_t i = 0; i < squads.size(); ++i)
        if (!squads[i].isEmpty() && squads[i].kind == squad.kind)
            return static_cast<int32_t>(i);
    return -1;
}

bool PlayerController::TransferSquad(std::vector<gamedata::Squad>& a, std::vector<gamedata::Squad>& b, int32_t indexA,
                                     int32_t indexB)
{
    if (indexA < 0 || indexB < 0 || static_cast<size_t>(indexA) >= a.size() || static_cast<size_t>(indexB) >= b.size())
        return true;
    gamedata::Squad& moving = a[static_cast<size_t>(indexA)];
    gamedata::Squad& there = b[static_cast<size_t>(indexB)];
    const int32_t found = moving.isEmpty() ? -1 : MergeSquads(b, moving);
    if (found < 0) {
        std::swap(moving, there);
    } else if (found == indexB) {
        there.amount += moving.amount;
        moving.Dismiss();
    } else {
        b[static_cast<size_t>(found)].amount += moving.amount;
        moving.Dismiss();
        // The displaced squad goes back to the source side, merged where its kind already stands there.
        const int32_t back = there.isEmpty() ? -1 : MergeSquads(a, there);
        if (back >= 0) {
            a[static_cast<size_t>(back)].amount += there.amount;
            there.Dismiss();
        } else {
            std::swap(moving, there);
        }
    }
    return true;
}

worldmap::Ship* PlayerController::RentShip(gamedata::InteractiveElement* town)
{
    worldmap::WorldMap* world = map();
    Scenario* owner = scenario.get();
    if (!town || !world || !owner)
        return nullptr;
    platform::Vector3 port = town->position();
    world->GetPortPoint(town->position(), port);
    worldmap::Ship* ship = worldmap::Ship::Find();
    if (!ship) {
        worldmap::ElementsSpawner* spawner = owner->elementsSpawner.get();
        ship = spawner ? spawner->SpawnElement<worldmap::Ship>(port) : nullptr;
        if (ship)
            ship->Init(owner);
    } else {
        ship->SetLocation(port);
    }
    return ship;
}

void PlayerController::OnTownPurchaseCatapult(ScreenStandIn*, gamedata::InteractiveElement* town)
{
    auto* seller = dynamic_cast<Town*>(town);
    gamedata::ScenarioData::Player* player = playerData();
    if (seller && player && Payment(seller->catapultPrice))
        player->catapult = true;
}

void PlayerController::OnTownRentShip(ScreenStandIn*, gamedata::InteractiveElement* town)
{
    auto* seller = dynamic_cast<Town*>(town);
    if (seller && Payment(seller->shipPrice))
        RentShip(seller);
}

void PlayerController::OnHeroUnitsReplaced(ScreenStandIn*, int32_t source, int32_t target)
{
    gamedata::ScenarioData::Player* player = playerData();
    if (!player || source < 0 || target < 0 || static_cast<size_t>(source) >= player->squads.size() ||
        static_cast<size_t>(target) >= player->squads.size())
        return;
    std::swap(player->squads[static_cast<size_t>(source)], player->squads[static_cast<size_t>(target)]);
    PlaySound(SoundClip::Replace);
}

void PlayerController::OnCastleSendUnits(gamedata::InteractiveElement* castle, int32_t source, int32_t target)
{
    gamedata::ScenarioData::Player* player = playerData();
    Scenario* owner = scenario.get();
    gamedata::ScenarioResources* records = owner ? owner->resources.get() : nullptr;
    gamedata::ScenarioData::Castle* record =
        records && castle ? records->scenarioData.GetCastle(castle->id()) : nullptr;
    if (!player || !record || source < 0 || target < 0 || static_cast<size_t>(source) >= player->squads.size() ||
        static_cast<size_t>(target) >= record->squads.size())
        return;
    const auto filled = std::count_if(player->squads.begin(), player->squads.end(),
                                      [](const gamedata::Squad& squad) { return !squad.isEmpty(); });
    const gamedata::Squad& there = record->squads[static_cast<size_t>(target)];
    if (filled <= 1 && (there.isEmpty() || there.kind == player->squads[static_cast<size_t>(source)].kind))
        return;
    TransferSquad(player->squads, record->squads, source, target);
    PlaySound(SoundClip::Replace);
}

void PlayerController::OnCastleTakeUnits(gamedata::InteractiveElement* castle, int32_t source, int32_t target)
{
    gamedata::ScenarioData::Player* player = playerData();
    Scenario* owner = scenario.get();
    gamedata::ScenarioResources* records = owner ? owner->resources.get() : nullptr;
    gamedata::ScenarioData::Castle* record =
        records && castle ? records->scenarioData.GetCastle(castle->id()) : nullptr;
    if (!player || !record)
        return;
    TransferSquad(record->squads, player->squads, source, target);
    PlaySound(SoundClip::Replace);
}

void PlayerController::OnTap(platform::Vector3 point)
{
    HeroController* heroes = heroController.get();
    if (mode != Mode::Action || !heroes)
        return;
    switch (heroes->OnTap(point)) {
    case HeroController::ActionResult::ConfirmPath:
        onHeroPathConfirmed.Raise(this, hero());
        break;
    case HeroController::ActionResult::SetPath:
        PlaySound(SoundClip::SetPath);
        onHeroPathSet.Raise(this, hero());
        break;
    case HeroController::ActionResult::None:
        break;
    }
}

void PlayerController::OnElementTap(gamedata::InteractiveElement* element)
{
    HeroController* heroes = heroController.get();
    if (mode != Mode::Action || !heroes)
        return;
    switch (heroes->OnElementTap(element)) {
    case HeroController::ActionResult::ConfirmPath:
        onHeroPathConfirmed.Raise(this, hero());
        break;
    case HeroController::ActionResult::SetPath:
        PlaySound(SoundClip::SetPath);
        onHeroPathSet.Raise(this, hero());
        break;
    case HeroController::ActionResult::None:
        break;
    }
}

void PlayerController::OnElementLongTap(gamedata::InteractiveElement* element, float progress)
{
    if (progress != 1.0f) {
        if (mode == Mode::Info)
            mode = Mode::Action;
        return;
    }
    if (mode == Mode::Info)
        return;
    mode = Mode::Info;
    if (HeroController* heroes = heroController.get())
        heroes->InterruptAction();
    Inspect(element);
}

void PlayerController::OnElementTouch(gamedata::InteractiveElement*)
{
    if (worldmap::DynamicCamera* camera = dynamicCamera.get())
        camera->Release();
}

void PlayerController::OnTouchBegan(platform::Vector3)
{
    if (worldmap::DynamicCamera* camera = dynamicCamera.get())
        camera->Release();
}

void PlayerController::OnTouchEnded(platform::Vector3)
{
    if (mode == Mode::Info)
        mode = Mode::Action;
}

void PlayerController::LeaveInfo()
{
    mode = Mode::Action;
    if (HeroController* heroes = heroController.get())
        heroes->InterruptAction();
}

void PlayerController::OnFindButtonClicked()
{
    if (worldmap::DynamicCamera* camera = dynamicCamera.get())
        if (Hero* spawned = hero())
            camera->MoveTo(spawned->position(), true);
}

void PlayerController::OnMenuButtonClicked()
{
    LeaveInfo();
    ConfirmDialogStandIn* question = menuConfirmDialog.get();
    if (!question)
        return;
    question->Show(Text("Quit"), Text(QUIT_DIALOG), [this](ConfirmDialogStandIn* dialog) {
        dialog->Close();
        if (HudStandIn* screen = hud.get())
            screen->disable = true;
        if (Scenario* owner = scenario.get())
            owner->Quit();
    });
}

void PlayerController::OnDateButtonClicked()
{
    LeaveInfo();
    ConfirmDialogStandIn* question = menuConfirmDialog.get();
    if (!question)
        return;
    question->Show(Text("Skip"), Text(SKIP_DIALOG), [this](ConfirmDialogStandIn* dialog) {
        dialog->Close();
        Scenario* owner = scenario.get();
        if (worldmap::WorldTimeEngine* clock = owner ? owner->clock() : nullptr)
            clock->NextWeek();
    });
}

void PlayerController::OnDigButtonClicked()
{
    LeaveInfo();
    Hero* digger = hero();
    worldmap::WorldMap* world = map();
    if (!digger || !world)
        return;
    const platform::Vector3 point = digger->isMoving() ? digger->destination() : digger->position();
    if (!world->CheckDiggingPossibility(point)) {
        if (!hudShown())
            ShowHud();
        ShortMessage(CANNOT_DIGGING_DIALOG);
        PlaySound(SoundClip::Notification);
        return;
    }
    if (world->CheckDiggingPoint(point)) {
        ShortMessage(ALREADY_DUG_HERE);
        PlaySound(SoundClip::Notification);
        return;
    }
    ConfirmDialogStandIn* question = menuConfirmDialog.get();
    if (!question)
        return;
    question->Show(Text("Digging"), Text(DIGGING_DIALOG), [this, point](ConfirmDialogStandIn* dialog) {
        dialog->Close();
        Dig(point);
    });
}

void PlayerController::Dig(platform::Vector3 point)
{
    worldmap::WorldMap* world = map();
    Scenario* owner = scenario.get();
    gamedata::ScenarioData::Player* player = playerData();
    if (!world || !owner || !player)
        return;
    world->Digging(point);
    worldmap::WorldTimeEngine* clock = owner->clock();
    if (owner->CheckArifactLocation(point)) {
        player->artifact = true;
        owner->InitFinalPhase();
        PlaySound(SoundClip::Congrats);
        if (ScreenStandIn* screen = rewardScreen.get())
            screen->Show(nullptr, "", static_cast<int32_t>(Reward::Type::HiddenAtrifact), 0,
                         [this](ScreenStandIn* shown) {
                             shown->Close();
                             OnFindButtonClicked();
                             if (HudStandIn* hudScreen = hud.get())
                                 hudScreen->disable = true;
                             ShowHud();
                         });
        return;
    }
    if (world->CheckHiddenTreasurePoint(point)) {
        RewardController* rewards = owner->rewardController.get();
        const Reward reward = rewards ? rewards->GetRandomGoldTreasure() : Reward{};
        // Credited at once; the week passes once the screen is closed and the HUD is back.
        Credit(reward);
        if (ScreenStandIn* screen = treasureScreen.get())
            screen->Show(nullptr, "Chest", static_cast<int32_t>(reward.type), reward.value,
                         [this](ScreenStandIn* shown) {
                             shown->Close();
                             ShowHud();
                             Invoke(
                                 [this] {
                                     Scenario* s = scenario.get();
                                     if (worldmap::WorldTimeEngine* c = s ? s->clock() : nullptr)
                                         c->SkipWeek();
                                 },
                                 0.0f);
                         });
        return;
    }
    ShortMessage(FOUND_NOTHING_HERE);
    if (clock)
        clock->SkipWeek();
}

void PlayerController::OnHeroAttacked(HeroController*, gamedata::Unit* enemy)
{
    Scenario* owner = scenario.get();
    // In the final act no gang fight may be taken for the villain's.
    if (owner && owner->phase() == gamedata::ScenarioData::Phase::Final) {
        attacker = platform::Ref<gamedata::Unit>();
        return;
    }
    if (hudShown())
        Attack(enemy);
    else
        attacker = enemy;
}

void PlayerController::OnHudShowed(HudStandIn*)
{
    Scenario* owner = scenario.get();
    if (owner && owner->phase() == gamedata::ScenarioData::Phase::Final) {
        attacker = platform::Ref<gamedata::Unit>();
        return;
    }
    HeroController* heroes = heroController.get();
    if (gamedata::Unit* waiting = attacker.get(); waiting && heroes && heroes->availableForAttack())
        Attack(waiting);
}

void PlayerController::OnHeroLanded(HeroController*)
{
    PlaySound(SoundClip::Landing);
    if (foundation::SoundManager* sound = foundation::SoundManager::Find())
        sound->SetForestTheme();
}

void PlayerController::OnDefeatedMessageCompleted(MessageDialogStandIn* dialog)
{
    if (dialog)
        dialog->Close();
    Scenario* owner = scenario.get();
    if (worldmap::WorldTimeEngine* clock = owner ? owner->clock() : nullptr)
        clock->NextWeek();
}

} // namespace adventure
