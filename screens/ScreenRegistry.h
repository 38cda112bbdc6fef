#pragma once

// Every screen read from a layout, declared once: the name its node and its state take, its class, its layout
// (assets/layouts/<layout>.json) and the scenes that build it. The builders take a screen by its declaration,
//
//     ReadScreen(Declared<TownScreen>("TownScreen"))
//
// which the compiler finds in the list by name and class, and the layout check goes through the whole list. A new
// screen is one line here, its class and its layout.

#include <string_view>
#include <tuple>

#include "interfaces/ConfirmDialog.h"
#include "interfaces/ControlBar.h"
#include "interfaces/FinalScreen.h"
#include "interfaces/HUD.h"
#include "interfaces/HeroScreen.h"
#include "interfaces/LoadingScreen.h"
#include "interfaces/MagicScreen.h"
#include "interfaces/MessageDialog.h"
#include "interfaces/PlayerBattleScreen.h"
#include "interfaces/PromotionScreen.h"
#include "interfaces/QuestScreen.h"
#include "interfaces/SettingsScreen.h"
#include "interfaces/StatisticsScreen.h"
#include "interfaces/SurrenderScreen.h"
#include "interfaces/TownScreen.h"
#include "interfaces/WorldMapScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/StartScreen.h"

namespace screens {

struct ScreenInfo
{
    std::string_view name;
    std::string_view layout;
    // The scenes that build it, by their names, a space between.
    std::string_view scenes;
};

template <class S> struct ScreenDecl : ScreenInfo
{
    using Screen = S;
};

// The development scene "Screens" builds the world's and the battle's screens as they do.
inline constexpr std::tuple kScreens{
    ScreenDecl<interfaces::LoadingScreen>{{"LoadingScreen", "LoadingScreen", "World Battle Final Screens"}},
    ScreenDecl<interfaces::LoadingScreen>{{"LocalLoadingScreen", "LoadingScreen", "World"}},
    ScreenDecl<interfaces::FinalScreen>{{"FinalScreen", "FinalScreen", "Final Screens"}},
    ScreenDecl<interfaces::HUD>{{"HUD", "HUD", "World Screens"}},
    ScreenDecl<interfaces::ControlBar>{{"ControlBar", "ControlBar", "World Screens"}},
    ScreenDecl<interfaces::MessageDialog>{{"MessageDialog", "MessageDialog", "World Screens"}},
    ScreenDecl<interfaces::MessageDialog>{{"CapitalScreen", "MessageDialog", "World Screens"}},
    ScreenDecl<interfaces::ConfirmDialog>{{"ConfirmDialog", "ConfirmDialog", "World Screens"}},
    ScreenDecl<interfaces::ConfirmDialog>{{"MenuConfirmDialog", "ConfirmDialog", "World Screens"}},
    ScreenDecl<interfaces::TownScreen>{{"TownScreen", "TownScreen", "World Screens"}},
    ScreenDecl<interfaces::CastleScreen>{{"CastleScreen", "CastleScreen", "World Screens"}},
    ScreenDecl<interfaces::RecruitScreen>{{"RecruitScreen", "RecruitScreen", "World Screens"}},
    ScreenDecl<interfaces::QuestScreen>{{"QuestScreen", "QuestScreen", "World Screens"}},
    ScreenDecl<interfaces::RewardScreen>{{"RewardScreen", "RewardScreen", "World Screens"}},
    ScreenDecl<interfaces::TreasureScreen>{{"TreasureScreen", "TreasureScreen", "World Screens"}},
    ScreenDecl<interfaces::PointerScreen>{{"PointerScreen", "PointerScreen", "World Screens"}},
    ScreenDecl<interfaces::HeroScreen>{{"HeroScreen", "HeroScreen", "World Screens"}},
    ScreenDecl<interfaces::CreatureDialog>{{"CreatureDialog", "CreatureDialog", "World Screens"}},
    ScreenDecl<interfaces::PromotionScreen>{{"PromotionScreen", "PromotionScreen", "World Screens"}},
    ScreenDecl<interfaces::SettingsScreen>{{"SettingsScreen", "SettingsScreen", "World Screens"}},
    // Both maps read one layout.
    ScreenDecl<interfaces::WorldMapScreen>{{"WorldMapScreen", "MapSheet", "World Screens"}},
    ScreenDecl<interfaces::ArtifactMapScreen>{{"ArtifactMapScreen", "MapSheet", "World Screens"}},
    ScreenDecl<interfaces::BattleScreen>{{"BattleScreen", "BattleScreen", "Battle Screens"}},
    ScreenDecl<interfaces::MagicScreen>{{"MagicScreen", "MagicScreen", "Battle Screens"}},
    ScreenDecl<interfaces::SurrenderScreen>{{"SurrenderScreen", "SurrenderScreen", "Battle Screens"}},
    ScreenDecl<interfaces::MessageDialog>{{"TutorialScreen", "MessageDialog", "Battle Screens"}},
    ScreenDecl<interfaces::PlayerBattleScreen>{{"PlayerBattleScreen", "PlayerBattleScreen", "Battle Screens"}},
    ScreenDecl<interfaces::StatisticsScreen>{{"StatisticsScreen", "StatisticsScreen", "Battle Screens"}},
    ScreenDecl<StartScreen>{{"StartScreen", "StartScreen", "Menu"}},
    ScreenDecl<MainMenuScreen>{{"MainMenuScreen", "MainMenuScreen", "Menu"}},
    ScreenDecl<interfaces::ConfirmDialog>{{"RateDialog", "RateDialog", "Menu"}},
    ScreenDecl<interfaces::MessageDialog>{{"MessageDialog", "MenuMessageDialog", "Menu"}},
    ScreenDecl<interfaces::LoadingScreen>{{"LoadingScreen", "MenuLoadingScreen", "Menu"}},
};

// The declaration of the screen of class S named name, found by the compiler; layout tells apart the two that share a
// name in different scenes.
template <class S> consteval ScreenDecl<S> Declared(std::string_view name, std::string_view layout = {})
{
    ScreenDecl<S> found{};
    int matches = 0;
    std::apply(
        [&](const auto&... d) {
            (
                [&](const auto& one) {
                    if constexpr (std::is_same_v<typename std::remove_cvref_t<decltype(one)>::Screen, S>)
                        if (one.name == name && (layout.empty() || one.layout == layout)) {
                            found = one;
                            ++matches;
                        }
                }(d),
                ...);
        },
        kScreens);
    if (matches != 1)
        throw "no single screen of that name and class is declared";
    return found;
}

// Every declaration, in the list's order.
template <class Visit> void ForEachScreen(Visit visit)
{
    std::apply([&](const auto&... d) { (visit(static_cast<const ScreenInfo&>(d)), ...); }, kScreens);
}

} // namespace screens
