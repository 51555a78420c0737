/*
 * Follows a prefab from its description, defined in code or read from a JSON file, through the
 * factory registered for its kind to a finished object tree. The fixture registers one factory,
 * "enemy", which later definitions refer to through their Kind. Instantiate looks up the
 * definition, calls that factory and wakes the new components only when it has returned. The
 * failing cases check that messages name the prefab or file at fault, and that a factory failing
 * half-way leaves no objects behind.
 */
#include "SceneTestSupport.h"

#include "engine/scene/Prefabs.h"

#include <filesystem>
#include <fstream>

using namespace Engine;

namespace {

class Speed : public Behaviour {
public:
    // Zero stands for not configured, which is how Awake tells whether the factory had already
    // filled it in.
    float value = 0;
    bool awokeConfigured = false;

protected:
    void Awake() override { awokeConfigured = value != 0; }
};

class PrefabsTest : public SceneTest::WorldFixture {
protected:
    void SetUp() override {
        Prefabs::RegisterFactory("enemy",
                                 [](const PrefabDefinition& definition, Transform* parent) -> GameObject& {
                                     GameObject& root = GameObject::Create(definition.Name, parent);
                                     GameObject::Create("Body", &root.GetTransform());
                                     auto& speed = root.AddComponent<Speed>();
                                     // Checked only after the root, the body and the component
                                     // exist, so a missing Speed fails with a partly built tree
                                     // that Instantiate has to remove. The text names just the
                                     // field, and the prefab and file are put in front of it
                                     // further up.
                                     if (!definition.Data.contains("Speed"))
                                         throw std::runtime_error("/Speed: missing");
                                     speed.value = definition.Data["Speed"].get<float>();
                                     return root;
                                 });
    }
};

}  // namespace

TEST_F(PrefabsTest, InstantiateBuildsTheTreeAndWakesItConfigured) {
    Prefabs::Define("Zombie", "enemy", {{"Kind", "enemy"}, {"Speed", 2.5}});
    ASSERT_TRUE(Prefabs::Has("Zombie"));
    GameObject& holder = GameObject::Create("Holder");
    GameObject& zombie = Instantiate("Zombie", &holder.GetTransform());
    EXPECT_EQ(zombie.GetTransform().GetParent(), &holder.GetTransform());
    EXPECT_NE(zombie.GetTransform().Find("Body"), nullptr);
    ASSERT_NE(zombie.GetComponent<Speed>(), nullptr);
    // Outside a build, AddComponent would run Awake at once, while value is still 0. A true here
    // shows that waking was held back until the factory had set the speed.
    EXPECT_TRUE(zombie.GetComponent<Speed>()->awokeConfigured);

    GameObject& placed = Instantiate("Zombie", glm::vec3(1, 0, 4), glm::quat(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(placed.GetTransform().GetPosition().z, 4.0f);
}

TEST_F(PrefabsTest, ErrorsNameThePrefabKindFileAndField) {
    struct Case {
        std::string prefab;
        std::string expected;
    };
    // The last argument is the source path, which appears in brackets in error messages. A prefab
    // defined without one is reported by name alone.
    Prefabs::Define("NoSpeed", "enemy", {{"Kind", "enemy"}}, "assets/Prefabs/NoSpeed.json");
    // Defining a prefab of an unknown kind is accepted, and the missing factory is reported only
    // by Instantiate.
    Prefabs::Define("Orphan", "vehicle", {{"Kind", "vehicle"}});
    const Case cases[] = {
        {"Missing", "Prefab 'Missing' is not defined"},
        {"Orphan", "Prefab 'Orphan': no factory is registered for its kind 'vehicle'"},
        {"NoSpeed", "Prefab 'NoSpeed' (assets/Prefabs/NoSpeed.json): /Speed: missing"},
    };
    const std::size_t objectsBefore = SceneManager::GetActiveScene().GetObjectCount();
    for (const Case& c : cases) {
        try {
            Instantiate(c.prefab);
            ADD_FAILURE() << c.prefab << " should not instantiate";
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()), c.expected);
        }
    }
    // The factory that failed half-way built a root and a child: both are gone again.
    EXPECT_EQ(SceneManager::GetActiveScene().GetObjectCount(), objectsBefore);
}

TEST_F(PrefabsTest, LoadDirectoryReadsDescriptionsByFileName) {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / "brindlefort_prefabs_test";
    // Clears what an interrupted earlier run may have left, since an extra file would change the
    // count of loaded prefabs.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadDirectory reads it.
    std::ofstream(directory / "Runner.json") << R"({"Kind": "enemy", "Speed": 4})";
    std::ofstream(directory / "notes.txt") << "not a prefab";
    // Only the .json file counts, and its name without the extension becomes the prefab's name.
    EXPECT_EQ(Prefabs::LoadDirectory(directory), 1);
    EXPECT_EQ(Prefabs::Get("Runner").Kind, "enemy");
    EXPECT_FLOAT_EQ(Instantiate("Runner").GetComponent<Speed>()->value, 4.0f);

    // The rows cover a missing Kind, a Kind that is not a string, text that does not parse, and
    // valid JSON whose top level is an array.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"Speed": 4})", "/Kind: must be a string"},
        {R"({"Kind": 3})", "/Kind: must be a string"},
        {R"({"Kind": "enemy",)", "is not valid JSON"},
        {R"([1, 2])", "must hold a JSON object"},
    };
    for (const auto& [text, expected] : bad) {
        // Emptied for each row, so that Bad.json is the only file that can cause the error.
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        std::ofstream(directory / "Bad.json") << text;
        try {
            Prefabs::LoadDirectory(directory);
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("Bad.json"), std::string::npos) << message;
            EXPECT_NE(message.find(expected), std::string::npos) << message;
        }
    }
    std::filesystem::remove_all(directory);
    // A directory that does not exist is an error, not an empty result of 0.
    EXPECT_THROW(Prefabs::LoadDirectory(directory), std::runtime_error);
}
