#pragma once
// A fresh engine for each test: the frame loop's state reset and the engine's services made
// when the fixture is built (so fixtures deriving from it may reach them in their members), and
// torn down in order after the test. A failure while tearing down (a hook that throws, a store
// that cannot save) fails the test.

#include "RuntimeReset.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <exception>
#include <optional>

class EngineFixture : public ::testing::Test {
protected:
    explicit EngineFixture(Engine::ServicesSettings settings = {}) {
        TestSupport::ResetRuntime();
        _services.emplace(settings);
    }
    ~EngineFixture() override {
        _services.reset();  // a fixture whose TearDown did not reach ours
        TestSupport::ResetRuntime();
    }
    void TearDown() override { ShutdownServices(); }

    // Tears the services down now (idempotent); the test may look at what is left afterwards.
    void ShutdownServices() {
        if (!_services) return;
        try {
            _services->Shutdown();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "tearing the engine down: " << error.what();
        }
        _services.reset();
    }

private:
    std::optional<Engine::Services> _services;
};
