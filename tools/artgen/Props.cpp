// Level dressing: 4 x 4 m ground tiles (top face at y = 0, centred), fences and walls along X
// (standing on y = 0, centred), crates, barrels, cars facing +Z, trees and a street light.
#include "Catalog.h"
#include "Rigid.h"

#include <cmath>

namespace ArtGen {

namespace {

// A fixed little generator, so the scattered details are the same on every build.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : _state(seed) {}
    // Steps the state with wrapping 32-bit arithmetic and uses its upper 24 bits, because the low
    // bits of such a generator repeat quickly and a float holds 24 bits exactly. Each call moves
    // the state on, so adding or removing one changes the details drawn after it.
    float Next(float lo, float hi) {
        _state = _state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(_state >> 8) / static_cast<float>(1u << 24);
    }

private:
    std::uint32_t _state;
};

constexpr float kTile = 4.0f;

// Builds the slab from y = -0.2 to 0 and a thin plate in the edge colour right under it, from
// -0.21 to -0.2. `details` then adds to the same builder and has to set its own colours, since the
// edge colour is still current.
ArtModel Tile(const std::string& name, std::uint32_t base, std::uint32_t edge, std::uint32_t seed,
              void (*details)(MeshBuilder&, Scatter&)) {
    MeshBuilder m(name);
    m.SetColor(base);
    m.Box({0, -0.1f, 0}, {kTile, 0.2f, kTile});
    m.SetColor(edge);
    m.Box({0, -0.205f, 0}, {kTile, 0.01f, kTile});
    Scatter s(seed);
    details(m, s);
    // RigidModel moves the mesh out of the builder, so all shapes must be in before this call.
    return RigidModel(name, m);
}

void GrassDetails(MeshBuilder& m, Scatter& s) {
    for (int i = 0; i < 14; ++i) {
        const glm::vec3 p(s.Next(-1.8f, 1.8f), 0.0f, s.Next(-1.8f, 1.8f));
        // Every third tuft is the lighter green, 5 of the 14.
        m.SetColor(i % 3 ? 0x5FA640 : 0x7DBE4E);
        const float h = s.Next(0.08f, 0.18f);
        // A four-sided cone; the centre is raised by half the height so the tuft stands on the
        // ground.
        m.Frustum(p + glm::vec3(0, h * 0.5f, 0), 0.08f, 0.0f, h, 4, Euler(0, s.Next(0, 90), 0));
    }
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 p(s.Next(-1.8f, 1.8f), 0.03f, s.Next(-1.8f, 1.8f));
        m.SetColor(i % 2 ? 0xF2E14C : 0xF7F2F0);
        m.Box(p, {0.07f, 0.06f, 0.07f}, Euler(0, 45, 0));
    }
}

// Cracks are thin strips from y = 0 to 0.006. Their tops must lie above the slab's top face, or
// the two surfaces would flicker against each other.
void AsphaltDetails(MeshBuilder& m, Scatter& s) {
    m.SetColor(0x2E3034);
    for (int i = 0; i < 5; ++i)
        m.Box({s.Next(-1.7f, 1.7f), 0.003f, s.Next(-1.7f, 1.7f)}, {s.Next(0.3f, 0.8f), 0.006f, 0.04f},
              Euler(0, s.Next(0, 180), 0));
}

void AsphaltLineDetails(MeshBuilder& m, Scatter& s) {
    AsphaltDetails(m, s);
    m.SetColor(0xF2C12E);
    // The paint reaches y = 0.008, above the 0.006 of the cracks, so a crack passing under a dash
    // is covered by it.
    m.Box({0, 0.004f, -1.0f}, {0.14f, 0.008f, 1.2f});
    m.Box({0, 0.004f, 1.4f}, {0.14f, 0.008f, 1.2f});
}

