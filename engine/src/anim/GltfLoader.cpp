/*
 * Reads .gltf and .glb files into ModelAsset objects and shares them through a cache keyed by
 * path. Load answers from the cache or calls Parse, which reads the whole file, refuses JSON
 * nested too deeply, lets tinygltf parse the bytes and hands the result to Converter. Converter
 * first gives the nodes a new order with parents before children, then reads materials, meshes,
 * skins, nodes and animations, each stage checking its indices against what earlier stages
 * produced. Accessor data passes through AccessorReader, which checks bounds before it allocates
 * or reads. Problems found on the way are thrown as GltfError, with the file's path in front.
 */
#include "engine/anim/GltfLoader.h"

#include "engine/base/ColdWork.h"

#include "engine/anim/GltfFrame.h"

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace Engine::Anim {

namespace {

// An accessor without a buffer view reads as zeros and costs nothing in the file, so its count
// is all a damaged file needs to ask for gigabytes. No model of ours comes near this.
constexpr std::size_t kMaxUnbackedElements = std::size_t{1} << 22;
// The model library reads JSON (extras above all) recursively; deeper files are refused first.
constexpr std::size_t kMaxJsonDepth = 64;

// Being noreturn, it can end a branch of a function that returns a value, as in the default case
// of AccessorReader::Component.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw GltfError(path + ": " + what);
}

// The deepest nesting of arrays and objects in a JSON text, strings skipped; linear, no stack.
std::size_t JsonNestingDepth(std::string_view json) {
    // Counts brackets only and does not validate: {"a":[1,{"b":"]"}]} gives 3, since the bracket
    // inside the string is not counted.
    std::size_t depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The depth is raised before it is compared, so a single pair of braces counts as 1.
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Reached only with depth above 0: a stray closing bracket is ignored instead of
            // wrapping the unsigned counter round to a huge value.
            --depth;
        }
    }
    return deepest;
}

// The JSON chunk of a binary glTF: a 12-byte header, then the chunk's length, type and bytes.
// A file too short or lying about the length yields what there is; the library reports it.
std::string_view GlbJsonChunk(std::string_view glb) {
    // 12 header bytes plus 4 for the chunk's length and 4 for its type: the JSON starts at byte
    // 20. The size test also keeps substr below from throwing.
    if (glb.size() < 20) return {};
    std::uint32_t length = 0;
    std::memcpy(&length, glb.data() + 12, 4);
    // substr cuts the length off at the end of the data, so an overlong claim cannot read past it.
    return glb.substr(20, length);
}

// Reads accessors into float vectors, whatever their component type, checking every bound so
// a truncated or lying file fails with a message instead of reading past a buffer.
class AccessorReader {
public:
    // Keeps references to both arguments, so the model and the path string have to outlive the
    // reader.
    AccessorReader(const tinygltf::Model& model, const std::string& path) : _model(model), _path(path) {}

    // Each element as `components` floats (normalised integers scaled to [0, 1] or [-1, 1]).
    std::vector<float> Floats(int accessorIndex, int components, const char* what) const {
        const tinygltf::Accessor& acc = Accessor(accessorIndex, what);
        if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(acc.type)) != components)
            Fail(_path, std::string(what) + ": accessor " + std::to_string(accessorIndex) + " has " +
                            std::to_string(tinygltf::GetNumComponentsInType(acc.type)) +
                            " components, expected " + std::to_string(components));
        // The range is checked before the vector is sized, so a false count fails with a message
        // and not with a huge allocation.
        const Range range = CheckedRange(acc, accessorIndex, what, components);
        std::vector<float> out(acc.count * static_cast<std::size_t>(components));
        // Elements are packed one after another whatever the stride in the file: component 1 of
        // element 2 in a three-component accessor lands at out[7].
        Visit(acc, range, [&](std::size_t i, const unsigned char* p) {
            for (int c = 0; c < components; ++c) out[i * components + c] = Component(acc, p, c, what);
        });
        return out;
    }

    // Unsigned integer elements (indices, joint numbers).
    std::vector<std::uint32_t> Uints(int accessorIndex, int components, const char* what) const {
        const tinygltf::Accessor& acc = Accessor(accessorIndex, what);
        if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(acc.type)) != components)
            Fail(_path, std::string(what) + ": accessor " + std::to_string(accessorIndex) +
                            " has the wrong element type");
        // Signed and float types are refused, not converted: a negative or fractional value would
        // make no sense as an index or joint number.
        const int ct = acc.componentType;
        if (ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
            ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
            Fail(_path, std::string(what) + ": accessor " + std::to_string(accessorIndex) +
                            " has unsupported component type " + std::to_string(ct) +
                            " (expected an unsigned integer type)");
        const Range range = CheckedRange(acc, accessorIndex, what, components);
        std::vector<std::uint32_t> out(acc.count * static_cast<std::size_t>(components));
        Visit(acc, range, [&](std::size_t i, const unsigned char* p) {
            for (int c = 0; c < components; ++c) {
                std::uint32_t v = 0;
                if (ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE)
                    v = p[c];
                else if (ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
                    // Copied with memcpy because the file's offsets and strides need not leave the
                    // value aligned for its type.
                    std::uint16_t s;
                    std::memcpy(&s, p + 2 * c, 2);
                    v = s;
                } else
                    std::memcpy(&v, p + 4 * c, 4);
                out[i * components + c] = v;
            }
        });
        return out;
    }

    // Lets a caller compare element counts before reading any data. A bad or sparse accessor fails
    // here just as it does in the reading methods.
    std::size_t Count(int accessorIndex, const char* what) const {
        return Accessor(accessorIndex, what).count;
    }

