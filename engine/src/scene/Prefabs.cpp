/*
 * Keeps two tables, factories by kind and definitions by prefab name, and turns a definition into
 * a live object tree. Definitions come from Define, directly or through LoadDirectory, and both
 * Instantiate overloads end in InstantiateNamed, which looks up the definition, then the factory
 * for its kind, and runs it. Both tables live in one Registry that exists between Start and Stop,
 * and the calls that use the tables go through GetRegistry. A kind is matched to its factory only
 * on instantiation, so definitions may be loaded before their factories are registered.
 */
#include "engine/scene/Prefabs.h"

#include "engine/base/FileRead.h"

#include "engine/base/ServiceError.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

namespace Engine {

namespace {

struct Registry {
    std::map<std::string, PrefabFactory> factories;
    std::map<std::string, PrefabDefinition> definitions;
};

// Made and dropped by Prefabs::Start/Stop (Engine::Services).
std::unique_ptr<Registry>& Slot() {
    static std::unique_ptr<Registry> registry;
    return registry;
}

Registry& GetRegistry() {
    auto& registry = Slot();
    if (!registry) [[unlikely]]
        ThrowServiceNotRunning("Prefabs");
    return *registry;
}

std::string Describe(const PrefabDefinition& definition) {
    // Gives "Prefab 'crate' (data/crate.json)", or just "Prefab 'crate'" when the source is empty.
    return "Prefab '" + definition.Name + "'" +
           (definition.Source.empty() ? "" : " (" + definition.Source + ")");
}

GameObject& InstantiateNamed(const std::string& prefab, Transform* parent, const glm::vec3* position,
                             const glm::quat* rotation) {
    // Get is called outside the try below, so an unknown name reaches the caller as out_of_range,
    // without the prefab prefix.
    const PrefabDefinition& definition = Prefabs::Get(prefab);
    Registry& registry = GetRegistry();
    auto factory = registry.factories.find(definition.Kind);
    if (factory == registry.factories.end())
        throw std::runtime_error(Describe(definition) + ": no factory is registered for its kind '" +
                                 definition.Kind + "'");
    const PrefabFactory build = factory->second;  // a copy: the factory may register others
    // Declared before the try, so the scope stays open over the factory, the reparenting and the
    // placement, and closes on return or throw.
    BuildScope scope;
    try {
        GameObject& root = build(definition, parent);
        // A factory may leave its root elsewhere; it is moved here, before placement, so position
        // and rotation are applied under the final parent.
        if (root.GetTransform().GetParent() != parent) root.GetTransform().SetParent(parent, false);
        if (position) root.GetTransform().SetPosition(*position);
        if (rotation) root.GetTransform().SetRotation(*rotation);
        return root;
    } catch (const std::exception& error) {
        // If a factory instantiates another prefab that fails, each level adds its own prefix, so
        // the message reads from the outer prefab to the inner one.
        throw std::runtime_error(Describe(definition) + ": " + error.what());
    }
}

}  // namespace

void Prefabs::RegisterFactory(const std::string& kind, PrefabFactory factory) {
    if (!factory)
        throw std::invalid_argument("Prefabs::RegisterFactory: empty factory for kind '" + kind + "'");
    // Registering a kind again replaces its factory.
    GetRegistry().factories[kind] = std::move(factory);
}

bool Prefabs::HasFactory(const std::string& kind) { return GetRegistry().factories.contains(kind); }

void Prefabs::Define(const std::string& name, const std::string& kind, Json::Value data,
                     const std::string& source) {
    if (name.empty())
        throw std::invalid_argument("Prefabs::Define: empty prefab name" +
                                    (source.empty() ? "" : " in " + source));
    // A repeated name overwrites the entry in place, so a reference obtained earlier from Get then
    // shows the new contents.
    GetRegistry().definitions[name] = PrefabDefinition{name, kind, std::move(data), source};
}

// Takes the directory's own files, not its subdirectories. The first bad file throws, and the
// files before it stay defined.
int Prefabs::LoadDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    // With an error code, a missing path gives false instead of a filesystem exception, so it ends
    // in the message below.
    if (!std::filesystem::is_directory(directory, error))
        throw std::runtime_error("Prefabs::LoadDirectory: " + directory.string() + " is not a directory");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no specified order; sorting makes the definition order, and which
    // bad file is reported first, repeatable.
    std::sort(files.begin(), files.end());

    for (const auto& file : files) {
        // With exceptions turned off, the parser marks bad input as a discarded value, which the
        // next check reports with the file name.
        Json::Value data = Json::Value::parse(
            Files::ReadAll(file, Files::kMaxContentBytes, "prefab description"), nullptr, false);
        if (data.is_discarded()) throw std::runtime_error(file.string() + ": is not valid JSON");
        if (!data.is_object()) throw std::runtime_error(file.string() + ": must hold a JSON object");
        auto kind = data.find("Kind");
        if (kind == data.end() || !kind->is_string() || kind->get<std::string>().empty())
            throw std::runtime_error(file.string() + ": /Kind: must be a string naming the prefab's kind");
        // Copied out because the iterator points into data, which is moved away on the next line.
        const std::string kindName = kind->get<std::string>();
        // The stem drops only the last extension: "crate.big.json" defines "crate.big".
        Define(file.stem().string(), kindName, std::move(data), file.string());
    }
    return static_cast<int>(files.size());
}

bool Prefabs::Has(const std::string& name) { return GetRegistry().definitions.contains(name); }

// The reference points into the table: adding other names leaves it valid, while Clear and Stop
// end it.
const PrefabDefinition& Prefabs::Get(const std::string& name) {
    Registry& registry = GetRegistry();
    auto found = registry.definitions.find(name);
    if (found == registry.definitions.end()) throw std::out_of_range("Prefab '" + name + "' is not defined");
    return found->second;
}

void Prefabs::Start() {
    if (Slot()) throw std::logic_error("Prefabs: already started; one Engine::Services at a time");
    Slot() = std::make_unique<Registry>();
}

void Prefabs::Stop() { Slot().reset(); }

bool Prefabs::IsRunning() { return Slot() != nullptr; }

// Empties both tables but leaves the service running, so new registrations work without another
// Start.
void Prefabs::Clear() {
    GetRegistry().factories.clear();
    GetRegistry().definitions.clear();
}

GameObject& Instantiate(const std::string& prefab, Transform* parent) {
    return InstantiateNamed(prefab, parent, nullptr, nullptr);
}

GameObject& Instantiate(const std::string& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return InstantiateNamed(prefab, parent, &position, &rotation);
}

}  // namespace Engine
