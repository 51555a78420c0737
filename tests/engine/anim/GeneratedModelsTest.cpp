// The art the build generates, checked against the names the game's templates use.
#include "engine/anim/Animator.h"
#include "engine/anim/GltfLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace Engine::Anim;

namespace {

// The environment variable replaces the asset root; without it the path is relative to the working
// directory, so the tests must then run from the folder that contains "assets".
std::string ModelPath(const std::string& name) {
    const char* assets = std::getenv("BRINDLEFORT_ASSETS");
    return (std::filesystem::path(assets ? assets : "assets") / "models" / (name + ".glb")).string();
}

// The survivor test looks up each of these by exact spelling, so renaming a bone in the generated
// art means changing it here too.
const char* const kBones[] = {"Hips",       "Spine",  "Chest",      "Neck",       "Head",   "UpperArm_L",
                              "LowerArm_L", "Hand_L", "UpperArm_R", "LowerArm_R", "Hand_R", "UpperLeg_L",
                              "LowerLeg_L", "Foot_L", "UpperLeg_R", "LowerLeg_R", "Foot_R"};

// One matrix per node, indexed like m.Nodes and in the model's own space. Column 3 holds the
// node's position, which the tests below read as [3].y or [3].z.
std::vector<glm::mat4> RestMatrices(const ModelAsset& m) {
    const Skeleton s(m);
    std::vector<glm::mat4> world(s.NodeCount());
    s.ComputeModelMatrices(s.RestPose(), world);
    return world;
}

// Lowest point of the posed skinned body.
float LowestPoint(const ModelAsset& m, const Animator& a) {
    // Each vertex goes through the palette matrix of its first joint, with no blending by weights.
    // Nodes with a negative mesh or skin index are passed over, as the index could not be used. A
    // model with no skinned mesh returns the huge starting value, which fails the ground check
    // instead of passing unnoticed.
    float low = 1e9f;
    for (const ModelNode& n : m.Nodes)
        if (n.Mesh >= 0 && n.Skin >= 0)
            for (const MeshPrimitive& p : m.Meshes[static_cast<std::size_t>(n.Mesh)].Primitives)
                for (std::size_t v = 0; v < p.Positions.size(); ++v)
                    low = std::min(low, (a.SkinPalette()[p.Joints[v].x] * glm::vec4(p.Positions[v], 1)).y);
    return low;
}

}  // namespace

TEST(GeneratedModels, SurvivorsHaveTheSkeletonSocketAndBothHolds) {
    for (const char* name :
         {"SurvivorRanger", "SurvivorMedic", "SurvivorMechanic", "SurvivorVeteran", "SurvivorScout"}) {
        SCOPED_TRACE(name);
        const auto model = GltfLoader::Load(ModelPath(name));
        for (const char* bone : kBones) EXPECT_GE(model->FindNode(bone), 0) << bone;
        const int socket = model->FindNode("WeaponSocket");
        // Fatal, because the socket is used as an index from here on; a failure ends the test, and
        // the survivors later in the list go unchecked.
        ASSERT_GE(socket, 0);
        // The socket must hang directly on the right hand, not merely somewhere below it.
        EXPECT_EQ(model->Nodes[static_cast<std::size_t>(socket)].Parent, model->FindNode("Hand_R"));
        EXPECT_GE(model->FindNode("AimPoint"), 0);
        const int bar = model->FindNode("HealthBarAnchor");
        ASSERT_GE(bar, 0);
        EXPECT_EQ(model->Nodes[static_cast<std::size_t>(bar)].Parent, 0) << "outside the Model node";

        std::vector<AnimatorLayerDesc> layers;
        // Each hold becomes a layer whose clips carry its name as a prefix, such as
        // "OneHanded_Idle". The first layer starts at weight 1 and the second at 0.
        for (const char* hold : {"OneHanded", "TwoHanded"}) {
            const std::string p = std::string(hold) + "_";
            layers.push_back(
                {hold,
                 {{"Idle", p + "Idle"}, {"Walk", p + "Walk"}, {"Attack", p + "Attack", false, "Idle"}},
                 "Idle",
                 layers.empty() ? 1.0f : 0.0f});
        }
        Animator animator(std::make_shared<AnimatorController>(model, layers));
        // No Update has run yet, so this measures the pose that the constructor leaves, with 2 cm
        // of tolerance if units are metres.
        EXPECT_NEAR(LowestPoint(*model, animator), 0.0f, 0.02f) << "stands on the ground";

        // Aiming, the gun's forward (+Z of the socket) points ahead of the survivor, level.
        for (int layer = 0; layer < 2; ++layer) {
            // One hold is weighted at a time, so the socket's position comes from that layer
            // alone.
            animator.SetLayerWeight(layer, 1.0f);
            animator.SetLayerWeight(1 - layer, 0.0f);
            animator.Play("Attack", layer, 0.0f);
            animator.Update(0.0f);
            // Column 2 of the matrix is where the socket's +Z axis points; normalising removes any
            // scale.
            const glm::vec3 forward =
                glm::normalize(glm::vec3(animator.ModelMatrices()[static_cast<std::size_t>(socket)][2]));
            // A z above 0.95 allows about 18 degrees of deviation from straight ahead, sideways
            // and up or down together.
            EXPECT_GT(forward.z, 0.95f) << "layer " << layer;
            EXPECT_GT(animator.ModelMatrices()[static_cast<std::size_t>(socket)][3].z, 0.2f)
                << "held out in front";
            // One second has to carry the one-shot past its end, so an Attack clip longer than
            // that would fail here.
            animator.Update(1.0f);
            EXPECT_EQ(animator.CurrentStateName(layer), "Idle");
        }
    }
}

