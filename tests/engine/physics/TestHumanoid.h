#pragma once
// A small humanoid skeleton (1.8 m, facing +Z, arms hanging) with the bone names of the generated
// characters, for ragdoll tests and benchmarks that should not need a model file.

#include "engine/physics/RagdollDefinition.h"

#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

namespace Engine::Physics::Testing {

inline RagdollSkeleton MakeHumanoidSkeleton() {
    struct Bone {
        const char* Name;
        const char* Parent;
        glm::vec3 Position;  // model space
    };
    const std::vector<Bone> bones = {
        {"Hips", nullptr, {0.0f, 1.0f, 0.0f}},
        {"Spine", "Hips", {0.0f, 1.12f, 0.0f}},
        {"Chest", "Spine", {0.0f, 1.32f, 0.0f}},
        {"Neck", "Chest", {0.0f, 1.52f, 0.0f}},
        {"Head", "Neck", {0.0f, 1.62f, 0.0f}},
        {"UpperArm_L", "Chest", {-0.2f, 1.45f, 0.0f}},
        {"LowerArm_L", "UpperArm_L", {-0.2f, 1.16f, 0.0f}},
        {"Hand_L", "LowerArm_L", {-0.2f, 0.9f, 0.0f}},
        {"UpperArm_R", "Chest", {0.2f, 1.45f, 0.0f}},
        {"LowerArm_R", "UpperArm_R", {0.2f, 1.16f, 0.0f}},
        {"Hand_R", "LowerArm_R", {0.2f, 0.9f, 0.0f}},
        {"UpperLeg_L", "Hips", {-0.1f, 0.95f, 0.0f}},
        {"LowerLeg_L", "UpperLeg_L", {-0.1f, 0.52f, 0.0f}},
        {"Foot_L", "LowerLeg_L", {-0.1f, 0.08f, 0.0f}},
        {"UpperLeg_R", "Hips", {0.1f, 0.95f, 0.0f}},
        {"LowerLeg_R", "UpperLeg_R", {0.1f, 0.52f, 0.0f}},
        {"Foot_R", "LowerLeg_R", {0.1f, 0.08f, 0.0f}},
    };
    RagdollSkeleton skeleton;
    for (const Bone& bone : bones) {
        int parent = -1;
        for (std::size_t i = 0; i < skeleton.Names.size(); ++i) {
            if (bone.Parent && skeleton.Names[i] == bone.Parent) parent = static_cast<int>(i);
        }
        skeleton.Names.emplace_back(bone.Name);
        skeleton.Parents.push_back(parent);
        skeleton.RestModel.push_back(glm::translate(glm::mat4(1.0f), bone.Position));
    }
    return skeleton;
}

// The rest pose placed in the world by `root` (which may mirror or turn the model).
inline std::vector<glm::mat4> PoseAt(const RagdollSkeleton& skeleton, const glm::mat4& root) {
    std::vector<glm::mat4> pose;
    for (const glm::mat4& rest : skeleton.RestModel) pose.push_back(root * rest);
    return pose;
}

}  // namespace Engine::Physics::Testing
