#pragma once
// Sources of the three programs (lit meshes, shadow depth, UI quads), written once for both
// GLSL 3.30 core and GLSL ES 3.00: each is compiled after Prelude(), which holds the version line
// and, on ES, the default precisions. Keep the bodies to the common subset of the two languages.
#include <string>

namespace tv::shaders {

inline std::string Prelude(bool gles) {
  // highp everywhere: the lighting and the screen-derivative normal frame need it, and ES 3.0
  // fragment shaders have no default float precision at all.
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
                "precision highp sampler2DShadow;\n"
              : "#version 330 core\n";
}

// Per-instance model and normal matrices come as vertex attributes (locations 3-9), so copies
// of one mesh with one material draw in a single call.
inline constexpr const char* kLitVertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uUvScaleOffset;
out vec2 vUv;
#if VERTEX_LIGHT
uniform vec3 uToLight;
uniform vec3 uLightColor;
out vec3 vLit;
#else
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLight;
#endif
void main() {
  vec4 w = aModel * vec4(aPos, 1.0);
  vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
#if VERTEX_LIGHT
  vec3 n = normalize(aNormalMatrix * aNormal);
  vec3 ambient = mix(vec3(0.30, 0.28, 0.26), vec3(0.42, 0.47, 0.55), n.y * 0.5 + 0.5);
  vLit = ambient + uLightColor * max(dot(n, uToLight), 0.0);
#else
  vWorld = w.xyz;
  vNormal = aNormalMatrix * aNormal;
  vLight = uLightViewProj * w;
#endif
  gl_Position = uViewProj * w;
}
)";

// VERTEX_LIGHT (the lowest levels, which have no shadows): ambient and sun worked out per vertex,
// no highlight; the fragments only fetch their picture. The city's faces are flat, so they keep
// their shade; only the glints go.
inline std::string LitVertexSource(bool vertexLight) {
  return std::string("#define VERTEX_LIGHT ") + (vertexLight ? "1" : "0") + "\n" + kLitVertexBody;
}

// Lambert plus a Blinn highlight scaled by smoothness, hemisphere ambient, optional normal map
// (tangent frame from screen derivatives, so meshes need no tangents) and a filtered shadow.
// Compiled once per SHADOW_MODE (0 none, 1 one lookup, 2 filtered over 3x3 texels), MAIN_TEX and NORMAL_MAP (0/1), which
// LitFragmentSource puts before the body: software GL runs both sides of a branch on a
// uniform, so unused paths must not be in the program at all.
inline constexpr const char* kLitFragmentBody = R"(
in vec2 vUv;
#if VERTEX_LIGHT
in vec3 vLit;
#else
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLight;
#endif
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSmoothness;
uniform sampler2D uMainTex;
uniform sampler2D uNormalTex;
uniform sampler2DShadow uShadowMap;
#if LAYERED
// The cached layer of unmoving casters, read where it lies under the map: xy the layer's
// coordinates of the map's corner, z the map's side over the layer's (it wraps around).
uniform sampler2DShadow uLayerMap;
uniform vec3 uLayerFrom;
#endif
uniform float uShadowTexel;
uniform float uShadowBiasScale;
// Where the box's corner lies in the map, which wraps around (0 where the map is drawn whole).
uniform vec2 uMapFrom;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uCameraPos;
out vec4 fragColor;

#if NORMAL_MAP
vec3 PerturbNormal(vec3 n, vec3 p, vec2 uv) {
  vec3 dp1 = dFdx(p), dp2 = dFdy(p);
  vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
  vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
  vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
  vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
  float invmax = inversesqrt(max(dot(t, t), dot(b, b)) + 1e-12);
  vec3 m = texture(uNormalTex, uv).xyz * 2.0 - 1.0;
  return normalize(mat3(t * invmax, b * invmax, n) * m);
}
#endif

#if !VERTEX_LIGHT
float Shadow(vec3 n) {
#if SHADOW_MODE == 0
  return 1.0;
#else
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  // A texel short of the box's edge: the map wraps, and the filter would read the far side's depth.
  float t = uShadowTexel;
  if (p.x < t || p.x > 1.0 - t || p.y < t || p.y > 1.0 - t || p.z > 1.0) return 1.0;
  // The bias is in units of the map's depth range: a deeper range (the cached layer's) scales it
  // down, so it stays the same distance in the world.
  float bias = max(0.0015 * (1.0 - dot(n, uToLight)), 0.0005) * uShadowBiasScale;
  p.z -= bias;
#if LAYERED
  vec3 q = vec3(uLayerFrom.xy + p.xy * uLayerFrom.z, p.z);
#endif
  p.xy += uMapFrom;
#if SHADOW_MODE == 1
#if LAYERED
  return texture(uShadowMap, p) * texture(uLayerMap, q);
#else
  return texture(uShadowMap, p);
#endif
#else
  // Four filtered lookups half a texel off centre: each compares 2x2 texels, together the 3x3
  // around the point with smooth weights, for half the cost of nine lookups. The two diagonal
  // ones come first and cover seven of the nine texels; where both say fully lit or fully
  // shadowed, the other two are skipped. A loop, not an if: software GL runs both sides of an if,
  // but leaves a loop as soon as no pixel of its group goes round again.
  float h = 0.5 * uShadowTexel;
  float sum = 0.0;
  int pairs = 0;
  bool more;
#if LAYERED
  // Moving and unmoving casters each from their own map; both lit is lit.
  float layerSum = 0.0;
  do {
    vec3 o = vec3(pairs == 0 ? -h : h, -h, 0.0);
    vec3 lo = o * vec3(uLayerFrom.zz, 0.0);
    sum += texture(uShadowMap, p + o) + texture(uShadowMap, p - o);
    layerSum += texture(uLayerMap, q + lo) + texture(uLayerMap, q - lo);
    ++pairs;
    more = pairs == 1 && ((sum > 0.0 && sum < 2.0) || (layerSum > 0.0 && layerSum < 2.0));
  } while (more);
  return sum * layerSum / float(4 * pairs * pairs);
#else
  do {
    vec3 o = vec3(pairs == 0 ? -h : h, -h, 0.0);
    sum += texture(uShadowMap, p + o) + texture(uShadowMap, p - o);
    ++pairs;
    more = pairs == 1 && sum > 0.0 && sum < 2.0;
  } while (more);
  return sum / float(2 * pairs);
#endif
#endif
#endif
}

