/*
 * Turns an ArtModel into a tinygltf model and saves it as one binary file. Writer owns that model
 * and appends raw arrays to its single buffer, handing back accessor indices that the meshes, skin
 * and clips then refer to. WriteGlb fills in the material, meshes, nodes, skin and animations in
 * turn, passing positions, normals, node translations and rotations, bind matrices and keys
 * through Frame::Mirror on the way. Nodes and joints keep their order, so indices in the ArtModel
 * are written unchanged.
 */
#include "GlbWriter.h"

#include "engine/anim/GltfFrame.h"

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <cstring>
#include <stdexcept>

namespace ArtGen {

namespace {

namespace Frame = Engine::Anim::GltfFrame;

class Writer {
public:
    // Copies the bytes into the buffer and describes them with a buffer view and an accessor of
    // their own, so the caller's array may be a temporary. bytes is the whole size and count the
    // number of elements, not of components. A target of 0 leaves the view's target unset, as for
    // animation and bind matrix data.
    int Accessor(const void* data, std::size_t bytes, std::size_t count, int componentType, int type,
                 int target, bool normalized = false) {
        // glTF wants accessor data aligned to its component size, and 4 covers every type used
        // here. Three 16-bit indices take 6 bytes, so two zero bytes follow and the next view
        // starts at 8.
        auto& buffer = _model.buffers[0].data;
        while (buffer.size() % 4) buffer.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = buffer.size();
        view.byteLength = bytes;
        if (target) view.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), p, p + bytes);
        _model.bufferViews.push_back(view);
        tinygltf::Accessor acc;
        acc.bufferView = static_cast<int>(_model.bufferViews.size()) - 1;
        acc.componentType = componentType;
        acc.type = type;
        acc.count = count;
        acc.normalized = normalized;
        _model.accessors.push_back(acc);
        return static_cast<int>(_model.accessors.size()) - 1;
    }

    // glTF requires bounds on POSITION accessors, which is what minMax is for. They are taken from
    // the vectors passed in, so those must already be mirrored.
    int Vec3(const std::vector<glm::vec3>& v, int target, bool minMax = false) {
        const int a = Accessor(v.data(), v.size() * sizeof(glm::vec3), v.size(),
                               TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, target);
        if (minMax && !v.empty()) {
            glm::vec3 lo = v[0], hi = v[0];
            for (const auto& p : v) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            _model.accessors[static_cast<std::size_t>(a)].minValues = {lo.x, lo.y, lo.z};
            _model.accessors[static_cast<std::size_t>(a)].maxValues = {hi.x, hi.y, hi.z};
        }
        return a;
    }

    tinygltf::Model& Model() { return _model; }

    // Accessor writes to buffers[0], so the buffer has to exist before the first call.
    Writer() { _model.buffers.emplace_back(); }

private:
    tinygltf::Model _model;
};

// The absolute value is needed because q and -q are the same rotation. Keys are compared with the
// first one, not with their neighbour, so a slow drift still counts as movement. The dot product
// is the cosine of half the angle between them, so the limit lets through about 0.16 degrees.
bool SameQuats(const std::vector<glm::quat>& v) {
    for (const auto& q : v)
        if (std::abs(glm::dot(q, v[0])) < 0.999999f) return false;
    return true;
}

// Like SameQuats, measures from the first key; the tolerance is a millionth of a unit.
bool SameVecs(const std::vector<glm::vec3>& v) {
    for (const auto& x : v)
        if (glm::length(x - v[0]) > 1e-6f) return false;
    return true;
}

}  // namespace

