#pragma once
// A ragdoll description laid over one skeleton: the shared shapes, masses, bone-to-body offsets
// and joint frames, computed once from the skeleton's rest pose. Every ragdoll of every unit of
// that skeleton shares one definition (and its shapes).

#include "engine/physics/RagdollDescription.h"
#include "engine/physics/Shape.h"

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine::Physics {

// The bones of a skeleton in its rest pose, parents first.
struct RagdollSkeleton {
    std::vector<std::string> Names;
    std::vector<int> Parents;          // -1 for a root
    std::vector<glm::mat4> RestModel;  // each bone's rest matrix relative to the model root
};

struct RagdollPart {
    int Bone = -1;        // index into the skeleton
    int ParentPart = -1;  // index into Parts, -1 for the root
    std::shared_ptr<const Shape> Collider;
    float Mass = 1.0f;
    glm::vec3 OffsetPosition{0.0f};  // the body's frame in its bone's frame
    glm::quat OffsetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 RestPosition{0.0f};  // the body's frame in the rest pose (model space)
    glm::quat RestRotation{1.0f, 0.0f, 0.0f, 0.0f};
    RagdollJointDescription Joint;
    glm::vec3 JointPosition{0.0f};  // joint frame in the rest pose (model space)
    glm::quat JointRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool Push = false;
};

class RagdollDefinition {
public:
    // Throws std::runtime_error naming the description's source and the body when a bone is
    // missing from the skeleton or a body's parent is not listed before it.
    RagdollDefinition(const RagdollDescription& description, const RagdollSkeleton& skeleton);

    const std::string& Source() const { return _source; }
    const std::vector<RagdollPart>& Parts() const { return _parts; }
    std::size_t BoneCount() const { return _boneCount; }
    // Part index of a bone name, or -1.
    int FindPart(const std::string& bone) const;
    const std::string& BoneName(int part) const { return _names[static_cast<std::size_t>(part)]; }

private:
    std::string _source;
    std::vector<RagdollPart> _parts;
    std::vector<std::string> _names;
    std::size_t _boneCount = 0;
};

}  // namespace Engine::Physics
