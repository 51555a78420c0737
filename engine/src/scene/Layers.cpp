// Layers of objects: checked on the way in, set down a whole tree at once.

#include "engine/scene/GameObject.h"

#include <stdexcept>
#include <string>

namespace Engine {

void GameObject::SetLayer(int layer) {
    // A mask has 32 bits: any other number would silently land on some other layer.
    if (layer < 0 || layer > 31)
        throw std::out_of_range("GameObject::SetLayer: layer " + std::to_string(layer) + " of '" + GetName() +
                                "' is outside 0..31");
    _layer = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : _transform->GetChildren()) child->GetGameObject().SetLayerRecursively(layer);
}

}  // namespace Engine