void WriteGlb(const ArtModel& art, const std::string& path) {
    Writer w;
    tinygltf::Model& m = w.Model();
    m.asset.version = "2.0";
    m.asset.generator = "Brindlefort artgen";

    tinygltf::Material material;
    // The factor of white leaves the vertex colours as they are, since glTF multiplies the two.
    material.name = art.Name + "_Flat";
    material.pbrMetallicRoughness.baseColorFactor = {1.0, 1.0, 1.0, 1.0};
    material.pbrMetallicRoughness.metallicFactor = 0.0;
    material.pbrMetallicRoughness.roughnessFactor = 1.0;
    // Core glTF has no flat-shading flag for a material, so the hint travels in extras, where a
    // reader has to look for it.
    material.extras = tinygltf::Value(tinygltf::Value::Object{{"flatShaded", tinygltf::Value(true)}});
    m.materials.push_back(material);

    for (const ArtMesh& mesh : art.Meshes) {
        std::vector<glm::vec3> positions, normals;
        for (const auto& p : mesh.Positions) positions.push_back(Frame::Mirror(p));
        for (const auto& n : mesh.Normals) normals.push_back(Frame::Mirror(n));
        tinygltf::Primitive prim;
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        prim.material = 0;
        prim.attributes["POSITION"] = w.Vec3(positions, TINYGLTF_TARGET_ARRAY_BUFFER, true);
        prim.attributes["NORMAL"] = w.Vec3(normals, TINYGLTF_TARGET_ARRAY_BUFFER);
        // Rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes 255.5, cut to
        // 255. The accessor is marked normalized so that readers map 0..255 back to 0..1.
        std::vector<std::uint8_t> colors;
        for (const auto& c : mesh.Colors)
            for (int k = 0; k < 4; ++k)
                colors.push_back(static_cast<std::uint8_t>(glm::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f));
        prim.attributes["COLOR_0"] = w.Accessor(colors.data(), colors.size(), mesh.Colors.size(),
                                                TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4,
                                                TINYGLTF_TARGET_ARRAY_BUFFER, true);
        if (!mesh.Joints.empty()) {
            // glTF stores four joints and four weights per vertex. The one joint gets the full
            // weight and the other three slots are zero. The numbers are positions in the skin's
            // joint list, not node indices.
            std::vector<std::uint8_t> joints;
            std::vector<float> weights;
            for (std::uint8_t j : mesh.Joints) {
                joints.insert(joints.end(), {j, 0, 0, 0});
                weights.insert(weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
            }
            prim.attributes["JOINTS_0"] = w.Accessor(joints.data(), joints.size(), mesh.Joints.size(),
                                                     TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                                     TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER);
            prim.attributes["WEIGHTS_0"] =
                w.Accessor(weights.data(), weights.size() * sizeof(float), mesh.Joints.size(),
                           TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER);
        }
        // Mirroring keeps on-screen winding (see ModelAsset.h), so indices go out as they are.
        const bool small = mesh.Positions.size() < 65536;
        // Below 65536 vertices the highest index is 65534, which fits 16 bits and stays clear of
        // 65535, the value glTF reserves for primitive restart.
        if (small) {
            std::vector<std::uint16_t> idx(mesh.Indices.begin(), mesh.Indices.end());
            prim.indices =
                w.Accessor(idx.data(), idx.size() * 2, idx.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                           TINYGLTF_TYPE_SCALAR, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        } else
            prim.indices = w.Accessor(mesh.Indices.data(), mesh.Indices.size() * 4, mesh.Indices.size(),
                                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                                      TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        tinygltf::Mesh out;
        out.name = mesh.Name;
        out.primitives.push_back(prim);
        m.meshes.push_back(out);
    }

    for (std::size_t i = 0; i < art.Nodes.size(); ++i) {
        const ArtNode& a = art.Nodes[i];
        tinygltf::Node n;
        n.name = a.Name;
        const glm::vec3 t = Frame::Mirror(a.Translation);
        const glm::quat r = Frame::Mirror(a.Rotation);
        // Parts of the transform that equal glTF's defaults are left out. A rotation with w near
        // -1 is also the identity, hence the absolute value. glTF orders quaternions x, y, z, w.
        if (glm::length(t) > 0.0f) n.translation = {t.x, t.y, t.z};
        if (std::abs(r.w) < 0.9999999f) n.rotation = {r.x, r.y, r.z, r.w};
        if (a.Scale != glm::vec3(1.0f)) n.scale = {a.Scale.x, a.Scale.y, a.Scale.z};
        // -1 means no mesh in both structures, so it needs no special case.
        n.mesh = a.Mesh;
        // There is at most one skin, written below only when the model has joints, so a skinned
        // node needs art.Joints filled.
        if (a.Skinned) n.skin = 0;
        // The art nodes know their parent while glTF lists children, so each node scans the whole
        // list for those pointing at it.
        for (std::size_t c = 0; c < art.Nodes.size(); ++c)
            if (art.Nodes[c].Parent == static_cast<int>(i)) n.children.push_back(static_cast<int>(c));
        m.nodes.push_back(n);
    }
    tinygltf::Scene scene;
    scene.name = art.Name;
    for (std::size_t i = 0; i < art.Nodes.size(); ++i)
        if (art.Nodes[i].Parent < 0) scene.nodes.push_back(static_cast<int>(i));
    m.scenes.push_back(scene);
    m.defaultScene = 0;

    if (!art.Joints.empty()) {
        tinygltf::Skin skin;
        skin.name = art.Name + "_Skin";
        // Inverse bind matrices take a vertex from model space into its joint's space. In the rest
        // pose they cancel the joint's own matrix, leaving the mesh exactly as authored. They must
        // follow the order of skin.joints.
        std::vector<glm::mat4> ibm;
        for (int j : art.Joints) {
            skin.joints.push_back(j);
            ibm.push_back(Frame::Mirror(glm::inverse(art.RestMatrix(j))));
        }
        skin.inverseBindMatrices = w.Accessor(ibm.data(), ibm.size() * sizeof(glm::mat4), ibm.size(),
                                              TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, 0);
        m.skins.push_back(skin);
    }

    for (const ArtClip& clip : art.Clips) {
        tinygltf::Animation anim;
        anim.name = clip.Name;
        for (std::size_t ti = 0; ti < clip.Tracks.size(); ++ti) {
            const ArtTrack& track = clip.Tracks[ti];
            const bool mayCollapse = ti > 0;  // the first track keeps every key: it carries the clip's length
            // Gives every channel a sampler of its own; output and input are accessor indices.
            auto addChannel = [&](const char* pathName, int output, int input) {
                tinygltf::AnimationSampler s;
                s.input = input;
                s.output = output;
                s.interpolation = "LINEAR";
                anim.samplers.push_back(s);
                tinygltf::AnimationChannel c;
                c.sampler = static_cast<int>(anim.samplers.size()) - 1;
                c.target_node = track.Node;
                c.target_path = pathName;
                anim.channels.push_back(c);
            };
            // glTF requires bounds on key times. The first and last entries serve as minimum and
            // maximum, so Times must be ascending and not empty. With single set only the first
            // time is written, to match the one value written beside it.
            auto times = [&](bool single) {
                std::vector<float> t = single ? std::vector<float>{track.Times.front()} : track.Times;
                const int a = w.Accessor(t.data(), t.size() * 4, t.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                         TINYGLTF_TYPE_SCALAR, 0);
                m.accessors[static_cast<std::size_t>(a)].minValues = {t.front()};
                m.accessors[static_cast<std::size_t>(a)].maxValues = {t.back()};
                return a;
            };
            if (!track.Rotations.empty()) {
                // A bone that holds still through a 9-key clip is written with 1 key instead of 9,
                // unless it is in the first track.
                const bool single = mayCollapse && SameQuats(track.Rotations);
                std::vector<glm::vec4> v;
                for (std::size_t k = 0; k < (single ? 1 : track.Rotations.size()); ++k) {
                    const glm::quat q = Frame::Mirror(track.Rotations[k]);
                    v.emplace_back(q.x, q.y, q.z, q.w);
                }
                const int in = times(single);
                addChannel("rotation",
                           w.Accessor(v.data(), v.size() * sizeof(glm::vec4), v.size(),
                                      TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, 0),
                           in);
            }
            if (!track.Translations.empty()) {
                const bool single = mayCollapse && SameVecs(track.Translations);
                std::vector<glm::vec3> v;
                for (std::size_t k = 0; k < (single ? 1 : track.Translations.size()); ++k)
                    v.push_back(Frame::Mirror(track.Translations[k]));
                const int in = times(single);
                addChannel("translation", w.Vec3(v, 0), in);
            }
        }
        m.animations.push_back(anim);
    }

    tinygltf::TinyGLTF gltf;
    // The flags are, in order: images not embedded, buffers embedded, no pretty printing, binary
    // output.
    if (!gltf.WriteGltfSceneToFile(&m, path, false, true, false, true))
        throw std::runtime_error(path + ": cannot be written");
}

}  // namespace ArtGen
