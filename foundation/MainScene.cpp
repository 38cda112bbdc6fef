/*
 * Works out a cover fit from the interface camera's view and places the hills from the fitted
 * size.
 */
#include "foundation/MainScene.h"

#include <algorithm>

#include "foundation/MeshEditor.h"
#include "platform/Node.h"
#include "platform/Renderers.h"

namespace foundation {

void MainScene::Fit()
{
    platform::Camera* ui = uiCamera.get();
    PlaneEditor* backdrop = backgroundEditor.get();
    if (!ui || !backdrop)
        return;
    if (platform::Camera* main = platform::Camera::main())
        main->orthographicSize = ui->orthographicSize;
    const platform::Vector2 size = backdrop->size();
    if (size.x <= 0.0f || size.y <= 0.0f)
        return;
    // Only the ratio of the current size is used, and fitting preserves it, so repeated calls do
    // not drift.
    const float r = size.x / size.y;
    const float a = ui->aspect();
    const float vh = 2.0f * ui->orthographicSize;
    const float vw = a * vh;
    // A view 20 by 10 (a = 2) with r = 1.6 gives 20 by 12.5: the width matches and the height
    // overhangs.
    const platform::Vector2 fitted = a > r ? platform::Vector2(vw, vw / r) : platform::Vector2(r * vh, vh);
    backdrop->SetSize(fitted);
    const float hw = fitted.x * 0.5f;
    const float hh = fitted.y * 0.5f;
    const float m = std::min(hw, vw * 0.5f + hillsMaxOffset);
    if (platform::Node* left = leftHill.get())
        left->SetLocalPosition(platform::Vector3(-m, -hh, 0.0f));
    if (platform::Node* right = rightHill.get())
        right->SetLocalPosition(platform::Vector3(m, -hh, 0.0f));
}

} // namespace foundation
