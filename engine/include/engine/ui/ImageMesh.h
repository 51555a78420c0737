#pragma once
// Geometry of images, free of scene objects: simple, nine-sliced and filled quads in local
// units. Filled horizontally cuts the (simple or sliced) picture at the fraction; filled
// radially sweeps clockwise from the top like a clock hand.

#include "engine/ui/Sprite.h"
#include "engine/ui/UIBatch.h"

#include <vector>

namespace Engine::UI {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class FillOrigin { Left, Right, Bottom, Top };  // Horizontal: Left/Right; vertical: Bottom/Top.

struct ImageMeshInput {
    Rect rect;
    const Sprite* sprite = nullptr;  // nullptr: solid colour.
    glm::vec4 whiteUv{0.0f};         // Atlas white for solid colour.
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1.0f;      // [0, 1]
    bool preserveAspect = false;  // Simple and filled: fit the sprite's aspect inside the rect.
    uint32_t color = 0xffffffff;
};

namespace ImageMesh {
void Build(std::vector<UIVertex>& mesh, const ImageMeshInput& input);
}

}  // namespace Engine::UI
