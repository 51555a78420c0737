#pragma once
// The one humanoid skeleton shared by survivors and zombies, the chunky body built on it (each
// part a box rigidly bound to one bone) and clip authoring by poses of Euler angles per bone.

#include "ArtModel.h"
#include "MeshBuilder.h"

#include <array>
#include <functional>

namespace ArtGen {

enum Bone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    UpperArmL,
    LowerArmL,
    HandL,
    UpperArmR,
    LowerArmR,
    HandR,
    UpperLegL,
    LowerLegL,
    FootL,
    UpperLegR,
    LowerLegR,
    FootR,
    BoneCount
};

// Node names of the bones, in Bone order (also the skin's joint order).
extern const std::array<const char*, BoneCount> kBoneNames;

struct Proportions {
    float Scale = 1.0f;  // overall height factor (1: about 1.75 m to the top of the head)
    float Width = 1.0f;  // girth of torso and limbs
    float Head = 1.0f;   // head size
    float Hands = 1.0f;
    float Arms = 1.0f;  // arm length
    float Legs = 1.0f;  // leg length
};

struct HumanoidRig {
    ArtModel Model;
    Proportions Shape;
    std::array<int, BoneCount> Nodes{};        // node index of each bone
    std::array<int, BoneCount> ParentBone{};   // BoneCount for the hips
    std::array<glm::vec3, BoneCount> Joint{};  // model-space joint positions in the rest pose
    int ModelNode = -1;
    int Mesh = -1;
};

// Root <name> > Model > Hips ..., the skinned mesh node "Body" under Model. Bones rest with
// identity rotations (arms hanging), so clip angles read as plain bends.
HumanoidRig MakeRig(const std::string& name, const Proportions& shape);

// Adds "HealthBarAnchor" under the root, a little above the top of the head: where the unit's
// health bar floats. Under the root, not Model, so mirroring or dropping the model leaves it be.
void AddHealthBarAnchor(HumanoidRig& rig);

// Appends a body part bound to `bone`: offset and size are in metres at Scale 1, scaled with
// the rig (Width applies to x and z unless `keepWidth`).
struct PartOptions {
    float Bevel = 0.0f;
    glm::quat Rotation = MeshBuilder::Identity();
    bool KeepWidth = false;
    bool Cylinder = false;  // low-poly cylinder along the bone's Y, radius = size.x / 2
    int Sides = 6;
};
void Part(HumanoidRig& rig, MeshBuilder& mesh, Bone bone, glm::vec3 offset, glm::vec3 size,
          std::uint32_t color, const PartOptions& options = {});
// Finishes the body mesh: stores it and binds it to the rig's skin.
void FinishBody(HumanoidRig& rig, MeshBuilder& mesh);

// Bone rotations as Euler degrees (or as a rotation outright, where Solved is set), and the
// hips' offset from rest (metres at Scale 1).
struct Pose {
    std::array<glm::vec3, BoneCount> Angles{};
    std::array<glm::quat, BoneCount> Solved{};
    std::array<bool, BoneCount> IsSolved{};
    glm::vec3 HipsOffset{0.0f};

    glm::quat Rotation(int bone) const;
};

// Model matrices of the bones in a pose.
std::array<glm::mat4, BoneCount> BoneMatrices(const HumanoidRig& rig, const Pose& pose);

// Puts the gun arm (right) into an aim: the forearm, and with it the hand socket and the gun,
// points ahead and `lift` degrees up, the elbow below and behind. With `supportReach` > 0 the
// left hand reaches for the gun that far ahead of the grip (a two-handed hold). Solved after
// the rest of the pose, so a lean or twist of the chest is taken into account.
void AimArms(const HumanoidRig& rig, Pose& pose, float lift, glm::vec3 elbowDirection, float supportReach);

// Every key of a clip is grounded: the hips move up or down so the lower foot rests on y = 0
// (a stride's bent knees and a lean would otherwise sink or float the feet).
//
// A looping clip: `keys` + 1 keys evenly over the duration, pose(phase in [0, 1]); the last key
// repeats the first so the loop is seamless.
void AddCycle(HumanoidRig& rig, const std::string& name, float duration, int keys,
              const std::function<Pose(float)>& pose);
// A clip through given poses at given times (seconds, ascending, first at 0).
void AddKeyed(HumanoidRig& rig, const std::string& name, const std::vector<std::pair<float, Pose>>& keys);

}  // namespace ArtGen
