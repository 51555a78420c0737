/*
 * Reads the prefab descriptions, checks each against the record of its kind and registers those
 * that pass with the engine's prefab registry. LoadAll parses the files of one folder and hands
 * each to Define, which calls Check. Check reads the kind first, then runs that kind's function,
 * which fills a typed record through Read and holds its values to ranges and existing assets
 * through Checks. The first fault leaves as an exception, so a description is registered whole or
 * not at all. The one state kept here is the map in Loaded, written by Define after registration
 * and read by Names.
 */
#include "game/config/PrefabCatalog.h"

#include "game/config/EnemyConfig.h"
#include "game/config/GameConfig.h"

#include "engine/resources/Resources.h"
#include "engine/scene/Prefabs.h"
#include "engine/storage/JsonRecord.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace Game::Config {

namespace {

using Engine::Json::Required;
using Engine::Json::Value;
using Name = Engine::Json::NonEmptyString;
using Colour = std::array<double, 4>;

// Names this catalog defined, with their kinds.
std::map<std::string, std::string>& Loaded() {
    // Built on the first call, so it can be used at any point of start-up. The map's key order is
    // what gives Names its name order.
    static std::map<std::string, std::string> loaded;
    return loaded;
}

// The descriptions as their files hold them, one record per kind (assets/Prefabs/README.md):
// the records' reader refuses a mistyped or missing member and warns about unknown ones; the
// checks below hold the values to what the game can use.
struct NavAgentFile {
    Required<double> Radius;
    Required<double> Height;
};
// Optional as a whole only: once DeathPush is written, both thrusts are required.
struct DeathPushFile {
    Required<double> ThrustY;
    Required<double> ThrustZ;
};
struct HitSoundFile {
    Required<Name> Hit;
};
struct GunSoundFiles {
    Required<Name> Fire;
    Required<Name> Reload;
};
struct MuzzleFlashFile {
    Required<Colour> Color;
    Required<double> Size;
};
struct TrailFile {
    Required<double> Width;
    Required<Colour> Color;
};

// Members common to all kinds. Each kind's ENGINE_JSON_RECORD list names them again, so a member
// added here goes into those four lists too.
struct PrefabFile {
    // ReadKind has already read this member to choose the record; it stands here as well so that
    // the reader does not take it for an unknown one.
    Required<Name> Kind;
    Required<Name> Model;
    // Not Required: a description without it keeps 1, which passes the range check in Read.
    double Scale = 1;
};
struct CharacterFile : PrefabFile {
    Required<Name> WeaponNode;
    Required<Name> AimNode;
    Required<double> HealthBarHeight;
    Required<Name> Ragdoll;
    Required<NavAgentFile> NavAgent;
    Required<HitSoundFile> Sounds;
    DeathPushFile DeathPush;  // optional: an absent one is read as no push at all, which passes
};
struct WeaponFile : PrefabFile {
    Required<Name> BulletNode;
    Required<MuzzleFlashFile> MuzzleFlash;
    Required<GunSoundFiles> Sounds;
};
struct EnemyFile : PrefabFile {
    // Inside this record the name hides the type EnemyConfig. CheckEnemyKind is a free function,
    // so there EnemyConfig:: still means the type.
    Required<Name> EnemyConfig;
    Required<Name> AimNode;
    Required<Name> ModelNode;
    Required<double> HealthBarHeight;
    Required<Name> Ragdoll;
    Required<NavAgentFile> NavAgent;
    DeathPushFile DeathPush;
};
struct BulletFile : PrefabFile {
    Required<TrailFile> Trail;
};

ENGINE_JSON_RECORD(NavAgentFile, Radius, Height)
ENGINE_JSON_RECORD(DeathPushFile, ThrustY, ThrustZ)
ENGINE_JSON_RECORD(HitSoundFile, Hit)
ENGINE_JSON_RECORD(GunSoundFiles, Fire, Reload)
ENGINE_JSON_RECORD(MuzzleFlashFile, Color, Size)
ENGINE_JSON_RECORD(TrailFile, Width, Color)
ENGINE_JSON_RECORD(CharacterFile, Kind, Model, Scale, WeaponNode, AimNode, HealthBarHeight, Ragdoll, NavAgent,
                   Sounds, DeathPush)
ENGINE_JSON_RECORD(WeaponFile, Kind, Model, Scale, BulletNode, MuzzleFlash, Sounds)
ENGINE_JSON_RECORD(EnemyFile, Kind, Model, Scale, EnemyConfig, AimNode, ModelNode, HealthBarHeight, Ragdoll,
                   NavAgent, DeathPush)
ENGINE_JSON_RECORD(BulletFile, Kind, Model, Scale, Trail)

// Holds the values of a read description to their ranges and its references to the assets,
// reporting the first fault with its JSON pointer.
class Checks {
public:
    explicit Checks(std::string_view source) : _source(source) {}

