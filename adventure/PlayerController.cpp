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
#include "adventure/Tutorial.h"
#include "adventure/TutorialController.h"
#include "adventure/Village.h"
#include "foundation/Game.h"
#include "foundation/Localizator.h"
#include "foundation/Saturating.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Log.h"
#include "worldmap/MiniMap.h"
#include "worldmap/Pointer.h"

namespace adventure {

using gamedata::BattleData;
using screens::ControlBar;
using SoundClip = foundation::SoundManager::SoundClip;

namespace {

std::string Text(std::string_view tag)
{
    return foundation::Localizator::GetTextByTag(tag);
}

screens::Reward ToScreen(const Reward& reward)
{
    return {static_cast<screens::Reward::Type>(reward.type), reward.value};
}

// What a signpost shows, read off the signpost at the moment the screen asks.
class PointerView final : public screens::PointerModel
{
public:
    explicit PointerView(worldmap::Pointer* pointer) : pointer(pointer) {}
    std::array<std::optional<std::string>, 4> GetDirectionTitles() override
    {
        std::array<std::optional<std::string>, 4> titles;
        worldmap::Pointer* shown = pointer.get();
        if (!shown)
            return titles;
        for (size_t i = 0; i < titles.size(); ++i)
            if (gamedata::Structure* named = shown->elements[i].get())
                titles[i] = Text(named->GetDirectionTitle());
        return titles;
    }

private:
    platform::Ref<worldmap::Pointer> pointer;
};

} // namespace

gamedata::ScenarioResources* PlayerController::records() const
{
    Scenario* owner = scenario.get();
    return owner ? owner->resources.get() : nullptr;
}

gamedata::ScenarioData::Player* PlayerController::playerData() const
{
    gamedata::ScenarioResources* holder = records();
    return holder ? &holder->scenarioData.player : nullptr;
}

worldmap::WorldMap* PlayerController::map() const
{
    Scenario* owner = scenario.get();
    return owner ? owner->worldMap() : nullptr;
}

worldmap::WorldTimeEngine* PlayerController::clock() const
{
    Scenario* owner = scenario.get();
    return owner ? owner->clock() : nullptr;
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
    if (!hud)
        hud = ui::UIController::Find<screens::HUD>();
    if (!elementsController)
        if (screens::HUD* screen = hud.get())
            elementsController = dynamic_cast<touch::InteractiveElementController*>(screen->elementsController.get());
    Subscribe();
    RefreshBars();
    if (screens::HUD* screen = hud.get()) {
        if (ui::UIReportDialog* report = screen->reportView.get())
            report->Init();
        if (ui::UIDetailsDialog* details = screen->detailsView.get())
            details->Init();
    }
    gamedata::ScenarioData::Player* player = playerData();
    worldmap::WorldMap* world = map();
    HeroController* heroes = heroController.get();
    if (!player || !world || !heroes)
        return;
    const platform::Vector3 spawnPoint = world->MapToWorldPoint(player->x, player->y, true);
    heroes->onHeroAttacked.Add(this, &PlayerController::OnHeroAttacked);
    heroes->onHeroLanded.Add(this, &PlayerController::OnHeroLanded);
    listensToAttacks = true;
    heroes->Init(this, spawnPoint);
    if (worldmap::DynamicCamera* camera = dynamicCamera.get()) {
        if (touch::InteractiveElementController* layer = elementsController.get())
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

void PlayerController::Subscribe()
{
    if (touch::InteractiveElementController* layer = elementsController.get(); layer && !touches) {
        layer->onTouchBegan.Add(this, &PlayerController::OnTouchBegan);
        layer->onTouchEnded.Add(this, &PlayerController::OnTouchEnded);
        layer->onElementTouch.Add(this, &PlayerController::OnElementTouch);
        layer->onElementTap.Add(this, &PlayerController::OnElementTap);
        layer->onTap.Add(this, &PlayerController::OnTap);
        layer->onElementLongTap.Add(this, &PlayerController::OnElementLongTap);
        touches = layer;
    }
    screens::HUD* screen = hud.get();
    if (screens::ControlBar* bar = screen ? screen->controlBar.get() : nullptr; bar && !subscribedBar) {
        bar->Init();
        bar->onHeroButtonClicked.Add(this, [this](ControlBar*) { OnHeroButtonClicked(); });
        bar->onArtifactMapButtonClicked.Add(this, [this](ControlBar*) { OnArtifactMapButtonClicked(); });
        bar->onDigButtonClicked.Add(this, [this](ControlBar*) { OnDigButtonClicked(); });
        bar->onMenuButtonClicked.Add(this, [this](ControlBar*) { OnMenuButtonClicked(); });
        bar->onWorldMapButtonClicked.Add(this, [this](ControlBar*) { OnWorldMapButtonClicked(); });
        bar->onDateButtonClicked.Add(this, [this](ControlBar*) { OnDateButtonClicked(); });
        bar->onSettingsButtonClicked.Add(this, [this](ControlBar*) { OnSettingsButtonClicked(); });
        bar->onFindButtonClicked.Add(this, [this](ControlBar*) { OnFindButtonClicked(); });
        subscribedBar = bar;
    }
    if (screen && !subscribedHud) {
        screen->onShowed.Add(this, &PlayerController::OnHudShowed);
        subscribedHud = screen;
    }
    // Last among the clock's listeners: the buildings', gangs' and villains' weekly handlers run first.
    if (worldmap::WorldTimeEngine* time = clock(); time && !subscribedClock) {
        time->onNextDay.Add(this, &PlayerController::OnScenarioNextDay);
        time->onNextWeek.Add(this, &PlayerController::OnScenarioNextWeek);
        subscribedClock = time;
    }
}

void PlayerController::Open(BattleData::Result result)
{
    gamedata::ScenarioResources* holder = records();
    Scenario* owner = scenario.get();
    if (!holder || !owner)
        return;
    gamedata::ScenarioData& data = holder->scenarioData;
    screens::HUD* screen = hud.get();
    if (owner->refusedSave) {
        owner->refusedSave = false;
        if (screens::MessageDialog* message = screen ? screen->messageDialog.get() : nullptr) {
            message->Show(Text(SAVE_REFUSED_DIALOG), [this, result](screens::MessageDialog* dialog) {
                dialog->Close();
                Open(result);
            });
            return;
        }
    }
    if (!data.initiated) {
        data.initiated = true;
        if (screens::MessageDialog* message = screen ? screen->capitalScreen.get() : nullptr)
            message->Show(
                Text(QUEST), Text(Capital::GetDialogTag()),
                Tutorial::completed() ? screens::MessageDialog::Callback() : [this](screens::MessageDialog* dialog) {
                    dialog->Close();
                    TutorialController::Start(this);
                });
        return;
    }
    if (result == BattleData::Result::Defeat) {
        if (screens::MessageDialog* message = screen ? screen->messageDialog.get() : nullptr)
            message->Show(Text(DEFEATED_DIALOG),
                          [this](screens::MessageDialog* dialog) { OnDefeatedMessageCompleted(dialog); });
        return;
    }
    if (result == BattleData::Result::Victory) {
        OpenVictory();
        return;
    }
    if (owner->phase() == gamedata::ScenarioData::Phase::Final) {
        SetHudDisable(true);
        ShowHud();
        if (gamedata::ScenarioData::Player* player = playerData(); player && player->artifact)
            owner->InitSucceedLine();
        else
            owner->InitFailedLine();
        return;
    }
    if (!CheckForNewRank(nullptr)) {
        ShowHud();
        TutorialController::Start(this);
    }
}

void PlayerController::OpenVictory()
{
    gamedata::ScenarioResources* holder = records();
    Scenario* owner = scenario.get();
    RewardController* rewards = owner ? owner->rewardController.get() : nullptr;
    const BattleData& battle = holder->battleData;
    switch (battle.targetType) {
    case BattleData::TargetType::Dungeon: {
        const Reward reward = rewards ? rewards->GetDungeonReward(battle.reward) : Reward{};
        if (reward.type == Reward::Type::Artifact)
            PlaySound(SoundClip::Congrats);
        ShowReward(reward);
        return;
    }
    case BattleData::TargetType::Knight: {
        const Reward reward = rewards ? rewards->GetKnightReward() : Reward{};
        if (reward.type != Reward::Type::None) {
            PlaySound(SoundClip::Congrats);
            ShowReward(reward);
            return;
        }
        break;
    }
    case BattleData::TargetType::Gang:
        ShowReward({Reward::Type::Gold, battle.reward});
        return;
    default:
        break;
    }
    if (!CheckForNewRank(nullptr))
        ShowHud();
}

// Credited as it is drawn, so that a kill while the screen is open loses nothing; the screen's callback keeps only
// what follows.
void PlayerController::ShowReward(const Reward& reward)
{
    Credit(reward);
    screens::HUD* screen = hud.get();
    screens::RewardScreen* shown = screen ? screen->rewardScreen.get() : nullptr;
    if (!shown) {
        if (!CheckForNewRank(nullptr))
            ShowHud();
        return;
    }
    shown->Show(ToScreen(reward), dataProvider.get(),
                [this](screens::RewardScreen* s, const screens::Reward& r) { OnRewardTaken(s, r); });
}

void PlayerController::OnDestroy()
{
    if (touch::InteractiveElementController* layer = touches.get()) {
        layer->onTouchBegan.Remove(this, &PlayerController::OnTouchBegan);
        layer->onTouchEnded.Remove(this, &PlayerController::OnTouchEnded);
        layer->onElementTouch.Remove(this, &PlayerController::OnElementTouch);
        layer->onElementTap.Remove(this, &PlayerController::OnElementTap);
        layer->onTap.Remove(this, &PlayerController::OnTap);
        layer->onElementLongTap.Remove(this, &PlayerController::OnElementLongTap);
    }
    if (screens::HUD* screen = subscribedHud.get())
        screen->onShowed.Remove(this, &PlayerController::OnHudShowed);
    // The bar's handlers are bound to this controller and go with it.
    if (worldmap::WorldTimeEngine* time = subscribedClock.get()) {
        time->onNextDay.Remove(this, &PlayerController::OnScenarioNextDay);
        time->onNextWeek.Remove(this, &PlayerController::OnScenarioNextWeek);
    }
    if (HeroController* heroes = heroController.get()) {
        heroes->onHeroAttacked.Remove(this, &PlayerController::OnHeroAttacked);
        heroes->onHeroLanded.Remove(this, &PlayerController::OnHeroLanded);
    }
}

void PlayerController::NextTurn()
{
    worldmap::WorldTimeEngine* time = clock();
    if (time && !time->realTimeMode)
        time->NextTurn();
}

bool PlayerController::hudShown() const
{
    const screens::HUD* screen = hud.get();
    return !screen || screen->show();
}

void PlayerController::ShowHud()
{
    if (screens::HUD* screen = hud.get())
        screen->Show();
}

void PlayerController::SetHudDisable(bool value)
{
    if (screens::HUD* screen = hud.get())
        screen->SetDisable(value);
}

screens::ConfirmDialog* PlayerController::menuQuestion() const
{
    screens::HUD* screen = hud.get();
    return screen ? screen->menuConfirmDialog.get() : nullptr;
}

void PlayerController::SelectButton(int32_t id)
{
    screens::HUD* screen = hud.get();
    if (screens::ControlBar* bar = screen ? screen->controlBar.get() : nullptr)
        bar->SetSelectButton(id);
}

void PlayerController::ShortMessage(const char* tag)
{
    screens::HUD* screen = hud.get();
    if (ui::UIMessageDialog* message = screen ? screen->messageView.get() : nullptr)
        message->Show(Text(tag), true);
}

void PlayerController::ShowMessage(const std::string& title, const std::string& text)
{
    screens::HUD* screen = hud.get();
    if (screens::MessageDialog* message = screen ? screen->messageDialog.get() : nullptr)
        message->Show(title, text, nullptr);
}

void PlayerController::Ask(screens::ConfirmDialog* dialog, const std::string& title, const std::string& text,
                           std::function<void()> answer)
{
    if (!dialog)
        return;
    dialog->Show(title, text, [answer = std::move(answer)](screens::ConfirmDialog* asked) {
        answer();
        asked->Close();
    });
}

void PlayerController::PlaySound(SoundClip clip)
{
    if (foundation::SoundManager* sound = foundation::SoundManager::Find())
        sound->PlaySound(clip);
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
        player->AddScroll(reward.value);
        break;
    case Reward::Type::Map:
        player->AddMap(reward.value);
        break;
    case Reward::Type::Artifact: {
        gamedata::ScenarioResources* holder = records();
        gamedata::ItemsManager* items = holder ? holder->itemsManager.get() : nullptr;
        if (auto artifact = items ? items->GetArtifactById(reward.value) : nullptr)
            player->AddArtifact(*artifact);
        break;
    }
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
    screens::HUD* screen = hud.get();
    if (dynamic_cast<Gang*>(element) || dynamic_cast<FallenKnight*>(element)) {
        Attack(element);
    } else if (auto* castle = dynamic_cast<Castle*>(element)) {
        if (castle->faction() == Castle::Faction::Hero) {
            if (screens::CastleScreen* shown = screen ? screen->castleScreen.get() : nullptr) {
                platform::Ref<Castle> kept(castle);
                shown->Show(
                    castle->screenModel(), dataProvider.get(),
                    [this, kept](screens::CastleScreen*, int32_t a, int32_t b) { OnCastleSendUnits(kept.get(), a, b); },
                    [this, kept](screens::CastleScreen*, int32_t a, int32_t b) {
                        OnCastleTakeUnits(kept.get(), a, b);
                    });
            }
        } else if (player && !player->catapult) {
            ShowMessage(Text("Castle"), Text(Castle::GetNoCatapultDialogTag()));
        } else {
            platform::Ref<Castle> target(castle);
            Ask(screen ? screen->confirmDialog.get() : nullptr, Text("Castle"), Text(Castle::GetDialogTag()),
                [this, target] { Attack(target.get()); });
        }
    } else if (auto* treasure = dynamic_cast<Treasure*>(element)) {
        RewardController* rewards = owner ? owner->rewardController.get() : nullptr;
        const Reward reward = rewards ? rewards->GetTreasure(treasure->level) : Reward{};
        const std::string tag = treasure->GetTag();
        Credit(reward);
        if (gamedata::ScenarioResources* holder = records())
            holder->scenarioData.RemoveTreasure(treasure->id());
        treasure->Remove();
        if (screens::TreasureScreen* shown = screen ? screen->treasureScreen.get() : nullptr)
            shown->Show(tag, ToScreen(reward), dataProvider.get(),
                        [this](screens::TreasureScreen* s, const screens::Reward& r) { OnTreasureTaken(s, r); });
    } else if (auto* town = dynamic_cast<Town*>(element)) {
        if (screens::TownScreen* shown = screen ? screen->townScreen.get() : nullptr) {
            platform::Ref<Town> kept(town);
            shown->Show(
                town->screenModel(), dataProvider.get(),
                [this, kept](screens::TownScreen* s, screens::TownModel*) { OnTownRentShip(s, kept.get()); },
                [this, kept](screens::TownScreen* s, screens::TownModel*) { OnTownPurchaseCatapult(s, kept.get()); },
                [this, kept](screens::TownScreen* s, screens::TownModel*) { OnTownPurchaseScroll(s, kept.get()); });
        }
    } else if (auto* ship = dynamic_cast<worldmap::Ship*>(element)) {
        PlaySound(SoundClip::Shipping);
        if (foundation::SoundManager* sound = foundation::SoundManager::Find())
            sound->SetSeaTheme();
        if (HeroController* heroes = heroController.get())
            heroes->MoveHeroToShip(ship);
    } else if (auto* tavern = dynamic_cast<Tavern*>(element)) {
        ShowRecruit(tavern, true);
    } else if (auto* pointer = dynamic_cast<worldmap::Pointer*>(element)) {
        if (screens::PointerScreen* shown = screen ? screen->pointerScreen.get() : nullptr) {
            // The model lives as long as the screen may ask it.
            pointerView = std::make_shared<PointerView>(pointer);
            shown->Show(pointerView.get());
        }
    } else if (auto* village = dynamic_cast<Village*>(element)) {
        if (village->captured()) {
            platform::Ref<Village> target(village);
            Ask(screen ? screen->confirmDialog.get() : nullptr, Text(village->GetTag()), Text(Village::GetDialogTag()),
                [this, target] { Attack(target.get()); });
        } else if (village->IsQuestCompleted()) {
            ShowRecruit(village, false);
        } else if (screens::QuestScreen* shown = screen ? screen->questScreen.get() : nullptr) {
            shown->Show(village, dataProvider.get(), [this](screens::QuestScreen* s) { OnQuestCompleted(s); });
        }
    } else if (auto* dungeon = dynamic_cast<Dungeon*>(element)) {
        if (dungeon->captured()) {
            ShowRecruit(dungeon, true);
        } else {
            platform::Ref<Dungeon> target(dungeon);
            Ask(screen ? screen->confirmDialog.get() : nullptr, Text(dungeon->GetTag()), Text(Dungeon::GetDialogTag()),
                [this, target] { Attack(target.get()); });
        }
    } else if (dynamic_cast<Capital*>(element)) {
        if (screens::MessageDialog* message = screen ? screen->capitalScreen.get() : nullptr)
            message->Show(Text(QUEST), Text(Capital::GetDialogTag()), nullptr);
    } else if (dynamic_cast<Hero*>(element)) {
        if (HeroController* heroes = heroController.get())
            heroes->InterruptAction();
        SelectButton(ControlBar::HERO_BUTTON);
        ShowHeroScreen();
    } else if (owner && owner->enableLog) {
        platform::Log("Interact -> " + element->node()->name());
    }
}

void PlayerController::ShowRecruit(Barrack* barrack, bool tellWhenNobody)
{
    screens::HUD* screen = hud.get();
    screens::RecruitScreen* shown = screen ? screen->recruitScreen.get() : nullptr;
    const bool opened =
        shown && shown->Show(barrack, dataProvider.get(),
                             [this](screens::RecruitScreen* s, screens::BarrackModel* b, int32_t count) {
                                 OnRecruitUnits(s, dynamic_cast<Barrack*>(b), count);
                             });
    if (!opened && tellWhenNobody) {
        ShortMessage(NOBODY_IS_HERE);
        PlaySound(SoundClip::Notification);
    }
}

void PlayerController::Inspect(gamedata::InteractiveElement* element)
{
    if (!element)
        return;
    screens::HUD* screen = hud.get();
    ui::UIDetailsDialog* details = screen ? screen->detailsView.get() : nullptr;
    if (details) {
        const platform::Bounds bounds = screen->WorldToUIBounds(element->GetBounds());
        const std::string tag = Text(element->GetTag());
        auto description = [element] { return Text(element->GetDescription()); };
        if (auto* gang = dynamic_cast<Gang*>(element)) {
            if (auto* squads = gang->GetSquads())
                details->Show(bounds, tag, *squads);
            else
                details->Show(bounds, tag);
        } else if (auto* dungeon = dynamic_cast<Dungeon*>(element)) {
            if (dungeon->captured())
                details->Show(bounds, tag, description());
            else
                details->Show(bounds, tag, dungeon->GetSquads());
        } else if (auto* castle = dynamic_cast<Castle*>(element)) {
            details->Show(bounds, description(), castle->GetSquads());
        } else if (auto* knight = dynamic_cast<FallenKnight*>(element)) {
            if (auto* squads = knight->GetSquads())
                details->Show(bounds, tag, *squads);
            else
                details->Show(bounds, tag);
        } else if (dynamic_cast<Tavern*>(element)) {
            details->Show(bounds, tag, description());
        } else if (dynamic_cast<Town*>(element)) {
            details->Show(bounds, description());
        } else if (auto* village = dynamic_cast<Village*>(element)) {
            if (village->captured())
                details->Show(bounds, tag, village->GetSquads());
            else if (village->IsQuestCompleted())
                details->Show(bounds, tag, description());
            else
                details->Show(bounds, tag);
        } else {
            details->Show(bounds, description());
        }
    }
    onElementInspect.Raise(this, element);
}

void PlayerController::Attack(gamedata::InteractiveElement* target)
{
    HeroController* heroes = heroController.get();
    if (!target || !heroes)
        return;
    SetHudDisable(true);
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
        there.amount = foundation::SaturatingAdd(there.amount, moving.amount);
        moving.Dismiss();
    } else {
        b[static_cast<size_t>(found)].amount =
            foundation::SaturatingAdd(b[static_cast<size_t>(found)].amount, moving.amount);
        moving.Dismiss();
        // The displaced squad goes back to the source side, merged where its kind already stands there.
        const int32_t back = there.isEmpty() ? -1 : MergeSquads(a, there);
        if (back >= 0) {
            a[static_cast<size_t>(back)].amount =
                foundation::SaturatingAdd(a[static_cast<size_t>(back)].amount, there.amount);
            there.Dismiss();
        } else {
            std::swap(moving, there);
        }
    }
    return true;
}

bool PlayerController::CompleteQuest(const gamedata::QuestInfo& info)
{
    gamedata::ScenarioData::Player* player = playerData();
    if (!player)
        return false;
    switch (info.type) {
    case gamedata::Quest::Type::Gold:
        return Payment(info.level);
    case gamedata::Quest::Type::Units:
        return player->RemoveUnits(static_cast<gamedata::Creature::Kind>(info.option), info.level);
    case gamedata::Quest::Type::Scroll:
        return player->RemoveScroll(info.option, info.level);
    }
    return false;
}

worldmap::Ship* PlayerController::RentShip(gamedata::InteractiveElement* town)
{
    worldmap::WorldMap* world = map();
    Scenario* owner = scenario.get();
    if (!town || !world || !owner)
        return nullptr;
    // The town found its port from its entrance when it was placed; searching again from its own cell, which it
    // blocks, finds no way to the water and would put the ship on the town.
    platform::Vector3 port = town->position();
    if (auto* placed = dynamic_cast<Town*>(town))
        port = placed->portPoint();
    else
        world->GetPortPoint(town->interactPoint(), port);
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

void PlayerController::OnTownPurchaseScroll(screens::TownScreen* screen, Town* town)
{
    gamedata::ScenarioData::Player* player = playerData();
    auto scroll = town ? town->GetMagicScroll() : nullptr;
    if (!player || !scroll || !Payment(scroll->price))
        return;
    player->AddScroll(scroll->id);
    if (screen)
        screen->UpdateInfo();
}

void PlayerController::OnTownPurchaseCatapult(screens::TownScreen* screen, Town* town)
{
    gamedata::ScenarioData::Player* player = playerData();
    if (!town || !player || !Payment(town->catapultPrice))
        return;
    player->catapult = true;
    if (screen)
        screen->UpdateInfo();
}

void PlayerController::OnTownRentShip(screens::TownScreen* screen, Town* town)
{
    if (!town || !Payment(town->shipPrice))
        return;
    RentShip(town);
    if (screen)
        screen->UpdateInfo();
}

void PlayerController::OnRecruitUnits(screens::RecruitScreen* screen, Barrack* barrack, int32_t count)
{
    gamedata::ScenarioData::Player* player = playerData();
    const gamedata::Creature* creature = barrack ? barrack->GetCreature() : nullptr;
    if (!player || !creature || count < 1 || !Payment(foundation::SaturatingMul(count, creature->price)))
        return;
    barrack->Recruit(count);
    player->AddUnits(creature->kind, count);
    // The screen reads the barrack and the player afresh.
    if (screen)
        screen->Show(barrack, dataProvider.get(),
                     [this](screens::RecruitScreen* s, screens::BarrackModel* b, int32_t n) {
                         OnRecruitUnits(s, dynamic_cast<Barrack*>(b), n);
                     });
}

void PlayerController::OnQuestCompleted(screens::QuestScreen* screen)
{
    auto* village = screen ? dynamic_cast<Village*>(screen->village()) : nullptr;
    gamedata::ScenarioData::Player* player = playerData();
    if (!village || !player)
        return;
    const gamedata::QuestInfo info = village->GetQuestInfo();
    if (!CompleteQuest(info))
        return;
    // The experience comes from the quests catalogue, which the screen's info does not carry.
    int32_t exp = 0;
    Scenario* owner = scenario.get();
    const gamedata::ScenarioData::Village* record = village->data();
    if (QuestsController* quests = owner ? owner->questsController.get() : nullptr; quests && record)
        exp = quests->GetQuestInfo(record->questType, record->questOption, record->level).exp;
    village->CompleteQuest();
    player->AddExp(exp);
    if (CheckForNewRank(nullptr))
        return;
    screen->Close();
    ShortMessage(QUEST_COMPLETED);
    PlaySound(SoundClip::Quest);
}

void PlayerController::OnRewardTaken(screens::RewardScreen* screen, const screens::Reward& reward)
{
    // The reward itself was credited when it was drawn; the map picture follows the pieces found.
    if (reward.type == screens::Reward::Type::Map) {
        gamedata::ScenarioData::Player* player = playerData();
        if (auto* pictures = platform::FindFirst<worldmap::TreasureMap>(); pictures && player)
            pictures->UpdateTreasureMap(player->map);
    }
    if (!CheckForNewRank(nullptr) && screen)
        screen->Close();
}

void PlayerController::OnHiddenArtifactFound(screens::RewardScreen*, const screens::Reward&)
{
    OnFindButtonClicked();
    SetHudDisable(true);
    ShowHud();
    if (Scenario* owner = scenario.get())
        owner->InitSucceedLine();
}

void PlayerController::OnTreasureTaken(screens::TreasureScreen*, const screens::Reward&)
{
    // Credited when the chest was opened.
}

void PlayerController::OnHeroUnitsReplaced(screens::HeroScreen* screen, int32_t source, int32_t target)
{
    gamedata::ScenarioData::Player* player = playerData();
    if (!player || source < 0 || target < 0 || static_cast<size_t>(source) >= player->squads.size() ||
        static_cast<size_t>(target) >= player->squads.size())
        return;
    std::swap(player->squads[static_cast<size_t>(source)], player->squads[static_cast<size_t>(target)]);
    PlaySound(SoundClip::Replace);
    if (screen)
        ShowHeroScreen();
}

void PlayerController::OnHeroUnitDismissed(screens::HeroScreen* screen, int32_t slot)
{
    gamedata::ScenarioData::Player* player = playerData();
    if (!player || !player->DismissSquad(slot))
        return;
    if (screen)
        ShowHeroScreen();
}

void PlayerController::OnHeroArtifactEquipped(screens::HeroScreen* screen,
                                              std::shared_ptr<const gamedata::Artifact> artifact, int32_t slot)
{
    gamedata::ScenarioData::Player* player = playerData();
    if (!player || !artifact || !player->EquipArtifact(*artifact, slot))
        return;
    PlaySound(SoundClip::Equip);
    if (screen)
        ShowHeroScreen();
}

void PlayerController::OnHeroArtifactUnequipped(screens::HeroScreen* screen, int32_t slot)
{
    gamedata::ScenarioData::Player* player = playerData();
    if (!player || !player->UnequipArtifact(slot))
        return;
    PlaySound(SoundClip::Unequip);
    if (screen)
        ShowHeroScreen();
}

void PlayerController::OnCastleSendUnits(Castle* castle, int32_t source, int32_t target)
{
    gamedata::ScenarioData::Player* player = playerData();
    gamedata::ScenarioData::Castle* record = castle ? castle->data() : nullptr;
    if (!player || !record || source < 0 || target < 0 || static_cast<size_t>(source) >= player->squads.size() ||
        static_cast<size_t>(target) >= record->squads.size())
        return;
    const gamedata::Squad& there = record->squads[static_cast<size_t>(target)];
    if (player->squadsCount() <= 1 &&
        (there.isEmpty() || there.kind == player->squads[static_cast<size_t>(source)].kind))
        return;
    TransferSquad(player->squads, record->squads, source, target);
    PlaySound(SoundClip::Replace);
    screens::HUD* screen = hud.get();
    if (screens::CastleScreen* shown = screen ? screen->castleScreen.get() : nullptr)
        shown->UpdateInfo(castle->screenModel(), dataProvider.get());
}

void PlayerController::OnCastleTakeUnits(Castle* castle, int32_t source, int32_t target)
{
    gamedata::ScenarioData::Player* player = playerData();
    gamedata::ScenarioData::Castle* record = castle ? castle->data() : nullptr;
    if (!player || !record)
        return;
    TransferSquad(record->squads, player->squads, source, target);
    PlaySound(SoundClip::Replace);
    screens::HUD* screen = hud.get();
    if (screens::CastleScreen* shown = screen ? screen->castleScreen.get() : nullptr)
        shown->UpdateInfo(castle->screenModel(), dataProvider.get());
}

void PlayerController::OnTap(platform::Vector3 point)
{
    HeroController* heroes = heroController.get();
    if (mode != Mode::Action || !heroes)
        return;
    OnHeroAction(heroes->OnTap(point));
}

void PlayerController::OnElementTap(gamedata::InteractiveElement* element)
{
    HeroController* heroes = heroController.get();
    if (mode != Mode::Action || !heroes)
        return;
    OnHeroAction(heroes->OnElementTap(element));
}

void PlayerController::OnHeroAction(HeroController::ActionResult result)
{
    switch (result) {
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
    screens::InfoIndicator* indicator = infoIndicator.get();
    if (progress != 1.0f) {
        if (mode == Mode::Info)
            mode = Mode::Action;
        if (indicator && element)
            indicator->Show(element->center(), progress);
        return;
    }
    if (mode == Mode::Info)
        return;
    mode = Mode::Info;
    if (HeroController* heroes = heroController.get())
        heroes->InterruptAction();
    Inspect(element);
    if (indicator) {
        indicator->SetProgress(1.0f);
        indicator->Hide();
    }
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
    if (mode != Mode::Info)
        return;
    screens::HUD* screen = hud.get();
    if (ui::UIDetailsDialog* details = screen ? screen->detailsView.get() : nullptr)
        details->Hide();
}

void PlayerController::OnTouchEnded(platform::Vector3)
{
    if (mode == Mode::Info)
        mode = Mode::Action;
}

void PlayerController::LeaveInfo()
{
    mode = Mode::Action;
    screens::HUD* screen = hud.get();
    if (ui::UIDetailsDialog* details = screen ? screen->detailsView.get() : nullptr)
        details->Hide();
    if (HeroController* heroes = heroController.get())
        heroes->InterruptAction();
}

void PlayerController::ShowHeroScreen()
{
    screens::HUD* screen = hud.get();
    screens::HeroScreen* shown = screen ? screen->heroScreen.get() : nullptr;
    if (!shown)
        return;
    shown->Show(
        dataProvider.get(), [this](screens::HeroScreen* s, int32_t a, int32_t b) { OnHeroUnitsReplaced(s, a, b); },
        [this](screens::HeroScreen* s, std::shared_ptr<const gamedata::Artifact> artifact, int32_t slot) {
            OnHeroArtifactEquipped(s, std::move(artifact), slot);
        },
        [this](screens::HeroScreen* s, int32_t slot) { OnHeroArtifactUnequipped(s, slot); },
        [this](screens::HeroScreen* s, int32_t slot) { OnHeroUnitDismissed(s, slot); });
}

void PlayerController::OnHeroButtonClicked()
{
    LeaveInfo();
    SelectButton(ControlBar::HERO_BUTTON);
    ShowHeroScreen();
}

void PlayerController::OnFindButtonClicked()
{
    if (worldmap::DynamicCamera* camera = dynamicCamera.get())
        if (Hero* spawned = hero())
            camera->MoveTo(spawned->position(), true);
}

void PlayerController::OnArtifactMapButtonClicked()
{
    LeaveInfo();
    SelectButton(ControlBar::MAP_BUTTON);
    screens::HUD* screen = hud.get();
    if (screens::ArtifactMapScreen* shown = screen ? screen->artifactMapScreen.get() : nullptr)
        shown->Show();
}

void PlayerController::OnWorldMapButtonClicked()
{
    LeaveInfo();
    SelectButton(ControlBar::WORLD_MAP_BUTTON);
    screens::HUD* screen = hud.get();
    if (screens::WorldMapScreen* shown = screen ? screen->worldMapScreen.get() : nullptr)
        shown->Show();
}

void PlayerController::OnSettingsButtonClicked()
{
    LeaveInfo();
    SelectButton(ControlBar::SETTINGS_BUTTON);
    screens::HUD* screen = hud.get();
    screens::SettingsScreen* shown = screen ? screen->settingsScreen.get() : nullptr;
    if (!shown)
        return;
    shown->Show(
        foundation::GameplaySetting::sound(), foundation::GameplaySetting::speed(),
        [](int32_t value) {
            if (value <= 0) {
                foundation::Game::SetSound(false);
                return;
            }
            foundation::Game::SetSound(true);
            if (foundation::SoundManager* sound = foundation::SoundManager::Find())
                sound->SetEnableMusic(value == 2);
            else
                foundation::SoundManager::SetEnableMusicValue(value == 2);
        },
        [this](int32_t value) {
            Scenario* owner = scenario.get();
            if (foundation::GameplaySetting* setting = owner ? owner->gameplaySetting.get() : nullptr)
                setting->SetSpeed(value);
        });
}

void PlayerController::OnMenuButtonClicked()
{
    LeaveInfo();
    SelectButton(ControlBar::MENU_BUTTON);
    screens::ConfirmDialog* question = menuQuestion();
    if (!question)
        return;
    question->Show(Text("Quit"), Text(QUIT_DIALOG), [this](screens::ConfirmDialog* dialog) {
        dialog->Disappear();
        SetHudDisable(true);
        if (Scenario* owner = scenario.get())
            owner->Quit();
    });
}

void PlayerController::OnDateButtonClicked()
{
    LeaveInfo();
    SelectButton(ControlBar::DATE_BUTTON);
    screens::ConfirmDialog* question = menuQuestion();
    if (!question)
        return;
    // Closed first: the week's own messages must not be hidden by the HUD coming back.
    question->Show(Text("Skip"), Text(SKIP_DIALOG), [this](screens::ConfirmDialog* dialog) {
        dialog->Close();
        if (worldmap::WorldTimeEngine* time = clock())
            time->NextWeek();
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
    SelectButton(ControlBar::DIG_BUTTON);
    screens::ConfirmDialog* question = menuQuestion();
    if (!question)
        return;
    question->Show(Text("Digging"), Text(DIGGING_DIALOG), [this, point](screens::ConfirmDialog* dialog) {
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
    screens::HUD* screen = hud.get();
    if (owner->CheckArifactLocation(point)) {
        player->artifact = true;
        owner->InitFinalPhase();
        PlaySound(SoundClip::Congrats);
        if (screens::RewardScreen* shown = screen ? screen->rewardScreen.get() : nullptr)
            shown->Show({screens::Reward::Type::HiddenAtrifact, 0}, dataProvider.get(),
                        [this](screens::RewardScreen* s, const screens::Reward& r) { OnHiddenArtifactFound(s, r); });
        return;
    }
    if (world->CheckHiddenTreasurePoint(point)) {
        RewardController* rewards = owner->rewardController.get();
        const Reward reward = rewards ? rewards->GetRandomGoldTreasure() : Reward{};
        // Credited at once; the week passes the frame after the screen has closed and the HUD is back, so that a
        // message the week change shows is not covered unseen.
        Credit(reward);
        if (screens::TreasureScreen* shown = screen ? screen->treasureScreen.get() : nullptr) {
            shown->Show(screens::TreasureScreen::CHEST, ToScreen(reward), dataProvider.get(),
                        [this](screens::TreasureScreen*, const screens::Reward&) {
                            Invoke(
                                [this] {
                                    if (worldmap::WorldTimeEngine* time = clock())
                                        time->SkipWeek();
                                },
                                0.0f);
                        });
            return;
        }
    } else {
        ShortMessage(FOUND_NOTHING_HERE);
    }
    if (worldmap::WorldTimeEngine* time = clock())
        time->SkipWeek();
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

void PlayerController::OnHudShowed(ui::UIScreen*)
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

void PlayerController::OnDefeatedMessageCompleted(screens::MessageDialog* dialog)
{
    if (CheckForNewRank([this] {
            if (worldmap::WorldTimeEngine* time = clock())
                time->NextWeek();
        }))
        return;
    if (dialog)
        dialog->Close();
    if (worldmap::WorldTimeEngine* time = clock())
        time->NextWeek();
}

} // namespace adventure
