#pragma once
// Writes an ArtModel as a binary glTF (.glb) file: one buffer, one flat-shaded vertex-coloured
// material, a skin when the model has joints, and its clips. Constant tracks are written as a
// single key, so the animator does not spend time on bones a clip does not move.

#include "ArtModel.h"

#include <string>

namespace ArtGen {

// Throws std::runtime_error naming the file when it cannot be written.
void WriteGlb(const ArtModel& model, const std::string& path);

}  // namespace ArtGen
