#pragma once
// GLSL sources of the renderer's pipelines (the version line is added by Program). Internal.
//
//   MeshVertex + MeshFragment    lit meshes; SKINNED adds GPU skinning (RIGID: every vertex on one
//                                joint), SHADOW makes the depth-only variant of the sun's shadow map
//   EffectVertex + EffectFragment lines, trails, particles and billboards
//   StretchVertex + StretchFragment the 3D view drawn below full resolution, stretched over the
//                                screen (one triangle covering it, linear filtering)
//
// Per-instance data comes as instanced vertex attributes (locations 6..9), from one buffer
// filled per camera: the three rows of the world matrix (affine), then (tint r*255*256 + g*255,
// b*255*256 + a*255, palette base, flash 0..1).
// Bone palettes live in another RGBA32F texture, 3 texels (rows) per joint.

namespace Engine::Shaders {

extern const char* const MeshVertex;
extern const char* const MeshFragment;
extern const char* const EffectVertex;
extern const char* const EffectFragment;
extern const char* const StretchVertex;
extern const char* const StretchFragment;

constexpr int kTextureWidth = 1024;  // texels per row of the instance and palette textures
constexpr int kInstanceTexels = 4;
constexpr int kJointTexels = 3;

// Texture units (15 is the scratch unit textures are made on, see Texture.cpp).
constexpr int kUnitAlbedo = 0;
constexpr int kUnitShadow = 1;
constexpr int kUnitPalette = 3;

}  // namespace Engine::Shaders