void DirtDetails(MeshBuilder& m, Scatter& s) {
    for (int i = 0; i < 12; ++i) {
        m.SetColor(i % 2 ? 0x8C7B6A : 0x6E5A48);
        const float r = s.Next(0.05f, 0.14f);
        // The stone is r high but centred at 0.3 r, which sinks a fifth of it into the ground: r =
        // 0.1 spans y = -0.02 to 0.08. The bevel of 0.3 r stays under BevelBox's limit of 0.45 r.
        m.BevelBox({s.Next(-1.8f, 1.8f), r * 0.3f, s.Next(-1.8f, 1.8f)}, {r * 2, r, r * 1.6f}, r * 0.3f,
                   Euler(0, s.Next(0, 90), 0));
    }
    m.SetColor(0x7A5436);
    m.Box({s.Next(-1, 1), 0.004f, 0}, {0.35f, 0.008f, 3.6f}, Euler(0, 8, 0));  // wheel rut
}

ArtModel FenceWood() {
    MeshBuilder m("FenceWood");
    for (int i = 0; i < 3; ++i) {
        m.SetColor(0x7A4E2A);
        // Posts stand at x = -1, 0 and 1. The outer two are centred on the section's ends, so
        // sections set 2 m apart have their end posts coincide.
        m.Box({-1.0f + static_cast<float>(i), 0.55f, 0}, {0.12f, 1.1f, 0.12f});
    }
    m.SetColor(0xB07A45);
    // Depths overlap on purpose of a closed joint: posts end at z = 0.06, rails span 0.05 to 0.09
    // and pickets begin at 0.085.
    m.Box({0, 0.35f, 0.07f}, {2.0f, 0.1f, 0.04f});
    m.Box({0, 0.8f, 0.07f}, {2.0f, 0.1f, 0.04f});
    for (int i = 0; i < 10; ++i) {
        m.SetColor(i % 2 ? 0xC28A52 : 0xB98049);
        m.Box({-0.9f + 0.2f * static_cast<float>(i), 0.5f, 0.1f}, {0.15f, 1.0f, 0.03f});
        // The point sits on the picket's top at y = 1.0. Turning the four-sided cone by 45 degrees
        // brings its corners onto X and Z, so the radius of 0.075 meets the edges of the 0.15 wide
        // picket.
        m.Frustum({-0.9f + 0.2f * static_cast<float>(i), 1.04f, 0.1f}, 0.075f, 0.0f, 0.08f, 4,
                  Euler(0, 45, 0));
    }
    return RigidModel("FenceWood", m);
}

ArtModel FenceMetal() {
    MeshBuilder m("FenceMetal");
    m.SetColor(0x8A9099);
    for (int i = 0; i < 2; ++i) m.Cylinder({-1.0f + 2.0f * static_cast<float>(i), 0.75f, 0}, 0.06f, 1.5f, 6);
    // A cylinder runs along local Y; the quarter turn about Z lays it along X, from one post's
    // centre to the other's.
    m.Cylinder({0, 1.45f, 0}, 0.035f, 2.0f, 6, Euler(0, 0, 90));
    m.Cylinder({0, 0.08f, 0}, 0.035f, 2.0f, 6, Euler(0, 0, 90));
    m.SetColor(0xA9B0B8);
    // Tilted by 20 degrees, a 1.36 m wire is about 1.28 m high and spans roughly y = 0.12 to 1.40,
    // which just fits between the two rails. A change of tilt or length needs the other adjusted.
    for (int i = 0; i < 9; ++i)  // the mesh as diagonal wires
        m.Box({-0.8f + 0.2f * static_cast<float>(i), 0.76f, 0}, {0.02f, 1.36f, 0.02f}, Euler(0, 0, 20));
    return RigidModel("FenceMetal", m);
}

ArtModel WallBrick() {
    MeshBuilder m("WallBrick");
    m.SetColor(0xB5553A);
    m.Box({0, 1.1f, 0}, {4.0f, 2.2f, 0.4f});
    m.SetColor(0x9A4530);
    // The strips are 0.01 larger than the wall in length and depth, so they stand out 0.005 on
    // each side instead of sharing its surface.
    for (int row = 0; row < 5; ++row)  // mortar-dark courses read as bricks from afar
        m.Box({0, 0.3f + 0.42f * static_cast<float>(row), 0}, {4.01f, 0.05f, 0.41f});
    m.SetColor(0xC9C2B5);
    m.Box({0, 2.25f, 0}, {4.1f, 0.1f, 0.5f});
    return RigidModel("WallBrick", m);
}

