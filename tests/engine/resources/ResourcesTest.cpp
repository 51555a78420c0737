/*
 * Checks how asset names become files under one root folder and how their JSON is read. The
 * fixture points the root at a temporary folder, the tests write files there, and the loaders turn
 * them into text, JSON or records. Failures must name the file concerned, and names that leave the
 * root must throw. The final test works without the fixture, because it checks how the root itself
 * is chosen.
 */
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/engine/storage/TempFolder.h"

namespace ResourcesTest {

// The initialisers matter: a member absent from the JSON keeps its value from here.
struct EnemyData {
    float WalkSpeed = 5;
    int Health = 100;
};
ENGINE_JSON_RECORD(EnemyData, WalkSpeed, Health)

}  // namespace ResourcesTest

namespace {

namespace Resources = Engine::Resources;
using ResourcesTest::EnemyData;

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// An asset root of its own for each test; the previous root comes back afterwards.
class ResourcesFixture : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetAssetRoot(assets.Path()); }
    // Clears the override, since the root is process-wide and the temporary folder does not
    // outlast the test.
    void TearDown() override { Resources::SetAssetRoot({}); }
    StorageTest::TempFolder assets;
};

// The loaders add ".json" to the name themselves, while ResolvePath and Exists take it with its
// extension. Icons/Pistol.png is never written, so resolving a path does not require the file to
// exist.
TEST_F(ResourcesFixture, LoadsDataAssetsByNameIncludingNestedNames) {
    WriteFile(assets / "GameConfig.json", R"({"DefaultCash":100})");
    WriteFile(assets / "Enemies/Walker.json", R"({"Health":40})");

    EXPECT_EQ(Resources::LoadText("GameConfig"), R"({"DefaultCash":100})");
    EXPECT_EQ(Resources::LoadJson("GameConfig")["DefaultCash"], 100);
    const EnemyData walker = Resources::Load<EnemyData>("Enemies/Walker");
    EXPECT_EQ(walker.Health, 40);
    EXPECT_EQ(walker.WalkSpeed, 5.0f);  // absent: the record's default

    EXPECT_EQ(Resources::ResolvePath("Icons/Pistol.png"), assets.Path() / "Icons/Pistol.png");
    EXPECT_TRUE(Resources::Exists("Enemies/Walker.json"));
    EXPECT_FALSE(Resources::Exists("Enemies/Runner.json"));
}

TEST_F(ResourcesFixture, AMissingAssetNamesThePath) {
    try {
        Resources::LoadText("Enemies/Runner");
        // Reached only when nothing was thrown.
        FAIL();
    } catch (const std::runtime_error& error) {
        const std::string expected = (assets.Path() / "Enemies/Runner.json").string();
        EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
    }
}

TEST_F(ResourcesFixture, ContentErrorsNameTheFileAndTheMember) {
    WriteFile(assets / "Enemies/Walker.json", R"({"Health":"lots"})");
    try {
        Resources::Load<EnemyData>("Enemies/Walker");
        FAIL();
    } catch (const Engine::JsonError& error) {
        EXPECT_EQ(error.Source(), (assets.Path() / "Enemies/Walker.json").string());
        // The pointer gives the place inside the document, so the error leads to both the file and
        // the member.
        EXPECT_EQ(error.Pointer(), "/Health");
    }
    WriteFile(assets / "Broken.json", R"({"Health":)");
    EXPECT_THROW(Resources::LoadJson("Broken"), Engine::JsonError);
}

class ResourcesTraversalTest : public ResourcesFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ResourcesTraversalTest, NamesOutsideTheRootAreRejected) {
    // A file the names would reach if they were followed.
    WriteFile(assets.Path().parent_path() / "secret.json", "{}");
    const std::string name = GetParam();
    EXPECT_THROW(Resources::LoadText(name), std::invalid_argument);
    EXPECT_THROW(Resources::ResolvePath(name), std::invalid_argument);
    // Exists must throw here too; false would mean only that the file is absent.
    EXPECT_THROW(Resources::Exists(name), std::invalid_argument);
    // This file lies beside the temporary folder, not in it, so it has to be removed by hand.
    std::filesystem::remove(assets.Path().parent_path() / "secret.json");
}

// "Enemies/../../secret" goes down one level and up two, ending above the root though it begins
// inside it. An absolute name would replace the root altogether when joined to it with the path
// operator.
INSTANTIATE_TEST_SUITE_P(Names, ResourcesTraversalTest,
                         ::testing::Values("../secret", "Enemies/../../secret", "./../secret", "..",
                                           "/etc/passwd", "/tmp/secret"));

TEST_F(ResourcesFixture, EmptyNamesAreRejected) {
    EXPECT_THROW(Resources::LoadText(""), std::invalid_argument);
    EXPECT_THROW(Resources::ResolvePath(""), std::invalid_argument);
}

TEST(ResourcesRoot, OverrideThenEnvironmentThenBesideTheExecutable) {
    const char* saved = std::getenv("BRINDLEFORT_ASSETS");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards `saved` only tells
    // whether there was a value.
    const std::string savedValue = saved ? saved : "";

    // Both sources are set at once to show that the override wins. They are then taken away one at
    // a time, which uncovers the environment's root and then the executable's folder.
    Resources::SetAssetRoot("/opt/game/assets");
    setenv("BRINDLEFORT_ASSETS", "/env/assets", 1);
    EXPECT_EQ(Resources::AssetRoot(), std::filesystem::path("/opt/game/assets"));
    Resources::SetAssetRoot({});
    EXPECT_EQ(Resources::AssetRoot(), std::filesystem::path("/env/assets"));
    unsetenv("BRINDLEFORT_ASSETS");
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(Resources::AssetRoot(), exe.parent_path() / "assets");

    if (saved) setenv("BRINDLEFORT_ASSETS", savedValue.c_str(), 1);
}

}  // namespace
