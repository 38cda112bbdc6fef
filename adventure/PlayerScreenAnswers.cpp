// What the location and hero screens' callbacks do: the town's purchases, recruiting, quests, rewards, the hero sheet's
// squads and artifacts, and the castle's garrison.

#include "adventure/PlayerScreenAnswers.h"

#include <memory>
#include <utility>

#include "adventure/Barrack.h"
#include "adventure/Castle.h"
#include "adventure/PlayerController.h"
#include "adventure/QuestsController.h"
#include "adventure/Town.h"
#include "adventure/Village.h"
#include "foundation/Saturating.h"
#include "worldmap/MiniMap.h"

namespace adventure {

using SoundClip = foundation::SoundManager::SoundClip;

void PlayerScreenAnswers::TownPurchaseScroll(interfaces::TownScreen* screen, Town* town)
{
    gamedata::ScenarioData::Player* player = controller.playerData();
    auto scroll = town ? town->GetMagicScroll() : nullptr;
    // Payment stands last in the condition because it takes the money: a missing player or scroll
    // stops the purchase before anything is charged.
    if (!player || !scroll || !controller.Payment(scroll->price))
        return;
    player->AddScroll(scroll->id);
    if (screen)
        screen->UpdateInfo();
}

void PlayerScreenAnswers::TownPurchaseCatapult(interfaces::TownScreen* screen, Town* town)
{
    gamedata::ScenarioData::Player* player = controller.playerData();
    if (!town || !player || !controller.Payment(town->catapultPrice))
        return;
    player->catapult = true;
    if (screen)
        screen->UpdateInfo();
}

void PlayerScreenAnswers::TownRentShip(interfaces::TownScreen* screen, Town* town)
{
    if (!town || !controller.Payment(town->shipPrice))
        return;
    controller.RentShip(town);
    if (screen)
        screen->UpdateInfo();
}

void PlayerScreenAnswers::RecruitUnits(interfaces::RecruitScreen* screen, Barrack* barrack, int32_t count)
{
    gamedata::ScenarioData::Player* player = controller.playerData();
    const gamedata::Creature* creature = barrack ? barrack->GetCreature() : nullptr;
    // A count below 1 is refused before it can reach Payment as a zero or negative sum. The
    // product saturates: 3 at 50 cost 150, while 100000 at 30000 stop at 2147483647 instead of
    // wrapping to a wrong price.
    if (!player || !creature || count < 1 || !controller.Payment(foundation::SaturatingMul(count, creature->price)))
        return;
    barrack->Recruit(count);
    player->AddUnits(creature->kind, count);
    // The screen reads the barrack and the player afresh.
    if (screen)
        screen->Show(barrack, controller.dataProvider.get(),
                     [owner = &controller](interfaces::RecruitScreen* s, interfaces::BarrackModel* b, int32_t n) {
                         // Captures the controller and not this: the PlayerScreenAnswers is made
                         // for one callback and is gone by the time the screen calls again.
                         owner->OnRecruitUnits(s, dynamic_cast<Barrack*>(b), n);
                     });
}

void PlayerScreenAnswers::QuestCompleted(interfaces::QuestScreen* screen)
{
    auto* village = screen ? dynamic_cast<Village*>(screen->village()) : nullptr;
    gamedata::ScenarioData::Player* player = controller.playerData();
    if (!village || !player)
        return;
    const gamedata::QuestInfo info = village->GetQuestInfo();
    // This takes the price, so everything that follows must run only after it succeeds; on false
    // the screen stays open and the village is not completed.
    if (!controller.CompleteQuest(info))
        return;
    // The experience comes from the quests catalogue, which the screen's info does not carry.
    int32_t exp = 0;
    // The experience is read before village->CompleteQuest(), so that whatever this does to the
    // record cannot change which level's experience is given. With no quests controller or record
    // it stays 0 and the quest is completed all the same.
    Scenario* owner = controller.scenario.get();
    const gamedata::ScenarioData::Village* record = village->data();
    if (QuestsController* quests = owner ? owner->questsController.get() : nullptr; quests && record)
        exp = quests->GetQuestInfo(record->questType, record->questOption, record->level).exp;
    village->CompleteQuest();
    player->AddExp(exp);
    // The experience just added may bring a rank. When the check answers true, the quest screen is
    // not closed here, and the message and the sound are left out.
    if (controller.CheckForNewRank(nullptr))
        return;
    screen->Close();
    controller.ShortMessage(PlayerController::QUEST_COMPLETED);
    controller.PlaySound(SoundClip::Quest);
}

void PlayerScreenAnswers::RewardTaken(interfaces::RewardScreen* screen, const interfaces::Reward& reward)
{
    // The reward itself was credited when it was drawn; the map picture follows the pieces found.
    if (reward.type == interfaces::Reward::Type::Map) {
        gamedata::ScenarioData::Player* player = controller.playerData();
        if (auto* pictures = platform::FindFirst<worldmap::TreasureMap>(); pictures && player)
            pictures->UpdateTreasureMap(player->map);
    }
    // The rank check comes first in the condition so that it is made even with no screen to close.
    if (!controller.CheckForNewRank(nullptr) && screen)
        screen->Close();
}

void PlayerScreenAnswers::HiddenArtifactFound()
{
    controller.OnFindButtonClicked();
    controller.SetHudDisable(true);
    controller.ShowHud();
    if (Scenario* owner = controller.scenario.get())
        owner->InitSucceedLine();
}

void PlayerScreenAnswers::HeroUnitsReplaced(interfaces::HeroScreen* screen, int32_t source, int32_t target)
{
    gamedata::ScenarioData::Player* player = controller.playerData();
    if (!player || source < 0 || target < 0 || static_cast<size_t>(source) >= player->squads.size() ||
        static_cast<size_t>(target) >= player->squads.size())
        return;
    // A plain exchange: two squads of one kind trade places and are not joined, unlike in
    // TransferSquad, and an empty slot moves like any other.
    std::swap(player->squads[static_cast<size_t>(source)], player->squads[static_cast<size_t>(target)]);
    controller.PlaySound(SoundClip::Replace);
    // The pointer serves only as a sign that there is a sheet to refresh; ShowHeroScreen finds the
    // sheet through the HUD and shows it again after the change.
    if (screen)
        controller.ShowHeroScreen();
}

void PlayerScreenAnswers::HeroUnitDismissed(interfaces::HeroScreen* screen, int32_t slot)
{
    gamedata::ScenarioData::Player* player = controller.playerData();
    if (!player || !player->DismissSquad(slot))
        return;
    if (screen)
        controller.ShowHeroScreen();
}

void PlayerScreenAnswers::HeroArtifactEquipped(interfaces::HeroScreen* screen,
                                               std::shared_ptr<const gamedata::Artifact> artifact, int32_t slot)
{
    gamedata::ScenarioData::Player* player = controller.playerData();
    // EquipArtifact has the last word on the slot; on false there is no sound and no redraw.
    // Unequipping below follows the same pattern.
    if (!player || !artifact || !player->EquipArtifact(*artifact, slot))
        return;
    controller.PlaySound(SoundClip::Equip);
    if (screen)
        controller.ShowHeroScreen();
}

void PlayerScreenAnswers::HeroArtifactUnequipped(interfaces::HeroScreen* screen, int32_t slot)
{
    gamedata::ScenarioData::Player* player = controller.playerData();
    if (!player || !player->UnequipArtifact(slot))
        return;
    controller.PlaySound(SoundClip::Unequip);
    if (screen)
        controller.ShowHeroScreen();
}

void PlayerScreenAnswers::CastleSendUnits(Castle* castle, int32_t source, int32_t target)
{
    gamedata::ScenarioData::Player* player = controller.playerData();
    gamedata::ScenarioData::Castle* record = castle ? castle->data() : nullptr;
    // The indexes are checked here as well as in TransferSquad because both lists are read at them
    // before that call.
    if (!player || !record || source < 0 || target < 0 || static_cast<size_t>(source) >= player->squads.size() ||
        static_cast<size_t>(target) >= record->squads.size())
        return;
    const gamedata::Squad& there = record->squads[static_cast<size_t>(target)];
    // Keeps the hero from giving away the last squad. With one squad of kind 1, a target that is
    // empty or holds kind 1 would swallow it and is refused; a target with kind 2 is allowed,
    // since TransferSquad sends that squad back in exchange.
    if (player->squadsCount() <= 1 &&
        (there.isEmpty() || there.kind == player->squads[static_cast<size_t>(source)].kind))
        return;
    PlayerController::TransferSquad(player->squads, record->squads, source, target);
    controller.PlaySound(SoundClip::Replace);
    interfaces::HUD* screen = controller.hud.get();
    if (interfaces::CastleScreen* shown = screen ? screen->castleScreen.get() : nullptr)
        shown->UpdateInfo(castle->screenModel(), controller.dataProvider.get());
}

// Here source counts in the castle's squads and target in the hero's, the reverse of sending.
// Nothing is indexed before TransferSquad, so the range check is left to it.
void PlayerScreenAnswers::CastleTakeUnits(Castle* castle, int32_t source, int32_t target)
{
    gamedata::ScenarioData::Player* player = controller.playerData();
    gamedata::ScenarioData::Castle* record = castle ? castle->data() : nullptr;
    if (!player || !record)
        return;
    PlayerController::TransferSquad(record->squads, player->squads, source, target);
    controller.PlaySound(SoundClip::Replace);
    interfaces::HUD* screen = controller.hud.get();
    if (interfaces::CastleScreen* shown = screen ? screen->castleScreen.get() : nullptr)
        shown->UpdateInfo(castle->screenModel(), controller.dataProvider.get());
}

} // namespace adventure