ArtModel WallConcrete() {
    MeshBuilder m("WallConcrete");
    m.SetColor(0xA8A59E);
    m.BevelBox({0, 0.6f, 0}, {4.0f, 1.2f, 0.6f}, 0.06f);
    m.SetColor(0xD6332B);
    // Four stripes, each 0.8 wide and 0.8 apart, run without gaps from x = -1.6 to 1.6. They rest
    // on the front face at z = 0.3, inside the part the bevel leaves flat; the back stays plain.
    m.Box({-1.2f, 0.7f, 0.305f}, {0.8f, 0.2f, 0.01f});
    m.SetColor(0xF2F0EA);
    m.Box({-0.4f, 0.7f, 0.305f}, {0.8f, 0.2f, 0.01f});
    m.SetColor(0xD6332B);
    m.Box({0.4f, 0.7f, 0.305f}, {0.8f, 0.2f, 0.01f});
    m.SetColor(0xF2F0EA);
    m.Box({1.2f, 0.7f, 0.305f}, {0.8f, 0.2f, 0.01f});
    return RigidModel("WallConcrete", m);
}

ArtModel Crate() {
    MeshBuilder m("Crate");
    m.SetColor(0xC8924E);
    m.Box({0, 0.5f, 0}, {0.96f, 0.96f, 0.96f});
    m.SetColor(0x8E5F30);
    for (int axis = 0; axis < 3; ++axis)  // a beam along every edge
        for (int su = -1; su <= 1; su += 2)
            for (int sv = -1; sv <= 1; sv += 2) {
                // `size` starts as a 0.12 square section and only the beam's own axis is stretched
                // to 1. Outer faces end up 0.51 from the centre, 0.03 proud of the panels at 0.48,
                // and 0.01 beyond the ends of the beams they cross.
                glm::vec3 c(0.0f), size(0.12f);
                c[(axis + 1) % 3] = 0.45f * static_cast<float>(su);
                c[(axis + 2) % 3] = 0.45f * static_cast<float>(sv);
                size[axis] = 1.0f;
                m.Box(c + glm::vec3(0, 0.5f, 0), size);
            }
    // The braces stop at 0.505 from the centre, just inside the beams' 0.51, and their ends run in
    // under the frame. Opposite angles make both lean the same way when each side is seen from
    // outside.
    m.Box({0, 0.5f, 0.485f}, {0.12f, 1.25f, 0.04f}, Euler(0, 0, 45));
    m.Box({0, 0.5f, -0.485f}, {0.12f, 1.25f, 0.04f}, Euler(0, 0, -45));
    return RigidModel("Crate", m);
}

ArtModel Barrel(const std::string& name, std::uint32_t body, std::uint32_t band) {
    MeshBuilder m(name);
    m.SetColor(body);
    m.Cylinder({0, 0.5f, 0}, 0.35f, 1.0f, 10);
    m.SetColor(band);
    // Bands have the same ten sides as the body so the facets line up, and a radius 0.015 larger
    // so they show.
    m.Cylinder({0, 0.28f, 0}, 0.365f, 0.07f, 10);
    m.Cylinder({0, 0.72f, 0}, 0.365f, 0.07f, 10);
    m.SetColor(0x3C4048);
    m.Cylinder({0.15f, 1.01f, 0.1f}, 0.05f, 0.03f, 6);
    return RigidModel(name, m);
}

