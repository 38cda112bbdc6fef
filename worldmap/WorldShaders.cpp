/*
 * Registers four transparent shaders, for creep, roads, fog and treasure, whose fragment code
 * scales the sampled result by vColor; a shared helper fills in the common settings.
 */
#include "worldmap/WorldShaders.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/Render.h"

namespace worldmap {

namespace {

// Takes textures by value so the list can be moved into the shader.
platform::Shader Blended(const char* name, std::vector<std::string> textures, const char* fragment)
{
    platform::Shader shader;
    shader.name = name;
    shader.textures = std::move(textures);
    shader.colors = {"_Color"};
    shader.transparent = true;
    shader.fragment = fragment;
    return shader;
}

} // namespace

void RegisterWorldShaders()
{
    platform::Shader::Register(Blended("Game/Creep", {"_MainTex"}, R"(
void main()
{
    fragColor = texture(_MainTex, MainUv()) * vColor;
}
)"));

    // Creep covers the road by its own alpha, so 0.25 leaves three quarters road colour; the
    // road's alpha is kept, so creep never shows beyond the road's shape.
    platform::Shader road = Blended("Game/Road", {"_MainTex", "_CreepTex"}, R"(
uniform sampler2D _CreepTex;
uniform vec4 _CreepTex_ST;
void main()
{
    vec4 road = texture(_MainTex, MainUv());
    vec4 creep = texture(_CreepTex, vUv1 * _CreepTex_ST.xy + _CreepTex_ST.zw);
    fragColor = vec4(mix(road.rgb, creep.rgb, creep.a), road.a) * vColor;
}
)");
    // Blended leaves overlays unset, so they must be filled in before the move below.
    road.overlays = {"_CreepTex"};
    platform::Shader::Register(std::move(road));

    // The texture's alpha is inverted: 0.2 gives 0.8 opacity before vColor, and 1 gives none.
    platform::Shader::Register(Blended("Game/Fog", {"_MainTex"}, R"(
void main()
{
    vec4 fog = texture(_MainTex, MainUv());
    fragColor = vec4(fog.rgb, 1.0 - fog.a) * vColor;
}
)"));

    // The mask shares the picture's uv0 but not its scale and offset.
    platform::Shader::Register(Blended("Game/Treasure", {"_MainTex", "_MaskTex"}, R"(
uniform sampler2D _MaskTex;
uniform vec4 _MaskTex_ST;
void main()
{
    vec4 c = texture(_MainTex, MainUv()) * vColor;
    c.a *= texture(_MaskTex, vUv0 * _MaskTex_ST.xy + _MaskTex_ST.zw).a;
    fragColor = c;
}
)"));
}

} // namespace worldmap
