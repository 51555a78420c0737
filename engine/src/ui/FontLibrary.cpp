/*
 * Finds font files, opens them with FreeType and hands out line metrics and glyphs, keeping each
 * result in a cache. The constructor resolves each requested face to a path first and opens the
 * faces only when all were found, so one error can list every missing font. Glyph lookup goes
 * through the faces in the order given, which makes that order the fallback order, while line
 * metrics come from the first face alone. Rendered glyphs are written into the shared texture
 * atlas; measuring alone takes no atlas space. A face holds one pixel size at a time, so the size
 * is set before metrics are read or a glyph is loaded.
 */
#include "engine/ui/FontLibrary.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Engine::UI {
namespace {

#ifdef __EMSCRIPTEN__
// The browser build has no fontconfig: its data package carries the faces at their Debian paths.
std::filesystem::path FindWithFontconfig(const std::string&) { return {}; }
#else
std::string Lower(std::string s) {
    // The unsigned char parameter keeps bytes above 127 inside the range tolower accepts.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// fontconfig always answers with some font; only a match whose family is the asked one counts.
std::filesystem::path FindWithFontconfig(const std::string& family) {
    // A configuration of our own, released afterwards, rather than fontconfig's global one.
    std::unique_ptr<FcConfig, void (*)(FcConfig*)> config(FcInitLoadConfigAndFonts(), FcConfigDestroy);
    if (!config) return {};
    std::filesystem::path found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) return {};
    // Both substitutions must run before the match: they apply the configured rules and fill in
    // the properties the request left open.
    FcConfigSubstitute(config.get(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config.get(), pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        bool familyMatches = false;
        FcChar8* name = nullptr;
        // A font can carry several family names, for example one per language, so a match on any
        // of them counts.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (Lower(reinterpret_cast<const char*>(name)) == Lower(family)) familyMatches = true;
        if (familyMatches && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            found = reinterpret_cast<const char*>(file);
        // The name and file strings belong to the match, so the path has to be copied into found
        // before this.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}
#endif

// The code point sits above the low 16 bits, which hold the size: 'A' (0x41) at 16 pixels gives
// 0x410010.
uint64_t GlyphKey(char32_t cp, int size) {
    return (static_cast<uint64_t>(cp) << 16) | static_cast<uint64_t>(size & 0xffff);
}

}  // namespace

struct FontLibrary::Impl {
    FT_Library library = nullptr;
    std::vector<FT_Face> faces;
    std::vector<int> faceSize;  // The pixel size each face is currently set to.
    std::unordered_map<uint64_t, GlyphInfo> glyphs;
    std::unordered_map<int, LineMetrics> lines;

    // Faces go before the library that made them. This also cleans up when the FontLibrary
    // constructor throws halfway, with the faces opened so far or a null library.
    ~Impl() {
        for (FT_Face face : faces) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    // Skips the FreeType call when the face already has this size. Callers pass at least 1, so the
    // initial 0 in faceSize means no size set yet.
    void SetSize(size_t face, int pixelSize) {
        if (faceSize[face] == pixelSize) return;
        FT_Set_Pixel_Sizes(faces[face], 0, static_cast<FT_UInt>(pixelSize));
        faceSize[face] = pixelSize;
    }
};

std::vector<FontLibrary::FaceSpec> FontLibrary::DefaultFaces() {
    return {{"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
            {"WenQuanYi Micro Hei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "fonts-wqy-microhei"}};
}

// Asks fontconfig first and falls back to the fixed path; an empty path means neither names an
// existing file.
std::filesystem::path FontLibrary::Locate(const FaceSpec& face) {
    std::filesystem::path path = FindWithFontconfig(face.family);
    if (!path.empty() && std::filesystem::exists(path)) return path;
    if (!face.debianPath.empty() && std::filesystem::exists(face.debianPath)) return face.debianPath;
    return {};
}

FontLibrary::FontLibrary(TextureAtlas& atlas, const std::vector<FaceSpec>& specs)
    : _impl(std::make_unique<Impl>()), _atlas(atlas) {
    if (specs.empty()) throw std::invalid_argument("FontLibrary: no font faces given");
    std::string missing;
    std::vector<std::filesystem::path> paths;
    for (const FaceSpec& face : specs) {
        std::filesystem::path path = Locate(face);
        if (path.empty())
            missing += "\n  font '" + face.family + "' (not known to fontconfig, not at " +
                       face.debianPath.string() + "; install the Debian package " + face.package + ")";
        // Pushed even when empty, so that paths and specs keep the same indices.
        paths.push_back(path);
    }
    if (!missing.empty()) throw std::runtime_error("UI text: missing fonts:" + missing);
    if (FT_Init_FreeType(&_impl->library) != 0) throw std::runtime_error("UI text: FreeType failed to start");
    for (size_t i = 0; i < paths.size(); ++i) {
        FT_Face face = nullptr;
        // Index 0 picks the first face when the file is a collection.
        if (FT_New_Face(_impl->library, paths[i].c_str(), 0, &face) != 0)
            throw std::runtime_error("UI text: FreeType cannot read font '" + specs[i].family + "' at " +
                                     paths[i].string());
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        _impl->faces.push_back(face);
        _impl->faceSize.push_back(0);
    }
}

// Defined here, where Impl is a complete type, as unique_ptr needs to delete it.
FontLibrary::~FontLibrary() = default;

int FontLibrary::FaceCount() const { return static_cast<int>(_impl->faces.size()); }

LineMetrics FontLibrary::Line(int pixelSize) {
    pixelSize = std::max(pixelSize, 1);
    auto it = _impl->lines.find(pixelSize);
    if (it != _impl->lines.end()) return it->second;
    _impl->SetSize(0, pixelSize);
    const FT_Size_Metrics& m = _impl->faces[0]->size->metrics;
    // FreeType gives these in 1/64 pixel: an ascender of 960 becomes 15. Its descender is negative
    // below the baseline, so it is negated into a positive depth.
    LineMetrics line{m.ascender / 64.0f, -m.descender / 64.0f, m.height / 64.0f};
    _impl->lines[pixelSize] = line;
    return line;
}

const GlyphInfo& FontLibrary::Glyph(char32_t cp, int pixelSize, bool needBitmap) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    // Creates the entry on first use. The returned reference stays valid as the map grows, since
    // unordered_map does not move its elements.
    GlyphInfo& info = _impl->glyphs[GlyphKey(cp, pixelSize)];
    // An entry that was only measured has an advance but no bitmap; a later call that needs the
    // bitmap loads the glyph again and completes the same entry.
    if (info.hasBitmap || (!needBitmap && info.advance > 0.0f)) return info;

    size_t face = 0;
    FT_UInt index = 0;
    // Stops at the first face that has the character. If none does, face and index both stay 0 and
    // the first face's missing-glyph shape is used.
    for (size_t i = 0; i < _impl->faces.size() && index == 0; ++i) {
        index = FT_Get_Char_Index(_impl->faces[i], cp);
        if (index != 0) face = i;
    }
    _impl->SetSize(face, pixelSize);
    FT_Face f = _impl->faces[face];
    // Light hinting keeps the shapes true while snapping stems vertically: crisp at small sizes.
    FT_Int32 flags = FT_LOAD_TARGET_LIGHT | (needBitmap ? FT_LOAD_RENDER : 0);
    if (FT_Load_Glyph(f, index, flags) != 0) {
        // A glyph that fails to load still takes up half the pixel size, 10 at size 20, so the
        // text keeps its spacing.
        info.advance = pixelSize * 0.5f;
        info.hasBitmap = needBitmap;
        return info;
    }
    FT_GlyphSlot slot = f->glyph;
    info.advance = slot->advance.x / 64.0f;
    if (!needBitmap) return info;
    info.bearingX = slot->bitmap_left;
    info.bearingY = slot->bitmap_top;
    info.width = static_cast<int>(slot->bitmap.width);
    info.height = static_cast<int>(slot->bitmap.rows);
    // A space has an advance but no pixels and gets no region. The slot's bitmap is overwritten by
    // the next load on this face, so it is written to the atlas now.
    if (info.width > 0 && info.height > 0) {
        info.region = _atlas.Allocate(info.width, info.height);
        _atlas.WriteAlpha(info.region, slot->bitmap.buffer, slot->bitmap.pitch);
    }
    // Set for empty glyphs too, so they are not loaded again.
    info.hasBitmap = true;
    return info;
}

}  // namespace Engine::UI
