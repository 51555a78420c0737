// Collection of the scene's renderer components into the renderer's frame queue.

#include "SceneCollect.h"

#include "IconQueue.h"
#include "ViewVolumes.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Time.h"

namespace Engine::Detail {

void CollectScene(Renderer& renderer, std::vector<CameraView>& cameras, const std::vector<CameraView>& more) {
    // Runs first because the volume reset further down reads the sun settings; a stale sun there
    // would sweep shadows the wrong way.
    if (const Light* sun = Light::Sun()) sun->Apply();
    // Views are appended, so entries the caller left in the list stay and count as cameras of this
    // frame.
    for (const Camera* c : Camera::AllEnabled()) cameras.push_back(c->MakeView());
    for (const MeshRenderer* r : MeshRenderer::AllEnabled()) r->Submit(renderer);
    // Kept for its room; the sun applied above decides which cameras draw shadows.
    static ViewVolumes volumes;
    // Has to follow the camera loop: the volumes are built from the filled list, and with no
    // volumes every skinned mesh would be left out.
    volumes.Reset(cameras, more, renderer.ScreenSize());
    for (const SkinnedMeshRenderer* r : SkinnedMeshRenderer::AllEnabled()) {
        const Mesh* mesh = r->GetMesh().get();
        // A renderer without a mesh has no bounds to test, so it goes on to Submit. The test needs
        // just the bounds, transform and layer.
        if (mesh && !volumes.MayDraw(InstanceSphere(*mesh, r->GetTransform().GetLocalToWorldMatrix()),
                                     r->GetGameObject().GetLayer()))
            continue;
        r->Submit(renderer);
    }
    for (const LineRenderer* r : LineRenderer::AllEnabled()) r->Submit(renderer);
    const double now = Time::GameTime();
    for (TrailRenderer* r : TrailRenderer::AllEnabled()) r->Submit(renderer, now);
    const float dt = Time::DeltaTime();
    for (ParticleSystem* p : ParticleSystem::AllEnabled()) {
        // Stepped before submitting, so the queued particles show this frame's state, and stepped
        // whether or not a camera sees them.
        p->Simulate(dt);
        p->Submit(renderer);
    }
    for (const Billboard* b : Billboard::AllEnabled()) b->Submit(renderer);
    QueueIcons(renderer);
}

}  // namespace Engine::Detail