private:
    // The one way to reach an accessor by index in this class, so the existence and sparse checks
    // hold for each read and count.
    const tinygltf::Accessor& Accessor(int index, const char* what) const {
        if (index < 0 || index >= static_cast<int>(_model.accessors.size()))
            Fail(_path, std::string(what) + ": accessor " + std::to_string(index) + " does not exist");
        const tinygltf::Accessor& acc = _model.accessors[static_cast<std::size_t>(index)];
        if (acc.sparse.isSparse)
            Fail(_path, std::string(what) + ": accessor " + std::to_string(index) +
                            " is sparse, which is unsupported");
        return acc;
    }

    // Where an accessor's elements lie; `data` is null for an accessor without a buffer view,
    // whose elements glTF says are all zeros.
    struct Range {
        const unsigned char* data = nullptr;
        std::size_t stride = 0;
    };

    // Checks every count and offset against the buffer's real size, in arithmetic that cannot
    // wrap, before anything is allocated for the elements: a file's numbers are not trusted.
    Range CheckedRange(const tinygltf::Accessor& acc, int index, const char* what, int components) const {
        const std::string where = std::string(what) + ": accessor " + std::to_string(index);
        // No buffer limits the count here, so a fixed cap does: 1 << 22 is 4,194,304 elements.
        if (acc.bufferView < 0) {
            if (acc.count > kMaxUnbackedElements)
                Fail(_path, where + " has " + std::to_string(acc.count) +
                                " elements and no buffer view (at most " +
                                std::to_string(kMaxUnbackedElements) + ")");
            // The null data pointer tells Visit to supply zeros.
            return {};
        }
        if (acc.bufferView >= static_cast<int>(_model.bufferViews.size()))
            Fail(_path, where + " names missing buffer view " + std::to_string(acc.bufferView));
        const tinygltf::BufferView& view = _model.bufferViews[static_cast<std::size_t>(acc.bufferView)];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(_model.buffers.size()))
            Fail(_path, std::string(what) + ": buffer view " + std::to_string(acc.bufferView) +
                            " names missing buffer " + std::to_string(view.buffer));
        const tinygltf::Buffer& buffer = _model.buffers[static_cast<std::size_t>(view.buffer)];
        const int componentSize =
            tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(acc.componentType));
        if (componentSize <= 0)
            Fail(_path, where + " has unsupported component type " + std::to_string(acc.componentType));
        const std::size_t elementSize =
            static_cast<std::size_t>(componentSize) * static_cast<std::size_t>(components);
        // A byteStride of 0 means tightly packed: three-component floats then lie 12 bytes apart.
        const std::size_t stride = view.byteStride ? view.byteStride : elementSize;
        // A shorter stride would make neighbouring elements overlap.
        if (stride < elementSize)
            Fail(_path, where + ": its buffer view's stride is shorter than an element");

        // view.byteOffset + view.byteLength <= buffer size, then
        // acc.byteOffset + stride * (count - 1) + elementSize <= view.byteLength.
        std::size_t viewEnd = 0;
        // The builtin returns true when the sum overflows, so a wrapped viewEnd never reaches the
        // comparison with the buffer's size.
        const bool viewFits = !__builtin_add_overflow(view.byteOffset, view.byteLength, &viewEnd) &&
                              viewEnd <= buffer.data.size();
        std::size_t span = 0;
        bool fits = viewFits;
        if (fits && acc.count > 0) {
            std::size_t last = 0;
            // The last element needs only its own bytes, not a whole stride. Three 12-byte
            // elements at stride 16 span 2 * 16 + 12 = 44 bytes; with a byteOffset of 4 the view
            // must hold at least 48.
            fits = !__builtin_mul_overflow(stride, acc.count - 1, &last) &&
                   !__builtin_add_overflow(last, elementSize, &span) &&
                   !__builtin_add_overflow(span, acc.byteOffset, &span) && span <= view.byteLength;
        } else if (fits) {
            // With no elements, count - 1 would wrap, so only the starting offset is checked.
            fits = acc.byteOffset <= view.byteLength;
        }
        if (!fits)
            Fail(_path, where + " reads past the end of buffer " + std::to_string(view.buffer) +
                            " (missing or truncated buffer?)");
        // Built only after the checks have passed. It points into the model's own buffer and is
        // valid as long as the model is.
        return {buffer.data.data() + view.byteOffset + acc.byteOffset, stride};
    }

    // Calls f(i, pointer to element i) for each element in order, hiding from the callers whether
    // there is a buffer behind the accessor.
    template <typename F>
    void Visit(const tinygltf::Accessor& acc, const Range& range, F&& f) const {
        if (!range.data) {
            // 64 zero bytes cover the largest element read here, a 4x4 matrix of 4-byte
            // components, so f may read a whole element from it.
            const unsigned char zero[16 * 4] = {};
            for (std::size_t i = 0; i < acc.count; ++i) f(i, zero);
            return;
        }
        for (std::size_t i = 0; i < acc.count; ++i) f(i, range.data + i * range.stride);
    }

    // Reads component c of the element at p. The caller must have run CheckedRange on the
    // accessor, as nothing is checked here but the type.
    float Component(const tinygltf::Accessor& acc, const unsigned char* p, int c, const char* what) const {
        switch (acc.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float v;
                std::memcpy(&v, p + 4 * c, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                // Normalised bytes map 0 to 0 and 255 to exactly 1; others keep their integer
                // value as a float.
                return acc.normalized ? p[c] / 255.0f : p[c];
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const auto v = static_cast<float>(static_cast<std::int8_t>(p[c]));
                // The signed range has one more value below zero than above: -128 / 127 is about
                // -1.008, so the result is clamped to -1.
                return acc.normalized ? std::max(v / 127.0f, -1.0f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p + 2 * c, 2);
                return acc.normalized ? v / 65535.0f : v;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t v;
                std::memcpy(&v, p + 2 * c, 2);
                // Same clamp as for bytes: -32768 / 32767 falls just below -1.
                return acc.normalized ? std::max(v / 32767.0f, -1.0f) : static_cast<float>(v);
            }
            default:
                Fail(_path,
                     std::string(what) + ": unsupported component type " + std::to_string(acc.componentType));
        }
    }

    const tinygltf::Model& _model;
    const std::string& _path;
};

