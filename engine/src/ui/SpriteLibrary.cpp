/*
 * Keeps sprites by name, with their pixels in a shared atlas, and sheets as ordered lists of
 * sprite names. LoadTheme fills both from a JSON file and one picture, cutting out each sprite and
 * passing it to Add. Lookups come in two kinds: Find and FindInSheet return null for something
 * unknown, while Get throws.
 */
#include "engine/ui/SpriteLibrary.h"

#include <nlohmann/json.hpp>
#include "ImageIo.h"

#include <fstream>
#include <stdexcept>

namespace Engine::UI {
namespace {

// Gives theme errors one form: file, path of the field inside the JSON, then the reason. Being
// noreturn, it lets the checks below continue as if the value were valid.
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& field, const std::string& what) {
    throw std::runtime_error(file.string() + ": " + field + ": " + what);
}

}  // namespace

const Sprite& SpriteLibrary::Add(const std::string& name, int width, int height, const uint8_t* rgba,
                                 glm::vec4 border, float pixelsPerUnit) {
    auto sprite = std::make_unique<Sprite>();
    sprite->name = name;
    sprite->region = _atlas.Allocate(width, height);
    // The stride is width * 4, so the caller's rows must be packed without gaps.
    _atlas.WriteRgba(sprite->region, rgba, width * 4);
    sprite->border = border;
    // Border sizes are divided by this when an image is sliced, so zero or less becomes 1.
    sprite->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    // A sprite replaced by name (a theme reloaded) keeps its address: images point at it.
    auto& slot = _sprites[name];
    if (slot) {
        *slot = std::move(*sprite);
    } else {
        slot = std::move(sprite);
    }
    return *slot;
}

void SpriteLibrary::DefineSheet(const std::string& sheet, std::vector<std::string> spriteNames) {
    // Replaces the whole list of an existing sheet. Names are not checked here; one that is
    // unknown shows up as null in FindInSheet.
    _sheets[sheet] = std::move(spriteNames);
}

const Sprite* SpriteLibrary::Find(const std::string& name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : it->second.get();
}

const Sprite* SpriteLibrary::FindInSheet(const std::string& sheet, int index) const {
    auto it = _sheets.find(sheet);
    if (it == _sheets.end() || index < 0 || index >= static_cast<int>(it->second.size())) return nullptr;
    // The sheet holds names, not pointers, so a sprite added later under that name is found as
    // well.
    return Find(it->second[index]);
}

const Sprite& SpriteLibrary::Get(const std::string& name) const {
    const Sprite* sprite = Find(name);
    if (!sprite) throw std::out_of_range("UI sprite '" + name + "' is not in the sprite library");
    return *sprite;
}

// Sprites are loaded before sheets because the sheets are checked against them. A failure part way
// throws and leaves the sprites added so far in the library.
void SpriteLibrary::LoadTheme(const std::filesystem::path& jsonPath) {
    std::ifstream in(jsonPath);
    if (!in)
        throw std::runtime_error(jsonPath.string() + ": cannot open the UI theme (is the theme generated?)");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        Fail(jsonPath, "/", std::string("not valid JSON: ") + e.what());
    }
    if (!doc.contains("image") || !doc["image"].is_string())
        Fail(jsonPath, "/image", "must name the atlas picture");
    // The picture's name is taken relative to the folder of the JSON file.
    std::filesystem::path imagePath = jsonPath.parent_path() / doc["image"].get<std::string>();
    ImageIo::Image image;
    try {
        image = ImageIo::LoadRgba(imagePath);
    } catch (const std::exception& e) {
        // Wrapped again so that the message names the theme and field as well as the picture.
        Fail(jsonPath, "/image", e.what());
    }
    const int w = image.width, h = image.height;
    const uint8_t* pixels = image.rgba.data();
    // Used for sprites that do not set a value of their own.
    float ppu = doc.value("pixelsPerUnit", 1.0f);

    if (!doc.contains("sprites") || !doc["sprites"].is_object())
        Fail(jsonPath, "/sprites", "must be an object");
    std::vector<uint8_t> buffer;
    for (auto& [name, desc] : doc["sprites"].items()) {
        const std::string field = "/sprites/" + name;
        if (!desc.contains("rect") || !desc["rect"].is_array() || desc["rect"].size() != 4)
            Fail(jsonPath, field + "/rect", "must be [x, y, width, height]");
        int x = desc["rect"][0], y = desc["rect"][1], rw = desc["rect"][2], rh = desc["rect"][3];
        // Touching the edge is allowed: in a picture 64 wide, x 48 with width 16 passes and x 49
        // does not. The copy below reads without further checks, so it depends on this one.
        if (x < 0 || y < 0 || rw <= 0 || rh <= 0 || x + rw > w || y + rh > h)
            Fail(jsonPath, field + "/rect",
                 "lies outside the " + std::to_string(w) + "x" + std::to_string(h) + " picture");
        glm::vec4 border{0.0f};
        if (desc.contains("border")) {
            if (!desc["border"].is_array() || desc["border"].size() != 4)
                Fail(jsonPath, field + "/border", "must be [left, bottom, right, top]");
            border = {desc["border"][0].get<float>(), desc["border"][1].get<float>(),
                      desc["border"][2].get<float>(), desc["border"][3].get<float>()};
        }
        // One buffer serves all sprites in turn, resized to exactly the packed rows that Add
        // expects.
        buffer.resize(static_cast<size_t>(rw) * rh * 4);
        // Copies row by row, since the picture's rows are wider than the sprite's. In a picture 64
        // wide, a sprite at x 8, y 2 starts at pixel 2 * 64 + 8 = 136.
        for (int row = 0; row < rh; ++row)
            std::copy_n(pixels + (static_cast<size_t>(y + row) * w + x) * 4, static_cast<size_t>(rw) * 4,
                        buffer.begin() + static_cast<ptrdiff_t>(row) * rw * 4);
        Add(name, rw, rh, buffer.data(), border, desc.value("pixelsPerUnit", ppu));
    }
    if (doc.contains("sheets")) {
        for (auto& [sheet, list] : doc["sheets"].items()) {
            if (!list.is_array()) Fail(jsonPath, "/sheets/" + sheet, "must be a list of sprite names");
            std::vector<std::string> names;
            for (size_t i = 0; i < list.size(); ++i) {
                std::string n = list[i].get<std::string>();
                // Looks through the whole library, so a sheet may also name sprites that were
                // added before this theme.
                if (!Find(n))
                    Fail(jsonPath, "/sheets/" + sheet + "/" + std::to_string(i),
                         "no sprite named '" + n + "'");
                names.push_back(n);
            }
            // Reached only when each name was found, so a bad list never replaces an existing
            // sheet.
            DefineSheet(sheet, std::move(names));
        }
    }
}

}  // namespace Engine::UI
