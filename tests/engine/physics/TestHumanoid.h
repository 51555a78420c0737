#pragma once
// A small T-posed humanoid skeleton (1.8 m, facing +Z) with the bone names of the generated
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
        {"hips", nullptr, {0.0f, 1.0f, 0.0f}},
        {"spine", "hips", {0.0f, 1.12f, 0.0f}},
        {"chest", "spine", {0.0f, 1.32f, 0.0f}},
        {"neck", "chest", {0.0f, 1.52f, 0.0f}},
        {"head", "neck", {0.0f, 1.62f, 0.0f}},
        {"upperArm.L", "chest", {-0.2f, 1.45f, 0.0f}},
        {"lowerArm.L", "upperArm.L", {-0.48f, 1.45f, 0.0f}},
        {"hand.L", "lowerArm.L", {-0.73f, 1.45f, 0.0f}},
        {"upperArm.R", "chest", {0.2f, 1.45f, 0.0f}},
        {"lowerArm.R", "upperArm.R", {0.48f, 1.45f, 0.0f}},
        {"hand.R", "lowerArm.R", {0.73f, 1.45f, 0.0f}},
        {"upperLeg.L", "hips", {-0.1f, 0.95f, 0.0f}},
        {"lowerLeg.L", "upperLeg.L", {-0.1f, 0.52f, 0.0f}},
        {"foot.L", "lowerLeg.L", {-0.1f, 0.08f, 0.0f}},
        {"upperLeg.R", "hips", {0.1f, 0.95f, 0.0f}},
        {"lowerLeg.R", "upperLeg.R", {0.1f, 0.52f, 0.0f}},
        {"foot.R", "lowerLeg.R", {0.1f, 0.08f, 0.0f}},
    };
    RagdollSkeleton skeleton;
    for (const Bone& bone : bones) {
        int parent = -1;
        for (std::size_t i = 0; i < skeleton.Names.size(); ++i) {
            if (bone.Parent && skeleton.Names[i] == bone.Parent)
                parent = static_cast<int>(i);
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
    for (const glm::mat4& rest : skeleton.RestModel)
        pose.push_back(root * rest);
    return pose;
}

}  // namespace Engine::Physics::Testing
