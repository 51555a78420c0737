// The playable survivors: one humanoid rig, told apart by hats, shirts and packs that read from
// a camera high behind them. Clips come in two sets for the two ways of holding a gun.
#include "Catalog.h"
#include "Humanoid.h"

#include <cmath>

namespace ArtGen {

namespace {

// BuildHead shapes each kind in its switch, which has no default, so a new kind needs a case
// there. MedicCap also puts the cross on the backpack in MakeSurvivor.
enum class Hat { BrimHat, HardHat, MedicCap, Helmet, Hood };

// BuildSurvivors fills this by position. The seven colours in a row share one type, so reordering
// them would still compile and quietly swap colours.
struct Outfit {
    const char* Name;
    std::uint32_t Skin, Hair, Shirt, Sleeves, Pants, Shoes, Accent;
    Hat HatKind;
    std::uint32_t HatColor;
    bool Backpack, Beard, ShortSleeves;
};

constexpr std::uint32_t kEyes = 0x2A2320;
constexpr std::uint32_t kWhite = 0xF4F1EA;
constexpr std::uint32_t kCrossRed = 0xD6332B;

void BuildHead(HumanoidRig& rig, MeshBuilder& m, const Outfit& o) {
    const float h = rig.Shape.Head;
    auto P = [&](glm::vec3 off, glm::vec3 size, std::uint32_t color, float bevel = 0.0f) {
        // Offset and size both grow by the head factor, so the head keeps its layout: at 1.3 the
        // 0.36 wide skull becomes 0.468. KeepWidth is true so the body's girth does not widen it
        // again. The bevel is not multiplied by the head factor.
        Part(rig, m, Bone::Head, off * h, size * h, color, {bevel, MeshBuilder::Identity(), true});
    };
    P({0, 0.19f, 0.01f}, {0.36f, 0.38f, 0.36f}, o.Skin, 0.04f);
    // The skull's front is at z = 0.19 and the eyes span 0.18 to 0.20, so they are half sunk and
    // stand out by 0.01.
    P({-0.08f, 0.21f, 0.19f}, {0.055f, 0.075f, 0.02f}, kEyes);
    P({0.08f, 0.21f, 0.19f}, {0.055f, 0.075f, 0.02f}, kEyes);
    P({0, 0.14f, 0.2f}, {0.06f, 0.07f, 0.04f}, o.Skin);
    // The hair covers the skull's top and back on every head, reaching y = 0.42; the hat is then
    // placed over it.
    P({0, 0.385f, 0.0f}, {0.38f, 0.07f, 0.38f}, o.Hair);
    P({0, 0.27f, -0.175f}, {0.38f, 0.22f, 0.05f}, o.Hair);
    if (o.Beard) P({0, 0.07f, 0.18f}, {0.32f, 0.13f, 0.06f}, 0xC9C5BC);
    switch (o.HatKind) {
        case Hat::BrimHat:
            P({0, 0.45f, 0}, {0.3f, 0.14f, 0.3f}, o.HatColor, 0.03f);
            P({0, 0.39f, 0}, {0.62f, 0.035f, 0.62f}, o.HatColor);
            P({0, 0.405f, 0}, {0.31f, 0.03f, 0.31f}, o.Accent);
            break;
        case Hat::HardHat:
            P({0, 0.43f, 0}, {0.42f, 0.15f, 0.44f}, o.HatColor, 0.05f);
            P({0, 0.37f, 0.22f}, {0.42f, 0.03f, 0.14f}, o.HatColor);
            P({0, 0.51f, 0}, {0.08f, 0.02f, 0.4f}, o.Accent);
            break;
        case Hat::MedicCap:
            P({0, 0.41f, 0}, {0.4f, 0.09f, 0.4f}, o.HatColor, 0.02f);
            // Two crossed bars make the cross, resting slightly above the cap's top at y = 0.455.
            P({0, 0.46f, 0}, {0.24f, 0.015f, 0.08f}, kCrossRed);
            P({0, 0.46f, 0}, {0.08f, 0.015f, 0.24f}, kCrossRed);
            break;
        case Hat::Helmet:
            P({0, 0.43f, -0.01f}, {0.45f, 0.17f, 0.46f}, o.HatColor, 0.06f);
            P({0, 0.355f, 0}, {0.47f, 0.03f, 0.48f}, o.Accent);
            break;
        case Hat::Hood:
            // A plate behind the hair and a slab over it; the front is left open so the face
            // shows.
            P({0, 0.27f, -0.2f}, {0.42f, 0.34f, 0.07f}, o.HatColor, 0.02f);
            P({0, 0.42f, -0.02f}, {0.42f, 0.07f, 0.42f}, o.HatColor, 0.02f);
            break;
    }
}

// Builds the rig first, since the nodes and parts below need its bones and joints, then fills one
// skinned mesh part by part. FinishBody stores that mesh, so it has to follow the last Part. Clips
// are added separately.
HumanoidRig MakeSurvivor(const Outfit& o) {
    // Positional values in the order of Proportions: height 1, girth 1.05, head 1.3, hands 1.35,
    // arms 1 and legs 0.95.
    HumanoidRig rig = MakeRig(o.Name, {1.0f, 1.05f, 1.3f, 1.35f, 1.0f, 0.95f});
    // The arms hang at rest, so the hand's -Y runs on along the arm. The quarter turn about X maps
    // the socket's +Z onto that direction, so it points ahead once the forearm does.
    const int socket =
        rig.Model.AddNode("WeaponSocket", rig.Nodes[HandR], {0.0f, -0.09f, 0.02f}, Euler(90.0f, 0.0f, 0.0f));
    (void)socket;
    // Hangs from the model node, not from the chest bone, so breathing, leaning and recoil do not
    // move it. Its height comes from the chest's rest position.
    rig.Model.AddNode("AimPoint", rig.ModelNode, {0.0f, rig.Joint[Chest].y + 0.12f, 0.0f});
    AddHealthBarAnchor(rig);
    MeshBuilder m(std::string(o.Name) + "_Body", true);
    const float hs = rig.Shape.Hands;
    Part(rig, m, Hips, {0, -0.02f, 0}, {0.36f, 0.2f, 0.23f}, o.Pants, {0.03f});
    Part(rig, m, Hips, {0, 0.07f, 0}, {0.37f, 0.05f, 0.24f}, 0x3B2A1E);  // belt
    Part(rig, m, Spine, {0, 0.1f, 0}, {0.34f, 0.2f, 0.21f}, o.Shirt);
    Part(rig, m, Chest, {0, 0.15f, 0}, {0.46f, 0.32f, 0.27f}, o.Shirt, {0.05f});
    Part(rig, m, Chest, {0, 0.28f, 0.02f}, {0.22f, 0.06f, 0.2f}, o.Accent);  // collar
    if (o.Backpack) {
        Part(rig, m, Chest, {0, 0.12f, -0.2f}, {0.34f, 0.36f, 0.14f}, o.Accent, {0.04f});
        if (o.HatKind == Hat::MedicCap) {
            // The pack's back face is at z = -0.27 and the cross reaches -0.285, so it stands out
            // 0.015. It needs both the pack and the medic's cap.
            Part(rig, m, Chest, {0, 0.13f, -0.275f}, {0.18f, 0.06f, 0.02f}, kCrossRed);
            Part(rig, m, Chest, {0, 0.13f, -0.275f}, {0.06f, 0.18f, 0.02f}, kCrossRed);
        }
    }
    // The last two options ask for a six-sided cylinder, whose radius is half of size.x, 0.065
    // before scaling.
    Part(rig, m, Neck, {0, 0.04f, 0}, {0.13f, 0.1f, 0.13f}, o.Skin,
         {0.0f, MeshBuilder::Identity(), false, true, 6});
    BuildHead(rig, m, o);
    // Both sides share the same numbers: the offsets have x = 0, so choosing the bone is enough to
    // place a part left or right.
    for (int side = 0; side < 2; ++side) {
        const Bone upper = side ? UpperArmR : UpperArmL, lower = side ? LowerArmR : LowerArmL;
        const Bone hand = side ? HandR : HandL;
        // The bone starts at the joint and the limb hangs down from it, hence the negative
        // offsets. The box spans y = 0.02 to -0.30, starting a little above the joint so a bend
        // does not open a gap.
        Part(rig, m, upper, {0, -0.14f, 0}, {0.15f, 0.32f, 0.15f}, o.Sleeves, {0.03f});
        Part(rig, m, lower, {0, -0.13f, 0}, {0.13f, 0.28f, 0.13f}, o.ShortSleeves ? o.Skin : o.Sleeves,
             {0.02f});
        Part(rig, m, hand, {0, -0.07f, 0}, glm::vec3(0.15f) * hs, o.Skin,
             {0.03f, MeshBuilder::Identity(), true});
        const Bone ul = side ? UpperLegR : UpperLegL, ll = side ? LowerLegR : LowerLegL,
                   foot = side ? FootR : FootL;
        Part(rig, m, ul, {0, -0.21f, 0}, {0.17f, 0.44f, 0.18f}, o.Pants, {0.02f});
        Part(rig, m, ll, {0, -0.2f, 0}, {0.15f, 0.42f, 0.16f}, o.Pants, {0.02f});
        Part(rig, m, ll, {0, -0.36f, 0}, {0.165f, 0.1f, 0.175f}, o.Shoes);  // boot tops
        Part(rig, m, foot, {0, -0.02f, 0.05f}, {0.17f, 0.11f, 0.3f}, o.Shoes, {0.025f});
    }
    FinishBody(rig, m);
    return rig;
}

// A sine with the phase in whole turns: Wave(0.25) is 1, and phases 0 and 1 give the same value,
// which lets the cycles close.
float Wave(float phase, float shift = 0.0f) { return std::sin((phase + shift) * 6.2831853f); }

// Legs of a walk; `swing` is the hip swing and `knee` the most the swinging knee bends, degrees.
void WalkLegs(Pose& p, float phase, float swing, float knee = 40.0f) {
    // A negative X angle swings a hanging leg forward, so at phase 0.25 the left leg is furthest
    // ahead and the right furthest back. These lines assign and do not add, so a clip must call
    // this before its own changes.
    const float s = Wave(phase);
    p.Angles[UpperLegL].x = -swing * s;
    p.Angles[UpperLegR].x = swing * s;
    // The shift makes the left knee bend most at phase 0.1, while that leg is swinging forward;
    // below zero the wave is cut off and only the steady 8 degrees remain. The right knee takes
    // the negative half, half a cycle later. With knee = 58 the most is 66 degrees.
    p.Angles[LowerLegL].x = 8.0f + knee * std::max(0.0f, Wave(phase, 0.15f));
    p.Angles[LowerLegR].x = 8.0f + knee * std::max(0.0f, -Wave(phase, 0.15f));
    p.Angles[FootL].x = swing * 0.3f * s;
    p.Angles[FootR].x = -swing * 0.3f * s;
    // The chest turns against the hips, as in a natural stride.
    p.Angles[Hips].y = 6.0f * s;
    p.Angles[Chest].y = -9.0f * s;
    p.HipsOffset.y = -0.035f * std::abs(std::cos(phase * 6.2831853f)) + 0.01f;
}

// The arms in a one-handed aim: the gun arm stretched out ahead, `lift` degrees up (recoil).
// Called last, once the chest has its lean and twist.
void OneHandAim(const HumanoidRig& rig, Pose& p, float lift) {
    // A support reach of 0 asks for no second hand on the gun, so the left arm keeps the angles
    // the clip gave it.
    AimArms(rig, p, lift, {-0.1f, -0.45f, 1.0f}, 0.0f);
}

// Two hands on a long gun: the grip hand low at the hip line, the other hand under the barrel.
void TwoHandAim(const HumanoidRig& rig, Pose& p, float lift) {
    // Adds to the twist a clip has already set, and must come before AimArms, which solves the
    // arms from the finished chest. The head turns back 10 of the 12 degrees to keep looking
    // nearly ahead.
    p.Angles[Chest].y += 12.0f;
    p.Angles[Head].y -= 10.0f;
    AimArms(rig, p, lift, {-0.15f, -0.9f, 0.35f}, 0.42f);
}

// Adds an idle, a walk and an attack for each of the two holds. The poses follow one order: legs
// and body first, the aim last. In the cycles each wave completes a whole number of turns over the
// phase, so the last key matches the first.
void AddClips(HumanoidRig& rig) {
    // One-handed (pistol, SMG).
    AddCycle(rig, "OneHanded_Idle", 2.0f, 8, [&rig](float t) {
        Pose p;
        // Breathing sways the chest between 0 and 4 degrees; the head takes the opposite swing and
        // stays steady.
        p.Angles[Chest].x = 2.0f + 2.0f * Wave(t);
        p.Angles[Head].x = -2.0f * Wave(t);
        p.Angles[UpperArmL] = {4.0f + 3.0f * Wave(t), 0.0f, -7.0f};
        p.Angles[LowerArmL].x = -12.0f;
        p.Angles[UpperLegL].z = -3.0f;
        p.Angles[UpperLegR].z = 3.0f;
        p.HipsOffset.y = -0.008f * (1.0f - Wave(t)) * 0.5f;
        OneHandAim(rig, p, -6.0f + 1.5f * Wave(t));  // resting a little low
        return p;
    });
    // The character crosses the ground at about 6 m/s: a long, quick stride, a jog more than a
    // walk, so the game speeds it up only a little to keep the feet planted.
    AddCycle(rig, "OneHanded_Walk", 0.62f, 8, [&rig](float t) {
        Pose p;
        WalkLegs(p, t, 44.0f, 58.0f);
        p.Angles[Chest].x += 6.0f;
        // The opposite sign to the left thigh's, so the free arm swings against its leg.
        p.Angles[UpperArmL] = {28.0f * Wave(t), 0.0f, -6.0f};
        p.Angles[LowerArmL].x = -20.0f;
        // Two waves per cycle give one bob for each step, with the lift between -9 and -3 degrees.
        // The eight steps of the clip land on both extremes.
        OneHandAim(rig, p, -6.0f + 3.0f * Wave(t * 2.0f));
        return p;
    });
    {
        // Only lift and chest lean differ between the keys; everything else is equal, so the clip
        // shows nothing but the recoil.
        auto aim = [&rig](float lift, float chestX) {
            Pose p;
            p.Angles[Chest].x = chestX;
            p.Angles[UpperArmL] = {6.0f, 0.0f, -8.0f};
            p.Angles[LowerArmL].x = -14.0f;
            OneHandAim(rig, p, lift);
            return p;
        };
        // The gun kicks up to 22 degrees in 0.05 s while the chest rocks back, drops to 2 by 0.16
        // s and settles at -5, close to the idle's mean of -6.
        AddKeyed(rig, "OneHanded_Attack",
                 {{0.0f, aim(0.0f, 2.0f)},
                  {0.05f, aim(22.0f, -4.0f)},
                  {0.16f, aim(2.0f, 1.0f)},
                  {0.3f, aim(-5.0f, 2.0f)}});
    }
    // Two-handed (shotgun, rifles, minigun).
    AddCycle(rig, "TwoHanded_Idle", 2.2f, 8, [&rig](float t) {
        // The left arm gets no angles here because TwoHandAim solves it onto the gun.
        Pose p;
        p.Angles[Chest].x = 3.0f + 2.0f * Wave(t);
        // Left leg slightly ahead, right slightly behind: a braced stance that the attack below
        // repeats.
        p.Angles[UpperLegL] = {-4.0f, 0.0f, -4.0f};
        p.Angles[UpperLegR] = {4.0f, 0.0f, 4.0f};
        p.HipsOffset.y = -0.01f * (1.0f - Wave(t)) * 0.5f;
        TwoHandAim(rig, p, -4.0f + 1.5f * Wave(t));
        return p;
    });
    AddCycle(rig, "TwoHanded_Walk", 0.66f, 8, [&rig](float t) {
        Pose p;
        WalkLegs(p, t, 40.0f, 55.0f);
        // Has to stand between WalkLegs, which assigns the twist, and TwoHandAim, which adds 12
        // degrees. The 9 degree swing shrinks to 3.6, so the chest turns between 8.4 and 15.6.
        p.Angles[Chest].y *= 0.4f;  // the gun keeps the shoulders square
        p.Angles[Chest].x += 7.0f;
        TwoHandAim(rig, p, -4.0f + 3.0f * Wave(t * 2.0f));
        return p;
    });
    {
        auto aim = [&rig](float lift, float chestX) {
            Pose p;
            p.Angles[Chest].x = chestX;
            p.Angles[UpperLegL] = {-4.0f, 0.0f, -4.0f};
            p.Angles[UpperLegR] = {4.0f, 0.0f, 4.0f};
            TwoHandAim(rig, p, lift);
            return p;
        };
        // A heavier gun's kick: less lift than the one-handed 22 degrees but more rock of the
        // chest, from 3 to -6, and a slower return.
        AddKeyed(rig, "TwoHanded_Attack",
                 {{0.0f, aim(0.0f, 3.0f)},
                  {0.06f, aim(12.0f, -6.0f)},
                  {0.2f, aim(2.0f, 2.0f)},
                  {0.35f, aim(-3.0f, 3.0f)}});
    }
}

}  // namespace

// Makes one model per table row, in the table's order, each with its own rig, body and full set of
// clips.
std::vector<ArtModel> BuildSurvivors() {
    const Outfit outfits[] = {
        {"SurvivorRanger", 0xF0C096, 0x6B3E1F, 0x3FA34D, 0x35904A, 0x6E5A3C, 0x4A3322, 0x8C6A3C, Hat::BrimHat,
         0xA77B45, true, false, true},
        {"SurvivorMedic", 0xC68A5E, 0x1F1A17, kWhite, kWhite, 0x3D6FB6, 0x2E2E33, kWhite, Hat::MedicCap,
         kWhite, true, false, false},
        {"SurvivorMechanic", 0xE9B48A, 0x3A2A1C, 0xF07F1E, 0xF07F1E, 0x2F4F7F, 0x3A2A1C, 0x5A5F66,
         Hat::HardHat, 0xFFD23A, false, false, true},
        {"SurvivorVeteran", 0x8D5A3B, 0xD8D4CC, 0x2F5DA8, 0x2A529A, 0x5C6B3A, 0x2B2620, 0x4F5A2E, Hat::Helmet,
         0x5E6B34, true, true, false},
        {"SurvivorScout", 0xF5D0B0, 0xE8B848, 0x8E44AD, 0x7D3A9C, 0x2E3440, 0xE6E1D6, 0xF2C12E, Hat::Hood,
         0x8E44AD, false, false, false},
    };
    std::vector<ArtModel> out;
    for (const Outfit& o : outfits) {
        HumanoidRig rig = MakeSurvivor(o);
        AddClips(rig);
        // The model is moved out of the rig, so the clips must be added before this.
        out.push_back(std::move(rig.Model));
    }
    return out;
}

}  // namespace ArtGen
