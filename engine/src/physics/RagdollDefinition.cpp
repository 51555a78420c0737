/*
 * Turns a description and a skeleton's rest pose into the parts a Ragdoll is built from. For each
 * described body, the constructor finds a direction and length from the bone, centres a shape on
 * that segment, shares out the mass, and stores the body's offset from the bone and the joint to
 * its parent. Placements are in the space of the skeleton's rest matrices. Bodies are handled in
 * order, and a parent must be listed before its children.
 */
#include "engine/physics/RagdollDefinition.h"

#include <glm/gtc/matrix_access.hpp>

#include <stdexcept>

namespace Engine::Physics {

namespace {

// A rotation frame whose Y axis is `along`, with X as close as possible to `hintX`.
glm::quat FrameAlongY(const glm::vec3& along, const glm::vec3& hintX, const glm::vec3& fallbackX) {
    const glm::vec3 y = glm::normalize(along);
    // Removes the part of the hint that runs along Y. With along (0, 2, 0) and hint (1, 1, 0), X
    // becomes (1, 0, 0) and Z (0, 0, 1).
    glm::vec3 x = hintX - y * glm::dot(hintX, y);
    // A hint almost parallel to Y leaves too little to normalise, so the fallback takes over; it
    // must not be parallel to Y as well. A zero `along` has no frame at all.
    if (glm::length(x) < 1e-3f) x = fallbackX - y * glm::dot(fallbackX, y);
    x = glm::normalize(x);
    const glm::vec3 z = glm::cross(x, y);
    return glm::quat_cast(glm::mat3(x, y, z));
}

// A rotation frame whose X axis is `along`, with Y as close as possible to `hintY`.
glm::quat FrameAlongX(const glm::vec3& along, const glm::vec3& hintY, const glm::vec3& fallbackY) {
    const glm::vec3 x = glm::normalize(along);
    glm::vec3 y = hintY - x * glm::dot(hintY, x);
    if (glm::length(y) < 1e-3f) y = fallbackY - x * glm::dot(fallbackY, x);
    y = glm::normalize(y);
    const glm::vec3 z = glm::cross(x, y);
    return glm::quat_cast(glm::mat3(x, y, z));
}

// Takes out scale by normalising each column. It does not make the axes perpendicular, and a
// mirrored basis stays mirrored.
glm::mat3 Orthonormal(const glm::mat4& m) {
    return glm::mat3(glm::normalize(glm::vec3(m[0])), glm::normalize(glm::vec3(m[1])),
                     glm::normalize(glm::vec3(m[2])));
}

}  // namespace

RagdollDefinition::RagdollDefinition(const RagdollDescription& description, const RagdollSkeleton& skeleton)
    : _source(description.Source), _boneCount(skeleton.Names.size()) {
    if (skeleton.Parents.size() != _boneCount || skeleton.RestModel.size() != _boneCount)
        throw std::invalid_argument(_source +
                                    ": the skeleton's names, parents and rest pose differ in length");
    auto boneIndex = [&](const std::string& name, std::size_t body, const char* field) {
        // The first bone of that name wins if names repeat.
        for (std::size_t i = 0; i < _boneCount; ++i) {
            if (skeleton.Names[i] == name) return static_cast<int>(i);
        }
        throw std::runtime_error(_source + ": /Bodies/" + std::to_string(body) + "/" + field +
                                 ": the skeleton has no bone \"" + name + "\"");
    };

    float weights = 0.0f;
    // Masses in the description are relative weights: 2, 1 and 1 with a TotalMass of 80 give 40,
    // 20 and 20.
    for (const auto& body : description.Bodies) weights += body.Mass;

    for (std::size_t i = 0; i < description.Bodies.size(); ++i) {
        const RagdollBodyDescription& desc = description.Bodies[i];
        RagdollPart part;
        part.Bone = boneIndex(desc.Bone, i, "Bone");
        const glm::mat4& rest = skeleton.RestModel[static_cast<std::size_t>(part.Bone)];
        const glm::mat3 boneBasis = Orthonormal(rest);
        const glm::vec3 origin(rest[3]);
        glm::vec3 along;
        if (!desc.Tip.empty()) {
            const int tip = boneIndex(desc.Tip, i, "Tip");
            along = glm::vec3(skeleton.RestModel[static_cast<std::size_t>(tip)][3]) - origin;
            // Coinciding bones give no direction to normalise, even when a Length is set.
            if (glm::length(along) < 1e-4f)
                throw std::runtime_error(_source + ": /Bodies/" + std::to_string(i) + "/Tip: bone \"" +
                                         desc.Tip + "\" lies on bone \"" + desc.Bone + "\"");
            // The tip then gives just the direction; without a Length, the distance to the tip is
            // the length.
            if (desc.Length > 0.0f) along = glm::normalize(along) * desc.Length;
        } else {
            along = boneBasis[1] * desc.Length;
        }
        const float length = glm::length(along);

        const glm::quat bodyRotation = FrameAlongY(along, boneBasis[0], boneBasis[2]);
        // With the bone at (0, 1, 0) and its tip at (0, 0.6, 0), `along` is (0, -0.4, 0) and the
        // body's centre (0, 0.8, 0).
        part.RestPosition = origin + along * 0.5f;
        part.RestRotation = bodyRotation;
        switch (desc.Shape) {
            case RagdollShape::Capsule: {
                const float radius = desc.Radius > 0.0f ? desc.Radius : desc.RadiusScale * length;
                part.Collider = Shape::Capsule(radius, length, Axis::Y);
                break;
            }
            case RagdollShape::Sphere: {
                const float radius = desc.Radius > 0.0f ? desc.Radius : desc.RadiusScale * length;
                part.Collider = Shape::Sphere(radius);
                break;
            }
            case RagdollShape::Box: {
                glm::vec3 size = desc.Size;
                for (int axis = 0; axis < 3; ++axis) {
                    // Y runs along the bone, so it defaults to the full length and the others to
                    // half. Size (0, 0, 0.1) at length 0.4 becomes (0.2, 0.4, 0.1).
                    if (size[axis] <= 0.0f) size[axis] = axis == 1 ? length : 0.5f * length;
                }
                part.Collider = Shape::Box(size * 0.5f);
                break;
            }
        }
        part.Mass = desc.Mass / weights * description.TotalMass;
        part.Push = desc.Push;

        // The body's frame in the bone's frame, so an animated pose places the body.
        const glm::quat boneRotation = glm::quat_cast(boneBasis);
        // Chosen so that bone frame times offset gives the body's rest pose. Ragdoll multiplies by
        // it to place bodies and by its inverse to recover bones.
        part.OffsetRotation = glm::inverse(boneRotation) * bodyRotation;
        part.OffsetPosition = glm::inverse(boneRotation) * (part.RestPosition - origin);

        if (!desc.Parent.empty()) {
            // Finds only bodies already added. Any other name gives -1, for which Ragdoll makes no
            // joint.
            part.ParentPart = FindPart(desc.Parent);
            part.Joint = desc.Joint;
            part.JointPosition = origin;
            if (desc.Joint.Type == RagdollJointType::Hinge) {
                // A hinge has its axis on X; the other joints have the limb's direction there.
                part.JointRotation = FrameAlongX(desc.Joint.Axis, along, boneBasis[2]);
            } else {
                part.JointRotation = FrameAlongX(along, boneBasis[2], boneBasis[0]);
            }
        }
        // Pushed together with the part, so an index found in _names is also the part's index.
        _names.push_back(desc.Bone);
        _parts.push_back(std::move(part));
    }
}

int RagdollDefinition::FindPart(const std::string& bone) const {
    for (std::size_t i = 0; i < _names.size(); ++i) {
        if (_names[i] == bone) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace Engine::Physics
