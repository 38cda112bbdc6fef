#pragma once

// The screens gallery (--scene Screens): every screen built so far, a page at a time, in the current language.

namespace platform {
class Scene;
}

namespace content {

void BuildScreensGalleryScene(platform::Scene& scene);

} // namespace content
