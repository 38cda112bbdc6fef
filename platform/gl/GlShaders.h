#pragma once

// GLSL 330 sources of the project's shaders. Every shader shares one vertex stage; the fragment stage is per shader.
//
// Vertex inputs: 0 position, 1 uv0, 2 uv1, 3 colour, 4..7 the instance's model matrix, 8 the instance tint (the
// material colour). Each texture property P comes with a uniform vec4 P_ST = (scale.xy, offset.xy).

namespace platform::glsl {

extern const char* const kVertex;

// The fragment stage of a project shader, by its name; nullptr for a name we do not have.
const char* Fragment(const char* shaderName);

} // namespace platform::glsl
