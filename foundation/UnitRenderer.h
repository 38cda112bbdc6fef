#pragma once

// Renders one creature model into a render texture: the picture of a creature kind for the screens.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/EngineContext.h"
#include "platform/Renderers.h"

namespace foundation {

class UnitRenderer final : public platform::Component
{
    PLATFORM_COMPONENT(UnitRenderer)
public:
    platform::Ref<platform::Camera> rendererCamera;
    // One model per creature kind, indexed by the kind's value.
    std::vector<platform::Ref<platform::Node>> creatures;

    // The scene's renderer, found once and kept; nullptr when the scene has none.
    static UnitRenderer* Find();

    // Shows only the model of kind and renders the camera into texture at once; a kind beyond the list shows none.
    void RenderCreature(int32_t kind, std::shared_ptr<platform::RenderTexture> texture);
    template <class Kind>
    requires std::is_enum_v<Kind>
    void RenderCreature(Kind kind, std::shared_ptr<platform::RenderTexture> texture)
    {
        RenderCreature(static_cast<int32_t>(kind), std::move(texture));
    }

private:
    static inline platform::ContextSlot<platform::Ref<UnitRenderer>> rendererReference;
};

} // namespace foundation
