#include "foundation/FoundationShaders.h"

#include <utility>

#include "platform/Render.h"

namespace foundation {

void RegisterFoundationShaders()
{
    platform::Shader water;
    water.name = "Game/Water";
    water.textures = {"_MainTex", "_WavesTex0", "_WavesTex1"};
    water.colors = {"_Color"};
    // The bottom layer, whose base texture is opaque: blended, it would only cost the reading of what lies under it.
    water.transparent = false;
    water.overlays = {"_WavesTex0", "_WavesTex1"};
    // Each wave layer has its own offset, so each has its own _ST.
    water.fragment = R"(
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
    platform::Shader::Register(std::move(water));
}

} // namespace foundation
