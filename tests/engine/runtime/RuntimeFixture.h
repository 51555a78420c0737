#pragma once
// A clean engine state for each runtime test, and a backend whose frame deltas the test gives.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/runtime/Backend.h"
#include "support/RuntimeReset.h"

// The loop's state only: runtime tests need no engine services (EngineFixture has both).
class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::ResetRuntime(); }
    void TearDown() override { TestSupport::ResetRuntime(); }
};

// Plays the given frame deltas (then repeats the last) and records what the loop asked of it.
class ScriptedBackend : public Engine::Backend {
public:
    explicit ScriptedBackend(std::vector<double> deltas, std::vector<std::string>* log = nullptr)
        : _deltas(deltas.begin(), deltas.end()), _log(log) {}

    bool PumpEvents() override {
        Note("pump");
        return !closeWindow;
    }
    double Now() override { return _now; }
    double BeginFrame() override {
        double delta = _deltas.empty() ? _last : _deltas.front();
        if (!_deltas.empty()) _deltas.pop_front();
        _last = delta;
        _now += delta;
        return delta;
    }
    void Present() override { Note("present"); }
    void Pace() override { Note("pace"); }
    bool IsHeadless() const override { return true; }

    bool closeWindow = false;

private:
    void Note(const char* what) {
        if (_log) _log->push_back(what);
    }
    std::deque<double> _deltas;
    double _last = 1.0 / 60.0;
    double _now = 0.0;
    std::vector<std::string>* _log;
};
