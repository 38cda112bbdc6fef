#pragma once

namespace content {

// Registers every scene of the build, the boot scene first (index 0).
void RegisterScenes();

} // namespace content
