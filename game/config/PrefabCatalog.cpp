#include "game/config/PrefabCatalog.h"

#include "game/config/EnemyConfig.h"
#include "game/config/GameConfig.h"

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Prefabs.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>

namespace Game::Config {

namespace {

using Engine::Json::Value;

// Names this catalog defined, with their kinds.
std::map<std::string, std::string>& Loaded() {
    static std::map<std::string, std::string> loaded;
    return loaded;
}

// Checks the members of one description against the members its kind allows, reporting the
// first fault with its JSON pointer.
class Schema {
public:
    explicit Schema(std::string_view source) : _source(source) {}

    [[noreturn]] void Fail(const std::string& pointer, std::string_view problem) const {
        throw Engine::JsonError(_source, pointer, problem);
    }

    const Value* Member(const Value& object, const std::string& at, const char* name, bool required) {
        _known.insert(at + "/" + name);
        auto it = object.find(name);
        if (it == object.end()) {
            if (required) Fail(at + "/" + name, "missing");
            return nullptr;
        }
        return &*it;
    }

    std::string String(const Value& object, const std::string& at, const char* name, bool required = true) {
        const Value* value = Member(object, at, name, required);
        if (!value) return {};
        if (!value->is_string() || value->get<std::string>().empty())
            Fail(at + "/" + name, "expected a non-empty string, got " + Shown(*value));
        return value->get<std::string>();
    }

    // Every number has a range the game can use; `why` says where the upper end comes from
    // when it is not plain sense.
    void Number(const Value& object, const std::string& at, const char* name, bool required, double min,
                double max, const char* why = nullptr) {
        const Value* value = Member(object, at, name, required);
        if (!value) return;
        if (!value->is_number()) Fail(at + "/" + name, "expected a number, got " + Shown(*value));
        const double v = value->get<double>();
        if (!(v >= min && v <= max))
            Fail(at + "/" + name, "expected a number from " + Value(min).dump() + " to " + Value(max).dump() +
                                      (why ? std::string(" (") + why + ")" : std::string()) + ", got " +
                                      value->dump());
    }

    void Color(const Value& object, const std::string& at, const char* name, bool required) {
        const Value* value = Member(object, at, name, required);
        if (!value) return;
        bool ok = value->is_array() && value->size() == 4;
        for (std::size_t i = 0; ok && i < value->size(); ++i) {
            const Value& channel = (*value)[i];
            ok = channel.is_number() && channel.get<double>() >= 0 && channel.get<double>() <= 1;
        }
        if (!ok) Fail(at + "/" + name, "expected a colour [red, green, blue, alpha] of numbers from 0 to 1");
    }

    const Value* Object(const Value& object, const std::string& at, const char* name, bool required) {
        const Value* value = Member(object, at, name, required);
        if (value && !value->is_object()) Fail(at + "/" + name, "expected an object, got " + Shown(*value));
        return value;
    }

    // A file under the asset root, named relative to it.
    void File(const Value& object, const std::string& at, const char* name, const char* what) {
        const std::string path = String(object, at, name);
        bool exists = false;
        try {
            exists = Engine::Resources::Exists(path);
        } catch (const std::invalid_argument&) {
            Fail(at + "/" + name, "path \"" + path + "\" must be relative to the asset root, without \"..\"");
        }
        if (!exists)
            Fail(at + "/" + name, "no " + std::string(what) + " \"" + path + "\" under the asset root");
    }

    // A data asset, named without ".json".
    std::string Asset(const Value& object, const std::string& at, const char* name) {
        const std::string asset = String(object, at, name);
        bool exists = false;
        try {
            exists = Engine::Resources::Exists(asset + ".json");
        } catch (const std::invalid_argument&) {
            Fail(at + "/" + name, "asset name \"" + asset + "\" must be relative to the asset root");
        }
        if (!exists)
            Fail(at + "/" + name, "no data asset \"" + asset + "\" (" + GameConfig::SourceName(asset) + ")");
        return asset;
    }

    // One warning per member this kind does not read.
    void WarnUnknown(const Value& object, const std::string& at) const {
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::string pointer = at + "/" + Engine::Json::PointerToken(it.key());
            if (!_known.contains(pointer)) {
                Engine::Log::Warning(std::string(_source) + ": " + (at.empty() ? "" : at + ": ") +
                                     "unknown member \"" + it.key() + "\" ignored");
            } else if (it.value().is_object()) {
                WarnUnknown(it.value(), pointer);
            }
        }
    }

private:
    static std::string Shown(const Value& value) {
        return value.is_string() ? "\"" + value.get<std::string>() + "\"" : value.type_name();
    }

