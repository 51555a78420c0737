/*
 * Round-trips generated models through a .glb file and feeds GltfLoader deliberately damaged
 * input. Models come from ArtGen, are written to a temporary folder, parsed, and compared with the
 * authored data, partly by running the result through Skeleton. The damaged files are mostly
 * hand-written JSON and must raise GltfError with a message that identifies the file. Load goes
 * through a cache shared by the whole process, so the fixture empties it before and after a test,
 * and the exact CachedCount checks depend on that. Parse is used where the cache does not matter.
 */
#include "engine/anim/GltfLoader.h"

#include "engine/anim/Skeleton.h"
#include "tools/artgen/Catalog.h"
#include "tools/artgen/GlbWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Engine::Anim;
namespace fs = std::filesystem;

namespace {

class GltfLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the folder name, so two tests of this fixture do not
        // write into the same place.
        dir = fs::temp_directory_path() /
              ("brindlefort-gltf-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        GltfLoader::ClearCache();
    }
    void TearDown() override {
        GltfLoader::ClearCache();
        // The error_code overload reports a failed delete through ec instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Binary mode keeps the bytes exact, which matters for the cut-off .glb that also passes
    // through here. The temporary stream closes at the end of its statement, so the file is
    // complete before its path is returned.
    std::string Write(const std::string& name, const std::string& text) const {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    // A survivor as the art generator makes it, written and read back.
    std::string WriteSurvivor(ArtGen::ArtModel* authored = nullptr) const {
        ArtGen::ArtModel model = ArtGen::BuildSurvivors().front();
        const std::string path = (dir / (model.Name + ".glb")).string();
        ArtGen::WriteGlb(model, path);
        // The move comes last because both the path and WriteGlb still need the model. A caller
        // that passes nothing gets just the path.
        if (authored) *authored = std::move(model);
        return path;
    }

    fs::path dir;
};

// Nodes each the only child of the one before, then a cycle back to the first so the file
// fails once the whole chain has been walked.
std::string LongNodeChain(int length) {
    std::string nodes;
    // Node i points to (i + 1) % length, so a length of 3 gives children 1, 2 and 0, and the last
    // link closes the loop.
    for (int i = 0; i < length; ++i)
        nodes += (i ? "," : "") + std::string(R"({"children":[)") + std::to_string((i + 1) % length) + "]}";
    return R"({"asset": {"version": "2.0"}, "nodes": [)" + nodes + R"(], "scenes": [{"nodes": [0]}]})";
}

}  // namespace

TEST_F(GltfLoaderTest, AGeneratedModelComesBackInTheEngineFrame) {
    ArtGen::ArtModel authored;
    const ModelAsset m = GltfLoader::Parse(WriteSurvivor(&authored));

    ASSERT_EQ(m.Nodes.size(), authored.Nodes.size());
    for (std::size_t i = 0; i < m.Nodes.size(); ++i) {
        // Node 0 can satisfy this only with a negative parent, so it has to be a root. The order
        // also lets a single forward pass combine a node with its already finished parent.
        EXPECT_LT(m.Nodes[i].Parent, static_cast<int>(i)) << "parents come first";
        if (m.Nodes[i].Parent >= 0) {
            const auto& siblings = m.Nodes[static_cast<std::size_t>(m.Nodes[i].Parent)].Children;
            EXPECT_NE(std::find(siblings.begin(), siblings.end(), static_cast<int>(i)), siblings.end());
        }
    }
    ASSERT_EQ(m.Roots.size(), 1u);
    EXPECT_EQ(m.Nodes[0].Name, authored.Name);

    // The right hand stays on +X: the file's mirror is undone exactly.
    const int hand = m.FindNode("Hand_R");
    ASSERT_GE(hand, 0);
    const Skeleton skeleton(m);
    // World matrices are indexed by node and palette entries by joint, so the two buffers have
    // different sizes. ComputePalette takes world as input, so ComputeModelMatrices has to fill it
    // first.
    std::vector<glm::mat4> world(skeleton.NodeCount()), palette(skeleton.JointCount());
    skeleton.ComputeModelMatrices(skeleton.RestPose(), world);
    // Column 3 of a glm matrix holds the translation. The sign test catches a mirrored hand at -X,
    // and the comparison below then pins the exact place.
    EXPECT_GT(world[static_cast<std::size_t>(hand)][3].x, 0.2f);
    EXPECT_NEAR(world[static_cast<std::size_t>(hand)][3].x,
                authored.RestMatrix(authored.FindNode("Hand_R"))[3].x, 1e-5f);

    // At rest every joint matrix times its inverse bind is the identity.
    ASSERT_EQ(skeleton.JointCount(), 17u);
    skeleton.ComputePalette(world, palette);
    for (const glm::mat4& p : palette)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) ASSERT_NEAR(p[c][r], c == r ? 1.0f : 0.0f, 1e-5f);

