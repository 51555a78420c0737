/*
 * Draws off screen into a framebuffer made of a linearly filtered colour texture and an optional
 * depth renderbuffer, and reads the result back as an image. Without a GL context only the texture
 * object and the sizes are set up, so ReadPixels() refuses to work. The constructor and
 * ReadPixels() put the caller's framebuffer binding back, whereas Bind() leaves this target bound
 * and changes the viewport as well.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/Device.h"
#include "engine/render/RenderError.h"
#include "engine/render/Screenshot.h"

#include <epoxy/gl.h>

#include <string>

namespace Engine {

RenderTexture::RenderTexture(int width, int height, int depthBits) : _width(width), _height(height) {
    // Checked before anything is created, so this throw leaves no GL object behind.
    if (depthBits != 0 && depthBits != 16 && depthBits != 24)
        throw RenderError("RenderTexture: depth of " + std::to_string(depthBits) +
                          " bits (0, 16 or 24 expected)");
    _color = std::make_shared<Texture>(width, height, TextureFilter::Linear);
    _color->DebugName = "render texture " + std::to_string(width) + "x" + std::to_string(height);

    if (!Gl::Device::HasContext()) {
        _depthBits = depthBits;
        return;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color->GlName(), 0);
    if (depthBits > 0) {
        glGenRenderbuffers(1, &_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits == 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                              width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
        // A driver may grant another depth size than the one asked for, so the size it reports is
        // what gets stored.
        GLint bits = 0;
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_DEPTH_SIZE, &bits);
        _depthBits = bits;
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Restored before the status is looked at, so the throw below also leaves the caller's binding
    // intact.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The destructor does not run for a constructor that throws, so the raw GL names are
        // released here.
        if (_depth) glDeleteRenderbuffers(1, &_depth);
        glDeleteFramebuffers(1, &_framebuffer);
        throw RenderError("RenderTexture " + std::to_string(width) + "x" + std::to_string(height) +
                          ": framebuffer incomplete (status " + std::to_string(status) + ")");
    }
}

RenderTexture::~RenderTexture() {
    if (!Gl::Device::HasContext()) return;
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
}

void RenderTexture::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _width, _height);
}

Image RenderTexture::ReadPixels() const {
    if (!_framebuffer) throw RenderError("RenderTexture: nothing to read without a GL context");
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    // False keeps the rendered alpha instead of forcing it to 255.
    Image image = Screenshot::ReadFramebuffer(_width, _height, false);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return image;
}

}  // namespace Engine
