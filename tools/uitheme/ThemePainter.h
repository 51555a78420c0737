#pragma once
// A tiny signed-distance painter for the UI theme: shapes are distance functions in pixels,
// painted with one-pixel antialiasing and composited "over" into an RGBA picture.

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace UiTheme {

using Distance = std::function<float(glm::vec2)>;  // Negative inside, in pixels.

struct Canvas {
    int width = 0, height = 0;
    std::vector<glm::vec4> pixels;  // Straight alpha, rows top-down.

    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, glm::vec4(0.0f)) {}
    // Paints a shape; colour may vary over the picture (gradients), given y from 0 (top) to 1.
    void Paint(const Distance& shape, const std::function<glm::vec4(glm::vec2 uv)>& color);
    void Paint(const Distance& shape, glm::vec4 color);
    std::vector<uint8_t> Rgba8() const;
};

glm::vec4 Hex(unsigned rgb, float alpha = 1.0f);
glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t);

float RoundBox(glm::vec2 p, glm::vec2 center, glm::vec2 halfSize, float radius);
float Circle(glm::vec2 p, glm::vec2 center, float radius);
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& points);  // Any simple polygon.
inline float Union(float a, float b) { return a < b ? a : b; }
inline float Subtract(float a, float b) { return a > -b ? a : -b; }
inline float Intersect(float a, float b) { return a > b ? a : b; }

}  // namespace UiTheme
