/*
 * Plays the catapult's part of a round: the controller picks a wall, waits, and has the view fire
 * at it. The view holds two separate callbacks: OnHit brings the wall down, while OnFireComplete
 * ends the round, so the round's end does not wait for the stone to land.
 */
#include "battle/Catapult.h"

#include "battle/BattleCastle.h"
#include "battle/BattleMap.h"
#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/Node.h"

namespace battle {

void CatapultView::Fire(platform::Vector3 target, std::function<void()> hit, std::function<void()> finish)
{
    // Stored before the trigger because OnFire, OnHit and OnFireComplete read them later. A second
    // shot before then would replace them.
    targetPoint = target;
    hitCallback = std::move(hit);
    finishCallback = std::move(finish);
    if (audioSource)
        audioSource->Play();
    if (viewAnimator)
        viewAnimator->SetTrigger(FIRE);
}

void CatapultView::OnFire()
{
    platform::Node* from = mountPoint ? mountPoint.get() : node();
    Mount* stone = mountTemplate ? mountTemplate->Instantiate(from->position(), from->rotation()) : nullptr;
    // With no stone to fly, the hit counts at once, so the wall still falls.
    if (!stone) {
        OnHit();
        return;
    }
    platform::Ref<CatapultView> self(this);
    stone->Launch(targetPoint, [self](Mount*) {
        if (CatapultView* view = self.get())
            view->OnHit();
    });
}

void CatapultView::OnHit()
{
    platform::InvokeOnce(hitCallback);
}

void CatapultView::OnFireComplete()
{
    platform::InvokeOnce(finishCallback);
}

CatapultContoller* CatapultContoller::Instantiate(platform::Vector3 position, platform::Quaternion rotation)
{
    return platform::Instantiate(this, position, rotation);
}

void CatapultContoller::Init(BattleMap* map)
{
    castle = map ? map->castle() : nullptr;
}

void CatapultContoller::SetCastle(BattleCastle* value)
{
    castle = value;
}

void CatapultContoller::StartRound(std::function<void()> done)
{
    BattleCastle* siege = castle.get();
    CastleWall* wall = siege ? siege->GetRandomDestructibleWall() : nullptr;
    if (!wall) {
        done();
        return;
    }
    // The timed call passes no arguments, so the wall and the callback wait in members until Fire
    // runs.
    target = wall;
    callback = std::move(done);
    Invoke("Fire", DELAY);
}

void CatapultContoller::Fire()
{
    CastleWall* wall = target.get();
    CatapultView* shooter = view.get();
    // Without a wall or a view the round still has to end, or the caller would wait for done
    // indefinitely.
    if (!wall || !shooter) {
        Finish();
        return;
    }
    platform::Ref<CastleWall> hitWall(wall);
    platform::Ref<CatapultContoller> self(this);
    shooter->Fire(
        wall->position(),
        [hitWall] {
            // The wall may have gone or fallen while the stone was in flight; a second Hit would
            // raise onDestroyed again.
            if (CastleWall* w = hitWall.get(); w && !w->destroyed())
                w->Hit();
        },
        [self] {
            if (CatapultContoller* c = self.get())
                c->Finish();
        });
}

void CatapultContoller::Finish()
{
    platform::InvokeOnce(callback);
}

} // namespace battle