    // Never returns, so callers need no return or else after it. The pointer is counted from the
    // root of the description, as in "/NavAgent/Radius".
    [[noreturn]] void Fail(const std::string& pointer, std::string_view problem) const {
        throw Engine::JsonError(_source, pointer, problem);
    }

    // Every number has a range the game can use; `why` says where the upper end comes from
    // when it is not plain sense.
    void Number(const std::string& at, double value, double min, double max,
                const char* why = nullptr) const {
        // Written as a negated "inside" test so that NaN, for which every comparison is false, is
        // refused too. Both ends are allowed: with 0.001 to 100, a Scale of 100 passes and 0
        // fails.
        if (!(value >= min && value <= max))
            Fail(at, "expected a number from " + Value(min).dump() + " to " + Value(max).dump() +
                         (why ? std::string(" (") + why + ")" : std::string()) + ", got " +
                         Value(value).dump());
    }

    // Channels are fractions, so [255, 0, 0, 1] is refused. The pointer names the whole colour,
    // not the channel at fault.
    void Color(const std::string& at, const Colour& colour) const {
        for (double channel : colour)
            if (!(channel >= 0 && channel <= 1))
                Fail(at, "expected a colour [red, green, blue, alpha] of numbers from 0 to 1");
    }

    // A file under the asset root, named relative to it.
    void File(const std::string& at, const std::string& path, const char* what) const {
        bool exists = false;
        try {
            exists = Engine::Resources::Exists(path);
        } catch (const std::invalid_argument&) {
            // Turned into a JsonError here; otherwise the failure would reach the caller without
            // the file and member that caused it.
            Fail(at, "path \"" + path + "\" must be relative to the asset root, without \"..\"");
        }
        if (!exists) Fail(at, "no " + std::string(what) + " \"" + path + "\" under the asset root");
    }

