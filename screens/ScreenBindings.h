#pragma once

// Each screen's fields as its layout fills them.

#include "interfaces/ConfirmDialog.h"
#include "interfaces/ControlBar.h"
#include "interfaces/HUD.h"
#include "interfaces/FinalScreen.h"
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
#include "screens/ScreenFields.h"
#include "screens/StartScreen.h"

namespace screens {

const ScreenFields<MessageDialog>& MessageDialogFields();
const ScreenFields<ConfirmDialog>& ConfirmDialogFields();
const ScreenFields<LoadingScreen>& LoadingScreenFields();
const ScreenFields<ControlBar>& ControlBarFields();
// The screens the HUD opens are the builder's to hand it.
const ScreenFields<HUD>& HudFields();
const ScreenFields<FinalScreen>& FinalScreenFields();
const ScreenFields<StatisticsScreen>& StatisticsScreenFields();
const ScreenFields<BattleScreen>& BattleScreenFields();
const ScreenFields<MagicScreen>& MagicScreenFields();
const ScreenFields<SurrenderScreen>& SurrenderScreenFields();
// The screen's own controls; the screens it opens are the builder's to hand it.
const ScreenFields<PlayerBattleScreen>& PlayerBattleScreenFields();

const ScreenFields<TownScreen>& TownScreenFields();
const ScreenFields<CastleScreen>& CastleScreenFields();
const ScreenFields<RecruitScreen>& RecruitScreenFields();
const ScreenFields<QuestScreen>& QuestScreenFields();
const ScreenFields<RewardScreen>& RewardScreenFields();
const ScreenFields<TreasureScreen>& TreasureScreenFields();
const ScreenFields<PointerScreen>& PointerScreenFields();
// The creature dialog is the builder's to hand it.
const ScreenFields<HeroScreen>& HeroScreenFields();
const ScreenFields<CreatureDialog>& CreatureDialogFields();
const ScreenFields<PromotionScreen>& PromotionScreenFields();
const ScreenFields<SettingsScreen>& SettingsScreenFields();
// Both maps read one layout.
const ScreenFields<WorldMapScreen>& WorldMapScreenFields();
const ScreenFields<ArtifactMapScreen>& ArtifactMapScreenFields();

// The menu's: the screens the menu opens, the heroes it offers and the flags' pictures are its scene's to hand it.
const ScreenFields<MainMenuScreen>& MainMenuScreenFields();
const ScreenFields<StartScreen>& StartScreenFields();

} // namespace screens
