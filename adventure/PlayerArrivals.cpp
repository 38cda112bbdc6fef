// What arriving at each kind of map element does, one small handler for each kind.

#include "adventure/PlayerArrivals.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "adventure/Capital.h"
#include "adventure/Castle.h"
#include "adventure/Dungeon.h"
#include "adventure/FallenKnight.h"
#include "adventure/Gang.h"
#include "adventure/PlayerController.h"
#include "adventure/Tavern.h"
#include "adventure/Town.h"
#include "adventure/Treasure.h"
#include "adventure/Village.h"
#include "foundation/Localizator.h"
#include "gamedata/ScenarioResources.h"
#include "worldmap/Pointer.h"

namespace adventure {

using interfaces::ControlBar;
using SoundClip = foundation::SoundManager::SoundClip;

namespace {

// What a signpost shows, read off the signpost at the moment the screen asks.
class PointerView final : public interfaces::PointerModel
{
public:
    explicit PointerView(worldmap::Pointer* pointer) : pointer(pointer) {}
    // Always four entries, in the order of the signpost's elements. A direction without a
    // structure stays empty, and all four do when the signpost is gone.
    std::array<std::optional<std::string>, 4> GetDirectionTitles() override
    {
        std::array<std::optional<std::string>, 4> titles;
        worldmap::Pointer* shown = pointer.get();
        if (!shown)
            return titles;
        for (size_t i = 0; i < titles.size(); ++i)
            if (gamedata::Structure* named = shown->elements[i].get())
                titles[i] = foundation::Localizator::GetTextByTag(named->GetDirectionTitle());
        return titles;
    }

private:
    platform::Ref<worldmap::Pointer> pointer;
};

} // namespace

// Runs at most one handler. A null element or one of another kind gives false and changes nothing.
// A new kind needs its own At overload and a place in this chain, ahead of any class it derives
// from.
bool PlayerArrivals::Arrive(gamedata::InteractiveElement* element)
{
    // Tried in this order; the first kind the element is answers.
    return Answer<Gang>(element) || Answer<FallenKnight>(element) || Answer<Castle>(element) ||
           Answer<Treasure>(element) || Answer<Town>(element) || Answer<worldmap::Ship>(element) ||
           Answer<Tavern>(element) || Answer<worldmap::Pointer>(element) || Answer<Village>(element) ||
           Answer<Dungeon>(element) || Answer<Capital>(element) || Answer<Hero>(element);
}

// The cast decides at run time whether the element is of this kind; the At overload is then chosen
// at compile time from Kind. A null element fails the cast and gives false.
template <class Kind> bool PlayerArrivals::Answer(gamedata::InteractiveElement* element)
{
    Kind* kind = dynamic_cast<Kind*>(element);
    if (!kind)
        return false;
    At(*kind);
    return true;
}

// Gangs and fallen knights are attacked at once, without the question that castles, villages and
// dungeons ask first.
void PlayerArrivals::At(Gang& gang)
{
    player.Attack(&gang);
}

void PlayerArrivals::At(FallenKnight& knight)
{
    player.Attack(&knight);
}

// Three outcomes: the hero's own castle opens the exchange of units, another's castle without a
// catapult only shows a message, and otherwise the player is asked whether to attack.
void PlayerArrivals::At(Castle& castle)
{
    interfaces::HUD* screen = player.hud.get();
    gamedata::ScenarioData::Player* data = player.playerData();
    if (castle.faction() == Castle::Faction::Hero) {
        interfaces::CastleScreen* shown = screen ? screen->castleScreen.get() : nullptr;
        if (!shown)
            return;
        // The screen calls back after this method has returned, so the lambdas hold a reference to
        // the castle and a pointer to the player controller, not to this object.
        platform::Ref<Castle> kept(&castle);
        shown->Show(
            castle.screenModel(), player.dataProvider.get(),
            [owner = &player, kept](interfaces::CastleScreen*, int32_t a, int32_t b) {
                owner->OnCastleSendUnits(kept.get(), a, b);
            },
            [owner = &player, kept](interfaces::CastleScreen*, int32_t a, int32_t b) {
                owner->OnCastleTakeUnits(kept.get(), a, b);
            });
    } else if (data && !data->catapult) {
        player.ShowMessage(PlayerController::Text("Castle"), PlayerController::Text(Castle::GetNoCatapultDialogTag()));
    } else {
        // Reached with a catapult, and also when there is no player record to ask about one. The
        // attack starts only from the dialog's answer.
        platform::Ref<Castle> target(&castle);
        player.Ask(screen ? screen->confirmDialog.get() : nullptr, PlayerController::Text("Castle"),
                   PlayerController::Text(Castle::GetDialogTag()),
                   [owner = &player, target] { owner->Attack(target.get()); });
    }
}

// Credited and taken off the map and the record before its screen shows.
void PlayerArrivals::At(Treasure& treasure)
{
    Scenario* scenario = player.scenario.get();
    RewardController* rewards = scenario ? scenario->rewardController.get() : nullptr;
    // Without a reward controller the reward is empty, yet the treasure is still taken off the
    // map.
    const Reward reward = rewards ? rewards->GetTreasure(treasure.level) : Reward{};
    // Read while the treasure is still on the map, because the screen needs the tag after Remove
    // has been called.
    const std::string tag = treasure.GetTag();
    player.Credit(reward);
    // The record is cleared by id before the element itself goes, so that both the saved data and
    // the map lose it.
    if (gamedata::ScenarioResources* holder = player.records())
        holder->scenarioData.RemoveTreasure(treasure.id());
    treasure.Remove();
    interfaces::HUD* screen = player.hud.get();
    // The reward has already been credited, so a missing screen costs the player nothing but the
    // display.
    if (interfaces::TreasureScreen* shown = screen ? screen->treasureScreen.get() : nullptr)
        shown->Show(tag, ToScreen(reward), player.dataProvider.get(),
                    [owner = &player](interfaces::TreasureScreen* s, const interfaces::Reward& r) {
                        owner->OnTreasureTaken(s, r);
                    });
}

void PlayerArrivals::At(Town& town)
{
    interfaces::HUD* screen = player.hud.get();
    interfaces::TownScreen* shown = screen ? screen->townScreen.get() : nullptr;
    if (!shown)
        return;
    platform::Ref<Town> kept(&town);
    // The three callbacks ignore the model they are given and use the kept town, because the
    // controller's methods take the map element.
    shown->Show(
        town.screenModel(), player.dataProvider.get(),
        [owner = &player, kept](interfaces::TownScreen* s, interfaces::TownModel*) {
            owner->OnTownRentShip(s, kept.get());
        },
        [owner = &player, kept](interfaces::TownScreen* s, interfaces::TownModel*) {
            owner->OnTownPurchaseCatapult(s, kept.get());
        },
        [owner = &player, kept](interfaces::TownScreen* s, interfaces::TownModel*) {
            owner->OnTownPurchaseScroll(s, kept.get());
        });
}

// The sounds come first and do not depend on the hero controller; without one the hero simply
// stays where it is.
void PlayerArrivals::At(worldmap::Ship& ship)
{
    player.PlaySound(SoundClip::Shipping);
    if (foundation::SoundManager* sound = foundation::SoundManager::Find())
        sound->SetSeaTheme();
    if (HeroController* heroes = player.heroController.get())
        heroes->MoveHeroToShip(&ship);
}

void PlayerArrivals::At(Tavern& tavern)
{
    player.ShowRecruit(&tavern, true);
}

void PlayerArrivals::At(worldmap::Pointer& pointer)
{
    interfaces::HUD* screen = player.hud.get();
    if (interfaces::PointerScreen* shown = screen ? screen->pointerScreen.get() : nullptr) {
        // The model lives as long as the screen may ask it.
        player.pointerView = std::make_shared<PointerView>(&pointer);
        // The screen gets a bare pointer, so the player has to own the view. Showing another
        // signpost replaces the view before the new pointer is handed over.
        shown->Show(player.pointerView.get());
    }
}

// Here captured means that the village has to be won back by an attack. Otherwise a completed
// quest opens recruiting, and an open one shows the quest screen.
void PlayerArrivals::At(Village& village)
{
    interfaces::HUD* screen = player.hud.get();
    if (village.captured()) {
        platform::Ref<Village> target(&village);
        player.Ask(screen ? screen->confirmDialog.get() : nullptr, PlayerController::Text(village.GetTag()),
                   PlayerController::Text(Village::GetDialogTag()),
                   [owner = &player, target] { owner->Attack(target.get()); });
    } else if (village.IsQuestCompleted()) {
        player.ShowRecruit(&village, false);
    } else if (interfaces::QuestScreen* shown = screen ? screen->questScreen.get() : nullptr) {
        shown->Show(&village, player.dataProvider.get(),
                    [owner = &player](interfaces::QuestScreen* s) { owner->OnQuestCompleted(s); });
    }
}

// The reverse of a village: a captured dungeon is open for recruiting, and one not yet captured
// has to be attacked first.
void PlayerArrivals::At(Dungeon& dungeon)
{
    if (dungeon.captured()) {
        player.ShowRecruit(&dungeon, true);
        return;
    }
    interfaces::HUD* screen = player.hud.get();
    platform::Ref<Dungeon> target(&dungeon);
    player.Ask(screen ? screen->confirmDialog.get() : nullptr, PlayerController::Text(dungeon.GetTag()),
               PlayerController::Text(Dungeon::GetDialogTag()),
               [owner = &player, target] { owner->Attack(target.get()); });
}

// Only shows a fixed text. The capital itself is not looked at, which is why the parameter has no
// name.
void PlayerArrivals::At(Capital&)
{
    interfaces::HUD* screen = player.hud.get();
    if (interfaces::MessageDialog* message = screen ? screen->capitalScreen.get() : nullptr)
        message->Show(PlayerController::Text(PlayerController::QUEST), PlayerController::Text(Capital::GetDialogTag()),
                      nullptr);
}

// The hero itself is always within its own reach: the tap opens its sheet; the mode stays as it was.
void PlayerArrivals::At(Hero&)
{
    // Any action under way is stopped before the sheet opens, so that the hero does not go on
    // acting behind it.
    if (HeroController* heroes = player.heroController.get())
        heroes->InterruptAction();
    player.SelectButton(ControlBar::HERO_BUTTON);
    player.ShowHeroScreen();
}

} // namespace adventure
