#pragma once
// Where the player's commands come in: the battle's touch layer and the command bar's buttons, connected once to the
// player's side, which takes each event at the entry point of the same name.
namespace battle {

class PlayerBattleController;

class PlayerBattleInput
{
public:
    // The events of the battle screen's touch layer (else of the side's own touchLayer), then the screen's buttons;
    // either may be missing. A second call connects nothing more.
    void Connect(PlayerBattleController& side);

private:
    bool connected = false;
};

} // namespace battle
