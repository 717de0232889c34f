#pragma once

// GLSL sources in the subset GLSL 3.30 core and GLSL ES 3.00 share; the renderer prepends the
// #version line (and ES precision) for the context it runs on, and the defines of a variant
// (TEXTURED: the surface or quad samples a texture; without it, a plain colour costs no fetch;
// VERTEX_LIGHT: see the mesh fragment shader).
namespace engine::detail {

inline constexpr const char* MeshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uLightDirection;
// Set for each draw, so read here and passed on flat: a fragment uniform changed between draws
// makes the rasteriser store a whole new fragment state (tens of KB) for every draw of the frame.
uniform vec4 uColour;
uniform int uUnlit;
out vec2 vUV;
out vec4 vShadowCoord;
flat out vec4 vColour;
flat out int vUnlit;
#ifdef VERTEX_LIGHT
uniform vec3 uSunColour;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec3 vAmbient;
out vec3 vSun;
#else
out vec3 vNormal;
#endif
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 normal = normalize(uNormalMatrix * aNormal);
    vUV = vec2(aUV.x, 1.0 - aUV.y);
    vColour = uColour;
    vUnlit = uUnlit;
    // Pushing the lookup along the normal keeps lit faces free of shadow acne.
    float slope = 1.0 - max(dot(normal, -uLightDirection), 0.0);
    vec4 lightPos = uLightViewProjection * vec4(world.xyz + normal * (0.02 + 0.05 * slope), 1.0);
    vShadowCoord = vec4(lightPos.xyz * 0.5 + 0.5, 1.0);
#ifdef VERTEX_LIGHT
    // Wrapped diffuse: the terminator is soft, as if under a hazy sky.
    vSun = uSunColour * clamp((dot(normal, -uLightDirection) + 0.25) / 1.25, 0.0, 1.0);
    vAmbient = mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5);
#else
    vNormal = normal;
#endif
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

// Two forms: VERTEX_LIGHT lights the surface at its corners and looks up the shadow and the fog
// per pixel (the opaque surfaces, which are drawn front side only and are low-poly: their
// corners' light is what a pixel's would be; not so the fog across a ground face metres long);
// without it every pixel is lit, both sides (the transparent surfaces).
inline constexpr const char* MeshFragmentShader = R"(
in vec2 vUV;
in vec4 vShadowCoord;
in vec3 vWorld;
flat in vec4 vColour;
flat in int vUnlit;
#ifdef VERTEX_LIGHT
in vec3 vAmbient;
in vec3 vSun;
#else
in vec3 vNormal;
uniform vec3 uLightDirection;
uniform vec3 uSunColour;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
#endif
uniform vec3 uCameraPosition;
uniform float uFogStart;
uniform float uFogEnd;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uFogColour;
layout(location = 0) out vec4 fragColour;

float Shadow() {
    vec3 c = vShadowCoord.xyz;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) {
        return 1.0;
    }
    // Four bilinear comparisons a texel and a half apart: a soft edge about four texels wide
    // for a quarter of the lookups a 3 x 3 filter would take.
    vec2 d = vec2(uShadowTexel * 1.125);
    float lit = texture(uShadowMap, vec3(c.xy + vec2(-d.x, -d.y), c.z));
    lit += texture(uShadowMap, vec3(c.xy + vec2(d.x, -d.y), c.z));
    lit += texture(uShadowMap, vec3(c.xy + vec2(-d.x, d.y), c.z));
    lit += texture(uShadowMap, vec3(c.xy + vec2(d.x, d.y), c.z));
    return lit * 0.25;
}

void main() {
#ifdef TEXTURED
    vec4 albedo = vColour * texture(uTexture, vUV);
#else
    vec4 albedo = vColour;
#endif
    if (vUnlit != 0) {
        fragColour = albedo;
        return;
    }
#ifdef VERTEX_LIGHT
    float shadow = mix(1.0 - uShadowStrength, 1.0, Shadow());
    vec3 colour = albedo.rgb * (vAmbient + vSun * shadow);
    float fog = clamp((distance(vWorld, uCameraPosition) - uFogStart) / (uFogEnd - uFogStart), 0.0, 1.0);
    fragColour = vec4(mix(colour, uFogColour, fog * fog), albedo.a);
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) {
        n = -n;
    }
    vec3 toLight = -uLightDirection;
    // Wrapped diffuse: the terminator is soft, as if under a hazy sky.
    float diffuse = clamp((dot(n, toLight) + 0.25) / 1.25, 0.0, 1.0);
    // Faces turned from the sun are dark already: no shadow lookups for them.
    float shadow = diffuse > 0.0 ? mix(1.0 - uShadowStrength, 1.0, Shadow()) : 1.0;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 colour = albedo.rgb * (ambient + uSunColour * diffuse * shadow);
    float fog = clamp((distance(vWorld, uCameraPosition) - uFogStart) / (uFogEnd - uFogStart), 0.0, 1.0);
    fragColour = vec4(mix(colour, uFogColour, fog * fog), albedo.a);
#endif
}
)";

inline constexpr const char* DepthVertexShader = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* DepthFragmentShader = R"(
layout(location = 0) out vec4 fragColour;
void main() {
    fragColour = vec4(1.0);
}
)";

// Screen-space quads: the sky, particles (already in clip space) and the interface.
inline constexpr const char* QuadVertexShader = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColour;
uniform mat4 uTransform;
out vec2 vUV;
out vec4 vColour;
void main() {
    vUV = aUV;
    vColour = aColour;
    gl_Position = uTransform * aPosition;
}
)";

inline constexpr const char* QuadFragmentShader = R"(
in vec2 vUV;
in vec4 vColour;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColour;
void main() {
#ifdef TEXTURED
    fragColour = vColour * texture(uTexture, vUV);
#else
    fragColour = vColour;
#endif
}
)";

} // namespace engine::detail
