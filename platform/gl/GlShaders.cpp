/*
 * Holds the GLSL text of the engine's shaders as constants and looks up a fragment stage by shader
 * name. The compiler joins the shared fragment head to each built-in body, so Fragment returns
 * text ready to compile. The same head is exported as kFragmentHead for fragment text that arrives
 * at run time.
 */
#include "platform/gl/GlShaders.h"

#include <cstring>

namespace platform::glsl {

// The literal opens directly with #version, which GLSL wants ahead of any other code. The three
// outputs must match the head's inputs in name and type, or the program does not link.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv0;
layout(location = 2) in vec2 aUv1;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProjection;
out vec2 vUv0;
out vec2 vUv1;
out vec4 vColor;
void main()
{
    vUv0 = aUv0;
    vUv1 = aUv1;
    vColor = aColor * aTint;
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

namespace {

// A macro, since only adjacent literals merge at compile time; a const char* could not be joined
// this way. MainUv scales before it shifts: uv (0.5, 0.5) with _ST (2, 2, 0.25, 0) gives (1.25,
// 1).
#define PLATFORM_FRAGMENT_HEAD                                                                                         \
    "#version 330 core\n"                                                                                              \
    "in vec2 vUv0;\n"                                                                                                  \
    "in vec2 vUv1;\n"                                                                                                  \
    "in vec4 vColor;\n"                                                                                                \
    "out vec4 fragColor;\n"                                                                                            \
    "uniform sampler2D _MainTex;\n"                                                                                    \
    "uniform vec4 _MainTex_ST;\n"                                                                                      \
    "vec2 MainUv() { return vUv0 * _MainTex_ST.xy + _MainTex_ST.zw; }\n"

// Texture x vertex colour x material colour; the opaque and the blended variants differ only in render state.
const char* const kUnlit = PLATFORM_FRAGMENT_HEAD R"(
void main()
{
    fragColor = texture(_MainTex, MainUv()) * vColor;
}
)";

// One direction of a separable Gaussian; _Radius is the reach in texels. With no direction it copies, so the shader
// also draws as a plain textured mesh.
const char* const kBlur = PLATFORM_FRAGMENT_HEAD R"(
uniform vec2 uTexel;
uniform vec2 uDirection;
uniform float _Radius;
const float kWeights[5] = float[](0.2270270270, 0.1945945946, 0.1216216216, 0.0540540541, 0.0162162162);
void main()
{
    vec2 uv = MainUv();
    vec2 stepUv = uDirection * uTexel * (max(_Radius, 0.0) / 4.0);
    vec4 sum = texture(_MainTex, uv) * kWeights[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(_MainTex, uv + stepUv * float(i)) * kWeights[i];
        sum += texture(_MainTex, uv - stepUv * float(i)) * kWeights[i];
    }
    fragColor = sum * vColor;
}
)";

struct Entry
{
    const char* name;
    const char* fragment;
};

// Two names may share one source, as the unlit pair does; a new built-in shader needs a row here
// to be found.
const Entry kShaders[] = {
    {"Unlit/Texture", kUnlit},
    {"Unlit/Transparent", kUnlit},
    {"Hidden/Blur", kBlur},
};

} // namespace

// The header's extern declaration gives this const external linkage; without it the name would
// stay private to this file.
const char* const kFragmentHead = PLATFORM_FRAGMENT_HEAD;

#undef PLATFORM_FRAGMENT_HEAD

// Compares whole names, case included, so shaderName must not be null. The result points to static
// text that the caller must not free.
const char* Fragment(const char* shaderName)
{
    for (const Entry& e : kShaders)
        if (std::strcmp(e.name, shaderName) == 0)
            return e.fragment;
    return nullptr;
}

} // namespace platform::glsl