    // A data asset, named without ".json".
    void Asset(const std::string& at, const std::string& asset) const {
        // The extension is added here, so a value that already ends in ".json" would be looked up
        // with it twice. Only existence is tested; the asset's contents are not read.
        bool exists = false;
        try {
            exists = Engine::Resources::Exists(asset + ".json");
        } catch (const std::invalid_argument&) {
            Fail(at, "asset name \"" + asset + "\" must be relative to the asset root");
        }
        if (!exists) Fail(at, "no data asset \"" + asset + "\" (" + GameConfig::SourceName(asset) + ")");
    }

private:
    // A view, not a copy: the text must outlive this object. The instances here are locals of
    // functions that were handed the same view.
    std::string_view _source;
};

// Sizes in metres and pushes in newtons past these are no unit of this game.
constexpr double kMaxHeight = 20.0;
constexpr double kMaxThrust = 1e6;

// The steps shared by all kinds. ReadInto comes first because it throws on a missing member, so
// the code after it may dereference the Required ones.
template <class File>
File Read(const Value& description, std::string_view source) {
    File file;
    Engine::Json::ReadInto(description, file, source);
    const Checks checks(source);
    checks.File("/Model", file.Model->Text, "model file");
    checks.Number("/Scale", file.Scale, 0.001, 100);
    return file;
}

// The level's crowd refuses agents wider than it was made for: one would fail at every spawn.
void CheckNavAgent(const Checks& checks, const NavAgentFile& agent) {
    // The limit itself is allowed: 0.6 passes, 0.61 fails. The lower end keeps out zero and
    // negative sizes.
    checks.Number("/NavAgent/Radius", *agent.Radius, 0.01, PrefabCatalog::kMaxNavAgentRadius,
                  "the widest agent a level's crowd takes");
    checks.Number("/NavAgent/Height", *agent.Height, 0.01, kMaxHeight);
}

// The death push of a unit's ragdoll, per pushed body: up and along the unit's facing.
void CheckDeathPush(const Checks& checks, const DeathPushFile& push) {
    // Negative thrusts are accepted: they push down, or against the unit's facing.
    checks.Number("/DeathPush/ThrustY", *push.ThrustY, -kMaxThrust, kMaxThrust);
    checks.Number("/DeathPush/ThrustZ", *push.ThrustZ, -kMaxThrust, kMaxThrust);
}

// WeaponNode and AimNode are held only to being non-empty; the model is not opened here to look
// for them.
void CheckCharacter(const Value& description, std::string_view source) {
    const CharacterFile file = Read<CharacterFile>(description, source);
    const Checks checks(source);
    checks.Number("/HealthBarHeight", *file.HealthBarHeight, 0, kMaxHeight);
    checks.Asset("/Ragdoll", file.Ragdoll->Text);
    CheckNavAgent(checks, *file.NavAgent);
    checks.File("/Sounds/Hit", file.Sounds->Hit->Text, "sound file");
    CheckDeathPush(checks, file.DeathPush);
}

void CheckWeapon(const Value& description, std::string_view source) {
    const WeaponFile file = Read<WeaponFile>(description, source);
    const Checks checks(source);
    checks.Color("/MuzzleFlash/Color", *file.MuzzleFlash->Color);
    checks.Number("/MuzzleFlash/Size", *file.MuzzleFlash->Size, 0, 10);
    checks.File("/Sounds/Fire", file.Sounds->Fire->Text, "sound file");
    checks.File("/Sounds/Reload", file.Sounds->Reload->Text, "sound file");
}

void CheckEnemyKind(const Checks& checks, const std::string& config, std::string_view source) {
    bool exists = false;
    try {
        exists = Engine::Resources::Exists(EnemyConfig::AssetName(config) + ".json");
    } catch (const std::invalid_argument&) {
        checks.Fail(
            "/EnemyConfig",
            "enemy kind \"" + config + "\" must name a file inside the asset root (no \"..\", not absolute)");
    }
    // Tested before loading so that a mistyped kind gets a message of its own, with the file it
    // was expected in.
    if (!exists)
        checks.Fail("/EnemyConfig", "no enemy kind \"" + config + "\" (" +
                                        GameConfig::SourceName(EnemyConfig::AssetName(config)) + ")");
    try {
        // Called only for the checks it makes; the result is dropped. A JsonError from it is
        // rethrown against this prefab's "/EnemyConfig" with the inner message appended, so the
        // report names both.
        EnemyConfig::Load(config);
    } catch (const Engine::JsonError& error) {
        throw Engine::JsonError(source, "/EnemyConfig",
                                std::string("enemy kind \"") + config + "\": " + error.what());
    }
}

void CheckEnemy(const Value& description, std::string_view source) {
    const EnemyFile file = Read<EnemyFile>(description, source);
    const Checks checks(source);
    CheckEnemyKind(checks, file.EnemyConfig->Text, source);
    checks.Number("/HealthBarHeight", *file.HealthBarHeight, 0, kMaxHeight);
    checks.Asset("/Ragdoll", file.Ragdoll->Text);
    CheckNavAgent(checks, *file.NavAgent);
    CheckDeathPush(checks, file.DeathPush);
}

void CheckBullet(const Value& description, std::string_view source) {
    const BulletFile file = Read<BulletFile>(description, source);
    const Checks checks(source);
    checks.Number("/Trail/Width", *file.Trail->Width, 0, 10);
    checks.Color("/Trail/Color", *file.Trail->Color);
}

// The kind first: it says which members the rest of the description may have.
std::string ReadKind(const Value& description, std::string_view source) {
    const auto kind = description.find("Kind");
    // Tested by hand because the end iterator must not be dereferenced below.
    if (kind == description.end()) throw Engine::JsonError(source, "/Kind", "missing");
    Name name;
    Engine::Json::Reader reader(source);
    reader.ReadMember(*kind, "Kind", name);
    return name.Text;
}

}  // namespace

