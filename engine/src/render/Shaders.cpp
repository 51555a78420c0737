/*
 * Holds the GLSL text that the pipelines compile, in pairs whose stages meet through varyings of
 * the same name. Mesh and effect vertices are placed in world space and projected, and their
 * fragment stages multiply vertex colour, material colour and texture, encode the result for the
 * display and then blend in fog, whose colour is already a display colour. The stretch pair comes
 * last and copies finished pixels without encoding them again. SHADOW removes varyings on both
 * sides, so the two mesh stages must be built with the same setting.
 */
#include "Shaders.h"

namespace Engine::Shaders {

// Skinning comes before the world matrix, so palette matrices act in the mesh's own space. The
// palette base counts joints, not texels: base 10 with joint 2 gives texels 36 to 38. Texel wraps
// at 1024, which must equal kTextureWidth; index 1025 is column 1 of row 1. Unpack splits two
// bytes from one float: 65408 is 255 * 256 + 128 and yields 1.0 and about 0.5. Without RIGID, a
// first weight above 0.998 counts as the whole weight and the other three are ignored. Tint
// multiplies the vertex colour before the flash replaces it.
const char* const MeshVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_Uv;
#ifdef SKINNED
layout(location = 4) in uvec4 a_Joints;
layout(location = 5) in vec4 a_Weights;
uniform sampler2D u_Palette;
#endif
// Per instance (divisor 1): the world matrix's rows and the packed tint and palette base.
layout(location = 6) in vec4 a_Row0;
layout(location = 7) in vec4 a_Row1;
layout(location = 8) in vec4 a_Row2;
layout(location = 9) in vec4 a_Extra;
uniform mat4 u_ViewProj;
#ifndef SHADOW
out vec3 v_Normal;
out vec4 v_Color;
out vec2 v_Uv;
out vec3 v_World;
#endif

vec4 Texel(sampler2D tex, int index) {
    return texelFetch(tex, ivec2(index % 1024, index / 1024), 0);
}

mat4 Affine(vec4 r0, vec4 r1, vec4 r2) {
    // Rows in, columns out.
    return mat4(vec4(r0.x, r1.x, r2.x, 0.0), vec4(r0.y, r1.y, r2.y, 0.0),
                vec4(r0.z, r1.z, r2.z, 0.0), vec4(r0.w, r1.w, r2.w, 1.0));
}

vec2 Unpack(float v) {
    return vec2(floor(v / 256.0), mod(v, 256.0)) / 255.0;
}

void main() {
    mat4 world = Affine(a_Row0, a_Row1, a_Row2);
    vec4 extra = a_Extra;
    vec4 position = vec4(a_Position, 1.0);
    vec3 normal = a_Normal;
#ifdef SKINNED
    int palette = int(extra.z);
    mat4 skin;
#ifdef RIGID
    // Every vertex on one joint (all of our low-poly units): three fetches, and no branch, which
    // a SIMD rasteriser would run both sides of.
    int j = (palette + int(a_Joints.x)) * 3;
    skin = Affine(Texel(u_Palette, j), Texel(u_Palette, j + 1), Texel(u_Palette, j + 2));
#else
    if (a_Weights.x > 0.998) {
        // Rigidly bound vertices (all of our low-poly units): one joint, a third of the fetches.
        int j = (palette + int(a_Joints.x)) * 3;
        skin = Affine(Texel(u_Palette, j), Texel(u_Palette, j + 1), Texel(u_Palette, j + 2));
    } else {
        skin = mat4(0.0);
        for (int k = 0; k < 4; ++k) {
            int j = (palette + int(a_Joints[k])) * 3;
            skin += a_Weights[k] * Affine(Texel(u_Palette, j), Texel(u_Palette, j + 1), Texel(u_Palette, j + 2));
        }
    }
#endif
    position = skin * position;
    normal = mat3(skin) * normal;
#endif
    vec4 worldPos = world * position;
#ifdef SHADOW
    gl_Position = u_ViewProj * worldPos;
#else
    v_Normal = normalize(mat3(world) * normal);
    v_Color = a_Color * vec4(Unpack(extra.x), Unpack(extra.y));
    // A flash lifts the colour far past white, so that it reads white once lit, whatever the light.
    v_Color.rgb = mix(v_Color.rgb, vec3(4.0), extra.w);
    v_Uv = a_Uv;
    v_World = worldPos.xyz;
    gl_Position = u_ViewProj * worldPos;
#endif
}
)";

// Shadow returns 1 (lit) outside the map, so ground beyond its reach is not darkened. Inside, it
// averages four compared samples half a texel off centre; one texel size serves both axes, which
// takes a square map. Strength 0.6 in full shadow leaves 0.4 of the sunlight, and ambient is
// untouched. The normal is flipped on back faces, so both sides are lit. Emission blends the light
// towards plain white, which shows the albedo as it is. Fog from 10 to 30 gives 0.5 at distance
// 20; the 0.001 floor keeps equal start and end from dividing by zero.
const char* const MeshFragment = R"(
#ifdef SHADOW
out vec4 o_Color;
void main() { o_Color = vec4(1.0); }
#else
in vec3 v_Normal;
in vec4 v_Color;
in vec2 v_Uv;
in vec3 v_World;
out vec4 o_Color;

// The shadow coordinate is found per fragment: a software rasteriser is bound by vertex work,
// and every varying less is work less per vertex.
uniform mat4 u_LightViewProj;
uniform float u_NormalBias;
uniform sampler2D u_Albedo;
uniform sampler2DShadow u_ShadowMap;
uniform vec4 u_MaterialColor;
uniform vec3 u_SunDirection;     // towards the sun
uniform vec3 u_SunColor;         // colour * intensity, 0 when the sun is off
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
uniform vec3 u_CameraPosition;
uniform vec3 u_FogColor;         // display (sRGB) colour, like the clear colour
uniform vec3 u_Fog;              // start, end, on
uniform vec4 u_Surface;          // unlit, receives shadows, emission, shadow strength
uniform vec2 u_ShadowTexel;      // 1 / map size, shadows on