    // Geometry: same vertices, each bound fully to one joint, front faces wound the engine's way.
    const int body = m.FindNode("Body");
    ASSERT_GE(body, 0);
    ASSERT_GE(m.Nodes[static_cast<std::size_t>(body)].Skin, 0);
    const MeshPrimitive& prim =
        m.Meshes[static_cast<std::size_t>(m.Nodes[static_cast<std::size_t>(body)].Mesh)].Primitives[0];
    const ArtGen::ArtMesh& src = authored.Meshes[0];
    ASSERT_EQ(prim.Positions.size(), src.Positions.size());
    ASSERT_EQ(prim.Joints.size(), prim.Positions.size());
    ASSERT_EQ(prim.Colors.size(), prim.Positions.size());
    // Checks one vertex in 37, a sample that still spreads over the whole mesh.
    for (std::size_t v = 0; v < prim.Positions.size(); v += 37) {
        EXPECT_NEAR(glm::length(prim.Positions[v] - src.Positions[v]), 0.0f, 1e-6f);
        EXPECT_EQ(prim.Joints[v].x, src.Joints[v]);
        EXPECT_EQ(prim.Weights[v], glm::vec4(1, 0, 0, 0));
        EXPECT_NEAR(prim.Colors[v].r, src.Colors[v].r, 1.0f / 255.0f);
    }
    for (std::size_t i = 0; i < prim.Indices.size(); i += 3) {
        const glm::vec3 a = prim.Positions[prim.Indices[i]], b = prim.Positions[prim.Indices[i + 1]],
                        c = prim.Positions[prim.Indices[i + 2]];
        // The cross product must point against the stored normal. With a = (0,0,0), b = (1,0,0)
        // and c = (0,1,0) it is (0,0,1), so this triangle passes only if its normal faces -Z.
        ASSERT_LT(glm::dot(glm::cross(b - a, c - a), prim.Normals[prim.Indices[i]]), 0.0f)
            << "triangle " << i / 3;
    }
    ASSERT_EQ(m.Materials.size(), 1u);
    EXPECT_TRUE(m.Materials[0].FlatShaded);
    EXPECT_FALSE(m.Materials[0].AlphaBlend);

    // Clips: names, lengths, one channel per animated node.
    const int walk = m.FindClip("OneHanded_Walk");
    ASSERT_GE(walk, 0);
    EXPECT_NEAR(m.Clips[static_cast<std::size_t>(walk)].Duration, 0.62f, 1e-5f);
    EXPECT_EQ(m.Clips[static_cast<std::size_t>(walk)].Channels.size(), 17u);
}

TEST_F(GltfLoaderTest, TheCacheParsesAFileOnce) {
    const std::string path = WriteSurvivor();
    const auto first = GltfLoader::Load(path);
    // The extra "." spells the same file differently, so a cache keyed on the raw path text would
    // parse it a second time and fail here.
    const auto again = GltfLoader::Load((dir / "." / fs::path(path).filename()).string());
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(GltfLoader::CachedCount(), 1u);
    GltfLoader::ClearCache();
    // Comparing addresses is sound because first still owns the old model, so the new one cannot
    // be allocated in the same memory.
    EXPECT_NE(GltfLoader::Load(path).get(), first.get());
    EXPECT_EQ(first->Path, path) << "holders keep their model after the cache forgets it";
}