std::string PrefabCatalog::Check(const Value& description, std::string_view source) {
    // Has to come before ReadKind, which looks up a member. The empty pointer stands for the whole
    // document.
    if (!description.is_object())
        throw Engine::JsonError(source, "", "expected an object describing a prefab");
    const std::string kind = ReadKind(description, source);
    // kind is a std::string, so this compares text, not addresses. A new kind needs a constant, a
    // record with its list, a check function, a branch here and a place in the message below.
    if (kind == kCharacter) {
        CheckCharacter(description, source);
    } else if (kind == kWeapon) {
        CheckWeapon(description, source);
    } else if (kind == kEnemy) {
        CheckEnemy(description, source);
    } else if (kind == kBullet) {
        CheckBullet(description, source);
    } else {
        throw Engine::JsonError(
            source, "/Kind",
            "expected \"character\", \"weapon\", \"enemy\" or \"bullet\", got \"" + kind + "\"");
    }
    return kind;
}

void PrefabCatalog::Define(const std::string& name, const Value& description, std::string_view source) {
    // Checked before anything is stored, so a bad description leaves an earlier definition of the
    // same name as it was.
    const std::string kind = Check(description, source);
    Engine::Prefabs::Define(name, kind, description, std::string(source));
    // Last, so that a failure in the registry leaves the name out of the map. Defining a name
    // again replaces its kind.
    Loaded().insert_or_assign(name, kind);
}

int PrefabCatalog::LoadAll() {
    const std::filesystem::path folder = Engine::Resources::ResolvePath("Prefabs");
    std::error_code error;
    // With the error code, a missing or unreadable folder gives false rather than a filesystem
    // exception, and ends in the message below.
    if (!std::filesystem::is_directory(folder, error))
        throw std::runtime_error("PrefabCatalog: no prefab folder " + folder.string() +
                                 " under the asset root");

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Subfolders are not searched, and files such as README.md are passed over. The stem
        // becomes the prefab's name: "ZombieWalker.json" gives "ZombieWalker".
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified; sorting makes the first fault reported, and the set defined
    // before it, the same on every machine.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string asset = "Prefabs/" + name;
        const std::string source = GameConfig::SourceName(asset);
        Define(name, Engine::Json::Parse(Engine::Resources::LoadText(asset), source), source);
    }
    return static_cast<int>(names.size());
}

std::string PrefabCatalog::KindOf(const std::string& name) {
    // Asks the registry, not the map, so it also answers for prefabs defined without this catalog.
    if (!Engine::Prefabs::Has(name)) return {};
    return Engine::Prefabs::Get(name).Kind;
}

std::vector<std::string> PrefabCatalog::Names(std::string_view kind) {
    std::vector<std::string> names;
    for (const auto& [name, loadedKind] : Loaded()) {
        // The map never drops a name, so the registry is asked whether it still holds it. An
        // unknown kind gives an empty list.
        if (loadedKind == kind && Engine::Prefabs::Has(name)) names.push_back(name);
    }
    return names;
}

}  // namespace Game::Config
