#pragma once

// GLSL 330 sources of the engine's own shaders. Every shader shares one vertex stage; the fragment stage is per
// shader. The game's shaders bring their fragment stage as text (Shader::fragment), which follows kFragmentHead.
//
// Vertex inputs: 0 position, 1 uv0, 2 uv1, 3 colour, 4..7 the instance's model matrix, 8 the instance tint (the
// material colour). Each texture property P comes with a uniform vec4 P_ST = (scale.xy, offset.xy).

namespace platform::glsl {

extern const char* const kVertex;
// The version line, the inputs from the vertex stage, fragColor, _MainTex with its _ST and MainUv().
extern const char* const kFragmentHead;

// The whole fragment stage of one of the engine's shaders, by its name; nullptr for any other name.
const char* Fragment(const char* shaderName);

} // namespace platform::glsl