// Builds a ModelAsset from a parsed tinygltf model: reorders nodes parents first, converts to
// the engine frame and resolves every cross reference.
class Converter {
public:
    // The model and the path are borrowed, here and in the reader, and must live until Run has
    // returned.
    Converter(const tinygltf::Model& model, const std::string& path)
        : _gltf(model), _path(path), _read(model, path) {}

    // The order matters. OrderNodes fills the index map that skins, nodes and animations look up;
    // primitives check their material against the materials read before; and nodes check meshes
    // and skins, whose joints are compared there. The asset is moved out at the end, so a
    // converter is good for one run.
    ModelAsset Run() {
        _asset.Path = _path;
        OrderNodes();
        ReadMaterials();
        ReadMeshes();
        ReadSkins();
        ReadNodes();
        ReadAnimations();
        return std::move(_asset);
    }

private:
    // Translates a glTF node number into its index in the asset. A node the scene does not reach
    // still has -1 in the map, so a skin or animation that refers to it fails too.
    int NodeIndex(int gltfNode, const std::string& where) const {
        if (gltfNode < 0 || gltfNode >= static_cast<int>(_newIndex.size()) || _newIndex[gltfNode] < 0)
            Fail(_path,
                 where + ": node " + std::to_string(gltfNode) + " does not exist or is not in the scene");
        return _newIndex[static_cast<std::size_t>(gltfNode)];
    }

    // Depth first from the roots of the default scene, so parents precede children.
    void OrderNodes() {
        const int nodeCount = static_cast<int>(_gltf.nodes.size());
        // -1 means not visited yet; the walk below also uses it to notice a node it meets twice.
        _newIndex.assign(static_cast<std::size_t>(nodeCount), -1);
        std::vector<int> roots;
        if (!_gltf.scenes.empty()) {
            // A missing or out-of-range default scene falls back to the first one.
            const int scene =
                _gltf.defaultScene >= 0 && _gltf.defaultScene < static_cast<int>(_gltf.scenes.size())
                    ? _gltf.defaultScene
                    : 0;
            roots = _gltf.scenes[static_cast<std::size_t>(scene)].nodes;
        } else {  // no scene: every node that is nobody's child is a root
            // A child number out of range is passed over in this scan; the walk below reports it
            // if it gets to the parent.
            std::vector<bool> isChild(static_cast<std::size_t>(nodeCount), false);
            for (const auto& n : _gltf.nodes)
                for (int c : n.children)
                    if (c >= 0 && c < nodeCount) isChild[static_cast<std::size_t>(c)] = true;
            for (int i = 0; i < nodeCount; ++i)
                if (!isChild[static_cast<std::size_t>(i)]) roots.push_back(i);
        }
        // An explicit stack rather than recursion: a file may chain tens of thousands of nodes.
        struct Pending {
            int node, parent;
        };
        std::vector<Pending> stack;
        for (int r : roots) {
            // The root is numbered next, so the current size of the order is its index to be.
            _asset.Roots.push_back(static_cast<int>(_order.size()));
            stack.push_back({r, -1});
            while (!stack.empty()) {
                const Pending next = stack.back();
                stack.pop_back();
                if (next.node < 0 || next.node >= nodeCount)
                    Fail(_path, "nodes: child " + std::to_string(next.node) + " does not exist");
                // A second visit means a shared child, a cycle or a root listed twice. Stopping
                // here keeps one parent per node and makes the walk end.
                if (_newIndex[static_cast<std::size_t>(next.node)] >= 0)
                    Fail(_path, "nodes: node " + std::to_string(next.node) +
                                    " has two parents or is its own ancestor");
                const int index = static_cast<int>(_order.size());
                _newIndex[static_cast<std::size_t>(next.node)] = index;
                // _order and _parents grow together with the index just handed out, so entry i of
                // both describes new node i.
                _order.push_back(next.node);
                _parents.push_back(next.parent);
                // Children pushed last-first come off first-first: the same order as a walk.
                const std::vector<int>& children = _gltf.nodes[static_cast<std::size_t>(next.node)].children;
                // If node 0 has children 5 and 3, node 5 is popped first and its whole subtree is
                // numbered before node 3.
                for (auto c = children.rbegin(); c != children.rend(); ++c) stack.push_back({*c, index});
            }
        }
    }

