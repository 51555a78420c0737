#pragma once
// One offscreen GL context and renderer for every GL test of the process: contexts are slow to
// make on a software rasteriser, and the engine's shared textures (white, the particle dot)
// belong to the first context, as in the game. Each test gets a fresh engine (EngineFixture),
// whose tear-down releases the renderer's caches while the context lives.

#include "engine/render/GlContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>

class GlTest : public EngineFixture {
public:
    static void SetUpTestSuite() {
        if (!s_context) {
            s_context = std::make_unique<Engine::GlContext>(64, 32);
            s_renderer = std::make_unique<Engine::Renderer>(s_context->Api());
        }
    }

protected:
    Engine::Renderer& GetRenderer() { return *s_renderer; }

    static inline std::unique_ptr<Engine::GlContext> s_context;
    static inline std::unique_ptr<Engine::Renderer> s_renderer;
};
