/*
 * Rasterises shapes given as distance functions: the distance at each pixel centre becomes
 * coverage, which scales the colour's alpha before it is blended over the float canvas. Later
 * paints cover earlier ones, so callers draw from back to front. Rounding to bytes waits until
 * Rgba8, so stacked layers do not gather rounding errors.
 */
#include "ThemePainter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace UiTheme {

void Canvas::Paint(const Distance& shape, const std::function<glm::vec4(glm::vec2)>& color) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            glm::vec2 p{x + 0.5f, y + 0.5f};
            // Half covered on the edge itself, full from half a pixel inside, nothing from half a
            // pixel outside.
            float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            glm::vec4 src = color({p.x / width, p.y / height});
            src.a *= coverage;
            glm::vec4& dst = pixels[static_cast<size_t>(y) * width + x];
            float outA = src.a + dst.a * (1.0f - src.a);
            if (outA <= 0.0f) continue;
            // Stored colours are not premultiplied, so both are weighted by alpha and the sum
            // divided by outA, which the check above keeps from being zero.
            glm::vec3 rgb = (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1.0f - src.a)) / outA;
            dst = glm::vec4(rgb, outA);
        }
    }
}

void Canvas::Paint(const Distance& shape, glm::vec4 color) {
    Paint(shape, [color](glm::vec2) { return color; });
}

std::vector<uint8_t> Canvas::Rgba8() const {
    std::vector<uint8_t> out(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        for (int c = 0; c < 4; ++c)
            out[i * 4 + c] = static_cast<uint8_t>(std::lround(std::clamp(pixels[i][c], 0.0f, 1.0f) * 255.0f));
    return out;
}

glm::vec4 Hex(unsigned rgb, float alpha) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * t; }

float RoundBox(glm::vec2 p, glm::vec2 c, glm::vec2 h, float r) {
    glm::vec2 q = glm::abs(p - c) - h + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

// Keeps the smallest squared distance to an edge and flips the sign at each edge crossing. Needs
// at least one point, and neighbouring points must differ, since the projection divides by the
// edge's squared length.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        glm::vec2 e = v[j] - v[i], w = p - v[i];
        glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

}  // namespace UiTheme
