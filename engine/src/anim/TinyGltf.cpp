// The one compiled copy of tinygltf in the engine. Images are not decoded here: the loader
// records texture paths and the renderer loads them with its own image code.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
