/*
 * Turns a picture's rectangle, sprite and fill settings into a plain triangle list. Build picks
 * the shape: nine slices, a single quad, or a fill that is either a radial fan or a finished
 * picture cut down to the filled part. All shapes take their texture corners from SpriteUv, which
 * also covers the case without a sprite.
 */
#include "engine/ui/ImageMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine::UI::ImageMesh {
namespace {

void Quad(std::vector<UIVertex>& mesh, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi,
          float layer, uint32_t c) {
    // uvLo belongs to the lower-left corner, uvHi to the upper-right.
    UIVertex bl{lo, uvLo, layer, c}, br{{hi.x, lo.y}, {uvHi.x, uvLo.y}, layer, c};
    UIVertex tr{hi, uvHi, layer, c}, tl{{lo.x, hi.y}, {uvLo.x, uvHi.y}, layer, c};
    // Two counter-clockwise triangles share the diagonal from bl to tr, written out as six
    // vertices.
    mesh.insert(mesh.end(), {bl, br, tr, bl, tr, tl});
}

// Sprite uv corners: lower-left and upper-right (atlas rows run top-down, so v flips).
void SpriteUv(const ImageMeshInput& in, glm::vec2& lo, glm::vec2& hi, float& layer) {
    if (!in.sprite) {
        // Both corners get the same uv, so the whole shape samples one white spot and shows the
        // plain vertex colour.
        lo = hi = {in.whiteUv.x, in.whiteUv.y};
        layer = 0.0f;
        return;
    }
    const glm::vec4 uv = in.sprite->region.uv;
    lo = {uv.x, uv.w};
    hi = {uv.z, uv.y};
    layer = float(in.sprite->region.layer);
}

// Shrinks the longer side to the sprite's aspect and centres the result. A 200x100 rectangle with
// aspect 1 becomes 100 wide and moves right by 50.
Rect Fitted(const ImageMeshInput& in) {
    Rect r = in.rect;
    if (!in.preserveAspect || !in.sprite || r.width <= 0 || r.height <= 0) return r;
    float aspect = in.sprite->Aspect();
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        r.x += (r.width - w) * 0.5f;
        r.width = w;
    } else {
        float h = r.width / aspect;
        r.y += (r.height - h) * 0.5f;
        r.height = h;
    }
    return r;
}

void Simple(std::vector<UIVertex>& mesh, const Rect& r, const ImageMeshInput& in) {
    glm::vec2 lo, hi;
    float layer;
    SpriteUv(in, lo, hi, layer);
    Quad(mesh, r.Min(), r.Max(), lo, hi, layer, in.color);
}

