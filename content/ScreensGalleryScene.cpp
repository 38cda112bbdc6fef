/*
 * Passes the scene straight to ScreensGallery::Build and adds nothing itself.
 */
#include "content/ScreensGalleryScene.h"

#include "content/ScreensGallery.h"

namespace content {

void BuildScreensGalleryScene(platform::Scene& scene)
{
    content::ScreensGallery::Build(scene);
}

} // namespace content