float Shadow(vec3 n) {
    vec4 coord = u_LightViewProj * vec4(v_World + n * u_NormalBias, 1.0);
    vec3 p = coord.xyz / coord.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float d = u_ShadowTexel.x;
    float lit = texture(u_ShadowMap, vec3(p.xy + vec2(-d, -d) * 0.5, p.z))
              + texture(u_ShadowMap, vec3(p.xy + vec2(d, -d) * 0.5, p.z))
              + texture(u_ShadowMap, vec3(p.xy + vec2(-d, d) * 0.5, p.z))
              + texture(u_ShadowMap, vec3(p.xy + vec2(d, d) * 0.5, p.z));
    return lit * 0.25;
}

void main() {
    vec4 albedo = v_Color * u_MaterialColor * texture(u_Albedo, v_Uv);
    vec3 color = albedo.rgb;
    if (u_Surface.x < 0.5) {
        vec3 n = normalize(v_Normal);
        if (!gl_FrontFacing) n = -n;
        vec3 ambient = mix(u_AmbientGround, u_AmbientSky, n.y * 0.5 + 0.5);
        float diffuse = max(dot(n, u_SunDirection), 0.0);
        float shadow = 1.0;
        if (u_ShadowTexel.y > 0.5 && u_Surface.y > 0.5 && diffuse > 0.0)
            shadow = mix(1.0, Shadow(n), u_Surface.w);
        vec3 light = ambient + u_SunColor * diffuse * shadow;
        color = albedo.rgb * mix(light, vec3(1.0), u_Surface.z);
    }
    // Lighting is linear; the screen is not.
    color = pow(max(color, vec3(0.0)), vec3(1.0 / 2.2));
    if (u_Fog.z > 0.5) {
        float f = clamp((distance(v_World, u_CameraPosition) - u_Fog.x) / max(u_Fog.y - u_Fog.x, 0.001), 0.0, 1.0);
        color = mix(color, u_FogColor, f);
    }
    o_Color = vec4(color, albedo.a);
}
#endif
)";

// A zero axis selects the billboard branch, where both offsets move the corner in the camera's
// plane. With an axis, just the x offset counts: -0.5 and 0.5 at one point give a ribbon one unit
// wide. An orthographic camera looks the same way everywhere, so its forward vector replaces the
// direction to the eye. A line pointing straight at the camera has no sideways direction, and
// normalizing the zero cross product would give invalid positions; the camera's right stands in.
const char* const EffectVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Axis;
layout(location = 2) in vec2 a_Offset;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec2 a_Uv;
uniform mat4 u_ViewProj;
uniform vec3 u_CameraPosition;
uniform vec3 u_CameraRight;
uniform vec3 u_CameraUp;
uniform vec3 u_CameraForward;
uniform float u_Orthographic;
out vec4 v_Color;
out vec2 v_Uv;
out vec3 v_World;

void main() {
    vec3 p = a_Position;
    if (dot(a_Axis, a_Axis) > 0.0) {
        // Ribbon: widen across the line and the view direction, so it always shows its face.
        vec3 toCamera = u_Orthographic > 0.5 ? -u_CameraForward : normalize(u_CameraPosition - p);
        vec3 side = cross(a_Axis, toCamera);
        float len = length(side);
        side = len > 1e-5 ? side / len : u_CameraRight;
        p += side * a_Offset.x;
    } else {
        p += u_CameraRight * a_Offset.x + u_CameraUp * a_Offset.y;
    }
    v_Color = a_Color;
    v_Uv = a_Uv;
    v_World = p;
    gl_Position = u_ViewProj * vec4(p, 1.0);
}
)";

// Effects take no sunlight or shadow, so their colour is the product of tint, material and
// texture. Fog blends the colour and also thins the alpha, at most by half: alpha 0.8 in full fog
// ends at 0.4. The encoding comes before the fog blend, as in the mesh shader, so that both fade
// to the same fog colour.
const char* const EffectFragment = R"(
in vec4 v_Color;
in vec2 v_Uv;
in vec3 v_World;
out vec4 o_Color;
uniform sampler2D u_Albedo;
uniform vec4 u_MaterialColor;
uniform vec3 u_CameraPosition;
uniform vec3 u_FogColor;
uniform vec3 u_Fog;

void main() {
    vec4 c = v_Color * u_MaterialColor * texture(u_Albedo, v_Uv);
    vec3 color = pow(max(c.rgb, vec3(0.0)), vec3(1.0 / 2.2));
    if (u_Fog.z > 0.5) {
        float f = clamp((distance(v_World, u_CameraPosition) - u_Fog.x) / max(u_Fog.y - u_Fog.x, 0.001), 0.0, 1.0);
        color = mix(color, u_FogColor, f);
        c.a *= 1.0 - f * 0.5;
    }
    o_Color = vec4(color, c.a);
}
)";

// Three vertices from their index alone (no buffer): a triangle twice the screen's size whose
// middle covers it, with texture coordinates 0..1 over the screen.
const char* const StretchVertex = R"(
out vec2 v_Uv;

void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_Uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The view's pixels are already in display gamma: filtered as they are, alpha made opaque (a
// page's canvas would otherwise show through where blending left it below one).
const char* const StretchFragment = R"(
in vec2 v_Uv;
out vec4 o_Color;
uniform sampler2D u_View;

void main() {
    o_Color = vec4(texture(u_View, v_Uv).rgb, 1.0);
}
)";

}  // namespace Engine::Shaders