void Sliced(std::vector<UIVertex>& mesh, const Rect& r, const ImageMeshInput& in) {
    const Sprite& s = *in.sprite;
    glm::vec2 lo, hi;
    float layer;
    SpriteUv(in, lo, hi, layer);
    // Borders in local units; shrunk together when the rectangle is smaller than both borders.
    glm::vec4 b = s.border / s.pixelsPerUnit;
    // Borders of 10 and 10 in a rectangle 10 wide give 0.5, so each is drawn 5 wide and the cut
    // lines never cross.
    float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
    float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
    const float xs[4] = {r.x, r.x + b.x * sx, r.x + r.width - b.z * sx, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.y * sy, r.y + r.height - b.w * sy, r.y + r.height};
    // Texture step per sprite pixel. The border cuts below use unshrunk pixels, so a squeezed
    // border still shows its whole picture. dv carries the sign of the v flip.
    const float du = (hi.x - lo.x) / float(s.region.width), dv = (hi.y - lo.y) / float(s.region.height);
    const float us[4] = {lo.x, lo.x + s.border.x * du, hi.x - s.border.z * du, hi.x};
    const float vs[4] = {lo.y, lo.y + s.border.y * dv, hi.y - s.border.w * dv, hi.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // A missing border, or a middle squeezed to nothing, leaves an empty cell.
            if (xs[col + 1] - xs[col] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
            Quad(mesh, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
                 {us[col + 1], vs[row + 1]}, layer, in.color);
        }
}

void Radial(std::vector<UIVertex>& mesh, const Rect& r, const ImageMeshInput& in, float amount) {
    glm::vec2 lo, hi;
    float layer;
    SpriteUv(in, lo, hi, layer);
    const glm::vec2 c = r.Center(), half = r.Size() * 0.5f;
    // Finds where a ray from the centre leaves the rectangle. Angle 0 points up and grows
    // clockwise; the nearer of the side and top or bottom hits wins, and 1e30 stands in for a
    // direction parallel to an edge.
    auto vertexAt = [&](float angle) {
        glm::vec2 d{std::sin(angle), std::cos(angle)};
        float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f,
                           std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f);
        glm::vec2 p = c + d * t;
        // The point's place in the rectangle, from 0 to 1, picks the matching place in the
        // texture.
        glm::vec2 f = (p - r.Min()) / glm::max(r.Size(), glm::vec2(1e-6f));
        return UIVertex{p, lo + (hi - lo) * f, layer, in.color};
    };
    const float end = amount * 2.0f * std::numbers::pi_v<float>;
    const float corner = std::atan2(half.x, half.y);  // Angle of the top-right corner from the top.
    std::vector<float> angles{0.0f};
    const float corners[4] = {corner, std::numbers::pi_v<float> - corner, std::numbers::pi_v<float> + corner,
                              2.0f * std::numbers::pi_v<float> - corner};
    // Each corner passed by the sweep needs its own vertex, or a triangle would cut straight
    // across it. A square at amount 0.5 gets the angles 0, 45, 135 and 180 degrees, so three
    // triangles.
    for (float a : corners)
        if (a < end) angles.push_back(a);
    angles.push_back(end);
    UIVertex center{c, lo + (hi - lo) * 0.5f, layer, in.color};
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        if (angles[i + 1] - angles[i] <= 1e-6f) continue;
        // Clockwise sweep: keep the triangles counter-clockwise for consistency.
        mesh.push_back(center);
        mesh.push_back(vertexAt(angles[i + 1]));
        mesh.push_back(vertexAt(angles[i]));
    }
}

}  // namespace

void Build(std::vector<UIVertex>& mesh, const ImageMeshInput& in) {
    mesh.clear();
    if (in.rect.width <= 0.0f || in.rect.height <= 0.0f) return;
    // Without borders there is nothing to slice, so a Sliced image falls through to the simple
    // quad.
    const bool sliceable = in.sprite && in.sprite->border != glm::vec4(0.0f);
    if (in.type == ImageType::Sliced && sliceable) return Sliced(mesh, in.rect, in);
    if (in.type != ImageType::Filled) return Simple(mesh, Fitted(in), in);

    const float amount = std::clamp(in.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    // A bordered sprite stretches over the full rectangle, so preserveAspect has no effect on it
    // here.
    const Rect r = sliceable ? in.rect : Fitted(in);
    if (in.fillMethod == FillMethod::Radial360) return Radial(mesh, r, in, amount);
    // A linear fill cuts the whole picture (sliced when it has borders, so bars keep round ends).
    if (sliceable) {
        Sliced(mesh, r, in);
    } else {
        Simple(mesh, r, in);
    }
    if (amount >= 1.0f) return;
    // The part to keep: a width of 100 at amount 0.25 from the right keeps 25 units, starting 75
    // in. Horizontal fills start at the left unless told Right, the others at the bottom unless
    // told Top.
    Rect keep = r;
    if (in.fillMethod == FillMethod::Horizontal) {
        keep.width = r.width * amount;
        if (in.fillOrigin == FillOrigin::Right) keep.x = r.x + r.width - keep.width;
    } else {
        keep.height = r.height * amount;
        if (in.fillOrigin == FillOrigin::Top) keep.y = r.y + r.height - keep.height;
    }
    ClipTriangles(mesh, keep);
}

}  // namespace Engine::UI::ImageMesh
