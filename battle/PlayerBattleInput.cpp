/*
 * Subscribes the player's controller to the touch layer and the command bar through small lambdas
 * that only forward. The controller must have looked up its screen before Connect, as its Init
 * does, because the screen supplies both the buttons and the preferred layer.
 */
#include "battle/PlayerBattleInput.h"

#include "battle/PlayerBattleController.h"
#include "interfaces/PlayerBattleScreen.h"
#include "touch/InteractiveElementController.h"

namespace battle {

void PlayerBattleInput::Connect(PlayerBattleController& side)
{
    if (connected)
        return;
    // Set before anything is looked up, so a call that finds neither screen nor layer also counts
    // as the one connection.
    connected = true;
    interfaces::PlayerBattleScreen* screen = side.screen();
    // A controller of another type casts to null and leads to the fallback just like a missing
    // one.
    auto* layer =
        screen ? dynamic_cast<touch::InteractiveElementController*>(screen->elementsController.get()) : nullptr;
    if (!layer)
        layer = side.touchLayer.get();
    using Element = gamedata::InteractiveElement;
    // The lambdas hold this raw pointer, so the controller must stay alive as long as the events
    // can reach them. It is also the owner each subscription is added under.
    PlayerBattleController* c = &side;
    if (layer) {
        layer->onTouchBegan.Add(c, [c](platform::Vector3 p) { c->OnTouchBegan(p); });
        layer->onTouchMoved.Add(c, [c](platform::Vector3 p, platform::Vector2 d) { c->OnTouchMoved(p, d); });
        layer->onTouchEnded.Add(c, [c](platform::Vector3 p) { c->OnTouchEnded(p); });
        layer->onElementTouch.Add(c, [c](Element* e) { c->OnElementTouch(e); });
        layer->onElementTap.Add(c, [c](Element* e) { c->OnElementTap(e); });
        layer->onElementMoved.Add(c, [c](Element* e, platform::Vector3 p) { c->OnElementMoved(e, p); });
        layer->onElementSwipe.Add(c, [c](Element* e, platform::Vector3 p) { c->OnElementSwipe(e, p); });
        layer->onElementAssist.Add(c, [c](Element* e, Element* t) { c->OnElementAssist(e, t); });
        layer->onElementLongTap.Add(c, [c](Element* e, float p) { c->OnElementLongTap(e, p); });
        layer->onSelectionCancel.Add(c, [c](touch::InteractiveElementController*) { c->OnSelectionCancel(); });
    }
    if (!screen)
        return;
    screen->onDefenceButtonClicked.Add(c, [c](interfaces::PlayerBattleScreen*) { c->OnDefenceButtonClicked(); });
    screen->onMagicButtonClicked.Add(c, [c](interfaces::PlayerBattleScreen*) { c->OnMagicButtonClicked(); });
    screen->onSurrenderButtonClicked.Add(c, [c](interfaces::PlayerBattleScreen*) { c->OnSurrenderButtonClicked(); });
}

} // namespace battle
