#pragma once
// An Animator on a scene object: the root of a unit's object tree, whose children mirror the
// model's nodes by name (see ModelNodeTree.h). Each frame's animation phase (UpdateAll) advances
// the animator and writes the pose into the bones' transforms, so what hangs off a bone (a gun
// in the hand socket) follows it and a ragdoll starts from the pose. A SkinnedMeshRenderer on
// the mesh node's object reads the skinning palette from GetAnimator().
//
// Switching the component off (SetEnabled(false), or deactivating the object) switches the
// animator off: the pose and the bones stay where they were, ready to be handed to physics.
// While it is off, SkinPalette() follows the bones' transforms instead of the frozen pose, so a
// ragdoll moving the bones deforms the skinned mesh with no extra call.
//
// Writing bones costs more than the pose itself, so a crowd whose bones nothing reads can ask
// for BoneWrites::Carried: only bones that carry something (a component other than the
// transform, such as a ragdoll's rigidbody, or an object that is not one of the model's nodes,
// such as a gun in a socket) and the bones above them are written; the rest keep their last
// placement while the skinning palette still follows the pose. The carried set is found when
// the bones are bound and on each enable; call RefreshBones() after hanging something new on
// a bone of a unit in that mode. A component that reads its bone only when it takes the pose
// over (a ragdoll's part) is no carrier: its owner says so with IgnoreCarrier and calls
// WriteAllBones() before it reads, which places every bone the skipped writes left behind.
//
// Something that moves the bones while the animator is off and writes them only when they are
// read (a ragdoll whose unit may not be drawn) registers as the BoneDriver: SkinPalette() asks it
// to bring the bones up to date before it reads them.

#include "engine/anim/Animator.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

class AnimatorComponent : public Behaviour {
public:
    class BoneDriver {
    public:
        virtual void WriteBonesNow() = 0;

    protected:
        ~BoneDriver() = default;
    };

    explicit AnimatorComponent(std::shared_ptr<const Anim::AnimatorController> controller);
    // A clone plays on from the same state and time; its bones are looked up in its own tree.
    AnimatorComponent(const AnimatorComponent& other);
    ~AnimatorComponent() override;

    Anim::Animator& GetAnimator() { return *_animator; }
    const Anim::Animator& GetAnimator() const { return *_animator; }

    // The animator's calls (see Animator.h).
    void Play(std::string_view state, int layer, float startTime) {
        _animator->Play(state, layer, startTime);
    }
    int GetLayerCount() const { return _animator->LayerCount(); }
    void SetLayerWeight(int layer, float weight) { _animator->SetLayerWeight(layer, weight); }
    float GetLayerWeight(int layer) const { return _animator->GetLayerWeight(layer); }

    // The skinning palette a SkinnedMeshRenderer draws with: the animator's while it runs, else
    // one worked out from the bones' current world matrices (what physics left them at).
    std::span<const glm::mat4> SkinPalette() const;

    // Advances by dt seconds and writes the bones now; Advance(0) shows a state played this
    // frame at once. Does nothing while switched off.
    void Advance(float dt);

    // Advances every enabled animator component by dt: the frame loop's animation phase.
    static void UpdateAll(float dt);
    static const std::vector<AnimatorComponent*>& AllEnabled();

    // Bones of the model that no object of the tree matched, by name (for content checks).
    const std::vector<std::string>& MissingBones();

    enum class BoneWrites { All, Carried };
    void SetBoneWrites(BoneWrites mode);
    BoneWrites GetBoneWrites() const { return _boneWrites; }
    // Finds the bones again (and, in Carried mode, what they carry).
    void RefreshBones() { _bound = false; }
    // Not counted as carrying its bone in Carried mode (see above); holds until the component
    // goes (a clone's own parts tell its copy again).
    void IgnoreCarrier(const Component& component);
    // Writes every animated bone the mode skipped since the last full write, from the current
    // pose (also while switched off: the pose it stopped at).
    void WriteAllBones();
    // nullptr to stop; the driver must call SetBoneDriver(nullptr) before it goes.
    void SetBoneDriver(BoneDriver* driver) { _driver = driver; }

    void OnCloned(const CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind();
    void WriteBones(std::size_t count);
    bool CarriesSomething(const Transform& bone, const std::vector<bool>& isNode,
                          const std::vector<Transform*>& nodes) const;

    std::unique_ptr<Anim::Animator> _animator;
    struct Bone {
        int Node;
        Handle<Transform> Target;
    };
    std::vector<Bone> _bones;  // every animated bone, those written each frame first
    std::size_t _eagerBones = 0;
    bool _skippedWrites = false;  // some bones of _bones lag behind the pose
    std::vector<const Component*> _ignoredCarriers;
    BoneDriver* _driver = nullptr;
    std::vector<Handle<Transform>> _nodes;      // every model node's object, by node index
    mutable std::vector<glm::mat4> _boneModel;  // scratch of SkinPalette() while switched off
    mutable std::vector<glm::mat4> _bonePalette;
    BoneWrites _boneWrites = BoneWrites::All;
    std::vector<std::string> _missing;
    std::vector<Transform*> _bindNodes;  // Bind()'s scratch, kept for the next binding
    std::vector<bool> _bindWritten, _bindIsNode;
    bool _bound = false;
    std::size_t _slot = static_cast<std::size_t>(-1);  // place in AllEnabled()
};

}  // namespace Engine