// One body with two choices on top: `pickup` swaps the cabin for a cab and an open bed, `wreck`
// changes glass and headlight colours, leaves out a wheel and tilts the model. The flags are
// independent of each other.
ArtModel Car(const std::string& name, std::uint32_t paint, bool pickup, bool wreck) {
    MeshBuilder m(name);
    const std::uint32_t glass = wreck ? 0x2B2F33 : 0x3E6E8E;
    m.SetColor(paint);
    m.BevelBox({0, 0.62f, 0}, {1.8f, 0.6f, 4.2f}, 0.12f);
    if (pickup) {
        // The cab starts at y = 0.87 while the body's top is at 0.92, so it is sunk 0.05 and its
        // lower bevel leaves no visible gap. The cabin below is placed likewise.
        m.BevelBox({0, 1.18f, 0.55f}, {1.7f, 0.62f, 1.5f}, 0.1f);  // cab
        m.SetColor(0x2E2E33);
        m.Box({0, 0.94f, -1.15f}, {1.6f, 0.06f, 1.7f});  // bed floor
        m.SetColor(paint);
        m.Box({0.83f, 1.08f, -1.15f}, {0.12f, 0.3f, 1.8f});
        m.Box({-0.83f, 1.08f, -1.15f}, {0.12f, 0.3f, 1.8f});
        m.Box({0, 1.08f, -2.03f}, {1.78f, 0.3f, 0.12f});
        m.SetColor(glass);
        m.Box({0, 1.25f, 1.31f}, {1.5f, 0.42f, 0.02f}, Euler(-10, 0, 0));
        m.Box({0, 1.25f, -0.21f}, {1.4f, 0.36f, 0.02f});
    } else {
        m.BevelBox({0, 1.15f, -0.2f}, {1.64f, 0.56f, 2.2f}, 0.12f);  // cabin
        m.SetColor(glass);
        // A negative X angle tips the top of the windscreen back towards -Z; the rear glass has a
        // positive one and tips forward, so both lean in towards the roof.
        m.Box({0, 1.17f, 0.92f}, {1.45f, 0.42f, 0.02f}, Euler(-20, 0, 0));
        m.Box({0, 1.17f, -1.32f}, {1.45f, 0.4f, 0.02f}, Euler(15, 0, 0));
        // Side windows reach x = 0.835 against the cabin's 0.82, so they show as thin plates on
        // its surface.
        m.Box({0.825f, 1.17f, -0.2f}, {0.02f, 0.38f, 1.9f});
        m.Box({-0.825f, 1.17f, -0.2f}, {0.02f, 0.38f, 1.9f});
    }
    m.SetColor(wreck ? 0x5A4030 : 0xF7F2D0);  // headlights
    m.Box({0.6f, 0.7f, 2.1f}, {0.32f, 0.16f, 0.03f});
    m.Box({-0.6f, 0.7f, 2.1f}, {0.32f, 0.16f, 0.03f});
    m.SetColor(0xC0392B);  // tail lights
    m.Box({0.7f, 0.72f, -2.1f}, {0.24f, 0.14f, 0.03f});
    m.Box({-0.7f, 0.72f, -2.1f}, {0.24f, 0.14f, 0.03f});
    m.SetColor(0x9099A2);
    m.Box({0, 0.42f, 2.13f}, {1.7f, 0.14f, 0.08f});
    m.Box({0, 0.42f, -2.13f}, {1.7f, 0.14f, 0.08f});
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2) {
            if (wreck && sx > 0 && sz > 0) continue;  // a wheel is gone
            const glm::vec3 c(0.82f * static_cast<float>(sx), 0.36f, 1.35f * static_cast<float>(sz));
            m.SetColor(0x222326);
            m.Cylinder(c, 0.36f, 0.28f, 8, Euler(0, 0, 90));
            m.SetColor(0xB8BEC6);
            // The hub is shorter than the tyre but shifted outwards by 0.06, so it ends at 0.98
            // against the tyre's 0.96. The sign of sx keeps that on the outer side of both wheels.
            m.Cylinder(c + glm::vec3(0.06f * static_cast<float>(sx), 0, 0), 0.18f, 0.2f, 6, Euler(0, 0, 90));
        }
    ArtModel model = RigidModel(name, m);
    if (wreck)  // sagging on its missing wheel
        model.Nodes[0].Rotation = Euler(-3.0f, 0.0f, -4.0f);
    return model;
}

