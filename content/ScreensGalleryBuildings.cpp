// The gallery's pages of the building and finds screens, filled from sample buildings and a sample hero.

#include <memory>

#include "content/ScreensGallery.h"
#include "gamedata/ArmySystem.h"
#include "gamedata/ItemsManager.h"
#include "gamedata/PlayerDataProvider.h"
#include "gamedata/ScenarioResources.h"
#include "interfaces/ScreenConventions.h"
#include "platform/Node.h"

namespace content {

namespace {

using gamedata::Creature;
using Kind = gamedata::Creature::Kind;

// Answers the town screen with fixed values, so the page needs no world or real building behind
// it. The other sample models below do the same for their screens.
class SampleTown final : public interfaces::TownModel
{
public:
    // Null until AddMarketPages sets it from the sample catalogue, which has to happen before the
    // magic tab is shown.
    std::shared_ptr<const gamedata::MagicScroll> scroll;
    std::string GetTag() override { return "Beckton"; }
    std::string GetNews() override { return foundation::Localizator::GetTextByTag("QuestGold"); }
    bool isPortFree() override { return true; }
    int32_t shipPrice() override { return 100; }
    int32_t catapultPrice() override { return 100; }
    std::shared_ptr<const gamedata::MagicScroll> GetMagicScroll() override { return scroll; }
};

class SampleCastle final : public interfaces::CastleModel
{
public:
    // The third slot is left empty on purpose of the page: a gap between filled slots has to be
    // drawn too.
    std::vector<gamedata::Squad> garrison{{Kind::Pikeman, 14}, {Kind::Archer, 22}, {}, {Kind::Griffin, 3}};
    std::string GetTag() override { return "Capital"; }
    int32_t income() override { return 750; }
    // Returns one pointer per slot, and an empty slot gives a pointer to an empty squad and not
    // null. The pointers lead into garrison, so they hold only while this object lives and the
    // vector is not resized.
    std::vector<const gamedata::Squad*> GetSquads() override
    {
        std::vector<const gamedata::Squad*> out;
        // Has to be a reference: the address of a copy would be invalid as soon as the loop moved
        // on.
        for (const gamedata::Squad& s : garrison)
            out.push_back(&s);
        return out;
    }
};

class SampleBarrack final : public interfaces::BarrackModel
{
public:
    // Borrowed from the sample catalogue and set by AddMarketPages before the page can be shown.
    const Creature* creature = nullptr;
    int32_t amount = 12;
    std::string GetTag() override { return "TavernHuman"; }
    const Creature* GetCreature() override { return creature; }
    int32_t GetCreatureAmount() override { return amount; }
};

// The quest and the tag are set separately and have to fit each other: a quest for units goes with
// "QuestUnits", one for gold with "QuestGold".
class SampleVillage final : public interfaces::VillageModel
{
public:
    gamedata::QuestInfo quest;
    std::string tag;
    gamedata::QuestInfo GetQuestInfo() override { return quest; }
    std::string GetQuestTag() override { return tag; }
};

class SamplePointer final : public interfaces::PointerModel
{
public:
    // The position in the array stands for the direction. The third has no value, which shows the
    // signpost with one direction untitled.
    std::array<std::optional<std::string>, 4> GetDirectionTitles() override
    {
        return {foundation::Localizator::GetTextByTag("Village"), foundation::Localizator::GetTextByTag("Capital"),
                std::nullopt, foundation::Localizator::GetTextByTag("Ruins")};
    }
};

// The fees are the same for every sample kind; the rest comes from the arguments.
std::shared_ptr<Creature> SampleCreature(const char* name, Kind kind, float hitpoints, float minDamage, float maxDamage,
                                         int32_t speed, int32_t price, Creature::Ability ability)
{
    auto c = std::make_shared<Creature>();
    c->name = name;
    c->kind = kind;
    c->hitpoins = hitpoints;
    c->minDamage = minDamage;
    c->maxDamage = maxDamage;
    c->speed = speed;
    c->price = price;
    c->fees = {1, 1, 2};
    c->ability = ability;
    return c;
}

// A hero with 250 gold, three squads, a catapult and a few scrolls, over a small catalogue.
gamedata::PlayerDataProvider* SamplePlayer()
{
    // One node carries all components of the sample hero, so they can point to each other and go
    // away together.
    platform::Node* node = platform::Node::Create("GalleryPlayer");
    auto* army = node->AddComponent<gamedata::ArmySystem>();
    // The catalogue is indexed by kind; the pages use four of them.
    for (int k = 0; k < Creature::KINDS_COUNT; ++k)
        army->creatures.push_back(
            SampleCreature("Peasant", static_cast<Kind>(k), 3.0f, 1.0f, 1.0f, 3, 10, Creature::Ability::NoAbility));
    // Replaces the entry at the index of the creature's kind. The loop above must have filled the
    // whole catalogue first, since this only overwrites and never makes the list longer.
    auto put = [army](std::shared_ptr<Creature> c) { army->creatures[static_cast<size_t>(c->kind)] = std::move(c); };
    put(SampleCreature("Archer", Kind::Archer, 7.0f, 2.0f, 3.0f, 3, 30, Creature::Ability::RangedAttack));
    put(SampleCreature("Pikeman", Kind::Pikeman, 18.0f, 4.0f, 5.0f, 4, 60, Creature::Ability::Retaliation));
    put(SampleCreature("Griffin", Kind::Griffin, 42.0f, 10.0f, 14.0f, 7, 150, Creature::Ability::Retaliation));
    put(SampleCreature("Elf", Kind::Elf, 15.0f, 3.0f, 5.0f, 5, 70, Creature::Ability::RangedAttack));
    auto* items = node->AddComponent<gamedata::ItemsManager>();
    auto scroll = std::make_shared<gamedata::MagicScroll>();
    scroll->name = "Heal";
    // The hero's scrolls, the town's offer and the scroll in the treasure page all refer to this
    // id.
    scroll->id = 4;
    scroll->icon = "textures/scrolls/Heal";
    scroll->price = 120;
    items->magicScrolls.push_back(scroll);
    auto helm = std::make_shared<gamedata::Artifact>();
    helm->name = "IronHelm";
    // The id that the artifact reward page asks for.
    helm->id = 3;
    helm->icon = "textures/artifacts/IronHelm";
    items->artifacts.push_back(helm);
    auto hidden = std::make_shared<gamedata::Artifact>();
    hidden->name = "TidesHeart";
    hidden->id = 100;
    hidden->icon = "textures/artifacts/TidesHeart";
    // Held apart from the artifacts list, so it is not found among the ordinary ones.
    items->hiddenArtifact = hidden;
    auto* holder = node->AddComponent<gamedata::ScenarioResources>();
    holder->armySystem = army;
    holder->itemsManager = items;
    auto& player = holder->scenarioData.player;
    player.money = 250;
    player.catapult = true;
    // Two of the five slots are empty, so the recruit page for a new kind needs other squads;
    // AddMarketPages swaps them in for that.
    player.squads = {{Kind::Archer, 12}, {Kind::Pikeman, 5}, {Kind::Elf, 8}, {}, {}};
    // The same id twice stands for two scrolls of one kind.
    player.scrolls = {4, 4};
    auto* provider = node->AddComponent<gamedata::PlayerDataProvider>();
    // Comes last, when the holder already has its army system, its items and the player's data.
    provider->Init(holder);
    return provider;
}

using Page = ScreensGallery::Page;

// The town's four tabs, the castle and the recruits, with and without a free slot.
void AddMarketPages(std::vector<Page>& pages, const platform::Ref<interfaces::HUD>& h,
                    const platform::Ref<gamedata::PlayerDataProvider>& provider)
{
    // The page functions copy these shared pointers and hand the screens raw ones, so each sample
    // lives as long as a page that uses it.
    auto town = std::make_shared<SampleTown>();
    town->scroll = provider->GetScrollById(4);
    auto castle = std::make_shared<SampleCastle>();
    auto barrack = std::make_shared<SampleBarrack>();
    // A kind the hero already leads, in contrast to the griffin below.
    barrack->creature = provider->GetCreatureByKind(Kind::Archer);
    auto full = std::make_shared<SampleBarrack>();
    full->creature = provider->GetCreatureByKind(Kind::Griffin);
    // A generic lambda that does nothing: its two pointers may be of any type, so the same one
    // serves for all three callbacks of the town screen.
    auto nothing = [](auto*, auto*) {};

    // Makes one page per tab from the same town. The tab is selected after Show, so the page ends
    // on the tab asked for whichever one Show opens.
    auto townPage = [=](const char* name, int32_t tab) {
        return Page{name, [=] {
                        h->townScreen->Show(town.get(), provider.get(), nothing, nothing, nothing);
                        h->townScreen->SelectTab(tab);
                    }};
    };
    pages.push_back(townPage("TownScreen news", 0));
    pages.push_back(townPage("TownScreen shipyard", 1));
    pages.push_back(townPage("TownScreen catapult", 2));
    pages.push_back(townPage("TownScreen magic", 3));
    pages.push_back({"CastleScreen", [=] { h->castleScreen->Show(castle.get(), provider.get(), nullptr, nullptr); }});
    pages.push_back({"RecruitScreen", [=] { h->recruitScreen->Show(barrack.get(), provider.get(), nullptr); }});
    // A kind the hero does not lead, with no empty slot left.
    pages.push_back(
        {"RecruitScreen no free slot", [=] {
             // A reference to the hero's own squads, since the change below has to reach the
             // screen through the provider.
             auto& squads = *provider->GetPlayerSquads();
             const auto kept = squads;
             // All five slots are filled and none holds a griffin. Archers and pikemen appear
             // twice only to use up the slots.
             squads = {{Kind::Archer, 12}, {Kind::Pikeman, 5}, {Kind::Elf, 8}, {Kind::Archer, 1}, {Kind::Pikeman, 1}};
             h->recruitScreen->Show(full.get(), provider.get(), nullptr);
             // The sample hero is shared by the pages, so the squads are put back at once;
             // otherwise the pages visited next would show the full army.
             squads = kept;
         }});
}

// The village's quests, the rewards and finds they and the chests give, and the signpost.
void AddFindsPages(std::vector<Page>& pages, const platform::Ref<interfaces::HUD>& h,
                   const platform::Ref<gamedata::PlayerDataProvider>& provider)
{
    auto units = std::make_shared<SampleVillage>();
    // Asks for 12 elves while the sample hero leads 8. The kind travels as a plain number in the
    // quest's second field.
    units->quest = {gamedata::Quest::Type::Units, static_cast<int32_t>(Kind::Elf), 12};
    units->tag = "QuestUnits";
    auto gold = std::make_shared<SampleVillage>();
    // Asks for 1500 gold while the hero has 250; the second field is left at 0 for gold.
    gold->quest = {gamedata::Quest::Type::Gold, 0, 1500};
    gold->tag = "QuestGold";
    auto pointer = std::make_shared<SamplePointer>();

    pages.push_back({"QuestScreen units", [=] { h->questScreen->Show(units.get(), provider.get(), nullptr); }});
    pages.push_back({"QuestScreen gold", [=] { h->questScreen->Show(gold.get(), provider.get(), nullptr); }});
    pages.push_back({"RewardScreen gold", [=] {
                         h->rewardScreen->Show({interfaces::Reward::Type::Gold, 1500}, provider.get(), nullptr);
                     }});
    pages.push_back({"RewardScreen artifact", [=] {
                         // For an artifact the number is an id, here the iron helm's, whereas for
                         // gold it is the amount.
                         h->rewardScreen->Show({interfaces::Reward::Type::Artifact, 3}, provider.get(), nullptr);
                     }});
    pages.push_back({"RewardScreen hidden artifact", [=] {
                         // The number is 0 because the type alone tells which find is meant: the
                         // items manager holds a single hidden artifact.
                         h->rewardScreen->Show({interfaces::Reward::Type::HiddenAtrifact, 0}, provider.get(), nullptr);
                     }});
    pages.push_back({"RewardScreen map", [=] {
                         h->rewardScreen->Show({interfaces::Reward::Type::Map, 0}, provider.get(), nullptr);
                     }});
    pages.push_back({"TreasureScreen scroll", [=] {
                         // The 4 is the id of the sample "Heal" scroll, not an amount.
                         h->treasureScreen->Show(interfaces::TreasureScreen::CHEST,
                                                 {interfaces::Reward::Type::Scroll, 4}, provider.get(), nullptr);
                     }});
    pages.push_back({"TreasureScreen gold", [=] {
                         h->treasureScreen->Show(interfaces::TreasureScreen::BARREL,
                                                 {interfaces::Reward::Type::Gold, 300}, provider.get(), nullptr);
                     }});
    pages.push_back({"PointerScreen", [=] { h->pointerScreen->Show(pointer.get()); }});
}

} // namespace

void ScreensGallery::AddBuildingPages(std::vector<Page>& pages, interfaces::HUD* hud)
{
    // Both groups of pages share this one hero, so a page that changes him has to restore him.
    const platform::Ref<gamedata::PlayerDataProvider> provider = SamplePlayer();
    // The raw pointer becomes a reference that the page functions can copy and keep beyond this
    // call.
    const platform::Ref<interfaces::HUD> h = hud;
    AddMarketPages(pages, h, provider);
    AddFindsPages(pages, h, provider);
}

} // namespace content
