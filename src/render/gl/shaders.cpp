/*
 * Holds the GLSL text of four vertex and fragment pairs, and the outputs of each vertex stage must
 * match the inputs of its fragment stage by name and type. Models, shadows and quads read
 * per-instance attributes at fixed locations, which the vertex setup has to follow. Shadow and
 * quad corners and the whole sky triangle come from gl_VertexID, so they need no corner buffer.
 */
#include "render/gl/shaders.hpp"

namespace freshstand::render::shaders {

// The vertex colour's alpha is a slot number in 255ths: 3/255 gives int(3.5) = 3, which tints by
// iAccentC. Slots 1 to 4 take one accent, 5 carries B and C so the fragment stage can choose, and
// 7 slides along x before the model matrix applies. iParams.x is thus a slide distance for slot 7
// and a fill level for slot 5. iModel occupies locations 4 to 7. Colours are multiplied first and
// made linear afterwards.
const char* const kModelVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aAux;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iAccentA;
layout(location = 9) in vec4 iAccentB;
layout(location = 10) in vec4 iAccentC;
layout(location = 11) in vec4 iAccentD;
layout(location = 12) in vec4 iTint;
layout(location = 13) in vec4 iParams;

uniform mat4 uViewProjection;

out vec3 vWorld;
out vec3 vNormal;
out vec3 vAlbedo;
out vec3 vAlbedoFilled;
out float vAux;
flat out int vSlot;
flat out float vFill;
flat out float vContact;
flat out vec4 vTint;

vec3 Linear(vec3 c) { return pow(c, vec3(2.2)); }

void main() {
  int slot = int(aColour.a * 255.0 + 0.5);
  vec3 shade = aColour.rgb;
  vec3 position = aPosition;
  if (slot == 7) position.x += iParams.x * aAux;  // sliding panels
  vec4 world = iModel * vec4(position, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iModel) * aNormal;
  vec3 albedo = shade;
  vec3 filled = shade;
  if (slot == 1) albedo = iAccentA.rgb * shade;
  else if (slot == 2) albedo = iAccentB.rgb * shade;
  else if (slot == 3) albedo = iAccentC.rgb * shade;
  else if (slot == 4) albedo = iAccentD.rgb * shade;
  else if (slot == 5) { albedo = iAccentB.rgb * shade; filled = iAccentC.rgb * shade; }
  vAlbedo = Linear(albedo);
  vAlbedoFilled = Linear(filled);
  vAux = aAux;
  vSlot = slot;
  vFill = iParams.x;
  vContact = iParams.y;
  vTint = vec4(Linear(iTint.rgb), iTint.a);
  gl_Position = uViewProjection * world;
}
)";

// Slot 5 switches to the filled colour where vAux is at most vFill; slot 6 skips lighting. The
// wrapped sun term is 1 facing the sun, 0.5 side-on and 0 facing away. Contact darkening is
// strongest at world height 0 and gone at 0.5, weighted by vContact. Negative colour is clamped
// before the gamma step because pow is undefined for it.
const char* const kModelFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vAlbedo;
in vec3 vAlbedoFilled;
in float vAux;
flat in int vSlot;
flat in float vFill;
flat in float vContact;
flat in vec4 vTint;

uniform vec3 uSunDirection;   // towards the sun
uniform vec3 uSunColour;
uniform vec3 uSkyColour;
uniform vec3 uGroundColour;
uniform vec3 uViewDirection;  // the camera's forward
uniform float uRim;
uniform float uContactDepth;

out vec4 oColour;

void main() {
  vec3 albedo = vAlbedo;
  if (vSlot == 5 && vAux <= vFill) albedo = vAlbedoFilled;
  vec3 colour;
  if (vSlot == 6) {
    colour = albedo * 1.15;
  } else {
    vec3 n = normalize(vNormal);
    // Half-Lambert: light creeps round the shapes and the shaded side stays soft.
    float wrap = dot(n, uSunDirection) * 0.5 + 0.5;
    vec3 light = uSunColour * wrap + mix(uGroundColour, uSkyColour, n.y * 0.5 + 0.5);
    float rim = pow(1.0 - clamp(dot(n, -uViewDirection), 0.0, 1.0), 3.0) * uRim;
    float contact = mix(1.0, mix(uContactDepth, 1.0, smoothstep(0.0, 0.5, vWorld.y)), vContact);
    colour = albedo * light * contact + rim * (albedo + 0.2);
  }
  colour *= vTint.rgb;
  oColour = vec4(pow(max(colour, vec3(0.0)), vec3(1.0 / 2.2)), vTint.a);
}
)";

// Bits 0 and 1 of gl_VertexID choose the corner, so vertex 0 is (-1, -1) and vertex 3 is (1, 1).
// The half sizes grow by uSoftness to leave room for the outer fade. vLocal stays unrotated,
// letting the fragment stage measure in the box's own axes. The small lift keeps the shadow from
// fighting the ground for depth.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec4 iCentreYaw;
layout(location = 1) in vec4 iExtent;

uniform mat4 uViewProjection;
uniform vec2 uOffset;   // shadows lean away from the sun
uniform float uSoftness;

