#pragma once
// The data side of a ragdoll, as loaded from a JSON file under assets/Ragdolls/: which bones get
// a body, the shape and mass of each, and the joint that ties each body to its parent body.
// Sizes come from the skeleton itself (a limb spans from its bone to a "Tip" bone), so one file
// serves every model built on the same skeleton.
//
// File layout (every member named here; unknown members are an error, so typos show):
//   {
//     "TotalMass": 20,                        kilograms, shared out by the bodies' "Mass" weights
//     "Bodies": [
//       { "Bone": "hips",                      the bone the body follows
//         "Tip": "spine",                      optional: the bone at the far end (sets axis and length)
//         "Length": 0.2,                       optional: metres along the bone when there is no Tip
//         "Shape": "box" | "capsule" | "sphere",
//         "Radius": 0.08,                      capsule, sphere: metres (or "RadiusScale" × length)
//         "Size": [0.3, 0.2, 0.2],             box: full size in metres (x across, y along, z depth)
//         "Mass": 3,                           a weight: this body's share of TotalMass
//         "Parent": "spine",                   the body it is jointed to; absent for the root body
//         "Joint": { "Type": "coneTwist", "Swing1": 30, "Swing2": 30, "Twist": 20 }
//               or { "Type": "hinge", "Axis": [1, 0, 0], "Low": -120, "High": 0 }
//               or { "Type": "fixed" },        degrees; a hinge axis in the model's rest frame
//         "Push": true }                       optional: receives the death push
//     ]
//   }

#include <glm/glm.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace Engine::Physics {

enum class RagdollShape { Box, Capsule, Sphere };
enum class RagdollJointType { Fixed, Hinge, ConeTwist };

struct RagdollJointDescription {
    RagdollJointType Type = RagdollJointType::ConeTwist;
    float Swing1 = 30.0f;
    float Swing2 = 30.0f;
    float Twist = 20.0f;
    glm::vec3 Axis{1.0f, 0.0f, 0.0f};
    float Low = -45.0f;
    float High = 45.0f;
};

struct RagdollBodyDescription {
    std::string Bone;
    std::string Tip;  // empty: use Length along the bone's own +Y
    float Length = 0.0f;
    RagdollShape Shape = RagdollShape::Capsule;
    float Radius = 0.0f;  // 0: RadiusScale × length
    float RadiusScale = 0.2f;
    glm::vec3 Size{0.0f};  // box; 0 components are taken as 0.5 × length
    float Mass = 1.0f;     // weight before normalising to TotalMass
    std::string Parent;    // empty for the root body
    RagdollJointDescription Joint;
    bool Push = false;
};

struct RagdollDescription {
    std::string Source;  // file name, for messages
    float TotalMass = 20.0f;
    std::vector<RagdollBodyDescription> Bodies;

    // Throws std::runtime_error naming the source and the JSON path of the bad field.
    static RagdollDescription FromJson(const std::string& text, const std::string& source);
    static RagdollDescription Load(const std::filesystem::path& file);
};

}  // namespace Engine::Physics
