#include "content/ScreensGalleryScene.h"

#include "content/ScreensGallery.h"

namespace content {

void BuildScreensGalleryScene(platform::Scene& scene)
{
    screens::ScreensGallery::Build(scene);
}

} // namespace content
