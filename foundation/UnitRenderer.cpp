/*
 * Finds the scene's renderer component and uses its camera to draw one chosen model into a
 * texture.
 */
#include "foundation/UnitRenderer.h"

#include "platform/Engine.h"

namespace foundation {

UnitRenderer* UnitRenderer::Find()
{
    platform::Ref<UnitRenderer>& cached = *rendererReference;
    if (!cached)
        cached = platform::FindFirst<UnitRenderer>();
    return cached.get();
}

void UnitRenderer::RenderCreature(int32_t kind, std::shared_ptr<platform::RenderTexture> texture)
{
    // Every model is switched, not just the chosen one, so the model of the previous call cannot
    // stay in the picture; a negative kind hides them all.
    for (size_t i = 0; i < creatures.size(); ++i)
        if (platform::Node* creature = creatures[i].get())
            creature->SetActive(kind >= 0 && i == static_cast<size_t>(kind));
    if (platform::Camera* camera = rendererCamera.get()) {
        camera->targetTexture = std::move(texture);
        camera->Render();
    }
}

} // namespace foundation
