#pragma once
// The UI's fonts: a Latin face with a CJK fallback, read with FreeType, whose glyphs are
// rendered into the shared texture atlas the first time a size of them is drawn.
//
// The default faces are DejaVu Sans and WenQuanYi Micro Hei (Debian's fonts-dejavu-core and
// fonts-wqy-microhei), found through fontconfig or at their Debian paths.

#include "engine/ui/TextureAtlas.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine::UI {

struct GlyphInfo {
    float advance = 0.0f;  // Pen advance in pixels.
    int bearingX = 0;      // Left edge of the bitmap from the pen.
    int bearingY = 0;      // Top edge of the bitmap above the baseline.
    int width = 0, height = 0;
    bool hasBitmap = false;  // Rendered into the atlas (width or height may still be 0: a space).
    AtlasRegion region;
};

struct LineMetrics {
    float ascender = 0.0f;    // Above the baseline, pixels.
    float descender = 0.0f;   // Below the baseline, pixels (positive).
    float lineHeight = 0.0f;  // Baseline to baseline.
};

class FontLibrary {
public:
    struct FaceSpec {
        std::string family;                // As fontconfig knows it.
        std::filesystem::path debianPath;  // Where Debian installs it.
        std::string package;               // The Debian package, named in the error.
    };

    // Faces in fallback order; throws std::runtime_error naming every face that is missing.
    FontLibrary(TextureAtlas& atlas, const std::vector<FaceSpec>& faces);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // DejaVu Sans, then WenQuanYi Micro Hei.
    static std::vector<FaceSpec> DefaultFaces();
    // The file of a face, or an empty path when neither fontconfig nor the Debian path has it.
    static std::filesystem::path Locate(const FaceSpec& face);

    // Metrics of a code point at a pixel size from the first face that has it (the first face's
    // missing-glyph box otherwise). With needBitmap the glyph is also rendered into the atlas.
    const GlyphInfo& Glyph(char32_t codepoint, int pixelSize, bool needBitmap);
    LineMetrics Line(int pixelSize);

    TextureAtlas& Atlas() { return _atlas; }
    int FaceCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    TextureAtlas& _atlas;
};

}  // namespace Engine::UI