TEST(GeneratedModels, ZombiesHaveAModelNodeAnAimPointAndTheirClips) {
    // Carries the last head height from one zombie to the next, so the order of the list is part
    // of the test: each head must be strictly higher than the one before.
    float previousHeight = 0.0f;
    for (const char* name : {"ZombieSmall", "ZombieWalker", "ZombieRunner", "ZombieHeavy"}) {
        SCOPED_TRACE(name);
        const auto model = GltfLoader::Load(ModelPath(name));
        const int modelNode = model->FindNode("Model"), aim = model->FindNode("AimPoint");
        ASSERT_GE(modelNode, 0);
        ASSERT_GE(aim, 0);
        EXPECT_EQ(model->Nodes[static_cast<std::size_t>(modelNode)].Parent, 0);
        // FindNode answers -1 for a name the model lacks; zombies must have no weapon socket.
        EXPECT_EQ(model->FindNode("WeaponSocket"), -1);
        const auto world = RestMatrices(*model);
        const float aimY = world[static_cast<std::size_t>(aim)][3].y;
        const float headY = world[static_cast<std::size_t>(model->FindNode("Head"))][3].y;
        // The aim point has to lie strictly between the chest and the head at rest.
        EXPECT_GT(aimY, world[static_cast<std::size_t>(model->FindNode("Chest"))][3].y) << "chest height";
        EXPECT_LT(aimY, headY);
        EXPECT_GT(headY, previousHeight) << "listed smallest to biggest";
        const int bar = model->FindNode("HealthBarAnchor");
        ASSERT_GE(bar, 0);
        EXPECT_GT(world[static_cast<std::size_t>(bar)][3].y, headY + 0.3f) << "floats over the head";
        previousHeight = headY;

        // Zombie clips have no prefix, and Attack leads back to Walk, not to Idle as it does for
        // survivors.
        auto controller = std::make_shared<AnimatorController>(
            model, std::vector<AnimatorLayerDesc>{
                       {"Base",
                        {{"Walk", "Walk"}, {"Attack", "Attack", false, "Walk"}, {"Idle", "Idle"}},
                        "Walk",
                        1.0f}});
        Animator animator(controller);
        EXPECT_NEAR(LowestPoint(*model, animator), 0.0f, 0.02f);
        animator.Play("Attack", 0, 0.0f);
        animator.Update(0.0f);
        // Stepping by the clip's own length plus a little ends the attack however long the art
        // makes it.
        animator.Update(model->Clips[static_cast<std::size_t>(model->FindClip("Attack"))].Duration + 0.01f);
        EXPECT_EQ(animator.CurrentStateName(0), "Walk");
    }
}

TEST(GeneratedModels, GunsHaveAMuzzleAheadOfTheGrip) {
    // As with the zombies, the list order matters: each muzzle must lie further along z than the
    // previous one, and the first must be ahead of the origin.
    float previousReach = 0.0f;
    for (const char* name : {"WeaponPistol", "WeaponSmg", "WeaponShotgun", "WeaponSniperRifle"}) {
        SCOPED_TRACE(name);
        const auto model = GltfLoader::Load(ModelPath(name));
        const int muzzle = model->FindNode("Muzzle");
        ASSERT_GE(muzzle, 0);
        const float reach = RestMatrices(*model)[static_cast<std::size_t>(muzzle)][3].z;
        EXPECT_GT(reach, previousReach) << "longer guns reach further";
        previousReach = reach;
    }
    // These two guns are held to a fixed minimum reach of 0.5 and not to the ranking above. The
    // node index comes from a second load of the same model, so it relies on loading giving the
    // same node order each time.
    for (const char* name : {"WeaponAssaultRifle", "WeaponMinigun"})
        EXPECT_GT(
            RestMatrices(*GltfLoader::Load(ModelPath(
                name)))[static_cast<std::size_t>(GltfLoader::Load(ModelPath(name))->FindNode("Muzzle"))][3]
                .z,
            0.5f)
            << name;
    EXPECT_GE(GltfLoader::Load(ModelPath("WeaponMinigun"))->FindNode("Barrels"), 0);
}

TEST(GeneratedModels, BulletsAndPropsLoad) {
    for (const char* name :
         {"BulletRound", "BulletTracer", "TileGrass", "TileAsphalt", "TileAsphaltLine", "TileDirt",
          "FenceWood", "FenceMetal", "WallBrick", "WallConcrete", "Crate", "Barrel", "BarrelToxic",
          "CarSedan", "CarPickup", "CarWreck", "TreeRound", "TreePine", "StreetLight"}) {
        SCOPED_TRACE(name);
        const auto model = GltfLoader::Load(ModelPath(name));
        ASSERT_FALSE(model->Nodes.empty());
        // Each prop's root node must carry the file's name and hold the mesh itself, so an empty
        // root with the mesh on a child would fail.
        EXPECT_EQ(model->Nodes[0].Name, name);
        ASSERT_GE(model->Nodes[0].Mesh, 0);
        EXPECT_FALSE(
            model->Meshes[static_cast<std::size_t>(model->Nodes[0].Mesh)].Primitives[0].Indices.empty());
    }
    // Beyond what the loop asks of each prop, the street light needs a node called Lamp.
    EXPECT_GE(GltfLoader::Load(ModelPath("StreetLight"))->FindNode("Lamp"), 0);
}