#endif

void main() {
#if MAIN_TEX
  vec4 base = uColor * texture(uMainTex, vUv);
#else
  vec4 base = uColor;
#endif
#if VERTEX_LIGHT
  fragColor = vec4(base.rgb * vLit + uEmission, base.a);
#else
  vec3 n = normalize(vNormal);
#if NORMAL_MAP
  n = PerturbNormal(n, vWorld, vUv);
#endif
  float lit = max(dot(n, uToLight), 0.0) * Shadow(n);
  vec3 v = normalize(uCameraPos - vWorld);
  vec3 h = normalize(uToLight + v);
  float specular = pow(max(dot(n, h), 0.0), mix(8.0, 128.0, uSmoothness)) * uSmoothness * 0.5;
  vec3 ambient = mix(vec3(0.30, 0.28, 0.26), vec3(0.42, 0.47, 0.55), n.y * 0.5 + 0.5);
  vec3 c = base.rgb * (ambient + uLightColor * lit) + uLightColor * specular * lit + uEmission;
  fragColor = vec4(c, base.a);
#endif
}
)";

// LAYERED (with shadows): unmoving casters' shadows come from the cached layer, the map holds
// only the moving ones.
inline std::string LitFragmentSource(int shadowMode, bool mainTexture, bool normalMap, bool vertexLight = false, bool layered = false) {
  return "#define SHADOW_MODE " + std::to_string(shadowMode) + "\n#define MAIN_TEX " + (mainTexture ? "1" : "0") +
         "\n#define NORMAL_MAP " + (normalMap ? "1" : "0") + "\n#define VERTEX_LIGHT " + (vertexLight ? "1" : "0") +
         "\n#define LAYERED " + (layered && shadowMode > 0 ? "1" : "0") + "\n" + kLitFragmentBody;
}

inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * aModel * vec4(aPos, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

// One triangle over the whole target, from the vertex index alone (no buffers).
inline constexpr const char* kFullScreenVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Edge smoothing on the finished scene, for rasterisers where multisampling costs more than the
// whole frame: where the brightness of the four diagonal neighbours says there is an edge, blend
// along it (up to eight texels) and keep the blend only if it stays within the neighbours' range.
// Flat areas keep their texel exactly. Also scales the scene up to the frame (linear lookups).
// SAME_SIZE (the scene at the frame's size) reads the middle texel without filtering.
inline constexpr const char* kEdgeFragmentBody = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float LumaAt(ivec2 c, ivec2 last) { return Luma(texelFetch(uScene, clamp(c, ivec2(0), last), 0).rgb); }
void main() {
  ivec2 last = textureSize(uScene, 0) - 1;
  ivec2 c = ivec2(vUv / uTexel);
#if SAME_SIZE
  vec3 m = texelFetch(uScene, c, 0).rgb;
#else
  vec3 m = texture(uScene, vUv).rgb;
#endif
  float nw = LumaAt(c + ivec2(-1, -1), last), ne = LumaAt(c + ivec2(1, -1), last);
  float sw = LumaAt(c + ivec2(-1, 1), last), se = LumaAt(c + ivec2(1, 1), last);
  float lm = Luma(m);
  float lo = min(lm, min(min(nw, ne), min(sw, se)));
  float hi = max(lm, max(max(nw, ne), max(sw, se)));
  vec3 color = m;
  // A loop, not an if, so that a block of pixels with no edge skips the two filtered reads: software
  // GL runs both sides of an if, but leaves a loop as soon as no pixel of its group goes round.
  bool edge = hi - lo >= max(0.05, hi * 0.125);
  while (edge) {
    vec2 dir = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
    color = 0.5 * (texture(uScene, vUv - dir / 6.0).rgb + texture(uScene, vUv + dir / 6.0).rgb);
    edge = false;
  }
  fragColor = vec4(color, 1.0);
}
)";

inline std::string EdgeFragmentSource(bool sameSize) {
  return std::string("#define SAME_SIZE ") + (sameSize ? "1" : "0") + "\n" + kEdgeFragmentBody;
}

inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

// Plain colour (panels, bars, the default widget look): no texture read, which on a software
// rasteriser is most of what a pixel of interface costs.
inline constexpr const char* kUiSolidFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace tv::shaders
