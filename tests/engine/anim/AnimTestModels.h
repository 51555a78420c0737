#pragma once
// Small hand-made models for the animation tests: a root with one child bone, and clips whose
// values are easy to check by eye.

#include "engine/anim/ModelAsset.h"

#include <glm/gtc/quaternion.hpp>

namespace AnimTest {

inline glm::quat AroundY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// A clip moving `node` from x = from to x = to over `duration`, turning it 0 -> turn degrees.
inline Engine::Anim::AnimationClip Slide(const std::string& name, int node, float from, float to, float turn,
                                         float duration) {
    Engine::Anim::AnimationClip clip;
    clip.Name = name;
    clip.Duration = duration;
    Engine::Anim::NodeChannel ch;
    ch.Node = node;
    ch.Translation.Times = {0.0f, duration};
    ch.Translation.Values = {glm::vec3(from, 0, 0), glm::vec3(to, 0, 0)};
    ch.Rotation.Times = {0.0f, duration};
    ch.Rotation.Values = {AroundY(0.0f), AroundY(turn)};
    clip.Channels.push_back(ch);
    return clip;
}

// Root (0) > Bone (1, rest at y = 1) > Tip (2, at y = 1 from Bone); Bone is the skin's joint.
inline Engine::Anim::ModelAsset TwoBoneModel() {
    Engine::Anim::ModelAsset m;
    m.Path = "test://two-bone";
    m.Nodes.resize(3);
    m.Nodes[0].Name = "Root";
    m.Nodes[0].Children = {1};
    m.Nodes[1].Name = "Bone";
    m.Nodes[1].Parent = 0;
    m.Nodes[1].Translation = {0, 1, 0};
    m.Nodes[1].Children = {2};
    m.Nodes[2].Name = "Tip";
    m.Nodes[2].Parent = 1;
    m.Nodes[2].Translation = {0, 1, 0};
    m.Roots = {0};
    Engine::Anim::Skin skin;
    skin.Joints = {1};
    skin.InverseBindMatrices = {glm::inverse(glm::mat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1))};
    m.Skins.push_back(skin);
    m.Clips.push_back(Slide("A_Idle", 1, 0.0f, 0.0f, 0.0f, 1.0f));
    m.Clips.push_back(Slide("A_Walk", 1, 0.0f, 2.0f, 90.0f, 1.0f));
    m.Clips.push_back(Slide("A_Attack", 1, 10.0f, 10.0f, 0.0f, 0.5f));
    m.Clips.push_back(Slide("B_Walk", 1, 4.0f, 4.0f, 0.0f, 1.0f));
    m.Clips.push_back(Slide("C_Walk", 1, 8.0f, 8.0f, 0.0f, 1.0f));
    return m;
}

}  // namespace AnimTest
