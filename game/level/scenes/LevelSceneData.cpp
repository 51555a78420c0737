/*
 * Turns the JSON text of a level into checked scene data, or throws JsonError at the first fault.
 * The text is parsed, read into plain file records that mirror the JSON, and then copied value by
 * value into LevelSceneData through the range checks of one Checks object. Members the file leaves
 * out fall back to the defaults of LevelLook or of the records. The ground is filled in before the
 * spawn points, because their limits come from its size. GroundSize and TileCentre work from the
 * finished tile rows, so the parser and the scene builder share one layout centred on the origin.
 */
#include "game/level/scenes/LevelSceneData.h"

#include "engine/resources/Resources.h"
#include "engine/storage/Json.h"
#include "engine/storage/JsonRecord.h"

#include <glm/geometric.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>

namespace Game::Level::Scenes {

namespace {

using Engine::Json::Value;

// What a level can hold: a ground of at most 128 x 128 tiles (512 m), props and points within
// it (a prop at 1e38 took Recast's rasteriser down), rows of props at least a quarter metre
// apart and never more than kMaxProps in all (a step of 1e-4 ran for minutes).
constexpr int kMaxTilesPerSide = 128;
// Metres from the centre on either side. The largest ground, 128 tiles of 4 m, reaches only 256 m
// from the centre.
constexpr float kMaxCoordinate = 512.0f;
constexpr float kMaxHeight = 50.0f;
// Being above zero, it also keeps the division by Step in CheckProps finite.
constexpr float kMinStep = 0.25f;
// Counted over the whole level and not per entry, since CheckProps compares it with the props
// gathered so far.
constexpr std::size_t kMaxProps = 10'000;
// Bodies per enemy pool: the level's crowd takes 512 agents in all.
constexpr int kMaxPoolSize = 128;
constexpr int kMaxBuildIndex = 1000;

// Both ends are allowed values.
struct Bounds {
    float Min, Max;
};
constexpr Bounds kCoordinate{-kMaxCoordinate, kMaxCoordinate};
constexpr Bounds kAngle{-720.0f, 720.0f};
// Colours may go above 1, up to four times full brightness per channel.
constexpr Bounds kColour{0.0f, 4.0f};

using Engine::Json::Required;
using NonEmpty = Engine::Json::NonEmptyString;
using Point = std::array<double, 2>;
using Triple = std::array<double, 3>;

// The level file as it stands (LevelSceneData.h): the records' reader refuses a mistyped or
// missing member and warns about unknown ones; the checks below hold the values to their
// ranges and turn them into the scene's data. Whole numbers are kept as given, so that one past
// int is refused rather than cut to its low bits.
struct SunFile {
    // Empty means the file left the member out, and CheckLook then keeps the LevelLook default.
    // Values stay double until Checks::Number has held them to a range.
    std::optional<Triple> Euler;
    std::optional<Triple> Color;
    std::optional<double> Intensity;
    std::optional<double> ShadowStrength;
};
struct LookFile {
    SunFile Sun;
    std::optional<Triple> AmbientSky;
    std::optional<Triple> AmbientGround;
    std::optional<Triple> FogColor;
    std::optional<double> FogStart;
    std::optional<double> FogEnd;
};
// One entry stands for a single prop (At) or a row of them (From, To, Step). All of these are
// optional here because which ones are needed depends on the form, which CheckProps decides.
struct PropFile {
    Required<NonEmpty> Model;
    std::optional<double> Yaw;
    std::optional<double> Y;
    bool Solid = true;
    std::optional<Point> At;
    std::optional<Point> From;
    std::optional<Point> To;
    std::optional<double> Step;
};
struct CameraBoundsFile {
    Required<Triple> Center;
    Required<Triple> Extents;
};
// Members wrapped in Required must be in the file; SubEnemies may be absent and is then empty, and
// PoolSize is then 8.
struct LevelFile {
    Required<Value> BuildIndex;
    Required<NonEmpty> Name;
    Required<LookFile> Look;
    Required<std::map<std::string, std::string>> Tiles;
    Required<std::vector<std::string>> Map;
    Required<std::vector<PropFile>> Props;
    Required<std::vector<Point>> SpawnPoints;
    Required<CameraBoundsFile> CameraBounds;
    Required<std::vector<std::string>> Enemies;
    std::vector<std::string> SubEnemies;
    Value PoolSize = 8;
};

// The lists tie the struct members to the JSON keys of the same names, so a member added to a
// struct above has to be added to its list too.
ENGINE_JSON_RECORD(SunFile, Euler, Color, Intensity, ShadowStrength)
ENGINE_JSON_RECORD(LookFile, Sun, AmbientSky, AmbientGround, FogColor, FogStart, FogEnd)
ENGINE_JSON_RECORD(PropFile, Model, Yaw, Y, Solid, At, From, To, Step)
ENGINE_JSON_RECORD(CameraBoundsFile, Center, Extents)
ENGINE_JSON_RECORD(LevelFile, BuildIndex, Name, Look, Tiles, Map, Props, SpawnPoints, CameraBounds, Enemies,
                   SubEnemies, PoolSize)

// Holds a read file's values to their ranges, reporting the first fault with its JSON pointer.
class Checks {
public:
    explicit Checks(std::string source) : _source(std::move(source)) {}