out vec2 vLocal;
flat out vec4 vExtent;

void main() {
  vec2 corner = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, (gl_VertexID & 2) == 0 ? -1.0 : 1.0);
  vec2 size = iExtent.xy + vec2(uSoftness);
  vec2 local = corner * size;
  float c = cos(iCentreYaw.w), s = sin(iCentreYaw.w);
  vec2 rotated = vec2(c * local.x + s * local.y, -s * local.x + c * local.y);
  vec3 world = vec3(iCentreYaw.x + rotated.x + uOffset.x, iCentreYaw.y + 0.012, iCentreYaw.z + rotated.y + uOffset.y);
  vLocal = local;
  vExtent = iExtent;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The corner radius is a fraction of the shorter half side: halves 2 and 1 with fraction 0.5 give
// 0.5. Distance d is negative inside, and at d = 0 the shadow has half its strength. Outside it
// fades to white, which changes nothing under multiplying blending.
const char* const kShadowFragment = R"(#version 330 core
in vec2 vLocal;
flat in vec4 vExtent;

uniform vec3 uShadowColour;
uniform float uSoftness;

out vec4 oColour;

void main() {
  vec2 halfSize = vExtent.xy;
  float radius = vExtent.z * min(halfSize.x, halfSize.y);
  vec2 q = abs(vLocal) - halfSize + vec2(radius);
  float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - radius;
  float a = vExtent.w * (1.0 - smoothstep(-uSoftness, uSoftness, d));
  oColour = vec4(mix(vec3(1.0), uShadowColour, a), 1.0);
}
)";

// Flag 1 lays the quad on the ground axes, flag 2 marks a glyph, and 3 means both. For other quads
// iOutline.x is an angle, but for glyphs it is the outline's red, so glyphs are not turned.
// Turning comes before the iRect.xy offset, so a quad spins about its own centre. The v coordinate
// is flipped to put iUv.y at the top.
const char* const kQuadVertex = R"(#version 330 core
layout(location = 0) in vec4 iAnchor;
layout(location = 1) in vec4 iRect;
layout(location = 2) in vec4 iUv;
layout(location = 3) in vec4 iColour;
layout(location = 4) in vec4 iOutline;

uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uGroundRight;
uniform vec3 uGroundUp;

out vec2 vUv;
flat out vec4 vColour;
flat out vec4 vOutline;
flat out int vGlyph;

void main() {
  vec2 corner = vec2((gl_VertexID & 1) == 0 ? -0.5 : 0.5, (gl_VertexID & 2) == 0 ? -0.5 : 0.5);
  int flags = int(iAnchor.w + 0.5);
  bool isFlat = (flags & 1) != 0;
  bool glyph = (flags & 2) != 0;
  vec2 offset = corner * iRect.zw;
  if (!glyph) {
    float c = cos(iOutline.x), s = sin(iOutline.x);
    offset = vec2(c * offset.x - s * offset.y, s * offset.x + c * offset.y);
  }
  offset += iRect.xy;
  vec3 right = isFlat ? uGroundRight : uCameraRight;
  vec3 up = isFlat ? uGroundUp : uCameraUp;
  vec3 world = iAnchor.xyz + right * offset.x + up * offset.y + (isFlat ? vec3(0.0, 0.02, 0.0) : vec3(0.0));
  vUv = vec2(mix(iUv.x, iUv.z, corner.x + 0.5), mix(iUv.w, iUv.y, corner.y + 0.5));
  vColour = iColour;
  vOutline = iOutline;
  vGlyph = glyph ? 1 : 0;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A glyph's red channel is its fill and green its outline. The outline only adds what the fill
// leaves: fill 0.25 and edge 1 give 0.75 of outline colour and alpha 1. Other texels must already
// be premultiplied in the atlas, since only the tint is multiplied by its alpha here.
const char* const kQuadFragment = R"(#version 330 core
in vec2 vUv;
flat in vec4 vColour;
flat in vec4 vOutline;
flat in int vGlyph;

uniform sampler2D uAtlas;

out vec4 oColour;

void main() {
  vec4 t = texture(uAtlas, vUv);
  if (vGlyph == 1) {
    float fill = t.r * vColour.a;
    float edge = t.g * vOutline.a;
    float a = max(fill, edge);
    oColour = vec4(vColour.rgb * fill + vOutline.rgb * max(a - fill, 0.0), a);
  } else {
    oColour = t * vec4(vColour.rgb * vColour.a, vColour.a);
  }
  if (oColour.a < 0.002) discard;
}
)";

// One triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the screen without a diagonal
// seam; vScreen runs from 0 to 1 over the visible part.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vScreen;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vScreen = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The vignette starts 0.45 from the centre. A corner, about 0.71 away, loses some 13 percent,
// while the middle of a side loses under 1 percent.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vScreen;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 oColour;
void main() {
  vec3 c = mix(uBottom, uTop, smoothstep(0.0, 1.0, vScreen.y));
  float v = distance(vScreen, vec2(0.5));
  c *= 1.0 - 0.18 * smoothstep(0.45, 0.85, v);
  oColour = vec4(c, 1.0);
}
)";

}  // namespace freshstand::render::shaders