    void ReadMaterials() {
        // Texture URIs are relative to the model file, so they are joined to its folder.
        const std::filesystem::path folder = std::filesystem::path(_path).parent_path();
        for (const auto& m : _gltf.materials) {
            ModelMaterial out;
            out.Name = m.name;
            const auto& f = m.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4) out.BaseColor = glm::vec4(f[0], f[1], f[2], f[3]);
            // Only BLEND turns blending on; any other mode, MASK included, leaves AlphaBlend
            // false.
            out.AlphaBlend = m.alphaMode == "BLEND";
            out.DoubleSided = m.doubleSided;
            // Taken only when it is a real boolean; a missing flag or one of another type keeps
            // the default of ModelMaterial.
            if (m.extras.IsObject() && m.extras.Has("flatShaded") && m.extras.Get("flatShaded").IsBool())
                out.FlatShaded = m.extras.Get("flatShaded").Get<bool>();
            const int tex = m.pbrMetallicRoughness.baseColorTexture.index;
            // A negative index means no texture, and BaseColorTexture is then left as it is.
            if (tex >= 0) {
                if (tex >= static_cast<int>(_gltf.textures.size()))
                    Fail(_path, "materials/" + m.name + ": base colour texture " + std::to_string(tex) +
                                    " does not exist");
                // A glTF texture does not name a file itself: it points to an image, and the image
                // holds the URI, so both indices are checked.
                const int source = _gltf.textures[static_cast<std::size_t>(tex)].source;
                if (source < 0 || source >= static_cast<int>(_gltf.images.size()))
                    Fail(_path, "textures/" + std::to_string(tex) + ": image " + std::to_string(source) +
                                    " does not exist");
                const std::string& uri = _gltf.images[static_cast<std::size_t>(source)].uri;
                // An image stored in a buffer has no URI and an inlined one starts with "data:";
                // neither gives a path to hand on.
                if (uri.empty() || uri.rfind("data:", 0) == 0)
                    Fail(_path, "images/" + std::to_string(source) +
                                    ": embedded images are unsupported, use a file");
                // Normalising removes detours: folder "models/unit" and URI "../tex/a.png" give
                // "models/tex/a.png", so the same file gets the same string from different
                // folders.
                out.BaseColorTexture = (folder / uri).lexically_normal().string();
            }
            _asset.Materials.push_back(std::move(out));
        }
    }

    void ReadMeshes() {
        // Meshes keep their glTF order, so a node's mesh number can be used as it stands. Skins
        // and materials are kept in order for the same reason.
        for (std::size_t mi = 0; mi < _gltf.meshes.size(); ++mi) {
            const auto& m = _gltf.meshes[mi];
            ModelMesh mesh;
            mesh.Name = m.name;
            for (std::size_t pi = 0; pi < m.primitives.size(); ++pi)
                mesh.Primitives.push_back(ReadPrimitive(
                    m.primitives[pi],
                    "meshes/" + std::to_string(mi) + " (" + m.name + ")/primitives/" + std::to_string(pi)));
            _asset.Meshes.push_back(std::move(mesh));
        }
    }

    // Reads one primitive into arrays that run parallel to its positions; attributes the file
    // lacks leave their arrays empty. The where string names the mesh and primitive in errors.
    MeshPrimitive ReadPrimitive(const tinygltf::Primitive& p, const std::string& where) {
        // -1 is tinygltf's value for a mode that was not set, and triangles are the default in
        // glTF.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
            Fail(_path,
                 where + ": primitive mode " + std::to_string(p.mode) + " is unsupported (triangles only)");
        // Gives the accessor index of an attribute, or -1 when the primitive has none by that
        // name.
        auto attr = [&](const char* name) {
            auto it = p.attributes.find(name);
            return it == p.attributes.end() ? -1 : it->second;
        };
        const int pos = attr("POSITION");
        if (pos < 0) Fail(_path, where + ": no POSITION attribute");
        MeshPrimitive out;
        const std::string posWhat = where + "/POSITION";
        const auto positions = _read.Floats(pos, 3, posWhat.c_str());
        // The vertex count that every other attribute and every index is checked against.
        const std::size_t n = positions.size() / 3;
        out.Positions.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            out.Positions[i] =
                GltfFrame::Mirror(glm::vec3(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]));

        // Must run before an attribute is copied: the loops below go up to n and would read past a
        // shorter array.
        auto checkCount = [&](int accessor, const std::string& what) {
            if (_read.Count(accessor, what.c_str()) != n)
                Fail(_path, what + ": has " + std::to_string(_read.Count(accessor, what.c_str())) +
                                " elements, POSITION has " + std::to_string(n));
        };
        if (int a = attr("NORMAL"); a >= 0) {
            const std::string what = where + "/NORMAL";
            checkCount(a, what);
            const auto v = _read.Floats(a, 3, what.c_str());
            out.Normals.resize(n);
            for (std::size_t i = 0; i < n; ++i)
                out.Normals[i] = GltfFrame::Mirror(glm::vec3(v[3 * i], v[3 * i + 1], v[3 * i + 2]));
        }
        if (int a = attr("COLOR_0"); a >= 0) {
            const std::string what = where + "/COLOR_0";
            checkCount(a, what);
            // Indexing the accessors directly is valid only because checkCount has already checked
            // this number.
            const int comps =
                tinygltf::GetNumComponentsInType(_gltf.accessors[static_cast<std::size_t>(a)].type);
            if (comps != 3 && comps != 4) Fail(_path, what + ": colours must be VEC3 or VEC4");
            const auto v = _read.Floats(a, comps, what.c_str());
            out.Colors.resize(n);
            // Three-component colours get an alpha of 1, so they come out opaque.
            for (std::size_t i = 0; i < n; ++i)
                out.Colors[i] = glm::vec4(v[comps * i], v[comps * i + 1], v[comps * i + 2],
                                          comps == 4 ? v[comps * i + 3] : 1.0f);
        }
        if (int a = attr("TEXCOORD_0"); a >= 0) {
            const std::string what = where + "/TEXCOORD_0";
            checkCount(a, what);
            const auto v = _read.Floats(a, 2, what.c_str());
            out.Uvs.resize(n);
            for (std::size_t i = 0; i < n; ++i) out.Uvs[i] = glm::vec2(v[2 * i], v[2 * i + 1]);
        }
        const int joints = attr("JOINTS_0"), weights = attr("WEIGHTS_0");
        // The two comparisons differ exactly when one of the pair is present without the other;
        // joint numbers without weights, or the reverse, cannot be used.
        if ((joints < 0) != (weights < 0)) Fail(_path, where + ": JOINTS_0 and WEIGHTS_0 must come together");
        if (joints >= 0) {
            const std::string jw = where + "/JOINTS_0", ww = where + "/WEIGHTS_0";
            checkCount(joints, jw);
            checkCount(weights, ww);
            const auto j = _read.Uints(joints, 4, jw.c_str());
            const auto w = _read.Floats(weights, 4, ww.c_str());
            out.Joints.resize(n);
            out.Weights.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                out.Joints[i] = glm::u16vec4(j[4 * i], j[4 * i + 1], j[4 * i + 2], j[4 * i + 3]);
                glm::vec4 wi(w[4 * i], w[4 * i + 1], w[4 * i + 2], w[4 * i + 3]);
                // Weights are scaled to add up to 1: (2, 1, 1, 0) becomes (0.5, 0.25, 0.25, 0). A
                // vertex whose weights are all 0 is bound fully to its first joint, which avoids
                // dividing by zero and collapsing the vertex.
                const float sum = wi.x + wi.y + wi.z + wi.w;
                out.Weights[i] = sum > 0.0f ? wi / sum : glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
            }
        }
        // Index order is kept as in the file. Without an index accessor the vertices are used in
        // sequence, 0 to n - 1, so the asset always has an index list.
        if (p.indices >= 0) {
            const std::string what = where + "/indices";
            out.Indices = _read.Uints(p.indices, 1, what.c_str());
            for (std::uint32_t i : out.Indices)
                if (i >= n)
                    Fail(_path, what + ": index " + std::to_string(i) + " is past the " + std::to_string(n) +
                                    " vertices");
        } else {
            out.Indices.resize(n);
            for (std::size_t i = 0; i < n; ++i) out.Indices[i] = static_cast<std::uint32_t>(i);
        }
        // Tested after both branches, so it also refuses unindexed primitives: 7 vertices without
        // indices do not pass.
        if (out.Indices.size() % 3 != 0)
            Fail(_path,
                 where + ": " + std::to_string(out.Indices.size()) + " indices do not make whole triangles");
        // Only the upper end is checked, since a negative number means no material and is stored
        // as it is.
        if (p.material >= static_cast<int>(_asset.Materials.size()))
            Fail(_path, where + ": material " + std::to_string(p.material) + " does not exist");
        out.Material = p.material;
        return out;
    }

    void ReadSkins() {
        for (std::size_t si = 0; si < _gltf.skins.size(); ++si) {
            const auto& s = _gltf.skins[si];
            const std::string where = "skins/" + std::to_string(si) + " (" + s.name + ")";
            Skin out;
            out.Name = s.name;
            // The order of this list must not change: the joint numbers in the vertices and the
            // inverse bind matrices both go by position in it.
            for (int j : s.joints) out.Joints.push_back(NodeIndex(j, where + "/joints"));
            if (s.skeleton >= 0) out.Skeleton = NodeIndex(s.skeleton, where + "/skeleton");
            // A skin without these matrices gets identity ones, so there is one matrix per joint
            // either way.
            if (s.inverseBindMatrices >= 0) {
                const std::string what = where + "/inverseBindMatrices";
                const auto v = _read.Floats(s.inverseBindMatrices, 16, what.c_str());
                // Checked before the loop, which reads 16 floats per joint and would run past the
                // end of a shorter array.
                if (v.size() / 16 != out.Joints.size())
                    Fail(_path, what + ": " + std::to_string(v.size() / 16) + " matrices for " +
                                    std::to_string(out.Joints.size()) + " joints");
                for (std::size_t j = 0; j < out.Joints.size(); ++j) {
                    glm::mat4 m;
                    std::memcpy(&m[0][0], &v[16 * j], sizeof(float) * 16);  // both column-major
                    out.InverseBindMatrices.push_back(GltfFrame::Mirror(m));
                }
            } else
                out.InverseBindMatrices.assign(out.Joints.size(), glm::mat4(1.0f));
            _asset.Skins.push_back(std::move(out));
        }
    }

    void ReadNodes() {
        _asset.Nodes.resize(_order.size());
        // i is the new index and _order[i] the file's number. Errors quote the file's number, so
        // that the node can be found in the file.
        for (std::size_t i = 0; i < _order.size(); ++i) {
            const tinygltf::Node& g = _gltf.nodes[static_cast<std::size_t>(_order[i])];
            const std::string where = "nodes/" + std::to_string(_order[i]) + " (" + g.name + ")";
            ModelNode& n = _asset.Nodes[i];
            n.Name = g.name;
            n.Parent = _parents[i];
            // The parents were numbered by the walk, while the child numbers are still the file's
            // and have to be translated.
            for (int c : g.children) n.Children.push_back(NodeIndex(c, where + "/children"));
            // Identity values, which stay for whatever part the node leaves out.
            glm::vec3 t(0.0f), s(1.0f);
            glm::quat r(1.0f, 0.0f, 0.0f, 0.0f);
            // A full matrix wins over separate translation, rotation and scale, which are then not
            // looked at.
            if (g.matrix.size() == 16) {
                glm::mat4 m;
                for (int k = 0; k < 16; ++k)
                    (&m[0][0])[k] = static_cast<float>(g.matrix[static_cast<std::size_t>(k)]);
                glm::vec3 skew;
                glm::vec4 perspective;
                // Animation tracks replace translation, rotation and scale one by one, so the
                // matrix is split into these; the skew and perspective outputs are not stored. A
                // matrix that cannot be split, such as one with a zero scale, is refused.
                if (!glm::decompose(m, s, r, t, skew, perspective))
                    Fail(_path, where + ": matrix cannot be split into translation, rotation and scale");
            } else {
                if (g.translation.size() == 3)
                    t = glm::vec3(g.translation[0], g.translation[1], g.translation[2]);
                // glm's constructor takes w first, hence element 3 in front. Normalising removes
                // rounding in the file that would otherwise scale the node slightly.
                if (g.rotation.size() == 4)  // glTF stores x, y, z, w
                    r = glm::normalize(
                        glm::quat(static_cast<float>(g.rotation[3]), static_cast<float>(g.rotation[0]),
                                  static_cast<float>(g.rotation[1]), static_cast<float>(g.rotation[2])));
                if (g.scale.size() == 3) s = glm::vec3(g.scale[0], g.scale[1], g.scale[2]);
            }
            n.Translation = GltfFrame::Mirror(t);
            n.Rotation = GltfFrame::Mirror(r);
            // Scale factors run along the node's own axes and have no direction to mirror, so they
            // are copied unchanged.
            n.Scale = s;
            // As with materials, a negative mesh or skin number means none and passes.
            if (g.mesh >= static_cast<int>(_asset.Meshes.size()))
                Fail(_path, where + ": mesh " + std::to_string(g.mesh) + " does not exist");
            if (g.skin >= static_cast<int>(_asset.Skins.size()))
                Fail(_path, where + ": skin " + std::to_string(g.skin) + " does not exist");
            n.Mesh = g.mesh;
            n.Skin = g.skin;
            // Joint numbers can only be checked here, because it is the node that pairs a mesh
            // with a skin; one mesh may be used with several skins.
            if (n.Mesh >= 0 && n.Skin >= 0) CheckJoints(n, where);
        }
    }

    // A vertex's joint numbers index the palette of the skin it is drawn with: one past it would
    // read outside the palette on the GPU.
    void CheckJoints(const ModelNode& n, const std::string& where) const {
        // With 20 joints, 19 is the last valid number. A number past the end is accepted at weight
        // 0, where it adds nothing to the vertex.
        const std::size_t joints = _asset.Skins[static_cast<std::size_t>(n.Skin)].Joints.size();
        for (const MeshPrimitive& p : _asset.Meshes[static_cast<std::size_t>(n.Mesh)].Primitives)
            for (std::size_t v = 0; v < p.Joints.size(); ++v)
                for (int k = 0; k < 4; ++k)
                    if (p.Joints[v][k] >= joints && p.Weights[v][k] > 0.0f)
                        Fail(_path, where + ": vertex " + std::to_string(v) + " is bound to joint " +
                                        std::to_string(p.Joints[v][k]) + " but skin " +
                                        std::to_string(n.Skin) + " has " + std::to_string(joints) +
                                        " joints");
    }

    void ReadAnimations() {
        for (std::size_t ai = 0; ai < _gltf.animations.size(); ++ai) {
            const auto& a = _gltf.animations[ai];
            AnimationClip clip;
            // An unnamed animation gets a name from its position, the third one "Clip2", so it can
            // still be told apart.
            clip.Name = a.name.empty() ? "Clip" + std::to_string(ai) : a.name;
            // glTF keeps translation, rotation and scale in separate channels. They are gathered
            // into one NodeChannel per node, which Animator relies on: it blends once per channel,
            // so a node listed twice would be blended twice.
            std::unordered_map<int, std::size_t> channelOfNode;
            for (std::size_t ci = 0; ci < a.channels.size(); ++ci) {
                const auto& c = a.channels[ci];
                const std::string where = "animations/" + std::to_string(ai) + " (" + clip.Name +
                                          ")/channels/" + std::to_string(ci);
                // Skipped before the target node is looked up, so a morph channel cannot fail the
                // load or leave an empty NodeChannel behind.
                if (c.target_path == "weights")
                    continue;  // morph targets are not supported; the clip still plays its bones
                if (c.target_path != "translation" && c.target_path != "rotation" && c.target_path != "scale")
                    Fail(_path, where + ": unsupported target path \"" + c.target_path + "\"");
                const int node = NodeIndex(c.target_node, where + "/target");
                if (c.sampler < 0 || c.sampler >= static_cast<int>(a.samplers.size()))
                    Fail(_path, where + ": sampler " + std::to_string(c.sampler) + " does not exist");
                // emplace does nothing if the node is already known and returns its existing slot;
                // otherwise it stores the index that the channel added below will have.
                auto [it, added] = channelOfNode.emplace(node, clip.Channels.size());
                if (added) {
                    clip.Channels.emplace_back();
                    clip.Channels.back().Node = node;
                }
                NodeChannel& ch = clip.Channels[it->second];
                const auto& sampler = a.samplers[static_cast<std::size_t>(c.sampler)];
                const std::string inWhat = where + "/input", outWhat = where + "/output";
                std::vector<float> times = _read.Floats(sampler.input, 1, inWhat.c_str());
                // The sampler searches the times in ascending order, so they have to be sorted.
                // Equal neighbours pass; it handles a span of zero.
                for (std::size_t k = 0; k < times.size(); ++k)
                    if (!std::isfinite(times[k]) || times[k] < 0.0f || (k > 0 && times[k] < times[k - 1]))
                        Fail(_path, inWhat + ": key times must be finite, not negative and not decreasing");
                const bool cubic = sampler.interpolation == "CUBICSPLINE";
                const bool step = sampler.interpolation == "STEP";
                const int comps = c.target_path == "rotation" ? 4 : 3;
                // Two channels of one node may use different samplers, so each track gets its own
                // times and values.
                const auto values = _read.Floats(sampler.output, comps, outWhat.c_str());
                const std::size_t perKey = cubic ? 3 : 1;  // cubic keys are in-tangent, value, out-tangent
                // Five cubic rotation keys need 5 * 4 * 3 = 60 floats, five linear ones 20. The
                // value lambda below relies on this and does no check of its own.
                if (values.size() != times.size() * comps * perKey)
                    Fail(_path, outWhat + ": " + std::to_string(values.size() / comps) + " values for " +
                                    std::to_string(times.size()) + " key times");
                // Picks the value and passes over the tangents, so cubic tracks are later
                // interpolated like linear ones. For cubic three-component data, key 2 and
                // component 1 read (2 * 3 + 1) * 3 + 1 = 22.
                auto value = [&](std::size_t k, int comp) {
                    return values[(k * perKey + (cubic ? 1 : 0)) * comps + comp];
                };
                // The clip lasts until the latest key of any of its tracks; shorter tracks hold
                // their last value up to then.
                if (!times.empty()) clip.Duration = std::max(clip.Duration, times.back());
                if (c.target_path == "rotation") {
                    ch.Rotation.Times = times;
                    ch.Rotation.Step = step;
                    // Each key is normalised and then mirrored just as the nodes' rest rotations
                    // are, so that clip and rest pose agree. The file stores w last, hence
                    // component 3 first.
                    for (std::size_t k = 0; k < times.size(); ++k)
                        ch.Rotation.Values.push_back(GltfFrame::Mirror(
                            glm::normalize(glm::quat(value(k, 3), value(k, 0), value(k, 1), value(k, 2)))));
                } else {
                    KeyTrack<glm::vec3>& track = c.target_path == "translation" ? ch.Translation : ch.Scale;
                    track.Times = times;
                    track.Step = step;
                    for (std::size_t k = 0; k < times.size(); ++k) {
                        const glm::vec3 v(value(k, 0), value(k, 1), value(k, 2));
                        // Only translations are mirrored; scales are copied, as in ReadNodes.
                        track.Values.push_back(c.target_path == "translation" ? GltfFrame::Mirror(v) : v);
                    }
                }
            }
            _asset.Clips.push_back(std::move(clip));
        }
    }

    // References into the caller's data: Parse keeps the model and the path alive while Run works.
    const tinygltf::Model& _gltf;
    const std::string& _path;
    AccessorReader _read;
    ModelAsset _asset;
    std::vector<int> _order;     // new index -> glTF node
    std::vector<int> _parents;   // new index -> new parent index
    std::vector<int> _newIndex;  // glTF node -> new index
};

