/*
 * Follows text from bytes to placed quads: decoding UTF-8, finding glyphs in the loaded faces,
 * breaking lines, aligning the block, choosing a size and drawing sprites inline. Glyphs and
 * pictures go into one atlas shared by the font and sprite libraries. Real font files are loaded,
 * so the default faces have to be installed, and positions are compared with tolerances because
 * they depend on glyph shapes. The last tests check that a missing font or a bad theme is reported
 * by name.
 */
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Engine::UI;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // Declared first because both libraries are built on it and must be destroyed before it.
    TextureAtlas atlas{1024};
    FontLibrary fonts{atlas, FontLibrary::DefaultFaces()};
    SpriteLibrary sprites{atlas};

    // Settings for a box of the given width and height in pixels. The text size is 20 unless a
    // test says otherwise; everything else keeps its default.
    TextSettings Box(float w, float h, int size = 20) {
        TextSettings s;
        s.PixelSize = size;
        s.Box = {w, h};
        return s;
    }
};

}  // namespace

TEST_F(TextLayoutTest, LatinAndCjkGlyphsBothRender) {
    // The Latin face has no ideographs: they must come from the fallback, not as missing boxes.
    const GlyphInfo& a = fonts.Glyph(U'A', 24, true);
    // Earlier results are read after later calls, so the references Glyph returns have to stay
    // valid while more glyphs are added.
    const GlyphInfo& han = fonts.Glyph(U'间', 24, true);
    // A private-use code point that the faces are expected to lack, so it yields the missing-glyph
    // box to compare with.
    const GlyphInfo& box = fonts.Glyph(U'\U0010FFFD', 24, true);
    EXPECT_GT(a.width, 0);
    EXPECT_GT(han.width, 10);
    EXPECT_NE(han.width, box.width);
    EXPECT_NEAR(han.advance, 24.0f, 2.0f);  // Ideographs are one em wide.
}

// The last argument of Layout is false where only lines and size are read and true where the tests
// need quads. The null pointer means there is no sprite library.
TEST_F(TextLayoutTest, WrapsAtSpacesAndBetweenIdeographs) {
    auto latin = TextLayout::Layout(fonts, nullptr, "alpha beta gamma delta", Box(90, 500), false);
    EXPECT_GE(latin.lineCount, 3);
    EXPECT_LE(latin.size.x, 90.5f);

    // A third ideograph would need 60 pixels, so ten of them take five lines although there is no
    // space to break at.
    auto cjk = TextLayout::Layout(fonts, nullptr, "间隔间隔间隔间隔间隔", Box(50, 500), false);
    EXPECT_EQ(cjk.lineCount, 5);  // Two 20-pixel ideographs per 50-pixel line.

    // Without wrapping the text stays on one line and runs past 90 pixels, which fits has to
    // report.
    auto noWrap = Box(90, 500);
    noWrap.Wrap = false;
    auto single = TextLayout::Layout(fonts, nullptr, "alpha beta gamma delta", noWrap, false);
    EXPECT_EQ(single.lineCount, 1);
    EXPECT_FALSE(single.fits);

    // A line break always starts a new line, and the empty line between two breaks counts as well.
    auto hard = TextLayout::Layout(fonts, nullptr, "one\ntwo\n\nfour", Box(500, 500), false);
    EXPECT_EQ(hard.lineCount, 4);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlock) {
    struct Case {
        TextAnchor anchor;
        // 0, 1 and 2 stand for left, centre, right and for top, middle, bottom.
        int column, row;
    } cases[] = {{TextAnchor::UpperLeft, 0, 0},
                 {TextAnchor::MiddleCenter, 1, 1},
                 {TextAnchor::LowerRight, 2, 2},
                 {TextAnchor::UpperRight, 2, 0},
                 {TextAnchor::LowerLeft, 0, 2}};
    for (const Case& c : cases) {
        auto s = Box(400, 200, 20);
        s.Alignment = c.anchor;
        auto r = TextLayout::Layout(fonts, nullptr, "Hi", s, true);
        ASSERT_EQ(r.quads.size(), 2u);
        float left = r.quads[0].rect.x, right = r.quads[1].rect.x + r.quads[1].rect.width;
        // y grows upwards from the bottom of the box, so a quad's top edge is y plus height, and
        // text at the top of the box lies near 200.
        float top =
            std::max(r.quads[0].rect.y + r.quads[0].rect.height, r.quads[1].rect.y + r.quads[1].rect.height);
        // At the left the block's centre is half its width from 0, at the right half its width
        // from 400. The tolerance allows for the space around the glyphs that the block's size
        // includes but the quads do not.
        float expectCenterX = c.column == 0 ? r.size.x / 2 : c.column == 1 ? 200.0f : 400 - r.size.x / 2;
        EXPECT_NEAR((left + right) / 2, expectCenterX, 4.0f) << int(c.anchor);
        SCOPED_TRACE(int(c.anchor));
        if (c.row == 0) {
            EXPECT_NEAR(top, 200 - 5, 6.0f);
        } else if (c.row == 1) {
            EXPECT_NEAR(top, 100 + 8, 8.0f);
        } else {
            EXPECT_LT(top, 30.0f);
        }
    }
}

