#pragma once

// The foundation's own shader: "Game/Water", the water of WaterEffect (a base texture and two wave layers,
// "_WavesTex0" and "_WavesTex1", laid over it by their alpha; an unset wave layer shows nothing).

namespace foundation {

// Makes the shader known to materials; every start-up path calls it before materials name it. Calling it again
// changes nothing.
void RegisterFoundationShaders();

} // namespace foundation
