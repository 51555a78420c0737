// The engine's one way to compile shaders: a stage that fails is reported by program and stage
// with the driver's log, and nothing made before it stays behind in the context.

#include "engine/render/GlTestContext.h"
#include "engine/render/Program.h"
#include "engine/render/RenderError.h"

#include <epoxy/gl.h>

#include <string>

namespace {

using namespace Engine;

const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
out vec3 vColor;
void main() { vColor = aPosition; gl_Position = vec4(aPosition, 1.0); }
)";
const char* kFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";
const char* kBroken = "void main() { this does not compile; }";
// Compiles alone, but a stage without main does not link.
const char* kNoMain = R"(
out vec4 fragColor;
void Paint() { fragColor = vec4(1.0); }
)";

// Shader and program names alive in the context (names are small integers).
int LiveShaders() {
    int live = 0;
    for (GLuint name = 1; name < 4096; ++name) live += glIsShader(name) ? 1 : 0;
    return live;
}
int LivePrograms() {
    int live = 0;
    for (GLuint name = 1; name < 4096; ++name) live += glIsProgram(name) ? 1 : 0;
    return live;
}

class ProgramTest : public GlTest {};

TEST_F(ProgramTest, ABadStageIsNamedAndLeavesNothingBehind) {
    const struct {
        const char* what;
        const char* vertex;
        const char* fragment;
        const char* named;
    } cases[] = {
        {"vertex fails", kBroken, kFragment, "'probe' (vertex) does not compile"},
        {"fragment fails", kVertex, kBroken, "'probe' (fragment) does not compile"},
        {"link fails", kVertex, kNoMain, "'probe' does not link"},
    };
    for (const auto& c : cases) {
        const int shaders = LiveShaders(), programs = LivePrograms();
        try {
            Gl::Program program("probe", s_context->Api(), c.vertex, c.fragment);
            ADD_FAILURE() << c.what << ": built";
        } catch (const RenderError& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos)
                << c.what << ": " << error.what();
        }
        EXPECT_EQ(LiveShaders(), shaders) << c.what << ": a shader stayed behind";
        EXPECT_EQ(LivePrograms(), programs) << c.what << ": a program stayed behind";
    }
}

TEST_F(ProgramTest, AGoodProgramGoesWithItsOwnerAndTakesItsStagesAlong) {
    const int shaders = LiveShaders(), programs = LivePrograms();
    {
        Gl::Program program("probe", s_context->Api(), kVertex, kFragment);
        EXPECT_NE(program.GlName(), 0u);
        EXPECT_EQ(LivePrograms(), programs + 1);
    }
    EXPECT_EQ(LivePrograms(), programs);
    EXPECT_EQ(LiveShaders(), shaders);
}

}  // namespace
