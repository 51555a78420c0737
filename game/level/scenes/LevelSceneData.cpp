#include "game/level/scenes/LevelSceneData.h"

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Json.h"
#include "engine/storage/JsonRecord.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>

namespace Game::Level::Scenes {

namespace {

using Engine::Json::Value;

// What a level can hold: a ground of at most 128 x 128 tiles (512 m), props and points within
// it (a prop at 1e38 took Recast's rasteriser down), rows of props at least a quarter metre
// apart and never more than kMaxProps in all (a step of 1e-4 ran for minutes).
constexpr int kMaxTilesPerSide = 128;
constexpr float kMaxCoordinate = 512.0f;
constexpr float kMaxHeight = 50.0f;
constexpr float kMinStep = 0.25f;
constexpr std::size_t kMaxProps = 10'000;
// Bodies per enemy pool: the level's crowd takes 512 agents in all.
constexpr int kMaxPoolSize = 128;
constexpr int kMaxBuildIndex = 1000;

struct Bounds {
    float Min, Max;
};
constexpr Bounds kCoordinate{-kMaxCoordinate, kMaxCoordinate};
constexpr Bounds kAngle{-720.0f, 720.0f};
constexpr Bounds kColour{0.0f, 4.0f};

// Reads members by JSON pointer and remembers which were read, for the unknown-member warnings.
class Reader {
public:
    explicit Reader(std::string source) : _source(std::move(source)) {}

    [[noreturn]] void Fail(const std::string& at, const std::string& problem) const {
        throw Engine::JsonError(_source, at, problem);
    }

    const Value* Find(const Value& object, const std::string& at, const char* name, bool required) {
        _known.insert(at + "/" + name);
        auto it = object.find(name);
        if (it == object.end()) {
            if (required) Fail(at + "/" + name, "missing");
            return nullptr;
        }
        return &*it;
    }

    // A number within `range`, read as a double first: a value outside float's own range
    // would be undefined behaviour to convert.
    float Number(const Value& value, const std::string& at, Bounds range) const {
        if (!value.is_number()) Fail(at, "expected a number");
        const double v = value.get<double>();
        if (!(v >= range.Min && v <= range.Max))
            Fail(at, "expected a number from " + Engine::Json::WriteFloat(range.Min).dump() + " to " +
                         Engine::Json::WriteFloat(range.Max).dump() + ", got " + value.dump());
        return static_cast<float>(v);
    }

    float Number(const Value& object, const std::string& at, const char* name, float fallback, Bounds range,
                 bool required = false) {
        const Value* v = Find(object, at, name, required);
        return v ? Number(*v, at + "/" + name, range) : fallback;
    }

    // A whole number within [min, max] (min >= 0); one beyond int is an error, never a
    // truncation (4294967297 read as 1).
    int Integer(const Value& value, const std::string& at, int min, int max) const {
        const bool fits =
            value.is_number_unsigned() ? value.get<std::uint64_t>() >= static_cast<std::uint64_t>(min) &&
                                             value.get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
            : value.is_number_integer() ? value.get<std::int64_t>() >= min && value.get<std::int64_t>() <= max
                                        : false;
        if (!fits)
            Fail(at, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                         ", got " + value.dump());
        return static_cast<int>(value.get<std::int64_t>());
    }

    std::string String(const Value& object, const std::string& at, const char* name) {
        const Value* v = Find(object, at, name, true);
        if (!v->is_string() || v->get<std::string>().empty())
            Fail(at + "/" + name, "expected a non-empty string");
        return v->get<std::string>();
    }

    template <int N>
    glm::vec<N, float> Vector(const Value& value, const std::string& at, Bounds range) const {
        if (!value.is_array() || value.size() != N)
            Fail(at, "expected an array of " + std::to_string(N) + " numbers");
        glm::vec<N, float> out;
        for (int i = 0; i < N; ++i)
            out[i] = Number(value[static_cast<std::size_t>(i)], at + "/" + std::to_string(i), range);
        return out;
    }

    template <int N>
    glm::vec<N, float> Vector(const Value& object, const std::string& at, const char* name,
                              glm::vec<N, float> fallback, Bounds range, bool required = false) {
        const Value* v = Find(object, at, name, required);
        return v ? Vector<N>(*v, at + "/" + name, range) : fallback;
    }

    std::vector<std::string> Names(const Value& object, const std::string& at, const char* name,
                                   bool nonEmpty) {
        const Value* v = Find(object, at, name, nonEmpty);
        std::vector<std::string> out;
        if (!v) return out;
        if (!v->is_array() || (nonEmpty && v->empty())) Fail(at + "/" + name, "expected an array of names");
        for (std::size_t i = 0; i < v->size(); ++i) {
            if (!(*v)[i].is_string()) Fail(at + "/" + name + "/" + std::to_string(i), "expected a name");
            out.push_back((*v)[i].get<std::string>());
        }
        return out;
    }