    std::string_view _source;
    std::set<std::string> _known;
};

// Sizes in metres and pushes in newtons past these are no unit of this game.
constexpr double kMaxHeight = 20.0;
constexpr double kMaxThrust = 1e6;

// The level's crowd refuses agents wider than it was made for: one would fail at every spawn.
void CheckNavAgent(Schema& schema, const Value& d) {
    if (const Value* agent = schema.Object(d, "", "NavAgent", true)) {
        schema.Number(*agent, "/NavAgent", "Radius", true, 0.01, PrefabCatalog::kMaxNavAgentRadius,
                      "the widest agent a level's crowd takes");
        schema.Number(*agent, "/NavAgent", "Height", true, 0.01, kMaxHeight);
    }
}

// The death push of a unit's ragdoll, per pushed body: up and along the unit's facing.
void CheckDeathPush(Schema& schema, const Value& d) {
    if (const Value* push = schema.Object(d, "", "DeathPush", false)) {
        schema.Number(*push, "/DeathPush", "ThrustY", true, -kMaxThrust, kMaxThrust);
        schema.Number(*push, "/DeathPush", "ThrustZ", true, -kMaxThrust, kMaxThrust);
    }
}

void CheckCharacter(Schema& schema, const Value& d) {
    schema.String(d, "", "WeaponNode");
    schema.String(d, "", "AimNode");
    schema.Number(d, "", "HealthBarHeight", true, 0, kMaxHeight);
    schema.Asset(d, "", "Ragdoll");
    CheckNavAgent(schema, d);
    if (const Value* sounds = schema.Object(d, "", "Sounds", true))
        schema.File(*sounds, "/Sounds", "Hit", "sound file");
    CheckDeathPush(schema, d);
}

void CheckWeapon(Schema& schema, const Value& d) {
    schema.String(d, "", "BulletNode");
    if (const Value* flash = schema.Object(d, "", "MuzzleFlash", true)) {
        schema.Color(*flash, "/MuzzleFlash", "Color", true);
        schema.Number(*flash, "/MuzzleFlash", "Size", true, 0, 10);
    }
    if (const Value* sounds = schema.Object(d, "", "Sounds", true)) {
        schema.File(*sounds, "/Sounds", "Fire", "sound file");
        schema.File(*sounds, "/Sounds", "Reload", "sound file");
    }
}

void CheckEnemy(Schema& schema, const Value& d, std::string_view source) {
    const std::string config = schema.String(d, "", "EnemyConfig");
    bool exists = false;
    try {
        exists = Engine::Resources::Exists(EnemyConfig::AssetName(config) + ".json");
    } catch (const std::invalid_argument&) {
        schema.Fail(
            "/EnemyConfig",
            "enemy kind \"" + config + "\" must name a file inside the asset root (no \"..\", not absolute)");
    }
    if (!exists)
        schema.Fail("/EnemyConfig", "no enemy kind \"" + config + "\" (" +
                                        GameConfig::SourceName(EnemyConfig::AssetName(config)) + ")");
    try {
        EnemyConfig::Load(config);
    } catch (const Engine::JsonError& error) {
        throw Engine::JsonError(source, "/EnemyConfig",
                                std::string("enemy kind \"") + config + "\": " + error.what());
    }
    schema.String(d, "", "AimNode");
    schema.String(d, "", "ModelNode");
    schema.Number(d, "", "HealthBarHeight", true, 0, kMaxHeight);
    schema.Asset(d, "", "Ragdoll");
    CheckNavAgent(schema, d);
    CheckDeathPush(schema, d);
}

void CheckBullet(Schema& schema, const Value& d) {
    if (const Value* trail = schema.Object(d, "", "Trail", true)) {
        schema.Number(*trail, "/Trail", "Width", true, 0, 10);
        schema.Color(*trail, "/Trail", "Color", true);
    }
}

}  // namespace

std::string PrefabCatalog::Check(const Value& description, std::string_view source) {
    if (!description.is_object())
        throw Engine::JsonError(source, "", "expected an object describing a prefab");
    Schema schema(source);
    const std::string kind = schema.String(description, "", "Kind");
    schema.File(description, "", "Model", "model file");
    schema.Number(description, "", "Scale", false, 0.001, 100);

    if (kind == kCharacter) {
        CheckCharacter(schema, description);
    } else if (kind == kWeapon) {
        CheckWeapon(schema, description);
    } else if (kind == kEnemy) {
        CheckEnemy(schema, description, source);
    } else if (kind == kBullet) {
        CheckBullet(schema, description);
    } else {
        schema.Fail("/Kind",
                    "expected \"character\", \"weapon\", \"enemy\" or \"bullet\", got \"" + kind + "\"");
    }
    schema.WarnUnknown(description, "");
    return kind;
}

void PrefabCatalog::Define(const std::string& name, const Value& description, std::string_view source) {
    const std::string kind = Check(description, source);
    Engine::Prefabs::Define(name, kind, description, std::string(source));
    Loaded().insert_or_assign(name, kind);
}

int PrefabCatalog::LoadAll() {
    const std::filesystem::path folder = Engine::Resources::ResolvePath("Prefabs");
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        throw std::runtime_error("PrefabCatalog: no prefab folder " + folder.string() +
                                 " under the asset root");

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string asset = "Prefabs/" + name;
        const std::string source = GameConfig::SourceName(asset);
        Define(name, Engine::Json::Parse(Engine::Resources::LoadText(asset), source), source);
    }
    return static_cast<int>(names.size());
}

std::string PrefabCatalog::KindOf(const std::string& name) {
    if (!Engine::Prefabs::Has(name)) return {};
    return Engine::Prefabs::Get(name).Kind;
}

std::vector<std::string> PrefabCatalog::Names(std::string_view kind) {
    std::vector<std::string> names;
    for (const auto& [name, loadedKind] : Loaded()) {
        if (loadedKind == kind && Engine::Prefabs::Has(name)) names.push_back(name);
    }
    return names;
}

}  // namespace Game::Config