// Textures are read by the renderer; tinygltf must not try to decode them.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    // Reports success without touching the pixels; returning false would make tinygltf fail the
    // whole load.
    return true;
}

// A static inside a function is built on first use, so it is ready even if a model is loaded
// during static initialisation elsewhere.
std::unordered_map<std::string, std::shared_ptr<const ModelAsset>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const ModelAsset>> cache;
    return cache;
}

}  // namespace

// Reads the file anew on each call and does not touch the cache; Load is the caching way in.
// Throws GltfError if any stage fails.
ModelAsset GltfLoader::Parse(const std::string& path) {
    // With an error code the check does not throw by itself: a folder, a missing file or one that
    // cannot be queried all end in the same message.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) Fail(path, "file not found");
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(SkipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    std::string ext = std::filesystem::path(path).extension().string();
    // Lower-cased so that "Unit.GLB" is recognised as binary. The cast to unsigned char matters,
    // since tolower is undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::ifstream file(path, std::ios::binary);
    // The whole file is read up front so the nesting check can run on the same bytes before the
    // library's recursive reader sees them.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file && !file.eof()) Fail(path, "cannot be read");
    // Handed to tinygltf so that it finds buffers kept in separate files next to the model.
    const std::string baseDir = std::filesystem::path(path).parent_path().string();
    const bool binary = ext == ".glb";
    const std::string_view json = binary ? GlbJsonChunk(bytes) : std::string_view(bytes);
    if (JsonNestingDepth(json) > kMaxJsonDepth)
        Fail(path, "its JSON nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    // tinygltf takes the size as an unsigned int. Clamping keeps a larger file from wrapping round
    // to a small, wrong size.
    const auto size = static_cast<unsigned int>(std::min<std::size_t>(bytes.size(), UINT_MAX));
    const bool ok =
        binary ? loader.LoadBinaryFromMemory(
                     &model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()), size, baseDir)
               : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), size, baseDir);
    // The library's own message is passed on when it gives one; warnings are not reported.
    if (!ok) Fail(path, err.empty() ? std::string("cannot be read as glTF") : err);
    return Converter(model, path).Run();
}

std::shared_ptr<const ModelAsset> GltfLoader::Load(const std::string& path) {
    std::error_code ec;
    // Different spellings such as "a/../unit.glb" and "unit.glb" share one entry. The weak form
    // also accepts a path that does not exist, leaving it to Parse to report that.
    std::string key = std::filesystem::weakly_canonical(path, ec).string();
    if (ec) key = path;
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // If Parse throws, nothing has been stored, so the next Load of the path tries again.
    auto model = std::make_shared<const ModelAsset>(Parse(path));
    // Noted only on a miss, so a repeated Load of a cached model does not count as a parse.
    ColdWork::Note(ColdWork::Kind::ModelParsed, path);
    cache.emplace(key, model);
    return model;
}

// Drops only the cache's own references: models still held elsewhere live on, and a later Load of
// the same path parses again and returns a different object.
void GltfLoader::ClearCache() { Cache().clear(); }

std::size_t GltfLoader::CachedCount() { return Cache().size(); }

}  // namespace Engine::Anim
