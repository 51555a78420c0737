#pragma once
// The UI's GL programs, compiled for GL 3.3 core or GLES 3.0 from one body through the
// renderer's program class. Internal.

#include "engine/render/Program.h"

#include <memory>

namespace Engine::UI::Detail {

// The fragment stage of every UI program: the shared atlas (a texture array, sampler unit 0,
// page in vLayer) when uMode is 0, else a plain 2D texture (uTexture), times vColor.
extern const char* const kUiFragment;

// Compiles and links for the current context's API; throws RenderError naming `what`, the
// stage and the driver's log.
std::unique_ptr<Gl::Program> BuildProgram(const char* what, const char* vertexBody, const char* fragmentBody);

}  // namespace Engine::UI::Detail