ArtModel TreeRound() {
    MeshBuilder m("TreeRound");
    m.SetColor(0x7A4E2A);
    // The trunk ends at y = 1.8 and the main crown begins at 1.65, which buries its top. The three
    // crown blocks have different turns so their faces do not line up.
    m.Frustum({0, 0.9f, 0}, 0.22f, 0.15f, 1.8f, 6);
    m.SetColor(0x4E9A3C);
    m.BevelBox({0, 2.4f, 0}, {2.0f, 1.5f, 2.0f}, 0.35f, Euler(0, 20, 0));
    m.SetColor(0x62B04A);
    m.BevelBox({0.3f, 3.15f, -0.15f}, {1.3f, 1.0f, 1.3f}, 0.25f, Euler(0, 50, 0));
    m.SetColor(0x3F8A34);
    m.BevelBox({-0.6f, 2.1f, 0.5f}, {0.9f, 0.8f, 0.9f}, 0.2f, Euler(0, 10, 0));
    return RigidModel("TreeRound", m);
}

ArtModel TreePine() {
    MeshBuilder m("TreePine");
    m.SetColor(0x6B4226);
    m.Frustum({0, 0.5f, 0}, 0.2f, 0.14f, 1.0f, 6);
    const std::uint32_t greens[3] = {0x2F7A45, 0x3A8C50, 0x46A05C};
    for (int i = 0; i < 3; ++i) {
        m.SetColor(greens[i]);
        // Tiers are 1.3 high but only 0.95 apart, so each overlaps the one below by 0.35: y = 0.65
        // to 1.95, 1.6 to 2.9 and 2.55 to 3.85. The radii shrink from 1.3 to 0.97 and 0.64.
        const float y = 1.3f + 0.95f * static_cast<float>(i), r = 1.3f - 0.33f * static_cast<float>(i);
        m.Frustum({0, y, 0}, r, 0.08f, 1.3f, 7, Euler(0, 17.0f * static_cast<float>(i), 0));
    }
    return RigidModel("TreePine", m);
}

ArtModel StreetLight() {
    MeshBuilder m("StreetLight");
    m.SetColor(0x3C4A5A);
    m.Cylinder({0, 0.15f, 0}, 0.18f, 0.3f, 8);
    m.Cylinder({0, 2.6f, 0}, 0.08f, 5.0f, 8);
    m.Box({0, 5.05f, 0.6f}, {0.1f, 0.1f, 1.3f});
    m.BevelBox({0, 4.98f, 1.25f}, {0.36f, 0.16f, 0.6f}, 0.04f);
    m.SetColor(0xFFE7A0);
    m.Box({0, 4.895f, 1.25f}, {0.3f, 0.02f, 0.5f});
    ArtModel model = RigidModel("StreetLight", m);
    // A marker without a mesh, a child of the root and centred just under the bright panel, whose
    // lower face is at y = 4.885. Moving the lamp head means moving this too.
    model.AddNode("Lamp", 0, {0, 4.85f, 1.25f});
    return model;
}

}  // namespace

// Builds each prop anew and returns them in the order listed here. The tiles have different seeds,
// so the lined asphalt gets other cracks than the plain one although both use the same detail
// code.
std::vector<ArtModel> BuildProps() {
    std::vector<ArtModel> out;
    out.push_back(Tile("TileGrass", 0x6DB347, 0x4A7A32, 11, GrassDetails));
    out.push_back(Tile("TileAsphalt", 0x4A4D52, 0x33353A, 23, AsphaltDetails));
    out.push_back(Tile("TileAsphaltLine", 0x4A4D52, 0x33353A, 29, AsphaltLineDetails));
    out.push_back(Tile("TileDirt", 0xA57C52, 0x7A5A3A, 37, DirtDetails));
    out.push_back(FenceWood());
    out.push_back(FenceMetal());
    out.push_back(WallBrick());
    out.push_back(WallConcrete());
    out.push_back(Crate());
    out.push_back(Barrel("Barrel", 0xC0392B, 0x8E2A20));
    out.push_back(Barrel("BarrelToxic", 0x3FA34D, 0xF2C12E));
    out.push_back(Car("CarSedan", 0x2A9DB5, false, false));
    out.push_back(Car("CarPickup", 0xE0662A, true, false));
    out.push_back(Car("CarWreck", 0x8A5A3C, false, true));
    out.push_back(TreeRound());
    out.push_back(TreePine());
    out.push_back(StreetLight());
    return out;
}

}  // namespace ArtGen
