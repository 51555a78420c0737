// Draws the UI theme into <outdir>/theme.png with its description <outdir>/theme.json.
// One palette for everything: warm oranges, teals and creams on dark slate, soft rounded shapes
// with a darker outline and a chunky bottom bevel, drawn at 2 texels per UI unit.

#include "ThemePainter.h"

#include <nlohmann/json.hpp>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

using namespace UiTheme;
using glm::vec2;
using glm::vec4;

namespace {

namespace Palette {
// Hex leaves alpha at 1, so translucent tints further down rebuild a vec4 from a colour's
// channels. The Ink shades serve as outlines, painted first and left showing around the lighter
// layers.
const vec4 kSlateDark = Hex(0x1f2a35), kSlate = Hex(0x2e3d4c), kSlateLight = Hex(0x3f5366),
           kInk = Hex(0x121920);
const vec4 kCream = Hex(0xf6e7c8), kCreamShade = Hex(0xdcc49a), kBrown = Hex(0x6e4a2a);
const vec4 kOrange = Hex(0xf28a2e), kOrangeLight = Hex(0xffb65e), kOrangeDark = Hex(0xb85a17),
           kOrangeInk = Hex(0x6b300c);
const vec4 kTeal = Hex(0x27a596), kTealLight = Hex(0x5fd6c4), kTealDark = Hex(0x1a7168),
           kTealInk = Hex(0x0f433e);
const vec4 kGold = Hex(0xf5c542), kGoldLight = Hex(0xffe08a), kGoldInk = Hex(0x7f5510);
const vec4 kGreen = Hex(0x6fbf5a), kGreenLight = Hex(0x9be07f), kGreenInk = Hex(0x2d5a22);
const vec4 kRed = Hex(0xd8574a), kRedInk = Hex(0x6a211a), kCopper = Hex(0xd9824b),
           kCopperLight = Hex(0xf2b083);
const vec4 kGrey = Hex(0x8b949c), kGreyInk = Hex(0x3b4248);
}  // namespace Palette

// One sprite waiting to be packed. An all-zero border means it is not sliced, and no border is
// written for it.
struct Entry {
    std::string name;
    Canvas canvas;
    vec4 border;  // left, bottom, right, top in texels.
};

// A rounded block with outline, bevel and a soft top highlight: the look of every button and panel.
Canvas Chunky(int w, int h, float radius, float outline, float bevel, vec4 ink, vec4 top, vec4 bottom,
              vec4 bevelColor, float highlight = 0.22f) {
    Canvas c(w, h);
    // The spare texel on each side leaves room for the antialiased edge, which would otherwise be
    // cut off by the canvas.
    vec2 center{w * 0.5f, h * 0.5f}, half{w * 0.5f - 1.0f, h * 0.5f - 1.0f};
    c.Paint([=](vec2 p) { return RoundBox(p, center, half, radius); }, ink);
    vec2 inner = half - vec2(outline);
    // Taking the outline off the radius keeps the inner corners concentric with the outer ones, so
    // the outline stays equally wide round the bend.
    float r = std::max(radius - outline, 2.0f);
    c.Paint([=](vec2 p) { return RoundBox(p, center, inner, r); }, bevelColor);
    // The face sits higher than the bevel: rows count from the top, so it ends bevel texels early.
    vec2 faceCenter = center - vec2(0.0f, bevel * 0.5f), faceHalf = inner - vec2(0.0f, bevel * 0.5f);
    // For a 112-high button with outline 5 and bevel 12, the inner box spans rows 6 to 106 and the
    // face 6 to 94, leaving 12 rows of bevelColor in view. The gradient runs over the whole
    // canvas, not just the face, so its end colours are not quite reached.
    c.Paint([=](vec2 p) { return RoundBox(p, faceCenter, faceHalf, r); },
            [=](vec2 uv) { return Mix(top, bottom, uv.y); });
    if (highlight > 0.0f) {
        // The gloss covers the band from 0.85 down to 0.25 of the half height above the face's
        // centre: rows 12.6 to 39 on that button.
        vec2 glossCenter = faceCenter - vec2(0.0f, faceHalf.y * 0.55f),
             glossHalf{faceHalf.x - r * 0.5f, faceHalf.y * 0.3f};
        // The radius may not exceed the strip's half height, or the rounded box would lose its
        // shape; at the cap the ends are half circles.
        c.Paint([=](vec2 p) { return RoundBox(p, glossCenter, glossHalf, std::min(r, glossHalf.y)); },
                vec4(1.0f, 1.0f, 1.0f, highlight));
    }
    return c;
}

// Four nested boxes, each covering the middle of the one before: a 3-texel outline, the coloured
// band up to thickness, a 2-texel inner line and the filling. With thickness 10 the band is 7
// texels wide.
Canvas Frame(int w, int h, float radius, float thickness, vec4 ink, vec4 frame, vec4 inside) {
    Canvas c(w, h);
    vec2 center{w * 0.5f, h * 0.5f}, half{w * 0.5f - 1.0f, h * 0.5f - 1.0f};
    c.Paint([=](vec2 p) { return RoundBox(p, center, half, radius); }, ink);
    c.Paint([=](vec2 p) { return RoundBox(p, center, half - vec2(3.0f), radius - 3.0f); }, frame);
    c.Paint(
        [=](vec2 p) {
            return RoundBox(p, center, half - vec2(thickness), std::max(radius - thickness, 2.0f));
        },
        Palette::kInk);
    // Blended over the opaque ink of the previous layer, so a translucent colour here darkens
    // towards kInk and the centre stays opaque.
    c.Paint(
        [=](vec2 p) {
            return RoundBox(p, center, half - vec2(thickness + 2.0f), std::max(radius - thickness - 2, 2.0f));
        },
        inside);
    return c;
}

Canvas Ring(int size, float width, vec4 ink, vec4 color) {
    Canvas c(size, size);
    vec2 m{size * 0.5f};
    float r = size * 0.5f - 1.0f;
    // The absolute distance to the band's centre line, less half the width, turns a circle into a
    // ring. Size 192 and width 16 give a band from radius 79 to 95.
    c.Paint([=](vec2 p) { return std::abs(Circle(p, m, r - width * 0.5f)) - width * 0.5f; }, ink);
    // Adding 3 pulls in both edges, to 82 and 92 in that case, so ink shows on either side of the
    // colour.
    c.Paint([=](vec2 p) { return std::abs(Circle(p, m, r - width * 0.5f)) - width * 0.5f + 3.0f; }, color);
    // Nothing opaque lies under the middle, so it really stays see-through, unlike the centre of
    // Frame.
    c.Paint([=](vec2 p) { return Circle(p, m, r - width); },
            vec4(Palette::kSlateDark.r, Palette::kSlateDark.g, Palette::kSlateDark.b, 0.35f));
    return c;
}

Canvas Disc(int size, vec4 ink, vec4 top, vec4 bottom) {
    Canvas c(size, size);
    vec2 m{size * 0.5f};
    float r = size * 0.5f - 1.0f;
    c.Paint([=](vec2 p) { return Circle(p, m, r); }, ink);
    c.Paint([=](vec2 p) { return Circle(p, m, r - 4.0f); }, [=](vec2 uv) { return Mix(top, bottom, uv.y); });
    // The gloss reaches up to 0.35 + 0.45 = 0.8 of the radius, so it stays inside the coloured
    // face.
    c.Paint([=](vec2 p) { return Circle(p, m - vec2(0, r * 0.35f), r * 0.45f); }, vec4(1, 1, 1, 0.18f));
    return c;
}

Canvas CashIcon() {
    using namespace Palette;
    Canvas c(128, 128);
    // Paints one banknote straight into c; the distance function holds its own copies of centre
    // and tilt.
    auto note = [&](vec2 center, float tilt) {
        auto shape = [=](vec2 p) {
            vec2 d = p - center;
            // Turns the pixel into the note's own axes instead of turning the box. Rotation keeps
            // lengths, so the result is still a distance in pixels and the insets below stay true.
            vec2 q{d.x * std::cos(tilt) + d.y * std::sin(tilt), -d.x * std::sin(tilt) + d.y * std::cos(tilt)};
            return RoundBox(q, vec2(0), vec2(50, 28), 8);
        };
        c.Paint(shape, kGreenInk);
        c.Paint([=](vec2 p) { return shape(p) + 4.0f; },
                [=](vec2 uv) { return Mix(kGreenLight, kGreen, uv.y); });
        // A 3-texel line running 10 texels inside the note's edge.
        c.Paint([=](vec2 p) { return std::abs(shape(p) + 10.0f) - 1.5f; },
                vec4(kGreenInk.r, kGreenInk.g, kGreenInk.b, 0.5f));
        c.Paint([=](vec2 p) { return Circle(p, center, 11.0f); },
                vec4(kGreenInk.r, kGreenInk.g, kGreenInk.b, 0.55f));
    };
    // Painting order is stacking order: the second note lies over the first, and the coin over
    // both.
    note({58, 50}, -0.18f);
    note({62, 64}, 0.05f);
    // A gold coin in front.
    vec2 m{88, 90};
    c.Paint([=](vec2 p) { return Circle(p, m, 30); }, kGoldInk);
    c.Paint([=](vec2 p) { return Circle(p, m, 26); }, [=](vec2 uv) { return Mix(kGoldLight, kGold, uv.y); });
    // A thin engraved ring between radius 16 and 20.
    c.Paint([=](vec2 p) { return std::abs(Circle(p, m, 18)) - 2.0f; },
            vec4(kGoldInk.r, kGoldInk.g, kGoldInk.b, 0.6f));
    c.Paint([=](vec2 p) { return RoundBox(p, m, vec2(3, 10), 2); }, kGoldInk);
    return c;
}

Canvas SkullIcon() {
    using namespace Palette;
    Canvas c(128, 128);
    auto skull = [](vec2 p) {
        float head = Circle(p, {64, 54}, 42);
        float jaw = RoundBox(p, {64, 94}, {25, 18}, 9);
        return Union(head, jaw);
    };
    // Eyes, nose and tooth gaps as one shape, so the same outline can be cut out, widened and
    // filled.
    auto holes = [](vec2 p) {
        float eyes = Union(Circle(p, {46, 60}, 12), Circle(p, {82, 60}, 12));
        float nose = Polygon(p, {{64, 72}, {57, 86}, {71, 86}});
        float teeth =
            Union(RoundBox(p, {53, 104}, {2.5f, 8}, 1),
                  Union(RoundBox(p, {64, 105}, {2.5f, 8}, 1), RoundBox(p, {75, 104}, {2.5f, 8}, 1)));
        return Union(Union(eyes, nose), teeth);
    };
    c.Paint([&](vec2 p) { return skull(p) - 4.0f; }, kInk);
    // The holes are cut 4 texels wider than they are filled below, so the ink underneath shows as
    // a rim around them.
    c.Paint([&](vec2 p) { return Subtract(skull(p), holes(p) - 4.0f); },
            [](vec2 uv) { return Mix(kCream, kCreamShade, uv.y); });
    // Limited to the skull because the middle tooth gap reaches down to row 113 while the jaw ends
    // at 112.
    c.Paint([&](vec2 p) { return Intersect(holes(p), skull(p)); }, kSlateDark);
    c.Paint([](vec2 p) { return Circle(p, {50, 30}, 10); }, vec4(1, 1, 1, 0.35f));
    return c;
}

// A cartridge standing upright: a case with a rim and a rounded bullet.
Canvas Cartridge(vec4 caseTop, vec4 caseBottom, vec4 tipTop, vec4 tipBottom, vec4 ink, bool shell) {
    Canvas c(48, 112);
    auto body = [=](vec2 p) {
        float casing = RoundBox(p, {24, 76}, {15, 28}, 4);
        float rim = RoundBox(p, {24, 104}, {18, 6}, 3);
        float tip = shell ? RoundBox(p, {24, 30}, {15, 20}, 6)
                          : Union(Circle(p, {24, 34}, 15), RoundBox(p, {24, 40}, {15, 10}, 2));
        // A shell has no point: the huge distance means "far outside everywhere", so the union
        // below ignores it.
        float point = shell ? 1e9f : Polygon(p, {{24, 4}, {10, 30}, {38, 30}});
        return Union(Union(casing, rim), Union(tip, Intersect(point, Circle(p, {24, 36}, 32))));
    };
    c.Paint([=](vec2 p) { return body(p) - 3.0f; }, ink);
    // One texel smaller than the body on each side, which adds to the 3 texels of outline outside
    // it.
    c.Paint(
        [=](vec2 p) {
            return Union(RoundBox(p, {24, 76}, {14, 27}, 3), RoundBox(p, {24, 104}, {17, 5}, 2));
        },
        [=](vec2 uv) { return Mix(caseTop, caseBottom, uv.y); });
    c.Paint(
        [=](vec2 p) {
            // The term p.y - 47 is the distance to a horizontal line and cuts the bullet off below
            // it. The case starts at row 49, so a thin line of ink separates the two; the shell's
            // tip runs down to 49 and meets the case.
            float tip =
                shell ? RoundBox(p, {24, 30}, {14, 19}, 5)
                      : Intersect(Union(Circle(p, {24, 34}, 14), Polygon(p, {{24, 6}, {11, 30}, {37, 30}})),
                                  p.y - 47.0f);
            return tip;
        },
        [=](vec2 uv) { return Mix(tipTop, tipBottom, uv.y); });
    c.Paint([](vec2 p) { return RoundBox(p, {17, 70}, {3, 20}, 3); }, vec4(1, 1, 1, 0.3f));
    return c;
}

Canvas Arrow() {
    Canvas c(40, 28);
    // Rows count downwards, so the last point is the lower tip. Subtracting 1 from the distance
    // grows the triangle and rounds its corners.
    c.Paint([](vec2 p) { return Polygon(p, {{4, 4}, {36, 4}, {20, 24}}) - 1.0f; }, Palette::kBrown);
    c.Paint([](vec2 p) { return Polygon(p, {{9, 7}, {31, 7}, {20, 20}}); }, Palette::kCream);
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage, 1 a theme that could not be packed or written.
    if (argc != 2) {
        std::cerr << "usage: uitheme <output folder>\n";
        return 2;
    }
    using namespace Palette;
    std::vector<Entry> entries;
    // The order of these calls is the packing order and the order of sprites in the JSON. Names
    // must be unique: a repeated one would replace the earlier description.
    auto add = [&](std::string name, Canvas canvas, vec4 border = vec4(0.0f)) {
        entries.push_back({std::move(name), std::move(canvas), border});
    };
    // Panels and buttons (nine-sliced; borders in texels: left, bottom, right, top).
    add("Panel", Chunky(128, 128, 28, 5, 10, kInk, kSlateLight, kSlate, kSlateDark, 0.08f), {40, 44, 40, 40});
    // With bevel 0 the face covers the whole inner box, so the bevel colour does not show;
    // highlight 0 skips the gloss.
    add("PanelDark", Chunky(96, 96, 22, 4, 0, kInk, kSlate, kSlateDark, kSlateDark, 0.0f), {30, 30, 30, 30});
    add("PanelCream", Chunky(128, 128, 28, 5, 10, kBrown, kCream, kCreamShade, Hex(0xb89a6c), 0.25f),
        {40, 44, 40, 40});
    // Borders must hold the corners, or slicing would stretch them. At the bottom that is 1 margin
    // + 30 radius + 12 bevel = 43, hence the larger 46 there. Changing a radius or bevel means
    // checking these numbers.
    add("ButtonOrange", Chunky(128, 112, 30, 5, 12, kOrangeInk, kOrangeLight, kOrange, kOrangeDark),
        {40, 46, 40, 40});
    add("ButtonTeal", Chunky(128, 112, 30, 5, 12, kTealInk, kTealLight, kTeal, kTealDark), {40, 46, 40, 40});
    add("ButtonSlate", Chunky(128, 112, 30, 5, 12, kInk, kSlateLight, kSlate, kSlateDark, 0.12f),
        {40, 46, 40, 40});
    add("ButtonGrey", Chunky(128, 112, 30, 5, 12, kGreyInk, Hex(0xb4bcc2), kGrey, Hex(0x646c73), 0.1f),
        {40, 46, 40, 40});
    add("SlotFrame",
        Frame(128, 128, 24, 10, kInk, kCream, vec4(kSlateDark.r, kSlateDark.g, kSlateDark.b, 0.85f)),
        {36, 36, 36, 36});
    add("SlotHighlight",
        Frame(128, 128, 24, 10, kOrangeInk, kOrangeLight, vec4(kOrange.r, kOrange.g, kOrange.b, 0.25f)),
        {36, 36, 36, 36});
    // Bars: a dark trough and fills that keep their rounded ends when sliced.
    add("BarBackground", Chunky(96, 48, 22, 4, 0, kInk, kSlateDark, Hex(0x18212a), kSlateDark, 0.0f),
        {26, 22, 26, 22});
    // The top and bottom borders of 22 leave just 4 of the 48 rows to stretch, while holding the
    // outer corner's 21 texels.
    add("BarFillOrange", Chunky(96, 48, 20, 3, 6, kOrangeInk, kGoldLight, kOrange, kOrangeDark, 0.3f),
        {24, 22, 24, 22});
    add("BarFillTeal", Chunky(96, 48, 20, 3, 6, kTealInk, kTealLight, kTeal, kTealDark, 0.3f),
        {24, 22, 24, 22});
    add("BarFillRed", Chunky(96, 48, 20, 3, 6, kRedInk, Hex(0xf3877b), kRed, Hex(0x9a3129), 0.3f),
        {24, 22, 24, 22});
    // Radius 12 plus the 1-texel margin fills the border of 13 exactly, leaving 2 columns to
    // stretch.
    add("ScrollHandle", Chunky(28, 80, 12, 3, 0, kBrown, kCream, kCreamShade, kCreamShade, 0.0f),
        {13, 13, 13, 13});
    // Round things: the joystick, radial fills, the drop-down arrow.
    add("JoystickBase", Ring(192, 16, kInk, kCream));
    add("JoystickKnob", Disc(112, kOrangeInk, kOrangeLight, kOrange));
    add("Disc", Disc(96, kTealInk, kTealLight, kTeal));
    add("Arrow", Arrow());
    // Icons.
    add("IconCash", CashIcon());
    add("IconKills", SkullIcon());
    // The three variants share one function and canvas size, so their outlines line up when one
    // replaces another; only the shell has a different tip.
    add("Cartridge", Cartridge(kGoldLight, kGold, kCopperLight, kCopper, kGoldInk, false));
    add("CartridgeShell", Cartridge(Hex(0xe0d2b0), kGold, Hex(0xf08a7e), kRed, kRedInk, true));
    add("CartridgeEmpty", Cartridge(Hex(0xbfc5ca), kGrey, Hex(0xd0d5d9), kGrey, kGreyInk, false));

    // Shelf-pack into one picture with a two-texel gap so filtering never bleeds.
    const int size = 1024, gap = 2;
    // Starts fully transparent, which is what the gaps between sprites keep.
    std::vector<uint8_t> atlas(static_cast<size_t>(size) * size * 4, 0);
    nlohmann::ordered_json doc;
    doc["image"] = "theme.png";
    doc["pixelsPerUnit"] = 2;
    int x = gap, y = gap, shelf = 0;
    for (const Entry& e : entries) {
        // Starts a new shelf below the tallest sprite of the current one. The first eight sprites
        // bring x to 1010, so SlotHighlight no longer fits and opens the shelf at y = 2 + 128 + 2
        // = 132.
        if (x + e.canvas.width + gap > size) {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        // Checked before copying, so the rows below cannot run past the bottom of the atlas.
        if (y + e.canvas.height + gap > size) {
            std::cerr << "uitheme: the theme does not fit in " << size << "x" << size << "\n";
            return 1;
        }
        std::vector<uint8_t> px = e.canvas.Rgba8();
        // Row by row, because a sprite's rows are contiguous while the atlas moves on by its full
        // width; the factor 4 turns pixels into bytes.
        for (int row = 0; row < e.canvas.height; ++row)
            std::copy_n(px.begin() + static_cast<ptrdiff_t>(row) * e.canvas.width * 4, e.canvas.width * 4,
                        atlas.begin() + (static_cast<ptrdiff_t>(y + row) * size + x) * 4);
        nlohmann::ordered_json s;
        // Left, top, width and height in texels, with rows counted from the top and the gap left
        // out.
        s["rect"] = {x, y, e.canvas.width, e.canvas.height};
        if (e.border != vec4(0.0f)) s["border"] = {e.border.x, e.border.y, e.border.z, e.border.w};
        doc["sprites"][e.name] = s;
        x += e.canvas.width + gap;
        shelf = std::max(shelf, e.canvas.height);
    }
    // Sheets list sprites by name, in order. Nothing checks the names, so renaming a sprite above
    // means renaming it here too.
    doc["sheets"]["CartridgeIcon"] = {"Cartridge", "CartridgeShell", "CartridgeEmpty"};
    doc["sheets"]["Icons"] = {"IconCash", "IconKills"};

    std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    // Only the rows in use are written: the image keeps its full width but ends one gap below the
    // last shelf. The fit check above keeps this within the atlas height.
    int used = y + shelf + gap;
    if (!stbi_write_png((out / "theme.png").c_str(), size, used, 4, atlas.data(), size * 4)) {
        std::cerr << "uitheme: cannot write " << (out / "theme.png") << "\n";
        return 1;
    }
    std::ofstream json(out / "theme.json");
    json << doc.dump(1) << "\n";
    // A file that could not be opened is caught here as well, since the stream stays failed
    // through the write.
    if (!json) {
        std::cerr << "uitheme: cannot write " << (out / "theme.json") << "\n";
        return 1;
    }
    return 0;
}
