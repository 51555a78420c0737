/*
 * Builds the shared humanoid skeleton at given proportions, hangs body parts on it and bakes poses
 * into animation clips. MakeRig comes first, since the other functions read the joints and nodes
 * it records; Part then fills a mesh that FinishBody moves into the model. A Pose holds a rotation
 * per bone, either as angles or as one solved by AimArms. AddCycle and AddKeyed turn poses into
 * keys, and each key is shifted vertically so that the lowest sole touches the ground.
 */
#include "Humanoid.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>

namespace ArtGen {

// Indexed by Bone, so the order must follow that enumeration.
const std::array<const char*, BoneCount> kBoneNames = {
    "Hips",       "Spine",  "Chest",      "Neck",       "Head",   "UpperArm_L",
    "LowerArm_L", "Hand_L", "UpperArm_R", "LowerArm_R", "Hand_R", "UpperLeg_L",
    "LowerLeg_L", "Foot_L", "UpperLeg_R", "LowerLeg_R", "Foot_R"};

// Width acts sideways on top of Scale, while Legs and Arms stretch only the bone lengths of their
// limbs.
HumanoidRig MakeRig(const std::string& name, const Proportions& p) {
    HumanoidRig rig;
    rig.Shape = p;
    ArtModel& m = rig.Model;
    m.Name = name;
    const float s = p.Scale, w = p.Width * p.Scale;
    const int root = m.AddNode(name, -1, glm::vec3(0.0f));
    rig.ModelNode = m.AddNode("Model", root, glm::vec3(0.0f));

    // Local offsets of each bone from its parent (the feet end on the ground: foot joint 0.075 up).
    const float legs = 0.42f * p.Legs + 0.40f * p.Legs;
    struct Def {
        Bone bone;
        Bone parent;
        glm::vec3 offset;
    };
    // BoneCount as the parent means none: the bone hangs from the Model node. With all proportions
    // at 1 the hips are at 0.075 + 0.06 + 0.82 = 0.955, and going down 0.06, 0.42 and 0.40 leaves
    // the foot joint at 0.075.
    const Def defs[] = {
        {Hips, BoneCount, {0.0f, (0.075f + 0.06f + legs) * s, 0.0f}},
        {Spine, Hips, {0.0f, 0.12f * s, 0.0f}},
        {Chest, Spine, {0.0f, 0.20f * s, 0.0f}},
        {Neck, Chest, {0.0f, 0.30f * s, 0.0f}},
        {Head, Neck, {0.0f, 0.07f * s, 0.0f}},
        {UpperArmL, Chest, {-0.27f * w, 0.24f * s, 0.0f}},
        {LowerArmL, UpperArmL, {0.0f, -0.30f * s * p.Arms, 0.0f}},
        {HandL, LowerArmL, {0.0f, -0.27f * s * p.Arms, 0.0f}},
        {UpperArmR, Chest, {0.27f * w, 0.24f * s, 0.0f}},
        {LowerArmR, UpperArmR, {0.0f, -0.30f * s * p.Arms, 0.0f}},
        {HandR, LowerArmR, {0.0f, -0.27f * s * p.Arms, 0.0f}},
        {UpperLegL, Hips, {-0.11f * w, -0.06f * s, 0.0f}},
        {LowerLegL, UpperLegL, {0.0f, -0.42f * s * p.Legs, 0.0f}},
        {FootL, LowerLegL, {0.0f, -0.40f * s * p.Legs, 0.0f}},
        {UpperLegR, Hips, {0.11f * w, -0.06f * s, 0.0f}},
        {LowerLegR, UpperLegR, {0.0f, -0.42f * s * p.Legs, 0.0f}},
        {FootR, LowerLegR, {0.0f, -0.40f * s * p.Legs, 0.0f}},
    };
    // A parent must come before its children in the table, because its node and joint position are
    // read here. Positions simply add up since the rest pose has no rotations. The rows must also
    // follow the order of Bone: Part binds vertices by bone number, which is used as the position
    // in m.Joints.
    for (const Def& d : defs) {
        const int parent = d.parent == BoneCount ? rig.ModelNode : rig.Nodes[d.parent];
        rig.Nodes[d.bone] = m.AddNode(kBoneNames[d.bone], parent, d.offset);
        rig.ParentBone[d.bone] = d.parent;
        rig.Joint[d.bone] = (d.parent == BoneCount ? glm::vec3(0.0f) : rig.Joint[d.parent]) + d.offset;
        m.Joints.push_back(rig.Nodes[d.bone]);
    }
    return rig;
}

void AddHealthBarAnchor(HumanoidRig& rig) {
    const float top = rig.Joint[Head].y + 0.4f * rig.Shape.Head * rig.Shape.Scale;
    // Node 0 is the root, so the anchor does not follow what happens to Model. With all
    // proportions at 1 the head joint is at 1.645, the top at 2.045 and the anchor at 2.345.
    rig.Model.AddNode("HealthBarAnchor", 0, {0.0f, top + 0.3f, 0.0f});
}

// Offset and size are given for an unscaled figure, relative to the bone's rest joint; the result
// is placed in model space. Width scales x and z but not y, and KeepWidth turns that off, leaving
// only Scale. A cylinder takes its diameter from size.x, ignores size.z and wins over a bevel.
void Part(HumanoidRig& rig, MeshBuilder& mesh, Bone bone, glm::vec3 offset, glm::vec3 size,
          std::uint32_t color, const PartOptions& o) {
    const float s = rig.Shape.Scale;
    const float w = o.KeepWidth ? s : rig.Shape.Width * s;
    const glm::vec3 k(w, s, w);
    mesh.SetJoint(bone);
    mesh.SetColor(color);
    const glm::vec3 center = rig.Joint[bone] + offset * k;
    const glm::vec3 scaled = size * k;
    if (o.Cylinder)
        mesh.Cylinder(center, scaled.x * 0.5f, scaled.y, o.Sides, o.Rotation);
    else if (o.Bevel > 0.0f)
        mesh.BevelBox(center, scaled, o.Bevel * s, o.Rotation);
    else
        mesh.Box(center, scaled, o.Rotation);
}

// Call it once the parts are in, as it takes the mesh out of the builder. rig.Mesh receives the
// index of the Body node, not of the mesh.
void FinishBody(HumanoidRig& rig, MeshBuilder& mesh) {
    ArtModel& m = rig.Model;
    m.Meshes.push_back(mesh.Take());
    rig.Mesh = m.AddNode("Body", rig.ModelNode, glm::vec3(0.0f));
    m.Nodes[static_cast<std::size_t>(rig.Mesh)].Mesh = static_cast<int>(m.Meshes.size()) - 1;
    m.Nodes[static_cast<std::size_t>(rig.Mesh)].Skinned = true;
}

// A solved rotation replaces the bone's angles entirely; the two are not combined.
glm::quat Pose::Rotation(int bone) const {
    return IsSolved[bone] ? Solved[bone] : Euler(Angles[bone].x, Angles[bone].y, Angles[bone].z);
}

// Walks the bones in index order, relying on each parent having a lower index than its children.
// HipsOffset is in unscaled units and is multiplied by the figure's scale here.
std::array<glm::mat4, BoneCount> BoneMatrices(const HumanoidRig& rig, const Pose& pose) {
    std::array<glm::mat4, BoneCount> world;
    for (int b = 0; b < BoneCount; ++b) {
        glm::vec3 t = rig.Model.Nodes[static_cast<std::size_t>(rig.Nodes[b])].Translation;
        if (b == Hips) t += pose.HipsOffset * rig.Shape.Scale;
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(pose.Rotation(b));
        world[b] = rig.ParentBone[b] == BoneCount ? local : world[rig.ParentBone[b]] * local;
    }
    return world;
}

namespace {

// The rotation turning the bone's hanging direction (-Y) onto `direction` by the shortest arc.
glm::quat HangToward(glm::vec3 direction) {
    return glm::rotation(glm::vec3(0.0f, -1.0f, 0.0f), glm::normalize(direction));
}

glm::vec3 Position(const glm::mat4& m) { return glm::vec3(m[3]); }

// A bone is as long as its child's offset from it, so the upper arm is measured by passing the
// lower arm.
float BoneLength(const HumanoidRig& rig, Bone child) {
    return glm::length(rig.Model.Nodes[static_cast<std::size_t>(rig.Nodes[child])].Translation);
}

}  // namespace

// Lift is in degrees above the horizontal, and directions are in model space. The solved shoulder
// rotations are relative to the chest as it is posed now, so set the hips, spine and chest before
// calling and solve again if they change. With no support reach the left arm keeps what the pose
// already holds.
void AimArms(const HumanoidRig& rig, Pose& pose, float lift, glm::vec3 elbowDirection, float supportReach) {
    const float s = rig.Shape.Scale;
    auto world = BoneMatrices(rig, pose);
    const glm::quat chest = glm::quat_cast(glm::mat3(world[Chest]));
    const glm::vec3 forward(0.0f, std::sin(glm::radians(lift)), std::cos(glm::radians(lift)));

    // Gun arm: the upper arm toward the elbow, the forearm along the aim.
    const glm::quat upperWorld = HangToward(elbowDirection);
    const glm::quat lowerWorld = HangToward(forward);  // shortest arc from -Y keeps the gun upright
    // Each local rotation is the wanted world rotation with the parent's taken off: the chest for
    // the upper arm, the upper arm for the forearm.
    pose.Solved[UpperArmR] = glm::inverse(chest) * upperWorld;
    pose.Solved[LowerArmR] = glm::inverse(upperWorld) * lowerWorld;
    pose.Solved[HandR] = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    pose.IsSolved[UpperArmR] = pose.IsSolved[LowerArmR] = pose.IsSolved[HandR] = true;
    if (supportReach <= 0.0f) return;

    // Support arm: two-bone reach for a point under the gun, elbow down and out.
    world = BoneMatrices(rig, pose);
    const glm::vec3 grip = Position(world[HandR]) + forward * (0.09f * s);
    const glm::vec3 target = grip + forward * (supportReach * s) + glm::vec3(0.0f, 0.04f * s, 0.0f);
    const glm::vec3 shoulder = Position(world[UpperArmL]);
    const float upper = BoneLength(rig, LowerArmL), lower = BoneLength(rig, HandL) + 0.05f * s;
    glm::vec3 toTarget = target - shoulder;
    // Keeps the distance within what a triangle of the two bones allows. With lengths 0.30 and
    // 0.32 that is 0.021 to 0.619, so for a target 0.7 away the arm goes almost straight and stops
    // short.
    const float d = std::clamp(glm::length(toTarget), std::abs(upper - lower) + 1e-3f, upper + lower - 1e-3f);
    toTarget = glm::normalize(toTarget);
    glm::vec3 pole = glm::vec3(-0.6f, -1.0f, 0.0f);
    // Removing the part along the target leaves a bend direction at right angles to the
    // shoulder-to-target line.
    pole = glm::normalize(pole - toTarget * glm::dot(pole, toTarget));
    // Law of cosines for the angle at the shoulder. With bones of 0.30 and 0.32 and a distance of
    // 0.5 the cosine is 0.2376 / 0.3 = 0.792, about 38 degrees off the line to the target.
    const float cosA = (upper * upper + d * d - lower * lower) / (2.0f * upper * d);
    const float a = std::acos(std::clamp(cosA, -1.0f, 1.0f));
    const glm::vec3 elbow = shoulder + upper * (std::cos(a) * toTarget + std::sin(a) * pole);
    const glm::quat leftUpper = HangToward(elbow - shoulder);
    const glm::quat leftLower = HangToward(shoulder + toTarget * d - elbow);
    pose.Solved[UpperArmL] = glm::inverse(chest) * leftUpper;
    pose.Solved[LowerArmL] = glm::inverse(leftUpper) * leftLower;
    pose.Solved[HandL] = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    pose.IsSolved[UpperArmL] = pose.IsSolved[LowerArmL] = pose.IsSolved[HandL] = true;
}

namespace {

// Makes one empty track per bone, so that a bone's number is also its track index, as AddKey
// expects. Hips come first, and the writer keeps all keys of the first track.
ArtClip TracksFor(const HumanoidRig& rig, const std::string& name) {
    ArtClip clip;
    clip.Name = name;
    for (int b = 0; b < BoneCount; ++b) {
        ArtTrack t;
        t.Node = rig.Nodes[b];
        clip.Tracks.push_back(t);
    }
    return clip;
}

// Lowest point of the soles in the pose, from the bones' model matrices.
float LowestSole(const HumanoidRig& rig, const Pose& pose) {
    const auto world = BoneMatrices(rig, pose);
    float low = 1e9f;
    // The corners of the soles' flat faces: the feet are bevelled boxes about 0.16 x 0.11 x 0.29,
    // centred 0.05 ahead of the ankle (see the bodies), bevel 0.02.
    const float s = rig.Shape.Scale, w = rig.Shape.Width * s, b = 0.02f * s;
    // Tests four corners on each foot. The height of -0.075 undoes the ankle's rest height, so an
    // unposed figure gives 0.
    for (Bone foot : {FootL, FootR})
        for (float x : {-0.08f * w + b, 0.08f * w - b})
            for (float z : {-0.095f * w + b, 0.195f * w - b})
                low = std::min(low, (world[foot] * glm::vec4(x, -0.075f * s, z, 1.0f)).y);
    return low;
}

void AddKey(const HumanoidRig& rig, ArtClip& clip, float time, Pose pose) {
    // Shifts the whole body by moving the hips, up or down, so that no key floats or sinks. The
    // sole height is in scaled units and HipsOffset is not, hence the division: 0.064 too low at
    // scale 1.28 adds 0.05. The pose is a copy, so the caller's stays untouched.
    pose.HipsOffset.y -= LowestSole(rig, pose) / rig.Shape.Scale;
    for (int b = 0; b < BoneCount; ++b) {
        ArtTrack& t = clip.Tracks[static_cast<std::size_t>(b)];
        t.Times.push_back(time);
        t.Rotations.push_back(pose.Rotation(b));
        // The other bones only rotate, so their translations stay at the rest offsets.
        if (b == Hips)
            t.Translations.push_back(rig.Model.Nodes[static_cast<std::size_t>(rig.Nodes[Hips])].Translation +
                                     pose.HipsOffset * rig.Shape.Scale);
    }
}

}  // namespace

// Writes keys + 1 keys, the last with phase 0 again so that the loop closes without a jump. With 8
// keys over 0.8 s, k = 8 lands at 0.8 s with phase 8 % 8 = 0. keys must be above zero, and the
// pose function gets phases from 0 up to but not including 1.
void AddCycle(HumanoidRig& rig, const std::string& name, float duration, int keys,
              const std::function<Pose(float)>& pose) {
    ArtClip clip = TracksFor(rig, name);
    for (int k = 0; k <= keys; ++k) {
        const float phase = static_cast<float>(k % keys) / static_cast<float>(keys);
        AddKey(rig, clip, duration * static_cast<float>(k) / static_cast<float>(keys), pose(phase));
    }
    rig.Model.Clips.push_back(std::move(clip));
}

// Times are in seconds and must be given in ascending order, since the writer takes the first and
// last as the track's range.
void AddKeyed(HumanoidRig& rig, const std::string& name, const std::vector<std::pair<float, Pose>>& keys) {
    ArtClip clip = TracksFor(rig, name);
    for (const auto& [time, pose] : keys) AddKey(rig, clip, time, pose);
    rig.Model.Clips.push_back(std::move(clip));
}

}  // namespace ArtGen
