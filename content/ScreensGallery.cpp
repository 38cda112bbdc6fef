/*
 * Builds a set of screens under one interface root and a list of pages, each a name and a function
 * that fills a screen with samples and shows it. Build makes the screens, then the gallery's node,
 * and activates the node only when the pages and references are in place. Start then initialises
 * the screens that need it, connects the arrows and opens the first page. From there the arrows go
 * through ShowPage, which runs the page's function anew on every visit.
 */
#include "content/ScreensGallery.h"

#include <memory>
#include <utility>
#include <vector>

#include "content/HeroScreensGallery.h"
#include "gamedata/Creature.h"
#include "gamedata/MagicScroll.h"
#include "gamedata/SquadInfo.h"
#include "interfaces/ScreenConventions.h"
#include "platform/Engine.h"
#include "platform/Numbers.h"
#include "platform/Scene.h"
#include "screens/ScreensBuilder.h"
#include "ui/RelativeLayout.h"
#include "ui/UIResourcesBar.h"
#include "ui/UITimeBar.h"

namespace content {

using L = screens::ScreensLayout;
using platform::Vector2;
using platform::Vector3;

namespace {

// Sample contents: an archer's squad, the scrolls a hero might carry, the losses of a won battle.
std::shared_ptr<gamedata::Creature> SampleCreature()
{
    auto c = std::make_shared<gamedata::Creature>();
    c->name = "Archer";
    c->kind = gamedata::Creature::Kind::Archer;
    c->hitpoins = 10.0f;
    c->minDamage = 2.0f;
    c->maxDamage = 4.0f;
    c->speed = 4;
    c->ability = gamedata::Creature::Ability::RangedAttack;
    return c;
}

std::vector<gamedata::MagicScroll::Pack> SampleScrolls()
{
    std::vector<gamedata::MagicScroll::Pack> packs;
    const char* names[] = {"Armor", "Fireball", "Haste", "Heal", "Sleep", "Slow"};
    const platform::Color colors[] = {{0.55f, 0.65f, 0.8f, 1.0f}, {0.95f, 0.4f, 0.15f, 1.0f},
                                      {0.95f, 0.85f, 0.3f, 1.0f}, {0.4f, 0.9f, 0.45f, 1.0f},
                                      {0.55f, 0.45f, 0.9f, 1.0f}, {0.4f, 0.6f, 0.85f, 1.0f}};
    // Names and colours are paired by index, so the two arrays and this bound have to grow
    // together.
    for (int i = 0; i < 6; ++i) {
        auto scroll = std::make_shared<gamedata::MagicScroll>();
        scroll->name = names[i];
        scroll->id = i;
        scroll->highlight = colors[i];
        // The skin's icon atlas: each scroll button frames its own scroll of it.
        scroll->icon = "ui/icons";
        // The amounts run 1, 2, 3, 1, 2, 3.
        packs.push_back({scroll, i % 3 + 1});
    }
    return packs;
}

// The losses keep the order of the list.
std::vector<gamedata::SquadInfo> SampleLosses(std::initializer_list<std::pair<gamedata::Creature::Kind, int>> list)
{
    std::vector<gamedata::SquadInfo> losses;
    for (const auto& [kind, amount] : list) {
        gamedata::SquadInfo info;
        info.kind = kind;
        info.amount = amount;
        losses.push_back(info);
    }
    return losses;
}

} // namespace

ScreensGallery* ScreensGallery::Find()
{
    return platform::FindFirst<ScreensGallery>();
}

void ScreensGallery::Start()
{
    // Once the scene is loaded, as the scenes' own controllers do: the cameras are the scene's by now.
    if (interfaces::HUD* h = hud.get())
        h->controlBar->Init();
    // A reference that was not set is skipped, here as for the others in this method.
    if (interfaces::PlayerBattleScreen* c = command.get())
        c->Init();
    if (interfaces::FinalScreen* f = final.get())
        f->Init();
    if (ui::UIButton* b = previousButton.get())
        b->onClicked.Add(this, &ScreensGallery::OnPrevious);
    if (ui::UIButton* b = nextButton.get())
        b->onClicked.Add(this, &ScreensGallery::OnNext);
    // Comes last, because a page may show one of the screens initialised above.
    ShowPage(0);
}

void ScreensGallery::ShowPage(int32_t index)
{
    // Without pages the remainder below would divide by zero.
    if (pages.empty())
        return;
    const auto count = static_cast<int32_t>(pages.size());
    // In C++ the remainder keeps the sign of the left side, so the count is added and the
    // remainder taken again. With 5 pages, index -1 gives -1, then 4, then 4; index 5 gives 0,
    // then 5, then 0.
    current = ((index % count) + count) % count;
    // The label counts from one although current counts from zero: the first of 5 pages reads
    // "1/5" and its name.
    interfaces::SetText(pageLabel, platform::FormatInt(current + 1) + "/" + platform::FormatInt(count) + " " +
                                       pages[static_cast<size_t>(current)].name);
    pages[static_cast<size_t>(current)].show();
}

namespace {

using Pages = std::vector<ScreensGallery::Page>;

// The arrows and the page's name, in front of every screen at the top left.
void AddPaging(screens::ScreensBuilder& b, ScreensGallery* gallery)
{
    gallery->previousButton = b.TextButton(b.root(), "Previous", Vector3(-500.0f, 290.0f, 0.5f), Vector2(64.0f, 44.0f));
    gallery->nextButton = b.TextButton(b.root(), "Next", Vector3(-430.0f, 290.0f, 0.5f), Vector2(64.0f, 44.0f));
    gallery->previousButton->view->SetParams("<");
    gallery->nextButton->view->SetParams(">");
    // Ties a node to the left edge at the given distance, so the paging controls stay in the
    // corner when the screen is wider or narrower than the layout.
    auto pinLeft = [](platform::Node* node, float offset) {
        ui::RelativeLayout::Rule rule;
        rule.alignment = ui::RelativeLayout::Rule::Alignment::Left;
        rule.offset = offset;
        node->AddComponent<ui::RelativeLayout>()->AddRule(rule);
    };
    // Anchored at its left end, so a longer page name grows to the right, away from the arrows.
    gallery->pageLabel =
        b.Label(b.root(), Vector3(-385.0f, 290.0f, 0.5f), L::kSmallText, L::kInk, platform::TextAnchor::MiddleLeft);
    // The offsets are the x positions above measured from the left edge of a layout 1136 wide,
    // which lies at -568: -500 gives 68, -430 gives 138 and -385 gives 183. Moving a control means
    // changing both numbers.
    pinLeft(gallery->previousButton->node(), 68.0f);
    pinLeft(gallery->nextButton->node(), 138.0f);
    pinLeft(gallery->pageLabel->node(), 183.0f);
}

// The loading and final screens, and the world's HUD with its dialogs.
Pages WorldPages(const platform::Ref<interfaces::LoadingScreen>& loading,
                 const platform::Ref<interfaces::FinalScreen>& final, const platform::Ref<interfaces::HUD>& hud)
{
    // Each function holds its own copy of the reference, because it runs long after this call has
    // returned. Texts are looked up by tag inside the functions, so they are read when the page is
    // shown and not when the list is built.
    return Pages{
        {"LoadingScreen", [loading] { loading->ShowLoadingScreen(0.6f); }},
        {"LoadingScreen generating", [loading] { loading->ShowGeneratingScreen(0.3f); }},
        {"FinalScreen victory",
         [final] {
             // The score 1234567 also stands at index 1 of the list, which matches the 1 passed
             // after it; change them together.
             final->Show(foundation::Localizator::GetTextByTag("Victory"), 0, 1234567, {2500000, 1234567, 980000}, 1,
                         {});
         }},
        {"FinalScreen defeat", [final] { final->Show(foundation::Localizator::GetTextByTag("GameOver"), {}); }},
        {"HUD",
         [hud] {
             // The bar is given its values before the HUD is shown.
             hud->controlBar->resourcesBar->SetValue(1250);
             hud->controlBar->timeBar->SetValues(3, 27);
             hud->Show();
         }},
        {"MessageDialog",
         [hud] { hud->messageDialog->Show(foundation::Localizator::GetTextByTag("RateMeDialog"), nullptr); }},
        {"ConfirmDialog",
         [hud] {
             hud->confirmDialog->Show(foundation::Localizator::GetTextByTag("Surrender"),
                                      foundation::Localizator::GetTextByTag("NoMoneySurrenderDialog"), nullptr);
         }},
    };
}

// The battle's command bar with a squad's bubble, its spells and surrender, and the statistics after it.
Pages BattlePages(const platform::Ref<interfaces::PlayerBattleScreen>& command,
                  const platform::Ref<interfaces::StatisticsScreen>& statistics)
{
    // Shared with the first page's function, which passes the squad only a raw pointer. The
    // captured shared pointer keeps the creature alive for as long as the page exists.
    auto creature = SampleCreature();
    return Pages{
        {"PlayerBattleScreen",
         [command, creature] {
             command->ShowCommandMode(true);
             interfaces::SquadInfoView::Squad squad;
             squad.creature = creature.get();
             squad.health = 6.5f;
             squad.morale = gamedata::Creature::Morale::High;
             squad.speed = 5;
             squad.position = Vector3(2.5f, 1.5f, 0.0f);
             command->squadInfoView->Show(squad);
         }},
        {"MagicScreen", [command] { command->magicScreen->Show(SampleScrolls(), nullptr, nullptr); }},
        {"SurrenderScreen",
         [command] {
             command->surrenderScreen->Show(1500, foundation::Localizator::GetTextByTag("SurrenderDialog"), nullptr);
         }},
        {"SurrenderScreen no money",
         [command] {
             // The overload without a price, for a hero who cannot pay.
             command->surrenderScreen->Show(foundation::Localizator::GetTextByTag("NoMoneySurrenderDialog"), nullptr);
         }},
        {"StatisticsScreen",
         [statistics] {
             using K = gamedata::Creature::Kind;
             // One side lost two kinds and the other six, so the page shows a short and a long
             // list together.
             statistics->SetStatistics(true, 3400, 250, SampleLosses({{K::Archer, 12}, {K::Pikeman, 3}}),
                                       SampleLosses({{K::Goblin, 40},
                                                     {K::Skeleton, 18},
                                                     {K::Zombie, 7},
                                                     {K::Ghost, 2},
                                                     {K::Vampire, 1},
                                                     {K::Mummy, 5}}));
             statistics->Show();
         }},
    };
}

} // namespace

void ScreensGallery::Build(platform::Scene&)
{
    screens::ScreensBuilder b;
    b.MakeInterface();
    // Larger than the 1136 x 640 of the layouts, so the picture still reaches the edges on wider
    // screens.
    b.TexturePicture("pictures/MenuBackdrop", b.root(), Vector3(0.0f, 0.0f, L::kBackdropDepth),
                     Vector2(1600.0f, 900.0f));
    platform::Ref<interfaces::LoadingScreen> loading = b.MakeLoadingScreen();
    platform::Ref<interfaces::FinalScreen> final = b.MakeFinalScreen();
    platform::Ref<interfaces::HUD> hud = b.MakeHud();
    platform::Ref<interfaces::PlayerBattleScreen> command = b.MakeBattleScreens();
    platform::Ref<interfaces::StatisticsScreen> statistics = b.MakeStatisticsScreen();

    platform::Node* n = platform::Node::Create("ScreensGallery", b.root());
    // Kept inactive while the component is added and filled. Start opens the first page, so it
    // must not run before the pages, the buttons and the references below are set.
    n->SetActive(false);
    n->SetLayer(ui::UIElement::UI_LAYER);
    auto* gallery = n->AddComponent<ScreensGallery>();
    AddPaging(b, gallery);
    gallery->pages = WorldPages(loading, final, hud);
    // The pages are moved out of a temporary list that is dropped after the loop. The order of
    // these calls is the order in which the arrows turn the pages.
    for (Page& page : BattlePages(command, statistics))
        gallery->pages.push_back(std::move(page));
    AddBuildingPages(gallery->pages, hud.get());
    AddHeroScreensPages(hud.get(), gallery->pages);
    // Start reads these three to initialise their screens; one left unset would be skipped there
    // without a message.
    gallery->hud = hud;
    gallery->command = command;
    gallery->final = final;
    // Only now can Start run.
    n->SetActive(true);
}

} // namespace content
