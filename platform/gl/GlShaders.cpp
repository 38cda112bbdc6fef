#include "platform/gl/GlShaders.h"

#include <cstring>

namespace platform::glsl {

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

// Creep tiles: the tile art over the ground, blended by its alpha.
const char* const kCreep = PLATFORM_FRAGMENT_HEAD R"(
void main()
{
    fragColor = texture(_MainTex, MainUv()) * vColor;
}
)";

// Roads: the road art by uv0, with the frame of the creep atlas that uv1 addresses laid over it. The atlas's clean
// frame is transparent, so a clean road shows as it is.
const char* const kRoad = PLATFORM_FRAGMENT_HEAD R"(
uniform sampler2D _CreepTex;
uniform vec4 _CreepTex_ST;
void main()
{
    vec4 road = texture(_MainTex, MainUv());
    vec4 creep = texture(_CreepTex, vUv1 * _CreepTex_ST.xy + _CreepTex_ST.zw);
    fragColor = vec4(mix(road.rgb, creep.rgb, creep.a), road.a) * vColor;
}
)";

// Fog over the map: a fog pixel (0, 0, 0, 0) hides what lies below, (1, 1, 1, 1) shows it.
const char* const kFog = PLATFORM_FRAGMENT_HEAD R"(
void main()
{
    vec4 fog = texture(_MainTex, MainUv());
    fragColor = vec4(fog.rgb, 1.0 - fog.a) * vColor;
}
)";

// The filmed treasure picture, cut out by the alpha of the mask of found pieces.
const char* const kTreasure = PLATFORM_FRAGMENT_HEAD R"(
uniform sampler2D _MaskTex;
uniform vec4 _MaskTex_ST;
void main()
{
    vec4 c = texture(_MainTex, MainUv()) * vColor;
    c.a *= texture(_MaskTex, vUv0 * _MaskTex_ST.xy + _MaskTex_ST.zw).a;
    fragColor = c;
}
)";

// Water: two wave layers, each with its own offset, laid over the base by their alpha.
const char* const kWater = PLATFORM_FRAGMENT_HEAD R"(
uniform sampler2D _WavesTex0;
uniform vec4 _WavesTex0_ST;
uniform sampler2D _WavesTex1;
uniform vec4 _WavesTex1_ST;
void main()
{
    vec4 c = texture(_MainTex, MainUv());
    vec4 w0 = texture(_WavesTex0, vUv0 * _WavesTex0_ST.xy + _WavesTex0_ST.zw);
    vec4 w1 = texture(_WavesTex1, vUv0 * _WavesTex1_ST.xy + _WavesTex1_ST.zw);
    c.rgb = mix(c.rgb, w0.rgb, w0.a);
    c.rgb = mix(c.rgb, w1.rgb, w1.a);
    fragColor = c * vColor;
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

#undef PLATFORM_FRAGMENT_HEAD

struct Entry
{
    const char* name;
    const char* fragment;
};

const Entry kShaders[] = {
    {"Unlit/Texture", kUnlit}, {"Unlit/Transparent", kUnlit}, {"Game/Creep", kCreep}, {"Game/Road", kRoad},
    {"Game/Fog", kFog},        {"Game/Treasure", kTreasure},  {"Game/Water", kWater}, {"Hidden/Blur", kBlur},
};

} // namespace

const char* Fragment(const char* shaderName)
{
    for (const Entry& e : kShaders)
        if (std::strcmp(e.name, shaderName) == 0)
            return e.fragment;
    return nullptr;
}

} // namespace platform::glsl