TEST_F(GltfLoaderTest, BrokenFilesFailNamingTheFileAndTheFault) {
    // Base64 packs 3 bytes into 4 characters, so 48 characters give 36 bytes: three positions of
    // three 4-byte floats.
    const std::string zeros36 = "data:application/octet-stream;base64," + std::string(48, 'A');
    // A fragment that ends in a comma, to be glued between the asset entry and the buffers or
    // accessors of a case.
    const std::string mesh = R"("meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
        "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}],)";
    std::string glb;
    {
        std::ifstream in(WriteSurvivor(), std::ios::binary);
        glb.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The mentions text must occur somewhere in the error message, which ties a case to its
    // intended fault and not just to a failure of some kind.
    struct Case {
        const char* file;
        std::string content;
        const char* mentions;
    };
    // A VEC3 of floats takes 12 bytes, so a count of 30 needs 360 of the 36 available. The count
    // 6148914691236517206 times 12 is 4 * 2^64 + 8, which wraps to 8 in 64 bits and would seem to
    // fit. The count of 200000000 without a buffer view would mean 2.4 GB.
    const Case cases[] = {
        {"broken.gltf", R"({"asset": {"version": "2.0"}, "nodes": [)", "broken.gltf"},
        {"missing-buffer.gltf",
         R"({"asset": {"version": "2.0"}, )" + mesh +
             R"( "buffers": [{"uri": "nowhere.bin", "byteLength": 36}], "bufferViews": [{"buffer": 0, "byteLength": 36}],
             "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}]})",
         "nowhere.bin"},
        {"int-positions.gltf",
         R"({"asset": {"version": "2.0"}, )" + mesh + R"( "buffers": [{"uri": ")" + zeros36 +
             R"(", "byteLength": 36}], "bufferViews": [{"buffer": 0, "byteLength": 36}],
             "accessors": [{"bufferView": 0, "componentType": 5125, "count": 3, "type": "VEC3"}]})",
         "unsupported component type 5125"},
        {"short-buffer.gltf",
         R"({"asset": {"version": "2.0"}, )" + mesh + R"( "buffers": [{"uri": ")" + zeros36 +
             R"(", "byteLength": 36}], "bufferViews": [{"buffer": 0, "byteLength": 36}],
             "accessors": [{"bufferView": 0, "componentType": 5126, "count": 30, "type": "VEC3"}]})",
         "past the end"},
        {"cycle.gltf", R"({"asset": {"version": "2.0"}, "nodes": [{"children": [1]}, {"children": [0]}],
             "scenes": [{"nodes": [0]}]})",
         "own ancestor"},
        {"truncated.glb", glb.substr(0, glb.size() / 2), "truncated.glb"},
        // Counts a file may lie about: one that wraps count * stride, one that asks for
        // gigabytes of zeros from a file of two hundred bytes.
        {"wrapping-count.gltf",
         R"({"asset": {"version": "2.0"}, )" + mesh + R"( "buffers": [{"uri": ")" + zeros36 +
             R"(", "byteLength": 36}], "bufferViews": [{"buffer": 0, "byteLength": 36}],
             "accessors": [{"bufferView": 0, "componentType": 5126, "count": 6148914691236517206, "type": "VEC3"}]})",
         "past the end"},
        {"huge-zeros.gltf",
         R"({"asset": {"version": "2.0"}, )" + mesh +
             R"( "accessors": [{"componentType": 5126, "count": 200000000, "type": "VEC3"}]})",
         "no buffer view"},
        {"long-chain.gltf", LongNodeChain(44000), "long-chain.gltf"},
        {"deep-extras.gltf",
         R"({"asset": {"version": "2.0"}, "extras": )" + std::string(15000, '[') + std::string(15000, ']') +
             "}",
         "nests deeper"},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.file, c.content);
        try {
            GltfLoader::Load(path);
            // Reached only when Load returns normally. An exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << c.file << " loaded";
        } catch (const GltfError& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            EXPECT_EQ(what.rfind(path, 0), 0u) << "starts with the path: " << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
    }
    // A vertex bound past the end of its skin would index outside the palette.
    {
        ArtGen::ArtModel model = ArtGen::BuildZombies().front();
        // With 17 joints the valid indices run from 0 to 16. The vertex and joint numbers set here
        // reappear in the message expected below.
        model.Meshes[0].Joints[5] = 40;
        const std::string path = (dir / "bad-joint.glb").string();
        ArtGen::WriteGlb(model, path);
        try {
            GltfLoader::Load(path);
            ADD_FAILURE() << "bad-joint.glb loaded";
        } catch (const GltfError& e) {
            EXPECT_NE(std::string(e.what()).find("vertex 5 is bound to joint 40 but skin 0 has 17 joints"),
                      std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(GltfLoader::CachedCount(), 0u) << "failures are not cached";
    try {
        GltfLoader::Load((dir / "absent.glb").string());
        ADD_FAILURE() << "absent file loaded";
    } catch (const GltfError& e) {
        EXPECT_NE(std::string(e.what()).find("absent.glb: file not found"), std::string::npos) << e.what();
    }
}
