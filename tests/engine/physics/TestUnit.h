#pragma once
// A unit for ragdoll tests and benchmarks: a root object with a skeleton's bones as a tree of
// objects at their rest places, as a character model would give them.

#include "engine/physics/RagdollDefinition.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace Engine::Physics::Testing {

inline GameObject& MakeUnit(const RagdollSkeleton& skeleton, const glm::vec3& position,
                            const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    GameObject& root = GameObject::Create("Zombie");
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetRotation(rotation);
    std::vector<Transform*> bones;
    for (std::size_t i = 0; i < skeleton.Names.size(); ++i) {
        const int parent = skeleton.Parents[i];
        Transform* parentNode = parent < 0 ? &root.GetTransform() : bones[static_cast<std::size_t>(parent)];
        GameObject& bone = GameObject::Create(skeleton.Names[i], parentNode);
        const glm::vec3 local =
            glm::vec3(skeleton.RestModel[i][3]) -
            (parent < 0 ? glm::vec3(0.0f)
                        : glm::vec3(skeleton.RestModel[static_cast<std::size_t>(parent)][3]));
        bone.GetTransform().SetLocalPosition(local);
        bones.push_back(&bone.GetTransform());
    }
    return root;
}

}  // namespace Engine::Physics::Testing
