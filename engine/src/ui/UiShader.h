#pragma once
// The UI's GL programs, compiled for GL 3.3 core or GLES 3.0 from one body. Internal.

namespace Engine::UI::Detail {

// The fragment stage of every UI program: the shared atlas (a texture array, sampler unit 0,
// page in vLayer) when uMode is 0, else a plain 2D texture (uTexture), times vColor.
extern const char* const kUiFragment;

// Compiles and links; throws std::runtime_error naming `what` and quoting the driver's log.
unsigned BuildProgram(const char* what, const char* vertexBody, const char* fragmentBody);

}  // namespace Engine::UI::Detail