    // Never returns, and callers count on it: CheckGround uses the tile it looked up straight
    // after the Fail for a missing one.
    [[noreturn]] void Fail(const std::string& at, const std::string& problem) const {
        throw Engine::JsonError(_source, at, problem);
    }

    // A number within `range`, read as a double: a value outside float's own range would be
    // undefined behaviour to convert.
    float Number(const std::string& at, double value, Bounds range) const {
        // Written as a negated "inside" test so that NaN, for which every comparison is false, is
        // refused as well.
        if (!(value >= range.Min && value <= range.Max))
            Fail(at, "expected a number from " + Engine::Json::WriteFloat(range.Min).dump() + " to " +
                         Engine::Json::WriteFloat(range.Max).dump() + ", got " + Value(value).dump());
        return static_cast<float>(value);
    }

    float Number(const std::string& at, const std::optional<double>& value, float fallback,
                 Bounds range) const {
        // The fallback is returned as it is, without a range check.
        return value ? Number(at, *value, range) : fallback;
    }

    // A whole number within [min, max] (min >= 0); one beyond int is an error, never a
    // truncation (4294967297 read as 1).
    int Integer(const std::string& at, const Value& value, int min, int max) const {
        // Unsigned is asked first because is_number_integer is also true for unsigned values, and
        // one above the int64 range would turn negative if read as signed. A number written with a
        // fraction, such as 8.0, is neither kind and is refused.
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

    // The index joins the pointer, so a bad z in the fourth spawn point is reported at
    // /SpawnPoints/3/1.
    template <std::size_t N>
    glm::vec<N, float> Vector(const std::string& at, const std::array<double, N>& value, Bounds range) const {
        glm::vec<N, float> out;
        for (std::size_t i = 0; i < N; ++i)
            out[static_cast<int>(i)] = Number(at + "/" + std::to_string(i), value[i], range);
        return out;
    }

    template <std::size_t N>
    glm::vec<N, float> Vector(const std::string& at, const std::optional<std::array<double, N>>& value,
                              glm::vec<N, float> fallback, Bounds range) const {
        return value ? Vector<N>(at, *value, range) : fallback;
    }

private:
    std::string _source;
};

// Starts from the LevelLook defaults and hands each one back as the fallback for its own member.
LevelLook CheckLook(const Checks& c, const LookFile& file) {
    LevelLook look;
    look.SunEuler = c.Vector<3>("/Look/Sun/Euler", file.Sun.Euler, look.SunEuler, kAngle);
    look.SunColor = c.Vector<3>("/Look/Sun/Color", file.Sun.Color, look.SunColor, kColour);
    look.SunIntensity = c.Number("/Look/Sun/Intensity", file.Sun.Intensity, look.SunIntensity, {0.0f, 8.0f});
    look.ShadowStrength =
        c.Number("/Look/Sun/ShadowStrength", file.Sun.ShadowStrength, look.ShadowStrength, {0.0f, 1.0f});
    look.AmbientSky = c.Vector<3>("/Look/AmbientSky", file.AmbientSky, look.AmbientSky, kColour);
    look.AmbientGround = c.Vector<3>("/Look/AmbientGround", file.AmbientGround, look.AmbientGround, kColour);
    look.FogColor = c.Vector<3>("/Look/FogColor", file.FogColor, look.FogColor, kColour);
    look.FogStart = c.Number("/Look/FogStart", file.FogStart, look.FogStart, {0.0f, 10'000.0f});
    look.FogEnd = c.Number("/Look/FogEnd", file.FogEnd, look.FogEnd, {0.0f, 10'000.0f});
    // Compared after the defaults are in, so a file that gives only FogStart 80 fails against the
    // default FogEnd of 70.
    if (look.FogEnd <= look.FogStart) c.Fail("/Look/FogEnd", "must lie beyond FogStart");
    return look;
}

void CheckGround(const Checks& c, const LevelFile& file, LevelSceneData& out) {
    const std::map<std::string, std::string>& tiles = *file.Tiles;
    if (tiles.empty()) c.Fail("/Tiles", "expected an object of one-letter keys to tile models");
    const std::vector<std::string>& map = *file.Map;
    if (map.empty()) c.Fail("/Map", "expected an array of rows");
    if (map.size() > kMaxTilesPerSide)
        c.Fail("/Map", "holds " + std::to_string(map.size()) + " rows, at most " +
                           std::to_string(kMaxTilesPerSide) + " are allowed");
    // The first row sets the width for the rest. GroundSize reads only the first row, so it
    // depends on all rows being equal.
    const std::size_t width = map.front().size();
    for (std::size_t row = 0; row < map.size(); ++row) {
        const std::string at = "/Map/" + std::to_string(row);
        const std::string& letters = map[row];
        if (letters.size() > kMaxTilesPerSide)
            c.Fail(at, "is " + std::to_string(letters.size()) + " tiles long, at most " +
                           std::to_string(kMaxTilesPerSide) + " are allowed");
        // The empty test is needed on its own: an empty first row would match its own width of 0.
        if (letters.empty() || letters.size() != width)
            c.Fail(at, "every row must be " + std::to_string(width) + " tiles long, this one is " +
                           std::to_string(letters.size()));
        std::vector<std::string> models;
        for (char letter : letters) {
            // Looks up a single character, so a longer key in Tiles can never match.
            auto tile = tiles.find(std::string(1, letter));
            if (tile == tiles.end()) c.Fail(at, std::string("tile letter '") + letter + "' is not in /Tiles");
            models.push_back(tile->second);
        }
        out.Tiles.push_back(std::move(models));
    }
}

void CheckProps(const Checks& c, const LevelFile& file, LevelSceneData& out) {
    for (std::size_t i = 0; i < file.Props->size(); ++i) {
        const std::string at = "/Props/" + std::to_string(i);
        const PropFile& p = (*file.Props)[i];
        PropPlacement prop;
        prop.Model = p.Model->Text;
        bool exists = false;
        try {
            exists = Engine::Resources::Exists("models/" + prop.Model + ".glb");
        } catch (const std::invalid_argument& error) {
            // "..", a root or a NUL in the name: no model of the asset root.
            c.Fail(at + "/Model", error.what());
        }
        if (!exists) c.Fail(at + "/Model", "no model \"models/" + prop.Model + ".glb\" under the asset root");
        prop.Yaw = c.Number(at + "/Yaw", p.Yaw, 0.0f, kAngle);
        const float y = c.Number(at + "/Y", p.Y, 0.0f, {-kMaxHeight, kMaxHeight});
        prop.Solid = p.Solid;
        // At wins: when it is given, From, To and Step are not looked at.
        if (p.At) {
            const glm::vec2 xz = c.Vector<2>(at + "/At", *p.At, kCoordinate);
            prop.Position = {xz.x, y, xz.y};
            if (out.Props.size() >= kMaxProps)
                c.Fail(at, "one prop past the " + std::to_string(kMaxProps) + " a level may hold");
            out.Props.push_back(prop);
        } else if (p.From) {
            // A row of copies from From to To, Step metres apart, both ends included.
            if (!p.To) c.Fail(at + "/To", "missing");
            if (!p.Step) c.Fail(at + "/Step", "missing");
            const glm::vec2 a = c.Vector<2>(at + "/From", *p.From, kCoordinate);
            const glm::vec2 b = c.Vector<2>(at + "/To", *p.To, kCoordinate);
            const float step = c.Number(at + "/Step", *p.Step, {kMinStep, 2.0f * kMaxCoordinate});
            // Zero when From and To are the same point; the row is then one prop.
            const float length = glm::length(b - a);
            // Bounded by the checks above: at most 4 x 1448 / 0.25 copies, counted before any is made.
            const int count = static_cast<int>(length / step + 1e-3f);
            // The extra 1 is the copy at From, as count is the number of steps between copies.
            if (out.Props.size() + static_cast<std::size_t>(count) + 1 > kMaxProps)
                c.Fail(at + "/Step", "makes " + std::to_string(count + 1) + " props, past the " +
                                         std::to_string(kMaxProps) + " a level may hold");
            // Copies keep exactly Step between them. From [0, 0] to [10, 0] with Step 2 gives
            // count 5 and six props at x 0, 2, 4, 6, 8 and 10; with Step 3 count is 3 and the last
            // stands at x 9. The small 1e-3 added to the quotient keeps a ratio such as 4.9999, a
            // rounding error below 5, from losing its last copy.
            for (int k = 0; k <= count; ++k) {
                // The zero count case also avoids dividing by a length of 0.
                const glm::vec2 xz = count == 0 ? a : a + (b - a) * (static_cast<float>(k) * step / length);
                prop.Position = {xz.x, y, xz.y};
                out.Props.push_back(prop);
            }
        } else {
            c.Fail(at, "needs \"At\" or \"From\" and \"To\"");
        }
    }
}

}  // namespace

glm::vec2 LevelSceneData::GroundSize() const {
    const std::size_t rows = Tiles.size(), columns = Tiles.empty() ? 0 : Tiles.front().size();
    // The second component is the extent along z, not height. An empty map gives 0 by 0.
    return {static_cast<float>(columns) * kTileSize, static_cast<float>(rows) * kTileSize};
}

glm::vec3 LevelSceneData::TileCentre(std::size_t row, std::size_t column) const {
    const glm::vec2 size = GroundSize();
    // Half a tile is added to reach the middle: with 5 columns the ground is 20 m wide, so column
    // 0 is centred at x -8 and column 4 at x 8. Row 0 lies at the -z edge.
    return {-size.x * 0.5f + (static_cast<float>(column) + 0.5f) * kTileSize, 0.0f,
            -size.y * 0.5f + (static_cast<float>(row) + 0.5f) * kTileSize};
}

LevelSceneData LevelSceneData::Load(const std::string& name) {
    return Parse(Engine::Resources::LoadText(name), Engine::Resources::AssetPath(name).string());
}

// Anything thrown on the way leaves the caller with no data at all, never a half-filled level.
LevelSceneData LevelSceneData::Parse(const std::string& text, const std::string& source) {
    const Value d = Engine::Json::Parse(text, source);
    const Checks c(source);
    if (!d.is_object()) c.Fail("", "expected an object describing a level scene");
    LevelFile file;
    Engine::Json::ReadInto(d, file, source);

    LevelSceneData out;
    out.Source = source;
    // 0 is the game scene.
    out.BuildIndex = c.Integer("/BuildIndex", *file.BuildIndex, 1, kMaxBuildIndex);
    out.Name = file.Name->Text;
    out.Look = CheckLook(c, *file.Look);
    // Has to come before the spawn points, since GroundSize is 0 by 0 until the tiles are in.
    CheckGround(c, file, out);
    CheckProps(c, file, out);

    if (file.SpawnPoints->empty()) c.Fail("/SpawnPoints", "expected an array of [x, z] points");
    const glm::vec2 half = out.GroundSize() * 0.5f;
    for (std::size_t i = 0; i < file.SpawnPoints->size(); ++i) {
        const std::string at = "/SpawnPoints/" + std::to_string(i);
        const glm::vec2 xz = c.Vector<2>(at, (*file.SpawnPoints)[i], kCoordinate);
        // A point exactly on the edge still counts as on the ground.
        if (std::abs(xz.x) > half.x || std::abs(xz.y) > half.y) c.Fail(at, "lies off the ground");
        out.SpawnPoints.push_back({xz.x, 0.0f, xz.y});
    }

    out.Bounds.Center = c.Vector<3>("/CameraBounds/Center", *file.CameraBounds->Center, kCoordinate);
    // Extents are sizes, so they start at 0 where the centre may be negative.
    out.Bounds.Extents =
        c.Vector<3>("/CameraBounds/Extents", *file.CameraBounds->Extents, {0.0f, kMaxCoordinate});

    // Only the presence of a name is checked here; BuildLevelScene throws for one that is not an
    // enemy prefab. SubEnemies may stay empty.
    if (file.Enemies->empty()) c.Fail("/Enemies", "expected an array of names");
    out.Enemies = *file.Enemies;
    out.SubEnemies = file.SubEnemies;
    out.PoolSize = c.Integer("/PoolSize", file.PoolSize, 0, kMaxPoolSize);
    return out;
}

}  // namespace Game::Level::Scenes
