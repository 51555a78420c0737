/*
 * Checks how markup turns into a flat list of runs, text or sprites, that carry the colour in
 * force where they stand. Most tests parse a string and compare the runs, field by field or
 * through a helper that writes the list as one string. Markup that does not parse is expected back
 * as plain text. The named colours are shared between calls, so the test that changes them puts
 * them back. The last test bounds the time taken by long runs of stray brackets.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Engine::UI;
using Kind = RichTextRun::Kind;

namespace {
const glm::vec4 kWhite{1.0f};
const glm::vec4 kRed{1, 0, 0, 1};
// The name "green" stands for half-bright green, 128 of 255, and not for {0, 1, 0}.
const glm::vec4 kGreen{0, 128.0f / 255.0f, 0, 1};

// Writes text as [text] and a sprite as {sheet:index}, so one comparison covers the number, order
// and kind of the runs. Text split in two shows up: "[a][b]" is not "[ab]". Colours are left out
// and need checks of their own.
std::string Texts(const std::vector<RichTextRun>& runs) {
    std::string s;
    for (const auto& r : runs)
        s += r.kind == Kind::Text ? "[" + r.text + "]"
                                  : "{" + r.sheet + ":" + std::to_string(r.spriteIndex) + "}";
    return s;
}
}  // namespace

TEST(RichText, NestedColourSpansRestoreTheOuterColour) {
    // Closing the inner span must return to red for "d", not to white. The last two hex digits are
    // alpha: 80 is 128 of 255.
    auto runs = RichText::Parse("a<color=red>b<color=#00ff0080>c</color>d</color>e");
    ASSERT_EQ(Texts(runs), "[a][b][c][d][e]");
    EXPECT_EQ(runs[0].color, kWhite);
    EXPECT_EQ(runs[1].color, kRed);
    EXPECT_NEAR(runs[2].color.g, 1.0f, 1e-6);
    EXPECT_NEAR(runs[2].color.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(runs[3].color, kRed);
    EXPECT_EQ(runs[4].color, kWhite);
}

TEST(RichText, ColourForms) {
    struct Case {
        const char* markup;
        glm::vec4 color;
    } cases[] = {
        {"<color=green>x</color>", kGreen},
        {"<color=#FF0000>x</color>", kRed},
        {"<color=\"red\">x</color>", kRed},
        {"<COLOR=Red>x</color>", kRed},
        {"<color=#ff000040>x", {1, 0, 0, 64.0f / 255.0f}},
    };
    // Quotes and letter case make no difference, and six digits mean full alpha. The last case has
    // no closing tag; its alpha 40 is 64 of 255.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        auto runs = RichText::Parse(c.markup);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].text, "x");
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(runs[0].color[i], c.color[i], 1e-6);
    }
}

TEST(RichText, NamedColoursCanBeGivenOtherColours) {
    const glm::vec4 light{0.4f, 0.9f, 0.4f, 1.0f};
    // Set as "Green" and looked up as "green": names match whatever their case.
    RichText::SetNamedColor("Green", light);
    RichText::SetNamedColor("teal2", kRed);
    EXPECT_EQ(RichText::Parse("<color=green>x</color>")[0].color, light);
    EXPECT_EQ(RichText::Parse("<color=TEAL2>x</color>")[0].color, kRed) << "a new name";
    EXPECT_EQ(RichText::Parse("<color=red>x</color>")[0].color, kRed) << "other names keep theirs";
    // Without this the lighter green would stay for later tests in the same process. Added names
    // are dropped too, as the last check shows.
    RichText::ResetNamedColors();
    EXPECT_EQ(RichText::Parse("<color=green>x</color>")[0].color, kGreen);
    EXPECT_FALSE(RichText::ParseColor("teal2"));
}

TEST(RichText, SpriteTagWithQuotedName) {
    auto runs = RichText::Parse("<sprite=\"CartridgeIcon\" index=0> 12");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].kind, Kind::Sprite);
    EXPECT_EQ(runs[0].sheet, "CartridgeIcon");
    EXPECT_EQ(runs[0].spriteIndex, 0);
    EXPECT_EQ(runs[1].text, " 12");

    // One run in all: the colour tags leave no empty text around the sprite, which takes the
    // colour of its span.
    auto second = RichText::Parse("<color=red><sprite=\"My Sheet\" index=3></color>");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].sheet, "My Sheet");
    EXPECT_EQ(second[0].spriteIndex, 3);
    EXPECT_EQ(second[0].color, kRed);
}

TEST(RichText, MalformedMarkupStaysLiteral) {
    struct Case {
        const char* markup;
        const char* runs;
    } cases[] = {
        {"<b>bold</b>", "[<b>bold</b>]"},
        {"a < b > c", "[a < b > c]"},
        {"x <color=nocolour>y</color>", "[x <color=nocolour>y</color>]"},
        {"</color>z", "[</color>z]"},
        {"<color=#12345>q", "[<color=#12345>q]"},
        {"<sprite=\"unterminated index=1>", "[<sprite=\"unterminated index=1>]"},
        {"<sprite=\"S\" index=-1>", "[<sprite=\"S\" index=-1>]"},
        {"<sprite=\"S\" index=x>", "[<sprite=\"S\" index=x>]"},
        {"tail <", "[tail <]"},
        {"<<color=red>r", "[<][r]"},
        {"", ""},
    };
    // A tag that fails joins the text around it in one run, and a closing tag with no open span
    // stays as well. In "<<color=red>r" the first bracket is text while the second still opens a
    // tag. Empty markup gives no run at all, hence "" and not "[]".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(Texts(RichText::Parse(c.markup)), c.runs);
    }
}

TEST(RichText, UnclosedSpanRunsToTheEnd) {
    auto runs = RichText::Parse("<color=red>one two");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].color, kRed);
    EXPECT_EQ(RichText::PlainText("<color=red>Upgrade </color><color=green>MAX</color>"), "Upgrade MAX");
}

TEST(RichText, OpeningBracketsWithoutCloseParseInLinearTime) {
    // Every '<' once looked for its '>' through the rest of the text: a megabyte of them took
    // 8.5 s in an optimised build. Linear, it takes 25 ms there and well under a second in a
    // sanitizer build; the bound is loose on purpose for loaded machines.
    for (const std::string& markup : {std::string(1 << 20, '<'), [] {
                                          std::string s;
                                          for (int i = 0; i < (1 << 19); ++i) s += "a<";
                                          // The one '>' stands at the very end, so a close does
                                          // exist for every '<' but is far away.
                                          return s + ">";
                                      }()}) {
        const auto start = std::chrono::steady_clock::now();
        const std::string plain = RichText::PlainText(markup);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Nothing in either text is a valid tag, so no character may be dropped.
        EXPECT_EQ(plain.size(), markup.size());
        EXPECT_LT(seconds, 4.0);
    }
}
