// The careful policy in battle: it reads the field as a person does (which cells glow, which squads stand where and
// how many creatures their plates count) and answers through the command bar and taps on the field.

#include <algorithm>
#include <limits>

#include "battle/BattlefieldCell.h"
#include "battle/PlayerBattleController.h"
#include "battle/SquadController.h"
#include "foundation/Localizator.h"
#include "interfaces/SurrenderScreen.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Renderers.h"
#include "tests/support/CarefulPlayer.h"
#include "ui/UIIndicator.h"

namespace testing_support {

using platform::Vector2;
using platform::Vector3;

namespace {

// A turn that the player's press did not carry on within this long is given up with a defence.
constexpr int kTurnFrames = 90;
// The scrolls that hurt a foe, by the names the spell picker shows.
constexpr const char* kDamagingScrolls[] = {"Fireball", "Poison"};
// A side this much weaker than the other on the field has lost: its ransom is worth paying.
constexpr double kLostRatio = 0.15;
// Squads on neighbouring hexes stand this close, centre to centre, in world units (the hexes' radius is about 0.8).
constexpr float kNeighbourDistance = 1.6f;

struct FieldSquad
{
    battle::SquadController* squad;
    Vector2 screen;
    bool enemy;
    // What it deals in a blow, as its creature and plate tell: shooters count half again, their hits go unanswered.
    double threat;
    double strength;
};

double Threat(const battle::SquadController& squad)
{
    const gamedata::Creature* creature = squad.creature.get();
    if (!creature)
        return 0.0;
    const double blow = squad.amount() * (creature->minDamage + creature->maxDamage) * 0.5;
    return squad.attackType() == gamedata::Creature::AttackType::Range ? blow * 1.5 : blow;
}

double FieldStrength(const battle::SquadController& squad)
{
    const gamedata::Creature* creature = squad.creature.get();
    if (!creature)
        return 0.0;
    // The hit points left: the whole creatures beneath the top one and the top one's own.
    const double hitPoints = (squad.amount() - 1) * creature->hitpoins + squad.health();
    return hitPoints * Threat(squad);
}

std::vector<FieldSquad> SeeField(platform::Camera* camera, const battle::PlayerBattleController* commander)
{
    std::vector<FieldSquad> field;
    for (battle::SquadController* squad : platform::FindAll<battle::SquadController>()) {
        if (squad->destroyed() || squad->amount() < 1)
            continue;
        const Vector2 at = Project(camera, squad->position());
        // The plates' colours tell the sides apart.
        const bool enemy = squad->commander() != static_cast<const battle::SquadOwner*>(commander);
        field.push_back({squad, at, enemy, Threat(*squad), FieldStrength(*squad)});
    }
    return field;
}

// The cell a squad stands on glows in this colour.
battle::BattlefieldCell::Highlight GlowUnder(const battle::SquadController& squad)
{
    for (battle::BattlefieldCell* cell : platform::FindAll<battle::BattlefieldCell>())
        if (cell->Contains(const_cast<battle::SquadController&>(squad).position()))
            return cell->highlight();
    return battle::BattlefieldCell::Highlight::None;
}

} // namespace

void CarefulPlayer::EnterBattle()
{
    lastBattle = heroSeen;
    idleWeeks = 0;
    pressOn = false;
    turnSquad = nullptr;
    turnFrames = 0;
    noScrollToCast = false;
    surrenderAsked = false;
    otherTurnSeen = false;
}

void CarefulPlayer::PlayBattle(const std::vector<ShownButton>& shown)
{
    if (ScreenUp(shown, "StatisticsScreen")) {
        PressOn(shown, "Done", "StatisticsScreen");
        return;
    }
    if (ScreenUp(shown, "TutorialScreen")) {
        PressOn(shown, "Ok", "TutorialScreen");
        return;
    }
    if (ScreenUp(shown, "MagicScreen")) {
        // The first damaging scroll the picker shows, else no spell after all.
        for (const ShownButton& b : shown) {
            if (b.owner != "MagicScreen" || b.name != "Scroll" || !b.control)
                continue;
            const std::vector<std::string> texts = ShownTexts(b.control->node());
            for (const char* tag : kDamagingScrolls)
                if (std::find(texts.begin(), texts.end(), foundation::Localizator::GetTextByTag(tag)) != texts.end()) {
                    hands.Tap(b.screen, tag);
                    return;
                }
        }
        // Nothing that hurts: the picker is not opened again this battle.
        noScrollToCast = true;
        PressOn(shown, "Close", "MagicScreen");
        return;
    }
    if (ScreenUp(shown, "SurrenderScreen")) {
        // The ransom is paid only when the screen asks a price the purse holds; the other question costs troops.
        const auto* screen = platform::FindFirst<interfaces::SurrenderScreen>();
        const ui::UIIndicator* content = screen ? screen->content.get() : nullptr;
        const bool payable = content && content->state == 0;
        Note(payable ? "surrendering for the ransom" : "the ransom cannot be paid: fighting on");
        PressOn(shown, payable ? "Yes" : "No", "SurrenderScreen");
        return;
    }
    PlayTurn(shown);
}

void CarefulPlayer::PlayTurn(const std::vector<ShownButton>& shown)
{
    auto* commander = platform::FindFirst<battle::PlayerBattleController>();
    battle::SquadController* own = commander ? commander->activeSquad() : nullptr;
    platform::Camera* camera = platform::Camera::main();
    const bool castMode = own && FindButton(shown, "Magic") && !FindButton(shown, "Defence");
    const bool ourTurn = own && FindButton(shown, "Defence");
    if ((!ourTurn && !castMode) || !camera) {
        turnFrames = 0;
        otherTurnSeen = true;
        // Any other question of the battle is answered as asked.
        PressOn(shown, "Ok", "") || PressOn(shown, "Done", "");
        return;
    }
    // A turn of the own side begins: a new squad, or the same one after the foe's turns.
    if (own != turnSquad || otherTurnSeen) {
        turnSquad = own;
        otherTurnSeen = false;
        turnFrames = 0;
        castTried = false;
        surrenderTried = false;
    }
    if (turnFrames > 0) {
        turnFrames += PlayerHands::kLookFrames;
        if (turnFrames >= kTurnFrames) {
            turnFrames = 0;
            PressOn(shown, "Defence", "PlayerBattleScreen");
        } else {
            hands.wait = PlayerHands::kLookFrames;
        }
        return;
    }
    const std::vector<FieldSquad> field = SeeField(camera, commander);
    // The most dangerous foe among those the glow offers; for a squad that fights hand to hand, first one that
    // stands on the own shooters, which shoot at half strength while a foe is next to them.
    const bool ownShooter = own->attackType() == gamedata::Creature::AttackType::Range;
    const auto pressing = [&](const FieldSquad& foe) {
        for (const FieldSquad& s : field)
            if (!s.enemy && s.squad != own && s.squad->attackType() == gamedata::Creature::AttackType::Range &&
                glm::length(s.squad->position() - foe.squad->position()) < kNeighbourDistance)
                return true;
        return false;
    };
    const FieldSquad* target = nullptr;
    double targetScore = 0.0;
    for (const FieldSquad& s : field) {
        if (!s.enemy || !OnScreen(s.screen) || GlowUnder(*s.squad) != battle::BattlefieldCell::Highlight::Target)
            continue;
        const double score = s.threat * (!ownShooter && pressing(s) ? 3.0 : 1.0);
        if (!target || score > targetScore) {
            target = &s;
            targetScore = score;
        }
    }
    if (castMode) {
        turnFrames = 1;
        if (target) {
            hands.Tap(target->screen, "spell target");
            return;
        }
        PressOn(shown, "Magic", "PlayerBattleScreen");
        return;
    }
    if (!surrenderTried) {
        surrenderTried = true;
        if (ConsiderSurrender(shown))
            return;
    }
    if (!castTried && !noScrollToCast) {
        castTried = true;
        if (CastScroll(shown))
            return;
    }
    if (target) {
        Note("striking the most dangerous foe in reach: " + Figure(target->threat));
        hands.Tap(target->screen, "enemy");
        turnFrames = 1;
        return;
    }
    // Shooters stand and shoot. A melee squad with nothing in reach waits for the foe to come, covering its own
    // shooters, unless the foe shoots harder: then it walks toward the most dangerous of the foe's shooters.
    double ownShots = 0.0;
    double foeShots = 0.0;
    for (const FieldSquad& s : field)
        if (s.squad->attackType() == gamedata::Creature::AttackType::Range)
            (s.enemy ? foeShots : ownShots) += s.threat;
    if (own->attackType() != gamedata::Creature::AttackType::Range && foeShots > ownShots) {
        const FieldSquad* foe = nullptr;
        for (const FieldSquad& s : field)
            if (s.enemy && s.squad->attackType() == gamedata::Creature::AttackType::Range &&
                (!foe || s.threat > foe->threat))
                foe = &s;
        battle::BattlefieldCell* step = nullptr;
        float stepDistance = std::numeric_limits<float>::max();
        if (foe)
            for (battle::BattlefieldCell* cell : platform::FindAll<battle::BattlefieldCell>()) {
                if (cell->highlight() != battle::BattlefieldCell::Highlight::Point)
                    continue;
                const float d = glm::length(cell->position() - foe->squad->position());
                if (d < stepDistance) {
                    stepDistance = d;
                    step = cell;
                }
            }
        if (step) {
            const Vector2 at = Project(camera, step->position());
            if (OnScreen(at)) {
                hands.Tap(at, "cell");
                turnFrames = 1;
                return;
            }
        }
    }
    PressOn(shown, "Defence", "PlayerBattleScreen");
}

bool CarefulPlayer::CastScroll(const std::vector<ShownButton>& shown)
{
    // The picker shows what the hero carries and the magic button shows while a cast is left this round: the picker
    // is opened at the start of a turn until it once showed nothing that hurts.
    const ShownButton* magic = FindButton(shown, "Magic", "PlayerBattleScreen");
    if (!magic)
        return false;
    hands.Tap(magic->screen, "Magic");
    return true;
}

bool CarefulPlayer::ConsiderSurrender(const std::vector<ShownButton>& shown)
{
    if (surrenderAsked)
        return false;
    auto* commander = platform::FindFirst<battle::PlayerBattleController>();
    platform::Camera* camera = platform::Camera::main();
    if (!commander || !camera)
        return false;
    double mine = 0.0;
    double theirs = 0.0;
    for (const FieldSquad& s : SeeField(camera, commander))
        (s.enemy ? theirs : mine) += s.strength;
    if (theirs <= 0.0 || mine >= kLostRatio * theirs)
        return false;
    const ShownButton* surrender = FindButton(shown, "Surrender", "PlayerBattleScreen");
    if (!surrender)
        return false;
    surrenderAsked = true;
    Note("the battle looks lost: " + Figure(mine) + " against " + Figure(theirs));
    hands.Tap(surrender->screen, "Surrender");
    return true;
}

} // namespace testing_support