    void WarnUnknown(const Value& object, const std::string& at) const {
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::string pointer = at + "/" + it.key();
            if (!_known.contains(pointer))
                Engine::Log::Warning(_source + ": " + pointer + ": unknown member \"" + it.key() +
                                     "\" ignored");
            else if (it.value().is_object())
                WarnUnknown(it.value(), pointer);
        }
    }

private:
    std::string _source;
    std::set<std::string> _known;
};

void ReadLook(Reader& r, const Value& d, LevelLook& look) {
    const Value* l = r.Find(d, "", "Look", true);
    if (!l->is_object()) r.Fail("/Look", "expected an object");
    if (const Value* sun = r.Find(*l, "/Look", "Sun", false)) {
        look.SunEuler = r.Vector<3>(*sun, "/Look/Sun", "Euler", look.SunEuler, kAngle);
        look.SunColor = r.Vector<3>(*sun, "/Look/Sun", "Color", look.SunColor, kColour);
        look.SunIntensity = r.Number(*sun, "/Look/Sun", "Intensity", look.SunIntensity, {0.0f, 8.0f});
        look.ShadowStrength =
            r.Number(*sun, "/Look/Sun", "ShadowStrength", look.ShadowStrength, {0.0f, 1.0f});
    }
    look.AmbientSky = r.Vector<3>(*l, "/Look", "AmbientSky", look.AmbientSky, kColour);
    look.AmbientGround = r.Vector<3>(*l, "/Look", "AmbientGround", look.AmbientGround, kColour);
    look.FogColor = r.Vector<3>(*l, "/Look", "FogColor", look.FogColor, kColour);
    look.FogStart = r.Number(*l, "/Look", "FogStart", look.FogStart, {0.0f, 10'000.0f});
    look.FogEnd = r.Number(*l, "/Look", "FogEnd", look.FogEnd, {0.0f, 10'000.0f});
    if (look.FogEnd <= look.FogStart) r.Fail("/Look/FogEnd", "must lie beyond FogStart");
}

void ReadGround(Reader& r, const Value& d, LevelSceneData& out) {
    const Value* tiles = r.Find(d, "", "Tiles", true);
    if (!tiles->is_object() || tiles->empty())
        r.Fail("/Tiles", "expected an object of one-letter keys to tile models");
    const Value* map = r.Find(d, "", "Map", true);
    if (!map->is_array() || map->empty()) r.Fail("/Map", "expected an array of rows");
    if (map->size() > kMaxTilesPerSide)
        r.Fail("/Map", "holds " + std::to_string(map->size()) + " rows, at most " +
                           std::to_string(kMaxTilesPerSide) + " are allowed");
    std::size_t width = 0;
    for (std::size_t row = 0; row < map->size(); ++row) {
        const std::string at = "/Map/" + std::to_string(row);
        if (!(*map)[row].is_string()) r.Fail(at, "expected a row of tile letters");
        const std::string letters = (*map)[row].get<std::string>();
        if (row == 0) width = letters.size();
        if (letters.size() > kMaxTilesPerSide)
            r.Fail(at, "is " + std::to_string(letters.size()) + " tiles long, at most " +
                           std::to_string(kMaxTilesPerSide) + " are allowed");
        if (letters.empty() || letters.size() != width)
            r.Fail(at, "every row must be " + std::to_string(width) + " tiles long, this one is " +
                           std::to_string(letters.size()));
        std::vector<std::string> models;
        for (char letter : letters) {
            auto tile = tiles->find(std::string(1, letter));
            if (tile == tiles->end() || !tile->is_string())
                r.Fail(at, std::string("tile letter '") + letter + "' is not in /Tiles");
            models.push_back(tile->get<std::string>());
        }
        out.Tiles.push_back(std::move(models));
    }
    for (auto it = tiles->begin(); it != tiles->end(); ++it)
        r.Find(*tiles, "/Tiles", it.key().c_str(), false);
}

void ReadProps(Reader& r, const Value& d, LevelSceneData& out) {
    const Value* props = r.Find(d, "", "Props", true);
    if (!props->is_array()) r.Fail("/Props", "expected an array of props");
    for (std::size_t i = 0; i < props->size(); ++i) {
        const std::string at = "/Props/" + std::to_string(i);
        const Value& p = (*props)[i];
        if (!p.is_object()) r.Fail(at, "expected an object");
        PropPlacement prop;
        prop.Model = r.String(p, at, "Model");
        bool exists = false;
        try {
            exists = Engine::Resources::Exists("models/" + prop.Model + ".glb");
        } catch (const std::invalid_argument& error) {
            // "..", a root or a NUL in the name: no model of the asset root.
            r.Fail(at + "/Model", error.what());
        }
        if (!exists) r.Fail(at + "/Model", "no model \"models/" + prop.Model + ".glb\" under the asset root");
        prop.Yaw = r.Number(p, at, "Yaw", 0.0f, kAngle);
        const float y = r.Number(p, at, "Y", 0.0f, {-kMaxHeight, kMaxHeight});
        if (const Value* solid = r.Find(p, at, "Solid", false)) {
            if (!solid->is_boolean()) r.Fail(at + "/Solid", "expected true or false");
            prop.Solid = solid->get<bool>();
        }
        const Value* single = r.Find(p, at, "At", false);
        const Value* from = r.Find(p, at, "From", false);
        if (single) {
            const glm::vec2 xz = r.Vector<2>(*single, at + "/At", kCoordinate);
            prop.Position = {xz.x, y, xz.y};
            if (out.Props.size() >= kMaxProps)
                r.Fail(at, "one prop past the " + std::to_string(kMaxProps) + " a level may hold");
            out.Props.push_back(prop);
        } else if (from) {
            // A row of copies from From to To, Step metres apart, both ends included.
            const glm::vec2 a = r.Vector<2>(*from, at + "/From", kCoordinate);
            const glm::vec2 b = r.Vector<2>(p, at, "To", glm::vec2(0.0f), kCoordinate, true);
            const float step = r.Number(p, at, "Step", 0.0f, {kMinStep, 2.0f * kMaxCoordinate}, true);
            const float length = glm::length(b - a);
            // Bounded by the checks above: at most 4 x 1448 / 0.25 copies, counted before any is made.
            const int count = static_cast<int>(length / step + 1e-3f);
            if (out.Props.size() + static_cast<std::size_t>(count) + 1 > kMaxProps)
                r.Fail(at + "/Step", "makes " + std::to_string(count + 1) + " props, past the " +
                                         std::to_string(kMaxProps) + " a level may hold");
            for (int k = 0; k <= count; ++k) {
                const glm::vec2 xz = count == 0 ? a : a + (b - a) * (static_cast<float>(k) * step / length);
                prop.Position = {xz.x, y, xz.y};
                out.Props.push_back(prop);
            }
        } else {
            r.Fail(at, "needs \"At\" or \"From\" and \"To\"");
        }
    }
}

}  // namespace

glm::vec2 LevelSceneData::GroundSize() const {
    const std::size_t rows = Tiles.size(), columns = Tiles.empty() ? 0 : Tiles.front().size();
    return {static_cast<float>(columns) * kTileSize, static_cast<float>(rows) * kTileSize};
}

glm::vec3 LevelSceneData::TileCentre(std::size_t row, std::size_t column) const {
    const glm::vec2 size = GroundSize();
    return {-size.x * 0.5f + (static_cast<float>(column) + 0.5f) * kTileSize, 0.0f,
            -size.y * 0.5f + (static_cast<float>(row) + 0.5f) * kTileSize};
}

LevelSceneData LevelSceneData::Load(const std::string& name) {
    return Parse(Engine::Resources::LoadText(name), Engine::Resources::AssetPath(name).string());
}

LevelSceneData LevelSceneData::Parse(const std::string& text, const std::string& source) {
    const Value d = Engine::Json::Parse(text, source);
    Reader r(source);
    if (!d.is_object()) r.Fail("", "expected an object describing a level scene");
    LevelSceneData out;
    out.Source = source;
    // 0 is the game scene.
    out.BuildIndex = r.Integer(*r.Find(d, "", "BuildIndex", true), "/BuildIndex", 1, kMaxBuildIndex);
    out.Name = r.String(d, "", "Name");
    ReadLook(r, d, out.Look);
    ReadGround(r, d, out);
    ReadProps(r, d, out);

    const Value* spawns = r.Find(d, "", "SpawnPoints", true);
    if (!spawns->is_array() || spawns->empty()) r.Fail("/SpawnPoints", "expected an array of [x, z] points");
    const glm::vec2 half = out.GroundSize() * 0.5f;
    for (std::size_t i = 0; i < spawns->size(); ++i) {
        const std::string at = "/SpawnPoints/" + std::to_string(i);
        const glm::vec2 xz = r.Vector<2>((*spawns)[i], at, kCoordinate);
        if (std::abs(xz.x) > half.x || std::abs(xz.y) > half.y) r.Fail(at, "lies off the ground");
        out.SpawnPoints.push_back({xz.x, 0.0f, xz.y});
    }

    const Value* bounds = r.Find(d, "", "CameraBounds", true);
    if (!bounds->is_object()) r.Fail("/CameraBounds", "expected an object");
    out.Bounds.Center = r.Vector<3>(*bounds, "/CameraBounds", "Center", glm::vec3(0.0f), kCoordinate, true);
    out.Bounds.Extents =
        r.Vector<3>(*bounds, "/CameraBounds", "Extents", glm::vec3(0.0f), {0.0f, kMaxCoordinate}, true);

    out.Enemies = r.Names(d, "", "Enemies", true);
    out.SubEnemies = r.Names(d, "", "SubEnemies", false);
    if (const Value* pool = r.Find(d, "", "PoolSize", false))
        out.PoolSize = r.Integer(*pool, "/PoolSize", 0, kMaxPoolSize);
    r.WarnUnknown(d, "");
    return out;
}

}  // namespace Game::Level::Scenes
