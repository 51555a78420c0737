// Layers down an object tree: set at once on a whole tree, and taken by what is made under it.

#include "SceneTestSupport.h"

#include "engine/scene/Prefabs.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

using LayersTest = SceneTest::WorldFixture;

// Every object of a tree with its layer, depth first: "Root:8 Body:8 ...".
std::string LayersOf(const GameObject& root) {
    // Writes the object itself before its children, so the expected strings list a parent ahead of
    // its subtree and siblings in child order.
    std::string out = root.GetName() + ":" + std::to_string(root.GetLayer());
    for (const Transform* child : root.GetTransform().GetChildren())
        out += " " + LayersOf(child->GetGameObject());
    return out;
}

// Builds four objects: the root, Body with Hand below it, and an inactive Hidden. Hand is there so
// that a change reaching only direct children would show up, and Hidden so that one skipping
// inactive objects would.
GameObject& Model(const std::string& name, Transform* parent = nullptr) {
    GameObject& root = GameObject::Create(name, parent);
    GameObject& body = GameObject::Create("Body", &root.GetTransform());
    GameObject::Create("Hand", &body.GetTransform());
    GameObject& hidden = GameObject::Create("Hidden", &root.GetTransform());
    hidden.SetActive(false);  // inactive objects are part of the tree all the same
    return root;
}

TEST_F(LayersTest, SettingALayerRecursivelyReachesEveryObjectOfTheTreeAndNoOther) {
    GameObject& outside = Model("Outside");
    GameObject& preview = Model("Preview");
    preview.SetLayerRecursively(8);
    EXPECT_EQ(LayersOf(preview), "Preview:8 Body:8 Hand:8 Hidden:8");
    EXPECT_EQ(LayersOf(outside), "Outside:0 Body:0 Hand:0 Hidden:0");
    // Starting from Body changes Body and Hand, while the root above and the sibling Hidden stay
    // on 8.
    preview.GetTransform().Find("Body")->GetGameObject().SetLayerRecursively(3);
    EXPECT_EQ(LayersOf(preview), "Preview:8 Body:3 Hand:3 Hidden:8");
}

TEST_F(LayersTest, WhatIsMadeUnderAnObjectStartsOnItsLayer) {
    GameObject& preview = GameObject::Create("Preview");
    // Set before anything is made below, because the layer is taken when an object is created or
    // cloned under its parent.
    preview.SetLayer(8);
    GameObject& original = Model("Template");
    original.GetTransform().Find("Hidden")->GetGameObject().SetLayer(5);  // a layer of its own
    // The factory hands its parent on to Model, so the prefab's objects are created below that
    // parent and can take its layer.
    Prefabs::RegisterFactory("model",
                             [](const PrefabDefinition& definition, Transform* parent) -> GameObject& {
                                 return Model(definition.Name, parent);
                             });
    Prefabs::Define("Character", "model", {{"Kind", "model"}});

    // Here make is a plain function pointer, so the lambdas below cannot capture, and the template
    // is passed to each of them as an argument.
    struct Case {
        const char* name;
        GameObject& (*make)(GameObject& original, Transform* parent);
        const char* underPreview;
        const char* atTheRoot;
    };
    // In the cloned row the objects on layer 0 move to the parent's 8, while Hidden keeps its own
    // 5. Without a parent nothing changes, so the result reads 0, 0, 0, 5.
    const Case cases[] = {
        {"created", [](GameObject&, Transform* parent) -> GameObject& { return Model("Made", parent); },
         "Made:8 Body:8 Hand:8 Hidden:8", "Made:0 Body:0 Hand:0 Hidden:0"},
        {"built from a prefab",
         [](GameObject&, Transform* parent) -> GameObject& { return Instantiate("Character", parent); },
         "Character:8 Body:8 Hand:8 Hidden:8", "Character:0 Body:0 Hand:0 Hidden:0"},
        {"cloned from a live template (its own layer kept)",
         [](GameObject& from, Transform* parent) -> GameObject& { return Instantiate(from, parent); },
         "Template:8 Body:8 Hand:8 Hidden:5", "Template:0 Body:0 Hand:0 Hidden:5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayersOf(c.make(original, &preview.GetTransform())), c.underPreview);
        EXPECT_EQ(LayersOf(c.make(original, nullptr)), c.atTheRoot);
    }
    // A tree placed on a layer as a whole keeps it, wherever it is cloned.
    original.SetLayerRecursively(2);
    // The parent is on 8, but the template's objects are now on 2 instead of the default 0, so
    // none of them takes the parent's layer.
    EXPECT_EQ(LayersOf(Instantiate(original, &preview.GetTransform())), "Template:2 Body:2 Hand:2 Hidden:2");
}

TEST_F(LayersTest, ALayerOutsideTheMaskIsRefusedAndTheTreeLeftAsItWas) {
    GameObject& model = Model("Model");
    model.SetLayerRecursively(4);
    // Valid layers run from 0 to 31, so -1 and 32 are the nearest values outside on either side.
    for (int bad : {-1, 32, 1000}) {
        SCOPED_TRACE(bad);
        try {
            model.SetLayerRecursively(bad);
            ADD_FAILURE() << "layer " << bad << " was taken";
        } catch (const std::out_of_range& error) {
            EXPECT_NE(std::string(error.what()).find("'Model'"), std::string::npos) << error.what();
        }
        // The range has to be checked before the first object is written, or part of the tree
        // would already have left layer 4 when the exception came.
        EXPECT_EQ(LayersOf(model), "Model:4 Body:4 Hand:4 Hidden:4");
    }
    model.SetLayer(31);
    EXPECT_EQ(model.GetLayer(), 31);
}

}  // namespace
