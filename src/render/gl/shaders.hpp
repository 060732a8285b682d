#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace freshstand::render::shaders {

// Model instances: slot colours, soft sun with wrap-around, sky and ground
// ambient, a touch of rim light, contact darkening near the floor; linear
// lighting written out gamma-encoded.
extern const char* const kModelVertex;
extern const char* const kModelFragment;
// Ground shadows: soft rounded rectangles multiplied onto what is below.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Atlas quads: sprites, particles and outlined glyphs, premultiplied alpha.
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
// The background: a soft vertical gradient with a gentle vignette.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace freshstand::render::shaders
