// The GLSL sources of the scene pass, written for GLSL ES 3.00 (buildProgram adds the version
// line): the sky and fog shared by every scene shader (kCommon), the mesh lighting, the sky and
// sun, billboards, and the full-screen blur and its composite. Texts live for the program.
#pragma once

namespace engine::gl {

// The sky's grid over the screen: columns and rows (kSkyVS holds the same numbers).
constexpr int kSkyCols = 8, kSkyRows = 24;
// Texels a row of the model-matrix texture the mesh shader reads (kMeshVS): 256 matrices.
constexpr int kInstanceTexels = 1024;
// The sun disc's quad reaches this far from the sun's centre, degrees (see kSunFS).
constexpr float kSunDiscDegrees = 8.0f;

extern const char* kCommon;
extern const char* kMeshLight;
extern const char* kMeshVS;
extern const char* kMeshFS;
extern const char* kSkyVS;
extern const char* kSkyFS;
extern const char* kSunVS;
extern const char* kSunFS;
extern const char* kBillboardVS;
extern const char* kBillboardFS;
extern const char* kQuadVS;
extern const char* kBlurFS;

}  // namespace engine::gl
