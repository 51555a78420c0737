#pragma once
// Shared bits of the scene tests: a fresh engine per test and a behaviour that records its hooks.

#include "engine/scene/World.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SceneTest {

class WorldFixture : public EngineFixture {
protected:
    // One frame as the loop runs it, without rendering.
    static void Frame() {
        Engine::World& world = Engine::World::Get();
        world.RunFixedUpdate();
        world.RunUpdate();
        world.RunRoutines();
        world.RunLateUpdate();
        world.FlushDestroyed();
    }
};

// Appends "<tag>.<Hook>" to a shared journal for every hook.
class Recorder : public Engine::Behaviour {
public:
    Recorder(std::vector<std::string>& journal, std::string tag) : _journal(&journal), _tag(std::move(tag)) {}

protected:
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override { Write("Update"); }
    void LateUpdate() override { Write("LateUpdate"); }
    void FixedUpdate() override { Write("FixedUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* hook) { _journal->push_back(_tag + "." + hook); }

    std::vector<std::string>* _journal;
    std::string _tag;
};

}  // namespace SceneTest
