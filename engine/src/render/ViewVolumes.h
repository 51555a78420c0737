#pragma once
// What a frame's cameras can see, asked before a skinned unit queues its draw: a unit that no
// camera draws, either in view or as a shadow thrown into view, is left out before its
// skinning palette is read, so an animator off screen never works its palette out. Internal.
//
// Conservative: a unit is kept when its sphere (the one the passes cull with) meets a camera's
// view frustum, or, for a camera that draws shadows, when the sphere swept down the sun's
// direction to the lowest shadow receiver does. The passes cull each instance exactly later.

#include "RendererImpl.h"

#include <vector>

namespace Engine::Detail {

// The sphere the passes cull an instance with: the mesh's bounds through its world matrix,
// half as large again for a skinned mesh (animated limbs leave the bind-pose box).
struct Sphere {
    glm::vec3 Center{0.0f};
    float Radius = 0.0f;
};
Sphere InstanceSphere(const Mesh& mesh, const glm::mat4& world);

class ViewVolumes {
public:
    // The cameras of the frame about to be drawn, on a screen of the given size.
    void Reset(const std::vector<CameraView>& cameras, const std::vector<CameraView>& more,
               glm::ivec2 screen);
    // Whether some camera may draw an instance with this sphere on this layer.
    bool MayDraw(const Sphere& sphere, int layer) const;

private:
    struct Volume {
        Frustum Planes;
        std::uint32_t Mask = 0;
        bool Shadows = false;
    };
    void Add(const CameraView& camera, glm::ivec2 screen);

    std::vector<Volume> _volumes;
    glm::vec3 _sun{0.0f, -1.0f, 0.0f};
    float _lowestReceiver = 0.0f;
};

}  // namespace Engine::Detail