TEST_F(TextLayoutTest, BestFitShrinksUntilTheTextFits) {
    auto s = Box(200, 40);
    int size = TextLayout::BestFitSize(fonts, nullptr, "A rather long caption for a small box", s, 8, 60);
    EXPECT_GE(size, 8);
    EXPECT_LT(size, 20);
    s.PixelSize = size;
    EXPECT_TRUE(TextLayout::Layout(fonts, nullptr, "A rather long caption for a small box", s, false).fits);
    // One pixel more must fail, which proves the result is the largest size that fits and not just
    // one that does.
    s.PixelSize = size + 1;
    EXPECT_FALSE(TextLayout::Layout(fonts, nullptr, "A rather long caption for a small box", s, false).fits);
    // Nothing fits: the minimum is used.
    EXPECT_EQ(TextLayout::BestFitSize(fonts, nullptr, std::string(400, 'W'), Box(20, 10), 9, 40), 9);
}

TEST_F(TextLayoutTest, InlineSpriteDrawsAtTextHeightAndUnknownSheetsDrawNothing) {
    // An RGBA picture twice as tall as it is wide, so the drawn width must be half the height.
    std::vector<uint8_t> pixels(16 * 32 * 4, 200);
    sprites.Add("Cartridge", 16, 32, pixels.data());
    sprites.DefineSheet("CartridgeIcon", {"Cartridge"});
    auto s = Box(400, 100, 30);
    s.Color = {1, 0, 0, 1};
    auto r = TextLayout::Layout(fonts, &sprites, "<sprite=\"CartridgeIcon\" index=0> 12", s, true);
    // The sprite and the two digits; the space moves the pen but draws nothing.
    ASSERT_EQ(r.quads.size(), 3u);
    EXPECT_NEAR(r.quads[0].rect.height, 30 * 1.05f, 1.0f);
    EXPECT_NEAR(r.quads[0].rect.width, r.quads[0].rect.height / 2, 1.0f);
    EXPECT_EQ(r.quads[0].color, glm::vec4(1.0f));  // Pictures keep their colours.
    EXPECT_EQ(r.quads[1].color, s.Color);
    EXPECT_GT(r.quads[1].rect.x, r.quads[0].rect.x + r.quads[0].rect.width);

    // The unknown sheet adds no quad and its tag isn't shown as text, so only the 7 remains.
    auto missing = TextLayout::Layout(fonts, &sprites, "<sprite=\"Nope\" index=4>7", s, true);
    EXPECT_EQ(missing.quads.size(), 1u);
}

