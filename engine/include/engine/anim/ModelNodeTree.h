#pragma once
// Builds the scene objects of a model's node tree: one GameObject per node, named as the node,
// placed at its rest pose, parented as in the file. No renderers: the renderer adds those to
// the nodes that carry a mesh (Nodes[i].Mesh >= 0), physics adds ragdoll bodies to bones.

#include "engine/anim/ModelAsset.h"

#include <vector>

namespace Engine {

class GameObject;
class Transform;

// The object of the model's first root, under `parent`. Further roots become its children.
// When `nodes` is given it receives the transform of every node, by node index.
GameObject& CreateModelNodeTree(const Anim::ModelAsset& model, Transform* parent,
                                std::vector<Transform*>* nodes = nullptr);

}  // namespace Engine
