#include "platform/render/Shaders.h"

namespace ts::render::shaders {

// Lit, fogged scenery. The model matrix and tint come per instance.
const char* const kMeshVs = R"(
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProj;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec2 uFog;  // start, 1 / (end - start)
uniform vec3 uFogColor;
out vec4 vColor;
#ifdef TEXTURED
out float vFog;
uniform float uTexScale;  // texture repeats per metre
out vec2 vUv;
#endif
void main() {
#ifdef TEXTURED
  // Box projection in the mesh's own space: each face takes the texture on
  // the plane it faces most, so procedural meshes need no texture coordinates.
  vec3 an = abs(aNormal);
  vec2 uv = an.x > an.y && an.x > an.z ? aPos.zy : an.y > an.z ? aPos.xz : aPos.xy;
  vUv = uv * uTexScale;
#endif
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPos, 1.0);
  // For translate-rotate-scale matrices, each axis over its squared length is
  // the inverse-transpose: correct normals under non-uniform scale, no inverse().
  vec3 c0 = aModel0.xyz, c1 = aModel1.xyz, c2 = aModel2.xyz;
  vec3 n = mat3(c0 / max(dot(c0, c0), 1e-12), c1 / max(dot(c1, c1), 1e-12),
                c2 / max(dot(c2, c2), 1e-12)) * aNormal;
  float len = length(n);
  n = len > 1e-6 ? n / len : vec3(0.0, 1.0, 0.0);
  float diffuse = max(dot(n, uToLight), 0.0);
  vec4 c = aColor * aTint;
  vec3 lit = c.rgb * (uAmbient + uLightColor * diffuse);
  // Fog per corner: the art is cut into pieces of 20 m at most and fog starts far
  // off, so this matches per-pixel fog, and leaves the pixel stage next to nothing.
  float f = clamp((distance(world.xyz, uCamPos) - uFog.x) * uFog.y, 0.0, 1.0);
#ifdef TEXTURED
  vColor = vec4(lit, c.a);  // the picture goes on before the fog
  vFog = f;
#else
  vColor = vec4(mix(lit, uFogColor, f), c.a);
#endif
  gl_Position = uViewProj * world;
}
)";

const char* const kMeshFs = R"(
precision highp float;
in vec4 vColor;
#ifdef TEXTURED
in float vFog;
in vec2 vUv;
uniform vec3 uFogColor;
uniform sampler2D uTex;
#endif
out vec4 oColor;
void main() {
  // A variant of its own: on a software rasteriser even an unused texture path costs.
#ifdef TEXTURED
  vec4 c = vColor * texture(uTex, vUv);
  oColor = vec4(mix(c.rgb, uFogColor, vFog), c.a);
#else
  oColor = vColor;
#endif
}
)";

// One triangle that covers the viewport at the far plane, drawn after the opaque
// scenery so only the pixels nothing covers pay for it; the colour follows the
// view ray's height.
const char* const kSkyVs = R"(
precision highp float;
uniform mat4 uInvViewProj;  // of the camera rotation only
out vec4 vRay;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  // The unprojected far-plane point is linear across the screen, so the corners'
  // values interpolate to each pixel's exactly: the pixel stage skips the matrix.
  vRay = uInvViewProj * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFs = R"(
precision highp float;
in vec4 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 oColor;
void main() {
  // The height of normalize(vRay.xyz / vRay.w).
  float t = clamp(vRay.y * sign(vRay.w) * inversesqrt(dot(vRay.xyz, vRay.xyz)), 0.0, 1.0);
#ifdef SMOOTH_SKY
  t = sqrt(t);
#endif
  oColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

// Soft discs lying on the ground; faded by the fog like the ground under them.
const char* const kShadowVs = R"(
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aDisc;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec2 uFog;
out vec2 vDisc;
out float vFog;
void main() {
  vDisc = aDisc;
  vFog = clamp((distance(aPos, uCamPos) - uFog.x) * uFog.y, 0.0, 1.0);
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kShadowFs = R"(
precision highp float;
in vec2 vDisc;
in float vFog;
uniform float uStrength;
out vec4 oColor;
void main() {
  float r = length(vDisc);
  float a = uStrength * (1.0 - smoothstep(0.35, 1.0, r)) * (1.0 - vFog);
  oColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// Overlay: plain colour, picture or glyph alpha, or any of them with rounded corners.
const char* const kUiVs = R"(
precision highp float;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec2 aParams;  // corner radius, mode
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec2 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vHalf = aHalf;
  vParams = aParams;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One variant per kind of shape (a define picks it): on a software rasteriser
// the branches and the corner test of a shader that does everything cost on
// every pixel of every panel.
const char* const kUiFs = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec2 vParams;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
  vec4 c = vColor;
#if defined(UI_PICTURE)
  c *= texture(uTex, vUv);
#elif defined(UI_GLYPH)
  c.a *= texture(uTex, vUv).r;
#elif defined(UI_ROUNDED)
  if (vParams.y > 1.5) {
    c.a *= texture(uTex, vUv).r;
  } else if (vParams.y > 0.5) {
    c *= texture(uTex, vUv);
  }
  float r = vParams.x;
  if (r > 0.0) {
    vec2 q = abs(vLocal) - vHalf + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  }
#endif
  oColor = c;
}
)";

}  // namespace ts::render::shaders
