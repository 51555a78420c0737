// The guns (grip at the origin, barrel along +Z, a "Muzzle" node at the barrel's end) and the two
// bullets (centred, flying along +Z).
#include "Catalog.h"
#include "Rigid.h"

#include <cmath>

namespace ArtGen {

namespace {

constexpr std::uint32_t kSteel = 0x3C4048, kDark = 0x25272C, kWood = 0x8A5A32, kOlive = 0x5E6B34,
                        kTan = 0xB89B6A;
constexpr std::uint32_t kSight = 0xF2C12E;

// Quarter turn about X, which takes +Y to +Z, so the end of a part that was its top becomes its
// front. The cones on the bullets rely on this to point forward.
const glm::quat kAlongZ = Euler(90.0f, 0.0f, 0.0f);  // turns a Y-axis cylinder onto Z

// Guns are drawn about 1.6 times true size: at phone size a true-size gun vanishes in the hand.
constexpr float kGunScale = 1.6f;

void ScaleGun(ArtModel& model) {
    for (ArtMesh& mesh : model.Meshes)
        for (glm::vec3& p : mesh.Positions) p *= kGunScale;
    // Node offsets need the same factor as the vertices, or the muzzle would end up inside the
    // enlarged barrel. The pistol's muzzle moves from z 0.225 to 0.36.
    for (ArtNode& node : model.Nodes) node.Translation *= kGunScale;
}

// Takes the muzzle in unscaled units, like the parts in the builder. The node has to be added
// before ScaleGun so that it is moved out together with the mesh.
ArtModel Finish(const std::string& name, MeshBuilder& m, glm::vec3 muzzle) {
    ArtModel model = RigidModel(name, m);
    model.AddNode("Muzzle", 0, muzzle);
    ScaleGun(model);
    return model;
}

ArtModel Pistol() {
    MeshBuilder m("WeaponPistol");
    m.SetColor(kWood);
    m.BevelBox({0, -0.06f, -0.015f}, {0.05f, 0.14f, 0.08f}, 0.012f, Euler(-14, 0, 0));
    m.SetColor(kSteel);
    m.BevelBox({0, 0.035f, 0.06f}, {0.06f, 0.07f, 0.26f}, 0.012f);
    m.SetColor(kDark);
    m.Box({0, -0.005f, 0.03f}, {0.03f, 0.03f, 0.07f});  // trigger guard
    // Parts are placed by their centre, so this barrel runs from z 0.18 to 0.22. The muzzle below
    // lies 0.005 in front of it and at the same height, 0.03; change them together.
    m.Cylinder({0, 0.03f, 0.2f}, 0.018f, 0.04f, 6, kAlongZ);
    m.SetColor(kSight);
    m.Box({0, 0.075f, 0.17f}, {0.015f, 0.015f, 0.02f});
    return Finish("WeaponPistol", m, {0, 0.03f, 0.225f});
}

ArtModel Smg() {
    MeshBuilder m("WeaponSmg");
    m.SetColor(kDark);
    m.BevelBox({0, -0.06f, -0.01f}, {0.05f, 0.13f, 0.07f}, 0.01f, Euler(-10, 0, 0));
    m.SetColor(kSteel);
    m.BevelBox({0, 0.04f, 0.09f}, {0.07f, 0.09f, 0.34f}, 0.015f);
    m.SetColor(kDark);
    m.Box({0, -0.09f, 0.13f}, {0.04f, 0.17f, 0.05f});  // long magazine
    m.Cylinder({0, 0.04f, 0.3f}, 0.02f, 0.1f, 6, kAlongZ);
    // Spans z -0.21 to -0.07 and so reaches 0.01 into the receiver, whose back is at -0.08. Small
    // overlaps like this keep gaps from showing between parts.
    m.Box({0, 0.05f, -0.14f}, {0.03f, 0.03f, 0.14f});  // folded stock
    m.SetColor(kSight);
    m.Box({0, 0.095f, 0.22f}, {0.02f, 0.02f, 0.02f});
    return Finish("WeaponSmg", m, {0, 0.04f, 0.36f});
}

ArtModel Shotgun() {
    MeshBuilder m("WeaponShotgun");
    m.SetColor(kWood);
    m.BevelBox({0, -0.05f, -0.005f}, {0.05f, 0.11f, 0.07f}, 0.01f, Euler(-20, 0, 0));
    m.BevelBox({0, -0.01f, -0.24f}, {0.06f, 0.11f, 0.3f}, 0.015f, Euler(8, 0, 0));  // stock
    m.SetColor(kSteel);
    m.BevelBox({0, 0.04f, 0.05f}, {0.075f, 0.09f, 0.22f}, 0.015f);
    m.Cylinder({0, 0.06f, 0.42f}, 0.03f, 0.6f, 8, kAlongZ);
    // Ends at z 0.59, short of the barrel's 0.72. The pump shares its axis, y 0.02, so it wraps
    // the tube.
    m.Cylinder({0, 0.02f, 0.36f}, 0.022f, 0.46f, 6, kAlongZ);  // magazine tube
    m.SetColor(kWood);
    m.BevelBox({0, 0.02f, 0.36f}, {0.07f, 0.06f, 0.17f}, 0.015f);  // pump
    m.SetColor(0xD6332B);
    // The barrel's top is at y 0.09 and this bead's underside at 0.0875, so it sits slightly sunk
    // in and does not float.
    m.Box({0, 0.095f, 0.7f}, {0.015f, 0.015f, 0.02f});
    return Finish("WeaponShotgun", m, {0, 0.06f, 0.73f});
}

ArtModel AssaultRifle() {
    MeshBuilder m("WeaponAssaultRifle");
    m.SetColor(kDark);
    m.BevelBox({0, -0.06f, -0.01f}, {0.05f, 0.12f, 0.07f}, 0.01f, Euler(-16, 0, 0));
    m.BevelBox({0, 0.04f, 0.08f}, {0.07f, 0.1f, 0.36f}, 0.015f);
    m.BevelBox({0, 0.02f, -0.24f}, {0.06f, 0.12f, 0.26f}, 0.015f);  // stock
    m.Box({0, 0.12f, 0.06f}, {0.03f, 0.05f, 0.16f});                // carry handle
    m.SetColor(kTan);
    m.BevelBox({0, 0.04f, 0.36f}, {0.07f, 0.08f, 0.22f}, 0.015f);                   // handguard
    m.BevelBox({0, -0.1f, 0.14f}, {0.045f, 0.18f, 0.08f}, 0.01f, Euler(14, 0, 0));  // magazine
    m.SetColor(kSteel);
    // Starts at z 0.45, inside the handguard that ends at 0.47, and stops at 0.65, just behind the
    // muzzle node.
    m.Cylinder({0, 0.045f, 0.55f}, 0.016f, 0.2f, 6, kAlongZ);
    m.Box({0, 0.1f, 0.44f}, {0.015f, 0.05f, 0.015f});  // front sight
    return Finish("WeaponAssaultRifle", m, {0, 0.045f, 0.66f});
}

ArtModel SniperRifle() {
    MeshBuilder m("WeaponSniperRifle");
    m.SetColor(kOlive);
    m.BevelBox({0, -0.06f, -0.01f}, {0.05f, 0.12f, 0.07f}, 0.01f, Euler(-16, 0, 0));
    m.BevelBox({0, 0.035f, 0.12f}, {0.07f, 0.09f, 0.5f}, 0.015f);
    m.BevelBox({0, 0.0f, -0.26f}, {0.06f, 0.14f, 0.32f}, 0.02f, Euler(6, 0, 0));  // stock
    m.SetColor(kDark);
    m.Cylinder({0, 0.05f, 0.62f}, 0.018f, 0.6f, 6, kAlongZ);
    m.Cylinder({0, 0.05f, 0.93f}, 0.026f, 0.06f, 6, kAlongZ);  // muzzle brake
    m.Cylinder({0, 0.13f, 0.1f}, 0.032f, 0.32f, 8, kAlongZ);   // scope
    // The two mounts fill y 0.075 to 0.115, which bridges the receiver's top at 0.08 and the
    // scope's underside at 0.098.
    m.Box({0, 0.095f, 0.02f}, {0.025f, 0.04f, 0.03f});
    m.Box({0, 0.095f, 0.18f}, {0.025f, 0.04f, 0.03f});
    m.SetColor(0x5AC8F0);
    // Begins at z 0.26, exactly where the scope tube ends, so the coloured disc shows in front of
    // it.
    m.Cylinder({0, 0.13f, 0.265f}, 0.026f, 0.01f, 8, kAlongZ);  // lens
    m.SetColor(kDark);
    // The legs mirror each other: both the x offset and the Z angle change sign, while the tilt
    // about X is shared.
    m.Box({0.025f, -0.06f, 0.42f}, {0.012f, 0.14f, 0.012f}, Euler(-20, 0, -10));  // bipod
    m.Box({-0.025f, -0.06f, 0.42f}, {0.012f, 0.14f, 0.012f}, Euler(-20, 0, 10));
    return Finish("WeaponSniperRifle", m, {0, 0.05f, 0.96f});
}

// Repeats the steps of Finish by hand, because that takes a single builder and this gun has two
// meshes.
ArtModel Minigun() {
    // The barrel cluster is its own node ("Barrels", turning about Z) so it can spin while firing.
    MeshBuilder body("WeaponMinigun");
    body.SetColor(kDark);
    body.BevelBox({0, -0.06f, -0.01f}, {0.05f, 0.12f, 0.07f}, 0.01f, Euler(-10, 0, 0));
    body.BevelBox({0, 0.05f, 0.02f}, {0.15f, 0.15f, 0.26f}, 0.03f);  // motor housing
    body.Box({0, 0.15f, 0.0f}, {0.04f, 0.05f, 0.18f});               // carry handle
    body.SetColor(kOlive);
    body.BevelBox({-0.15f, -0.02f, 0.0f}, {0.14f, 0.17f, 0.18f}, 0.02f);  // ammo box
    body.SetColor(kSight);
    body.Box({-0.15f, 0.07f, 0.0f}, {0.145f, 0.02f, 0.185f});
    MeshBuilder barrels("WeaponMinigun_Barrels");
    barrels.SetColor(kSteel);
    for (int i = 0; i < 6; ++i) {
        // Spaces the barrels 60 degrees apart on a circle of radius 0.045 about the node's own
        // origin, so a turn about Z keeps them on that circle. Neighbouring centres are 0.045
        // apart and each barrel is 0.032 thick, which leaves a gap of 0.013.
        const float a = static_cast<float>(i) / 6.0f * 6.2831853f;
        barrels.Cylinder({0.045f * std::cos(a), 0.045f * std::sin(a), 0.3f}, 0.016f, 0.6f, 6, kAlongZ);
    }
    barrels.SetColor(kDark);
    // Both collars are wider than the cluster, whose outer edge is at 0.045 + 0.016 = 0.061, so
    // they enclose all six barrels.
    barrels.Cylinder({0, 0, 0.05f}, 0.075f, 0.08f, 8, kAlongZ);
    barrels.Cylinder({0, 0, 0.48f}, 0.07f, 0.04f, 8, kAlongZ);
    ArtModel model = RigidModel("WeaponMinigun", body);
    model.Meshes.push_back(barrels.Take());
    const int b = model.AddNode("Barrels", 0, {0, 0.05f, 0.15f});
    // The body's mesh comes first in the list, so the barrels pushed after it are number 1. Keep
    // this index in step if another mesh is added before them.
    model.Nodes[static_cast<std::size_t>(b)].Mesh = 1;
    // Hangs from node 0 and not from "Barrels", so the spin does not turn it. The barrels end at
    // 0.15 + 0.6 = 0.75, just behind it.
    model.AddNode("Muzzle", 0, {0, 0.05f, 0.76f});
    ScaleGun(model);
    return model;
}

// Bullets skip ScaleGun, so these are their final sizes. The tracer's body runs from z -0.25 to
// 0.15 and its cone from there to 0.25, which centres it on the origin.
ArtModel Bullet(const std::string& name, bool tracer) {
    MeshBuilder m(name);
    if (tracer) {
        m.SetColor(0xFFB23A);
        m.Cylinder({0, 0, -0.05f}, 0.022f, 0.4f, 6, kAlongZ);
        m.SetColor(0xFFF4B0);
        m.Frustum({0, 0, 0.2f}, 0.022f, 0.0f, 0.1f, 6, kAlongZ);
    } else {
        m.SetColor(0xC9962E);
        m.Cylinder({0, 0, -0.01f}, 0.025f, 0.07f, 6, kAlongZ);
        m.SetColor(0xB5653A);
        m.Frustum({0, 0, 0.045f}, 0.025f, 0.0f, 0.05f, 6, kAlongZ);
    }
    return RigidModel(name, m);
}

}  // namespace

std::vector<ArtModel> BuildWeapons() {
    std::vector<ArtModel> out;
    out.push_back(Pistol());
    out.push_back(Smg());
    out.push_back(Shotgun());
    out.push_back(AssaultRifle());
    out.push_back(SniperRifle());
    out.push_back(Minigun());
    out.push_back(Bullet("BulletRound", false));
    out.push_back(Bullet("BulletTracer", true));
    return out;
}

}  // namespace ArtGen
