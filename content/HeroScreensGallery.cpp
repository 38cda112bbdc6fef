/*
 * Builds one sample hero and one drawn map picture up front, then appends gallery pages whose
 * actions open a screen on demand. Tables feed the scenario resources, the sample player is
 * written into them, and a provider initialised from them is what the hero pages read. The page
 * actions share that provider and the HUD through captured references, so they work after the
 * registering function has returned. A page that needs a working control bar unlocks it before
 * showing its screen.
 */
#include "content/HeroScreensGallery.h"

#include <cmath>
#include <memory>

#include "gamedata/PlayerDataProvider.h"
#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "interfaces/ScreenConventions.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Render.h"

namespace content {

namespace {

// A knight some way into the game: a full army, three skills, armour on and more in the pack, a few scrolls.
gamedata::PlayerDataProvider* SampleHero()
{
    // Tables already loaded are reused; loading happens only when none are current. A failed load
    // is logged and yields no hero.
    if (!gamedata::RulesTables::current())
        if (const platform::LoadResult loaded = gamedata::RulesTables::Load(); !loaded) {
            platform::Log(loaded.ToString());
            return nullptr;
        }
    const gamedata::RulesTables* tables = gamedata::RulesTables::current();
    platform::Node* root = tables->BuildScenarioResources();
    root->SetName("Gallery Hero");
    auto* resources = root->GetComponent<gamedata::ScenarioResources>();
    gamedata::ScenarioData::Player player(0);
    player.exp = 1250;
    player.level = 6;
    player.score = 48250;
    using K = gamedata::Creature::Kind;
    // Entries are kind and count; the last squad has a count of zero, so the army also holds a
    // spent place.
    player.squads = {{K::Paladin, 12}, {K::Archer, 48}, {K::Griffin, 9}, {K::Pikeman, 60}, {K::Peasant, 0}};
    // The id of -1 in the fourth entry marks an empty place, which leaves three real skills.
    player.skills = {{0, 2}, {8, 1}, {6, 0}, {-1, 0}};
    player.artifacts = {0, 4, 8, 13, 9, 11, 2, 5, 14, 12, 6, 15, 1};
    // Each worn id also stands in the artifacts list above, and -1 leaves one place bare: 0, 8, 4
    // and 13 are worn out of thirteen owned.
    player.equipments = {0, 8, 4, -1, 13};
    // Repeated ids are several copies of one scroll: 0 comes twice and 3 three times.
    player.scrolls = {0, 0, 2, 3, 3, 3, 4, 6, 7, 1};
    // The player must be in the resources before Init below is handed them, and the progress table
    // is set on the provider before that call too.
    resources->scenarioData.player = player;
    auto* provider = root->AddComponent<gamedata::PlayerDataProvider>();
    provider->playerProgressSystem = tables->progress;
    provider->Init(resources);
    return provider;
}

// A stand-in for the filmed world: islands on the sea, drawn once.
std::shared_ptr<platform::Texture2D> SampleIslands()
{
    constexpr int kSize = 128;
    auto picture = std::make_shared<platform::Texture2D>(kSize, kSize, platform::Texture2D::Format::RGBA32);
    // Each row is a circle: centre x, centre y and radius, in pixels.
    const float islands[][3] = {{40, 44, 22}, {88, 36, 14}, {80, 88, 26}, {30, 100, 12}, {108, 110, 8}};
    std::vector<platform::Color> pixels(static_cast<size_t>(kSize * kSize));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Signed distance to the nearest shore, negative on land; the large start value lets
            // the first island always win. For the island at (40, 44) with radius 22, pixel (40,
            // 44) gives -22 and is grass, (60, 44) gives -2 and is sand, and (64, 44) gives 2 and
            // is shallow water.
            float land = 1e9f;
            for (const auto& i : islands)
                land = std::min(land, std::hypot(static_cast<float>(x) - i[0], static_cast<float>(y) - i[1]) - i[2]);
            platform::Color c{0.16f, 0.38f, 0.62f, 1.0f};
            if (land < 0.0f)
                c = land < -6.0f ? platform::Color{0.30f, 0.58f, 0.26f, 1.0f}
                                 : platform::Color{0.86f, 0.78f, 0.52f, 1.0f};
            else if (land < 4.0f)
                c = platform::Color{0.30f, 0.56f, 0.76f, 1.0f};
            pixels[static_cast<size_t>(y * kSize + x)] = c;
        }
    picture->SetPixels(pixels);
    picture->Apply();
    return picture;
}

} // namespace

void AddHeroScreensPages(interfaces::HUD* hud, std::vector<ScreensGallery::Page>& pages)
{
    if (!hud)
        return;
    platform::Ref<gamedata::PlayerDataProvider> hero = SampleHero();
    platform::Ref<interfaces::HUD> h = hud;
    if (interfaces::WorldMapScreen* map = hud->worldMapScreen.get())
        if (map->mapView)
            map->mapView->SetTexture(SampleIslands());
    // A page of a modal screen leaves the bar locked; the full screens stand beside a working bar.
    auto unlock = [h] { h->controlBar->SetDisable(false); };
    // Unlocks the bar, then picks the tab before showing the sheet. The pages below pass 0 for
    // info, 1 for equipment and 2 for scrolls.
    auto showHero = [h, hero, unlock](int32_t tab) {
        unlock();
        interfaces::HeroScreen* sheet = h->heroScreen.get();
        sheet->SetSelectedTab(tab);
        sheet->Show(hero.get(), nullptr, nullptr, nullptr, nullptr);
    };
    pages.push_back({"HeroScreen info", [showHero] { showHero(0); }});
    pages.push_back({"HeroScreen equip", [showHero] { showHero(1); }});
    pages.push_back({"HeroScreen scrolls", [showHero] { showHero(2); }});
    // The same index, 1, picks both the slot and the artifact, so the pop-up stands at the item it
    // describes; change them together. The equipment tab is opened first because the pop-up
    // belongs to its inventory.
    pages.push_back({"HeroScreen artifact", [showHero, h] {
                         showHero(1);
                         interfaces::HeroScreen* sheet = h->heroScreen.get();
                         ui::UIDraggableSlot* slot = sheet->inventoryPanel->slots[1].get();
                         sheet->ShowArtifactInfo(slot->position(), sheet->GetInventoryArtifact(1));
                     }});
    pages.push_back({"CreatureDialog", [showHero, h, hero] {
                         showHero(0);
                         // The dialog opens over the sheet only when the first squad has info;
                         // otherwise the sheet stays alone.
                         if (const auto info = hero->GetSquadInfo(0))
                             h->heroScreen->creatureDialog->Show(*info, nullptr, nullptr);
                     }});
    pages.push_back({"PromotionScreen", [h, hero] {
                         auto offer = hero->GetPlayerSkillsInfo();
                         // Offers at most two skills; taking the minimum keeps resize from padding
                         // a shorter list, so three become two and one stays one.
                         offer.resize(std::min<size_t>(offer.size(), 2));
                         h->promotionScreen->Show(foundation::Localizator::GetTextByTag("Count"), offer, nullptr);
                     }});
    pages.push_back({"SettingsScreen", [h, unlock] {
                         unlock();
                         h->settingsScreen->Show(2, 1, nullptr, nullptr);
                     }});
    pages.push_back({"WorldMapScreen", [h, unlock] {
                         unlock();
                         h->worldMapScreen->Show();
                     }});
    pages.push_back({"ArtifactMapScreen", [h, unlock] {
                         unlock();
                         h->artifactMapScreen->Show();
                     }});
}

} // namespace content
