#pragma once
// The HUD shader. Boxes are rounded rectangles by signed distance (crisp
// one-pixel anti-aliasing, or a blur for shadows), with an optional border;
// glyphs read coverage from the atlas. Fills (horizontal, vertical, radial)
// cut every part of an image by the same sums as HudImage::FillCovers, with
// an anti-aliased edge.

namespace freshstand::render {

// One instance per quad: the four corners of a unit square (a triangle
// strip of gl_VertexID 0..3) stretched over the quad's rectangle, then turned
// about the quad's turning point (screen y runs down, the angle counter-clockwise).
inline constexpr const char* kHudVertexShader = R"glsl(
#version 330 core
layout(location = 0) in vec4 aRect;
layout(location = 1) in vec4 aShape;
layout(location = 2) in vec4 aUv;
layout(location = 3) in vec4 aFillRect;
layout(location = 4) in vec4 aColour;
layout(location = 5) in vec4 aBorderColour;
layout(location = 6) in vec4 aShapeParams;
layout(location = 7) in vec4 aFill;
layout(location = 8) in vec4 aTurn;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
out vec2 vFillUv;
flat out vec2 vHalfSize;
flat out vec4 vColour;
flat out vec4 vBorderColour;
flat out vec4 vShape;
flat out vec4 vFill;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vec2 p = mix(aRect.xy, aRect.zw, corner);
  vec2 d = p - aTurn.zw;
  vec2 turned = aTurn.zw + vec2(d.x * aTurn.x + d.y * aTurn.y, d.y * aTurn.x - d.x * aTurn.y);
  vec2 ndc = turned / uScreen * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
  vLocal = p - (aShape.xy + aShape.zw) * 0.5;
  vHalfSize = (aShape.zw - aShape.xy) * 0.5;
  vUv = mix(aUv.xy, aUv.zw, corner);
  vFillUv = (p - aFillRect.xy) / max(aFillRect.zw - aFillRect.xy, vec2(1e-3));
  vColour = aColour;
  vBorderColour = aBorderColour;
  vShape = aShapeParams;
  vFill = aFill;
}
)glsl";

inline constexpr const char* kHudFragmentShader = R"glsl(
#version 330 core
uniform sampler2D uAtlas;
in vec2 vLocal;
in vec2 vUv;
in vec2 vFillUv;
flat in vec2 vHalfSize;
flat in vec4 vColour;
flat in vec4 vBorderColour;
flat in vec4 vShape;
flat in vec4 vFill;
out vec4 fragColour;

const float kTurn = 6.2831853;

float RoundBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// Coverage of the fill at this point of the image, 0..1 with a soft edge.
float FillCoverage(vec2 uv) {
  int method = int(vFill.x + 0.5);
  float amount = vFill.y;
  int origin = int(vFill.z + 0.5);
  if (method == 0 || amount >= 1.0) return 1.0;
  if (amount <= 0.0) return 0.0;
  vec2 texel = max(fwidth(uv), vec2(1e-5));
  if (method == 1) {
    float d = origin == 1 ? uv.x - (1.0 - amount) : amount - uv.x;
    return clamp(d / texel.x + 0.5, 0.0, 1.0);
  }
  if (method == 2) {
    float d = origin == 1 ? amount - uv.y : uv.y - (1.0 - amount);
    return clamp(d / texel.y + 0.5, 0.0, 1.0);
  }
  vec2 v = uv - 0.5;
  vec2 start = origin == 1 ? vec2(1.0, 0.0) : origin == 2 ? vec2(0.0, -1.0) : origin == 3 ? vec2(-1.0, 0.0)
                                                                                       : vec2(0.0, 1.0);
  float a = atan(v.y, v.x);
  float s = atan(start.y, start.x);
  float swept = vFill.w > 0.5 ? a - s : s - a;
  swept = mod(mod(swept, kTurn) + kTurn, kTurn);
  // Signed distance to the nearer edge of the wedge, along the arc.
  float end = amount * kTurn;
  float inside = swept <= end ? min(end - swept, swept) : -min(swept - end, kTurn - swept);
  inside *= length(v);
  return clamp(inside / length(texel) + 0.5, 0.0, 1.0);
}

void main() {
  vec4 fill = vec4(vColour.rgb * vColour.a, vColour.a);
  float coverage;
  vec4 colour = fill;
  if (int(vShape.w + 0.5) == 1) {
    coverage = texture(uAtlas, vUv).r;
  } else {
    float d = RoundBox(vLocal, vHalfSize, vShape.x);
    float soft = vShape.y;
    coverage = soft > 0.0 ? 1.0 - smoothstep(-soft, soft, d) : clamp(0.5 - d, 0.0, 1.0);
    float border = vShape.z;
    if (border > 0.0) {
      vec4 rim = vec4(vBorderColour.rgb * vBorderColour.a, vBorderColour.a);
      colour = mix(fill, rim, clamp(d + border + 0.5, 0.0, 1.0));
    }
  }
  fragColour = colour * (coverage * FillCoverage(vFillUv));
}
)glsl";

}  // namespace freshstand::render
