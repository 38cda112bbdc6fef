#pragma once

namespace content {

// Registers every scene of the build, the boot scene first (index 0), and the shaders and resources they use.
void RegisterScenes();

} // namespace content
