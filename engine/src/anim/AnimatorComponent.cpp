#include "engine/anim/AnimatorComponent.h"

#include "engine/anim/ModelNodeTree.h"
#include "engine/scene/GameObject.h"

#include <stdexcept>

namespace Engine {

namespace {

// Empty whenever no world runs: Engine::Services tears the world down before main returns.
std::vector<AnimatorComponent*>& Enabled() {
    static std::vector<AnimatorComponent*> enabled;
    return enabled;
}

}  // namespace

AnimatorComponent::AnimatorComponent(std::shared_ptr<const Anim::AnimatorController> controller) {
    if (!controller) throw std::invalid_argument("AnimatorComponent: no animator controller");
    _animator = std::make_unique<Anim::Animator>(std::move(controller));
}

AnimatorComponent::AnimatorComponent(const AnimatorComponent& other)
    : Behaviour(other),
      _animator(std::make_unique<Anim::Animator>(*other._animator)),
      _boneWrites(other._boneWrites) {}

AnimatorComponent::~AnimatorComponent() {
    if (_slot != static_cast<std::size_t>(-1)) OnDisable();
}

void AnimatorComponent::OnCloned(const CloneMap& map) {
    (void)map;
    _bound = false;  // the copy's bones are its own tree's; found on first use
    _bones.clear();
    _nodes.clear();
    _ignoredCarriers.clear();
    _driver = nullptr;
}

void AnimatorComponent::IgnoreCarrier(const Component& component) {
    for (const Component* known : _ignoredCarriers)
        if (known == &component) return;
    _ignoredCarriers.push_back(&component);
    _bound = false;
}

// Whether anything but the model's own node objects and the ignored carriers hangs off the bone.
bool AnimatorComponent::CarriesSomething(const Transform& bone, const std::vector<bool>& isNode,
                                         const std::vector<Transform*>& nodes) const {
    for (const auto& component : bone.GetGameObject().GetAllComponents()) {
        if (component.get() == &bone) continue;
        bool ignored = false;
        for (const Component* known : _ignoredCarriers) ignored = ignored || known == component.get();
        if (!ignored) return true;
    }
    for (Transform* child : bone.GetChildren()) {
        bool known = false;
        for (std::size_t i = 0; i < nodes.size() && !known; ++i) known = isNode[i] && nodes[i] == child;
        if (!known) return true;
    }
    return false;
}

void AnimatorComponent::SetBoneWrites(BoneWrites mode) {
    if (mode == _boneWrites) return;
    _boneWrites = mode;
    _bound = false;
}

void AnimatorComponent::OnEnable() {
    _animator->SetEnabled(true);
    if (_boneWrites == BoneWrites::Carried) _bound = false;  // what the bones carry may have changed
    auto& all = Enabled();
    _slot = all.size();
    all.push_back(this);
}

void AnimatorComponent::OnDisable() {
    _animator->SetEnabled(false);
    auto& all = Enabled();
    if (_slot < all.size() && all[_slot] == this) {
        all[_slot] = all.back();  // swap-remove: order among animators does not matter
        all[_slot]->_slot = _slot;
        all.pop_back();
    }
    _slot = static_cast<std::size_t>(-1);
}

// Runs again on every enable in Carried mode (a unit back from its pool): it works in kept
// scratch, so a warm unit's rebinding allocates nothing.
void AnimatorComponent::Bind() {
    const Anim::ModelAsset& model = _animator->Controller().Model();
    std::vector<Transform*>& nodes = _bindNodes;
    nodes.assign(model.Nodes.size(), nullptr);
    Transform& own = GetTransform();
    for (std::size_t i = 0; i < model.Nodes.size(); ++i) {
        const Anim::ModelNode& n = model.Nodes[i];
        if (n.Parent >= 0) {
            Transform* parent = nodes[static_cast<std::size_t>(n.Parent)];
            nodes[i] = parent ? parent->Find(n.Name) : nullptr;
        } else
            nodes[i] = model.Roots.empty() || model.Roots[0] == static_cast<int>(i) ? &own : own.Find(n.Name);
    }
    // In Carried mode a node is written when it or a node below it carries something.
    std::vector<bool>& written = _bindWritten;
    written.assign(model.Nodes.size(), _boneWrites == BoneWrites::All);
    if (_boneWrites == BoneWrites::Carried) {
        std::vector<bool>& isNode = _bindIsNode;
        isNode.assign(nodes.size(), false);
        for (std::size_t i = 0; i < nodes.size(); ++i) isNode[i] = nodes[i] != nullptr;
        for (std::size_t i = model.Nodes.size(); i-- > 0;) {  // children come after their parents
            if (nodes[i] && !written[i]) written[i] = CarriesSomething(*nodes[i], isNode, nodes);
            const int parent = model.Nodes[i].Parent;
            if (written[i] && parent >= 0) written[static_cast<std::size_t>(parent)] = true;
        }
    }
    _bones.clear();
    _missing.clear();
    _nodes.resize(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) _nodes[i] = nodes[i];
    for (int node : _animator->AnimatedNodes()) {
        if (!nodes[static_cast<std::size_t>(node)])
            _missing.push_back(model.Nodes[static_cast<std::size_t>(node)].Name);
    }
    for (bool eager : {true, false}) {
        for (int node : _animator->AnimatedNodes()) {
            Transform* t = nodes[static_cast<std::size_t>(node)];
            if (t && written[static_cast<std::size_t>(node)] == eager)
                _bones.push_back({node, Handle<Transform>(t)});
        }
        if (eager) _eagerBones = _bones.size();
    }
    _skippedWrites = true;  // what the last mode skipped, or a first binding
    _bound = true;
}

const std::vector<std::string>& AnimatorComponent::MissingBones() {
    if (!_bound) Bind();
    return _missing;
}

void AnimatorComponent::WriteAllBones() {
    if (!_bound) Bind();
    if (!_skippedWrites) return;
    WriteBones(_bones.size());
    _skippedWrites = false;
}

void AnimatorComponent::WriteBones(std::size_t count) {
    const auto& pose = _animator->LocalPose();
    for (std::size_t i = 0; i < count; ++i) {
        const Bone& bone = _bones[i];
        Transform* t = bone.Target.Get();
        if (!t) continue;
        const Anim::NodeTransform& p = pose[static_cast<std::size_t>(bone.Node)];
        // Only what moved: each set marks the subtree's world matrices stale.
        if (t->GetLocalRotation() != p.Rotation) t->SetLocalRotation(p.Rotation);
        if (t->GetLocalPosition() != p.Translation) t->SetLocalPosition(p.Translation);
        if (t->GetLocalScale() != p.Scale) t->SetLocalScale(p.Scale);
    }
}

std::span<const glm::mat4> AnimatorComponent::SkinPalette() const {
    if (_animator->IsEnabled() || !_bound) return _animator->SkinPalette();
    if (_driver) _driver->WriteBonesNow();
    // Switched off: the bones are where something else (a ragdoll) put them. Model space is the
    // space of this object, the model's root; a node without an object keeps its rest place
    // under its parent.
    const Anim::Skeleton& skeleton = _animator->Controller().GetSkeleton();
    const std::size_t count = skeleton.NodeCount();
    _boneModel.resize(count);
    _bonePalette.resize(skeleton.JointCount());
    const glm::mat4& toModel = GetTransform().GetWorldToLocalMatrix();
    for (std::size_t i = 0; i < count; ++i) {
        const Transform* node = i < _nodes.size() ? _nodes[i].Get() : nullptr;
        const int parent = skeleton.Parent(i);
        if (node)
            _boneModel[i] = toModel * node->GetLocalToWorldMatrix();
        else
            _boneModel[i] = (parent >= 0 ? _boneModel[static_cast<std::size_t>(parent)] : glm::mat4(1.0f)) *
                            skeleton.RestPose()[i].Matrix();
    }
    skeleton.ComputePalette(_boneModel, _bonePalette);
    return _bonePalette;
}

void AnimatorComponent::Advance(float dt) {
    if (!_animator->IsEnabled()) return;
    _animator->Update(dt);
    if (!_bound) Bind();
    WriteBones(_eagerBones);
    _skippedWrites = _eagerBones < _bones.size();
}

void AnimatorComponent::UpdateAll(float dt) {
    // Index loop: an animator does not enable or disable others while it advances, but stay
    // safe if a future one does.
    auto& all = Enabled();
    for (std::size_t i = 0; i < all.size(); ++i) all[i]->Advance(dt);
}

const std::vector<AnimatorComponent*>& AnimatorComponent::AllEnabled() { return Enabled(); }

GameObject& CreateModelNodeTree(const Anim::ModelAsset& model, Transform* parent,
                                std::vector<Transform*>* nodes) {
    if (model.Nodes.empty())
        throw std::invalid_argument(model.Path + ": the model has no node to build objects from");
    std::vector<Transform*> made(model.Nodes.size(), nullptr);
    const int first = model.Roots.empty() ? 0 : model.Roots[0];
    for (std::size_t i = 0; i < model.Nodes.size(); ++i) {
        const Anim::ModelNode& n = model.Nodes[i];
        Transform* under =
            n.Parent >= 0 ? made[static_cast<std::size_t>(n.Parent)]
                          : (static_cast<int>(i) == first ? parent : made[static_cast<std::size_t>(first)]);
        GameObject& object = GameObject::Create(n.Name, under);
        Transform& t = object.GetTransform();
        t.SetLocalPosition(n.Translation);
        t.SetLocalRotation(n.Rotation);
        t.SetLocalScale(n.Scale);
        made[i] = &t;
    }
    if (nodes) *nodes = made;
    return made[static_cast<std::size_t>(first)]->GetGameObject();
}

}  // namespace Engine