// A lead byte without its continuation bytes becomes one replacement and the following z is kept.
// A sequence cut off by the end of the text also gives one, not one per byte.
TEST(Utf8, MalformedBytesDecodeAsReplacement) {
    EXPECT_EQ(Utf8::Decode("a\xe9z"), std::u32string(U"a\uFFFDz"));
    EXPECT_EQ(Utf8::Decode("\xe9\x97"), std::u32string(U"\uFFFD"));
    EXPECT_EQ(Utf8::Decode("间隔"), std::u32string(U"间隔"));
    EXPECT_EQ(Utf8::Encode(U'间'), "间");
}

TEST(Utf8, OverlongFormsDecodeAsReplacement) {
    // Each is a longer spelling of a code point that has a shorter one; reading them as their
    // value would let "/" or NUL through a check made on the bytes.
    const struct {
        // The last literal is split in two because a b right after \xaf would be read as part of
        // the hex escape.
        const char* bytes;
        const char32_t* decoded;
    } cases[] = {
        {"\xc0\x80", U"\uFFFD"},          // U+0000 in two bytes
        {"\xc0\xaf", U"\uFFFD"},          // "/" in two bytes
        {"\xc1\xbf", U"\uFFFD"},          // U+007F in two bytes
        {"\xe0\x80\xaf", U"\uFFFD"},      // "/" in three bytes
        {"\xe0\x9f\xbf", U"\uFFFD"},      // U+07FF in three bytes
        {"\xf0\x80\x80\xaf", U"\uFFFD"},  // "/" in four bytes
        {"\xf0\x8f\xbf\xbf", U"\uFFFD"},  // U+FFFF in four bytes
        {"\xc2\x80", U"\u0080"},          // the shortest forms stay
        {"\xe0\xa0\x80", U"\u0800"},
        {"\xf0\x90\x80\x80", U"\U00010000"},
        {"a\xc0\xaf"
         "b",
         U"a\uFFFDb"},
    };
    // Each overlong sequence gives one replacement whatever its length, so four bytes still become
    // a single U+FFFD.
    for (const auto& c : cases) EXPECT_EQ(Utf8::Decode(c.bytes), std::u32string(c.decoded)) << c.bytes;
}

TEST(FontLibrary, MissingFontsAreNamedWithTheirPackage) {
    TextureAtlas atlas{256};
    std::vector<FontLibrary::FaceSpec> faces = FontLibrary::DefaultFaces();
    // Added to the default faces, so the error has to pick out the one that fails among others
    // that load.
    faces.push_back({"Nonexistent Sans Display", "/nonexistent/NonexistentSans.ttf", "fonts-nonexistent"});
    try {
        FontLibrary fonts(atlas, faces);
        FAIL() << "a missing font must not load";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Nonexistent Sans Display"), std::string::npos) << message;
        EXPECT_NE(message.find("fonts-nonexistent"), std::string::npos) << message;
        EXPECT_EQ(message.find("DejaVu"), std::string::npos) << message;  // Only what is missing.
    }
}

TEST(SpriteLibrary, BadThemesNameTheFileAndField) {
    const auto dir = std::filesystem::temp_directory_path() / "brindlefort_ui_theme_test";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* json;
        // What the message must contain besides the file's path: a place in the JSON, or the name
        // of a picture that isn't there.
        const char* field;
    } cases[] = {
        {"{", "/"},
        {R"({"sprites": {}})", "/image"},
        {R"({"image": "missing.png", "sprites": {}})", "missing.png"},
    };
    TextureAtlas atlas{256};
    SpriteLibrary sprites{atlas};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto path = dir / "theme.json";
        // The temporary stream replaces the previous case's text and is closed before LoadTheme
        // opens the file.
        std::ofstream(path) << c.json;
        try {
            sprites.LoadTheme(path);
            // Unlike FAIL, this doesn't leave the function, so the remaining cases and the removal
            // of the folder still run.
            ADD_FAILURE() << "a bad theme must not load";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
        }
    }
    std::filesystem::remove_all(dir);
}
