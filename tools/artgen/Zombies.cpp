// The enemies: four kinds of zombie on the survivors' rig, greenish-grey with torn clothes, told
// apart by size and build. Each has one clip set (Idle, Walk, Attack) paced to its kind.
#include "Catalog.h"
#include "Humanoid.h"

#include <cmath>

namespace ArtGen {

namespace {

// BuildZombies fills this by position, so the order of the fields matters: swapping two colours or
// two floats would still compile and give a wrong zombie.
struct Kind {
    const char* Name;
    Proportions Shape;
    std::uint32_t Skin, Shirt, Pants, Eyes, Accent;
    float WalkCycle;     // seconds per stride pair
    float Swing;         // leg swing, degrees
    float Lean;          // forward lean of the chest, degrees
    float AttackLength;  // seconds
    bool Belly;
};

// Hangs every box on a bone, with offsets measured from that bone, and hands the mesh to the rig
// in FinishBody once the last part is in.
void Body(HumanoidRig& rig, const Kind& k) {
    MeshBuilder m(std::string(k.Name) + "_Body", true);
    const float h = rig.Shape.Head;
    const std::uint32_t dark = 0x2B2A22;
    // Scales offset and size together by the kind's head size, so the face stays on the skull. At
    // 1.3 the skull's front moves from 0.19 to 0.247 and the centre of the eyes from 0.195 to
    // 0.2535.
    auto headPart = [&](glm::vec3 off, glm::vec3 size, std::uint32_t color, float bevel = 0.0f) {
        Part(rig, m, Head, off * h, size * h, color, {bevel, MeshBuilder::Identity(), true});
    };
    Part(rig, m, Hips, {0, -0.02f, 0}, {0.36f, 0.2f, 0.23f}, k.Pants, {0.03f});
    // The belly is 0.32 deep and pushed 0.04 forward, against 0.19 deep and centred for the other
    // kinds.
    if (k.Belly) {
        Part(rig, m, Spine, {0, 0.08f, 0.04f}, {0.42f, 0.3f, 0.32f}, k.Skin, {0.06f});
        Part(rig, m, Chest, {0, 0.14f, 0}, {0.52f, 0.34f, 0.31f}, k.Shirt, {0.06f});
    } else {
        Part(rig, m, Spine, {0, 0.1f, 0}, {0.32f, 0.2f, 0.19f}, k.Skin);  // the shirt is torn off the belly
        Part(rig, m, Chest, {0, 0.15f, 0}, {0.45f, 0.32f, 0.26f}, k.Shirt, {0.04f});
    }
    // Rags hanging off the shirt, a wound, and a shoulder bone showing through.
    Part(rig, m, Chest, {-0.12f, -0.03f, 0.12f}, {0.12f, 0.1f, 0.03f}, k.Shirt, {0.0f, Euler(0, 0, 12)});
    Part(rig, m, Chest, {0.14f, -0.05f, -0.1f}, {0.1f, 0.12f, 0.03f}, k.Shirt, {0.0f, Euler(0, 0, -15)});
    Part(rig, m, Chest, {0.1f, 0.2f, 0.135f}, {0.1f, 0.08f, 0.02f}, 0x7A2620);
    Part(rig, m, Chest, {-0.17f, 0.26f, -0.05f}, {0.08f, 0.05f, 0.08f}, k.Accent);
    Part(rig, m, Neck, {0, 0.04f, 0}, {0.13f, 0.1f, 0.13f}, k.Skin,
         {0.0f, MeshBuilder::Identity(), false, true, 5});
    headPart({0, 0.18f, 0.02f}, {0.34f, 0.36f, 0.34f}, k.Skin, 0.04f);
    // The skull's front is at z 0.19. Eyes and mouth are centred at 0.195 and 0.02 thick, so they
    // stand out by 0.015 and do not flicker against the skin. The eyes differ in size and height
    // on purpose of looking uneven.
    headPart({-0.08f, 0.22f, 0.195f}, {0.07f, 0.06f, 0.02f}, k.Eyes);
    headPart({0.08f, 0.2f, 0.195f}, {0.06f, 0.07f, 0.02f}, k.Eyes);
    headPart({0, 0.08f, 0.195f}, {0.16f, 0.06f, 0.02f}, dark);         // open mouth
    headPart({0.05f, 0.36f, -0.02f}, {0.18f, 0.04f, 0.2f}, 0x4A4A3A);  // patchy hair
    headPart({-0.1f, 0.35f, 0.07f}, {0.08f, 0.03f, 0.1f}, 0x7A2620);   // scalp wound
    // Side 0 is left and 1 is right. The sides are dressed differently: the left arm has a sleeve
    // and the left foot is bare, while the right arm and shin are bare and the right foot is shod.
    for (int side = 0; side < 2; ++side) {
        const Bone upper = side ? UpperArmR : UpperArmL, lower = side ? LowerArmR : LowerArmL;
        const Bone hand = side ? HandR : HandL;
        Part(rig, m, upper, {0, -0.14f, 0}, {0.14f, 0.32f, 0.14f}, side ? k.Skin : k.Shirt, {0.02f});
        Part(rig, m, lower, {0, -0.13f, 0}, {0.12f, 0.28f, 0.12f}, k.Skin, {0.02f});
        Part(rig, m, hand, {0, -0.08f, 0.01f}, {0.15f, 0.17f, 0.13f}, k.Skin, {0.025f});
        const Bone ul = side ? UpperLegR : UpperLegL, ll = side ? LowerLegR : LowerLegL,
                   foot = side ? FootR : FootL;
        Part(rig, m, ul, {0, -0.21f, 0}, {0.17f, 0.44f, 0.18f}, k.Pants, {0.02f});
        // One trouser leg is torn off below the knee.
        Part(rig, m, ll, {0, -0.2f, 0}, {0.14f, 0.42f, 0.15f}, side ? k.Skin : k.Pants, {0.02f});
        // The torn hem, 0.01 wider than the shin on each side so that it wraps around it.
        if (side) Part(rig, m, ll, {0, -0.03f, 0}, {0.16f, 0.07f, 0.17f}, k.Pants);
        Part(rig, m, foot, {0, -0.02f, 0.05f}, {0.16f, 0.11f, 0.28f}, side ? 0x4A3B2C : k.Skin, {0.02f});
    }
    FinishBody(rig, m);
}

// Takes the phase in whole turns, not radians: Wave(0.25) is 1 and Wave(1) is back at 0. Poses
// made from whole multiples of t therefore join up when a clip loops.
float Wave(float phase, float shift = 0.0f) { return std::sin((phase + shift) * 6.2831853f); }

// The base pose of all three clips; callers then overwrite single angles. Spine and chest share
// the lean 40 to 60, and neck and head each take back 30 percent so the face stays up. With a lean
// of 28 the bends are 11.2, 16.8, -8.4 and -8.4, leaving the head 11.2 degrees forward.
Pose Hunch(const Kind& k, float t) {
    Pose p;
    p.Angles[Spine].x = k.Lean * 0.4f;
    p.Angles[Chest].x = k.Lean * 0.6f;
    p.Angles[Neck].x = -k.Lean * 0.3f;
    p.Angles[Head] = {-k.Lean * 0.3f, 0.0f, 10.0f + 4.0f * Wave(t)};
    return p;
}

void Clips(HumanoidRig& rig, const Kind& k) {
    AddCycle(rig, "Idle", 2.4f, 8, [&](float t) {
        Pose p = Hunch(k, t);
        p.Angles[Chest].z = 4.0f * Wave(t);
        p.Angles[UpperArmL] = {-18.0f + 5.0f * Wave(t), 0.0f, -6.0f};
        p.Angles[UpperArmR] = {-12.0f - 5.0f * Wave(t), 0.0f, 8.0f};
        p.Angles[LowerArmL].x = -20.0f;
        p.Angles[LowerArmR].x = -12.0f;
        p.Angles[UpperLegL].z = -4.0f;
        p.Angles[UpperLegR] = {-6.0f, 0.0f, 5.0f};
        p.Angles[LowerLegR].x = 8.0f;
        // Moves between 0 and -0.02, so breathing only sinks the hips and never lifts them above
        // rest.
        p.HipsOffset.y = -0.01f - 0.01f * Wave(t);
        return p;
    });
    AddCycle(rig, "Walk", k.WalkCycle, 8, [&](float t) {
        // At double phase the head sways twice per stride pair, once for each step.
        Pose p = Hunch(k, t * 2.0f);
        const float s = Wave(t);
        // A dragging stride: the right leg swings less than the left.
        p.Angles[UpperLegL].x = -k.Swing * s;
        p.Angles[UpperLegR].x = k.Swing * 0.7f * s;
        // The knee wave runs 0.15 of a turn ahead of the leg, so the left knee bends most, 55
        // degrees, at t 0.1, before the thigh is fully forward at 0.25. The clamp keeps the other
        // half of the cycle at 10 degrees instead of bending the knee backwards.
        p.Angles[LowerLegL].x = 10.0f + 45.0f * std::max(0.0f, Wave(t, 0.15f));
        p.Angles[LowerLegR].x = 10.0f + 30.0f * std::max(0.0f, -Wave(t, 0.15f));
        // The chest turns against the hips, 6 degrees to their 8, so the upper body stays almost
        // square to the front.
        p.Angles[Hips] = {0.0f, 8.0f * s, 5.0f * s};
        p.Angles[Chest].y = -6.0f * s;
        // Arms reaching forward for the survivor.
        p.Angles[UpperArmL] = {-80.0f + 8.0f * s, 0.0f, 6.0f};
        p.Angles[UpperArmR] = {-72.0f - 8.0f * s, 0.0f, -4.0f};
        p.Angles[LowerArmL].x = -12.0f;
        p.Angles[LowerArmR].x = -22.0f;
        // The absolute value gives two dips per cycle, one for each step, between 0 and -0.04.
        p.HipsOffset.y = -0.04f * std::abs(std::cos(t * 6.2831853f));
        return p;
    });
    // One attack key with both arms moving alike. The chest angle replaces the one from Hunch, so
    // it must be set after that call; passing k.Lean * 0.6 restores the normal stoop.
    auto swipe = [&](float armX, float chestX, float lowerX) {
        Pose p = Hunch(k, 0.0f);
        p.Angles[Chest].x = chestX;
        p.Angles[UpperArmL] = {armX, 0.0f, 10.0f};
        p.Angles[UpperArmR] = {armX, 0.0f, -10.0f};
        p.Angles[LowerArmL].x = lowerX;
        p.Angles[LowerArmR].x = lowerX;
        p.Angles[UpperLegL].x = -15.0f;
        p.Angles[UpperLegR].x = 10.0f;
        p.Angles[LowerLegL].x = 15.0f;
        return p;
    };
    const float L = k.AttackLength;
    // Key times are fractions of the length, so each kind keeps the same rhythm: with a length of
    // 0.6 the arms are highest at 0.228 s and down at 0.33 s. The last key repeats the first, so
    // the clip ends in the pose it began with.
    AddKeyed(rig, "Attack",
             {{0.0f, swipe(-75.0f, k.Lean * 0.6f, -15.0f)},
              {0.38f * L, swipe(-160.0f, -8.0f, -30.0f)},
              {0.55f * L, swipe(-35.0f, k.Lean + 18.0f, -5.0f)},
              {0.75f * L, swipe(-30.0f, k.Lean + 14.0f, -10.0f)},
              {L, swipe(-75.0f, k.Lean * 0.6f, -15.0f)}});
}

}  // namespace

std::vector<ArtModel> BuildZombies() {
    const Kind kinds[] = {
        {"ZombieWalker",
         {1.0f, 1.0f, 1.1f, 1.1f, 1.05f, 1.0f},
         0x8FA77A,
         0x3E6D9C,
         0x5B4A3A,
         0xF2E85A,
         0xE8E2C8,
         1.2f,
         24.0f,
         18.0f,
         1.0f,
         false},
        {"ZombieRunner",
         {1.04f, 0.82f, 1.0f, 1.0f, 1.1f, 1.05f},
         0xA6B88C,
         0xC0392B,
         0x2F3A4A,
         0xFF5A3C,
         0xE8E2C8,
         0.62f,
         42.0f,
         28.0f,
         0.7f,
         false},
        {"ZombieHeavy",
         {1.28f, 1.5f, 0.9f, 1.35f, 1.05f, 0.9f},
         0x6E8A5A,
         0xD9D2B8,
         0x4E5F7A,
         0xFF7A2A,
         0x9A8F70,
         1.5f,
         18.0f,
         12.0f,
         1.3f,
         true},
        {"ZombieSmall",
         {0.62f, 1.0f, 1.3f, 1.2f, 0.95f, 0.95f},
         0x9DB37E,
         0xF2B51D,
         0x6B4F8A,
         0xFF4A4A,
         0xF2B51D,
         0.5f,
         34.0f,
         20.0f,
         0.6f,
         false},
    };
    std::vector<ArtModel> out;
    for (const Kind& k : kinds) {
        HumanoidRig rig = MakeRig(k.Name, k.Shape);
        // Hung on the model node and not on the chest bone, so the stoop and the swipes do not
        // carry it along. The 0.12 above the chest joint grows with the kind's scale.
        rig.Model.AddNode("AimPoint", rig.ModelNode,
                          {0.0f, rig.Joint[Chest].y + 0.12f * k.Shape.Scale, 0.0f});
        AddHealthBarAnchor(rig);
        Body(rig, k);
        Clips(rig, k);
        // Moves the model out of the rig, so this has to stay the last use of it.
        out.push_back(std::move(rig.Model));
    }
    return out;
}

}  // namespace ArtGen
