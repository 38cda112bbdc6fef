// The icons: glyph-like pictures on a 128-pixel square, each a few shapes with the skin's ink outline and top light.
// Command icons (control bar, battle, sound) are cream on the button faces; items, skills, scrolls and buffs are
// coloured.

#include <cmath>
#include <string>
#include <utility>

#include "tools/skin/Sprite.h"
#include "tools/skin/Style.h"

namespace skin {

namespace {

// Bound once during start-up. Code that runs earlier, such as a static initialiser in another
// source file, must not rely on it or on the functions here that read it.
const Palette& P = Colors();
constexpr int kIcon = 128;
// The pivot for turning and scaling. Shapes meant for Fit or Turned are laid out around this
// point, so they stay centred when changed.
const Vec2 kMid{64, 64};

Rgba Black(float a)
{
    return {0.0f, 0.0f, 0.0f, a};
}

Rgba White(float a)
{
    return {1.0f, 1.0f, 1.0f, a};
}

// Half-plane that is negative, so inside, where p.y is less than y. Y grows downwards, so
// intersecting a shape with this keeps the part nearer the top of the picture. Above(56) on a
// circle centred at y 52 leaves its dome and cuts the rest off flat at 56.
Sdf Above(float y)
{
    return [y](Vec2 p) { return p.y - y; };
}

// The mirror of Above: inside where p.y is greater than y, so an intersection keeps the lower part
// of a shape.
Sdf Below(float y)
{
    return [y](Vec2 p) { return y - p.y; };
}

// A cream command glyph with a heavier outline, to read on an enamel button.
void Mono(Canvas& c, const Sdf& s)
{
    Glyph(c, s, GlyphPaint{P.cream, P.creamDark, 16, 112, 4.0f, 3, true});
}

// The colour runs from light at y0 to base at y1, measured on the canvas and not on the shape. The
// defaults suit a shape about as tall as the icon. Small parts pass their own top and bottom,
// since with the defaults they would show just a narrow slice of the ramp and look flat.
void Part(Canvas& c, const Sdf& s, Rgba light, Rgba base, float y0 = 12, float y1 = 116)
{
    Glyph(c, s, GlyphPaint{light, base, y0, y1, 3.0f, 3, true});
}

// Points along a quadratic curve from a to b bent towards control, a excluded.
void Curve(std::vector<Vec2>& pts, Vec2 a, Vec2 control, Vec2 b, int steps = 12)
{
    // Starting at 1 leaves out a, so the caller must already have put it in pts. That lets curves
    // be chained without doubled corners, as the end of one is the start of the next. At i ==
    // steps, u is 0 and the last point is exactly b.
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float u = 1.0f - t;
        // The quadratic Bezier weights, which sum to 1. Halfway, at t = 0.5, the point is a
        // quarter of a, half of control and a quarter of b, so the curve is pulled towards control
        // without reaching it.
        pts.push_back(a * (u * u) + control * (2 * u * t) + b * (t * t));
    }
}

// A heater shield: flat top with rounded corners, sides that bend in to a point.
Sdf Shield(float cx, float top, float w, float h)
{
    const float l = cx - w * 0.5f;
    const float r = cx + w * 0.5f;
    // The sides are straight for the first 40% of the height. Shield(64, 18, 76, 94) has its sides
    // at x 26 and 102, straight down to y 55.6, and its point at y 112.
    std::vector<Vec2> pts{{l, top}, {r, top}, {r, top + h * 0.4f}};
    // The control point lies straight below the start of the curve, so the bend leaves the
    // straight side without a kink. The second curve mirrors this one and runs back up, which
    // keeps the points in order around the outline.
    Curve(pts, {r, top + h * 0.4f}, {r, top + h * 0.82f}, {cx, top + h});
    Curve(pts, {cx, top + h}, {l, top + h * 0.82f}, {l, top + h * 0.4f});
    // The polygon has sharp top corners; the rounded box trims them with a radius of 9. The box
    // ends 2 pixels below the point and the sides have already drawn in there, so its lower
    // corners leave the tip whole.
    return Intersect(Polygon(std::move(pts)), Box(l, top, r, top + h + 2, 9));
}

Sdf Heart(Vec2 c, float s)
{
    // The lobes are centred half of s to either side with a radius of 0.55 s, so they overlap
    // slightly in the middle and leave the notch on top. For s = 44 at (64, 58) the lobes sit at x
    // 42 and 86, and the triangle's tip reaches y 106.4.
    return Union(
        {Circle({c.x - s * 0.5f, c.y - s * 0.2f}, s * 0.55f), Circle({c.x + s * 0.5f, c.y - s * 0.2f}, s * 0.55f),
         Polygon({{c.x - s * 1.02f, c.y + s * 0.02f}, {c.x + s * 1.02f, c.y + s * 0.02f}, {c.x, c.y + s * 1.1f}})});
}

// The few-pointed sparkle of magic.
Sdf Sparkle(Vec2 c, float r)
{
    // The inner radius is 28% of the outer one, which makes the four arms thin: r = 50 gives 14.
    return Star(c, 4, r, r * 0.28f);
}

// --- Spell symbols, shared by buffs and scrolls ------------------------------------------------------------------

enum class Symbol
{
    Shield,
    Bolt,
    Drop,
    Moon,
    Snail,
    Sparkle,
    Flame,
    Cross
};

using Place = std::function<Sdf(Sdf)>;

// The symbols are laid out for the full 128-pixel square, and each shape goes through at before it
// is drawn. A shape added without at would stay at full size while the rest of the symbol shrinks.
// The colour ramp is not passed through at, so a shrunken symbol shows the middle of Part's
// default range.
void DrawSymbol(Canvas& c, Symbol symbol, const Place& at, Rgba light, Rgba base)
{
    switch (symbol) {
    case Symbol::Shield: {
        const Sdf s = at(Shield(64, 18, 76, 94));
        Part(c, s, light, base);
        // The two dark bars are painted after the body, as translucent black, so they darken
        // whatever colour the caller chose.
        c.Fill(at(Segment({64, 30}, {64, 96}, 4)), Solid(Black(0.18f)));
        c.Fill(at(Segment({36, 50}, {92, 50}, 4)), Solid(Black(0.18f)));
        break;
    }
    case Symbol::Bolt:
        Part(c, at(Polygon({{76, 8}, {30, 70}, {60, 70}, {46, 120}, {98, 50}, {68, 50}, {88, 8}})), light, base);
        break;
    case Symbol::Drop: {
        // The triangle's lower corners lie almost on the circle: at y 66, 14 above the centre, a
        // radius of 30 gives a half-width of 26.5, and the corners are 26.4 out. Moving either
        // shape alone would leave a step in the outline.
        const Sdf d = at(Union(Circle({64, 80}, 30), Polygon({{64, 10}, {37.6f, 66}, {90.4f, 66}})));
        Part(c, d, light, base);
        c.Fill(at(Ellipse({52, 82}, 6, 11)), Solid(White(0.55f)));
        break;
    }
    case Symbol::Moon:
        // The second circle is cut out up and to the right of the first, which leaves a crescent
        // with its thick side at the lower left.
        Part(c, at(Subtract(Circle({58, 66}, 40), Circle({80, 50}, 32))), light, base);
        Part(c, at(Sparkle({92, 86}, 14)), light, base);
        break;
    case Symbol::Snail: {
        // The foot and the two feelers come first, so that the shell drawn next covers the part of
        // the foot behind it.
        Part(c,
             at(Union({Box(14, 84, 112, 102, 9), Segment({98, 90}, {108, 62}, 4), Segment({108, 90}, {118, 66}, 4)})),
             Lighter(light, 0.1f), base);
        const Sdf shell = at(Circle({60, 60}, 34));
        Part(c, shell, light, base);
        // The rings are not a true spiral. Their centres move 2 pixels down and right from the
        // shell's (60, 60) to (62, 62) and then (64, 64), which is enough to suggest a winding.
        c.Fill(at(Outline(Circle({62, 62}, 20), 3)), Solid(Black(0.35f)));
        c.Fill(at(Outline(Circle({64, 64}, 8), 3)), Solid(Black(0.35f)));
        break;
    }
    case Symbol::Sparkle:
        Part(c, at(Sparkle({60, 68}, 50)), light, base);
        Part(c, at(Sparkle({98, 28}, 18)), light, base);
        Part(c, at(Sparkle({26, 28}, 12)), light, base);
        break;
    case Symbol::Flame: {
        // The side tongues are separate triangles joined into one shape before painting, so the
        // outline runs around the whole flame and not between the tongues.
        const Sdf outer =
            at(Union({Circle({64, 86}, 32), Polygon({{66, 6}, {33, 76}, {95, 76}}),
                      Polygon({{30, 34}, {24, 88}, {54, 76}}), Polygon({{100, 40}, {104, 88}, {76, 76}})}));
        Part(c, outer, light, base);
        // The pale core is a plain fill with no outline, in a fixed colour that does not follow
        // light and base.
        c.Fill(at(Union(Circle({64, 94}, 16), Polygon({{64, 48}, {49, 90}, {79, 90}}))),
               Solid(WithAlpha(Hex("#fff2a0"), 0.9f)));
        break;
    }
    case Symbol::Cross:
        Part(c, at(Union(Box(48, 14, 80, 114, 8), Box(14, 48, 114, 80, 8))), light, base);
        break;
    }
}

// Makes a placement for DrawSymbol: shrink about the middle of the icon, then move that middle to
// centre. With Fit(0.62, {64, 62}) a point at (64, 112) is first brought to y 93.76 and then up 2
// to 91.76.
Place Fit(float scale, Vec2 centre)
{
    return [scale, centre](Sdf s) { return Translate(Scale(std::move(s), kMid, scale), centre - kMid); };
}

struct Spell
{
    // Also the last part of the sprite's name, and compared as text in DrawIcons to choose which
    // spells get a buff. A rename changes the sprite names and can drop the buff icon.
    const char* name;
    Symbol symbol;
    // The base tint; the icon functions lighten and darken it to get the two ends of their ramps.
    Rgba color;
};

// The colours are the spells' own highlight colours in the data tables.
const Spell kSpells[] = {
    {"Armor", Symbol::Shield, Rgba{0.55f, 0.65f, 0.8f, 1}},   {"Dispel", Symbol::Sparkle, Rgba{0.85f, 0.85f, 0.95f, 1}},
    {"Fireball", Symbol::Flame, Rgba{0.95f, 0.4f, 0.15f, 1}}, {"Haste", Symbol::Bolt, Rgba{0.95f, 0.85f, 0.3f, 1}},
    {"Heal", Symbol::Cross, Rgba{0.4f, 0.9f, 0.45f, 1}},      {"Poison", Symbol::Drop, Rgba{0.5f, 0.75f, 0.2f, 1}},
    {"Sleep", Symbol::Moon, Rgba{0.55f, 0.45f, 0.9f, 1}},     {"Slow", Symbol::Snail, Rgba{0.4f, 0.6f, 0.85f, 1}},
};

// A rolled parchment with the spell's sign in its colour.
Canvas ScrollIcon(const Spell& spell)
{
    Canvas c(kIcon, kIcon);
    // The sheet goes down first and runs from y 22 to 106, so its two ends disappear under the
    // rollers painted later at 14 to 30 and 98 to 114.
    Part(c, Box(28, 22, 100, 106, 4), P.parchment, Mix(P.parchment, P.parchmentDark, 0.6f));
    for (float y : {40.0f, 88.0f})
        c.Fill(Box(38, y, 90, y + 2, 1), Solid(WithAlpha(P.parchmentDark, 0.55f)));
    for (float y : {14.0f, 98.0f}) {
        // Each roller gets a ramp over its own 16 pixels, so both look round. A ramp over the
        // whole icon would make the upper one light and the lower one dark.
        Part(c, Box(18, y, 110, y + 16, 8), Lighter(P.parchmentDark, 0.35f), Darker(P.parchmentDark, 0.35f), y, y + 16);
        c.Fill(Box(22, y + 6, 106, y + 9, 1.5f), Solid(Black(0.2f)));
    }
    // At 0.44 the shield symbol, 18 to 112 at full size, covers about y 44 to 85 and so fits
    // between the faint lines at 40 and 88.
    DrawSymbol(c, spell.symbol, Fit(0.44f, {64, 64}), Lighter(spell.color, 0.35f), Darker(spell.color, 0.3f));
    return c;
}

// A round badge in the spell's colour with its sign in white; drawn large and halved, as it is shown small.
Canvas BuffIcon(const Spell& spell)
{
    Canvas c(kIcon, kIcon);
    const Sdf badge = Circle({64, 62}, 52);
    // The ramp from 10 to 114 matches the disc, 62 minus and plus 52. The outline width of 6
    // becomes 3 after halving, the same as Part gives the full-size icons.
    Glyph(c, badge, GlyphPaint{Lighter(spell.color, 0.2f), Darker(spell.color, 0.45f), 10, 114, 6.0f, 5, true});
    c.Fill(Outline(Circle({64, 62}, 44), 2), Solid(White(0.35f)));
    DrawSymbol(c, spell.symbol, Fit(0.62f, {64, 62}), White(1), Hex("#d8dde6"));
    // The buff sprite therefore has half the width and height of the other square icons, 64 by 64.
    return Downsample(c);
}

// --- Command icons -------------------------------------------------------------------------------------------------

Canvas Command(const std::function<void(Canvas&)>& draw)
{
    // Each icon gets a fresh canvas, so the drawing functions can paint from back to front without
    // clearing anything.
    Canvas c(kIcon, kIcon);
    draw(c);
    return c;
}

// Shared by both sound icons, so the speaker stays in the same place when one replaces the other.
// It keeps to x 64 and below, leaving the right half for the waves or the cross.
void Speaker(Canvas& c)
{
    Mono(c, Union(Box(16, 48, 44, 80, 4), Polygon({{36, 48}, {64, 22}, {64, 106}, {36, 80}})));
}

// The names here carry their full folder, as the icons go to three different ones; SkillIcons and
// ArtifactIcons add a fixed prefix instead. Within an icon the order of calls is the stacking
// order, later shapes covering earlier ones.
std::vector<std::pair<std::string, Canvas>> CommandIcons()
{
    std::vector<std::pair<std::string, Canvas>> out;
    out.emplace_back(
        "controls/Hero", Command([](Canvas& c) {
            // A knight's bust: shoulders under a cloak, a plumed helm with its visor down.
            Part(c, Rotate(Ellipse({64, 8}, 10, 22), {64, 30}, 0.5f), Lighter(P.crimson, 0.3f), P.crimsonDark, 0, 40);
            // The upper half of an ellipse centred at y 114 gives shoulders with a flat base. They
            // are painted before the helm, which then overlaps them from y 74 to 82.
            Mono(c, Intersect(Ellipse({64, 114}, 48, 40), Above(114)));
            // The dome's radius of 28 about x 64 spans 36 to 92, the same as the box below it, so
            // the two join in a straight side.
            const Sdf helm = Union(Intersect(Circle({64, 52}, 28), Above(56)), Box(36, 50, 92, 82, 10));
            Mono(c, helm);
            c.Fill(Box(42, 52, 86, 58, 3), Solid(WithAlpha(P.ink, 0.85f)));
            c.Fill(Box(62, 62, 66, 78, 2), Solid(WithAlpha(P.brassDark, 0.7f)));
        }));
    out.emplace_back(
        "controls/Find", Command([](Canvas& c) {
            // The handle comes before the ring so that the ring's outline closes over the end of
            // the handle.
            Mono(c, Segment({78, 78}, {108, 108}, 10));
            Mono(c, Outline(Circle({54, 54}, 30), 8));
            c.Fill(Circle({54, 54}, 21), Solid(WithAlpha(P.teal, 0.35f)));
            c.Fill(Intersect(Outline(Circle({54, 54}, 14), 2.5f), Polygon({{54, 54}, {20, 20}, {54, 10}, {20, 54}})),
                   Solid(White(0.7f)));
        }));
    out.emplace_back("controls/Map", Command([](Canvas& c) {
                         const Sdf map = Polygon(
                             {{14, 30}, {44, 20}, {84, 32}, {114, 22}, {114, 98}, {84, 108}, {44, 96}, {14, 106}});
                         Mono(c, map);
                         // The folds of the map are its corners at x 44 and 84, and the shaded
                         // panel uses the same two values. Change them together or the shade will
                         // miss the folds.
                         c.Fill(Intersect(map, Box(44, 0, 84, 128)), Solid(Black(0.12f)));
                         for (Vec2 a : {Vec2{30, 86}, Vec2{44, 74}, Vec2{60, 70}})
                             c.Fill(Circle(a, 3), Solid(WithAlpha(P.brassDark, 0.8f)));
                         Part(c, Union(Segment({76, 46}, {96, 66}, 4.5f), Segment({96, 46}, {76, 66}, 4.5f)),
                              Lighter(P.crimson, 0.2f), P.crimsonDark, 42, 70);
                     }));
    out.emplace_back("controls/Dig", Command([](Canvas& c) {
                         // A spade, its rounded blade down and to the right.
                         const Sdf blade = Union(Box(-17, -14, 17, 6, 4), Intersect(Ellipse({0, 4}, 17, 26), Below(4)));
                         Mono(c, Segment({30, 32}, {76, 78}, 6));
                         // The blade is built around its own origin, moved to (84, 84) and turned
                         // about that same point, so the turn does not shift it. The negative
                         // angle swings its downward end to the right, in line with the shaft. The
                         // shaft is painted first and ends at 78, under the top of the blade.
                         Mono(c, Rotate(Translate(blade, {84, 84}), {84, 84}, -kPi / 4));
                         // The ridge takes the same move and turn as the blade; the two must stay
                         // equal for it to lie along the blade's middle.
                         c.Fill(Rotate(Translate(Segment({0, -6}, {0, 18}, 1.5f), {84, 84}), {84, 84}, -kPi / 4),
                                Solid(Black(0.2f)));
                         // The grip runs at right angles to the shaft, across its upper end.
                         Mono(c, Segment({16, 42}, {40, 18}, 6));
                     }));
    out.emplace_back("controls/Settings", Command([](Canvas& c) {
                         std::vector<Sdf> teeth{Circle(kMid, 34)};
                         // Eight teeth, 45 degrees apart. The upright tooth reaches from 24 to 52
                         // pixels out from the middle, so it is rooted well inside the disc of 34
                         // and clear of the hole of 14.
                         for (int i = 0; i < 8; ++i)
                             teeth.push_back(Rotate(Box(54, 12, 74, 40, 4), kMid, kPi * static_cast<float>(i) / 4));
                         // The hole is cut after the teeth are joined to the disc, so that the
                         // gear is one shape and gets one unbroken outline, inside and out.
                         Mono(c, Subtract(Union(std::move(teeth)), Circle(kMid, 14)));
                         c.Fill(Outline(Circle(kMid, 24), 1.5f), Solid(Black(0.18f)));
                     }));
    out.emplace_back("controls/Menu", Command([](Canvas& c) {
                         Mono(c, Union({Box(22, 28, 106, 44, 8), Box(22, 56, 106, 72, 8), Box(22, 84, 106, 100, 8)}));
                     }));
    out.emplace_back("controls/Close", Command([](Canvas& c) {
                         Mono(c, Union(Segment({34, 34}, {94, 94}, 9), Segment({94, 34}, {34, 94}, 9)));
                     }));
    out.emplace_back("controls/WorldMap", Command([](Canvas& c) {
                         Mono(c, Outline(Circle(kMid, 44), 6));
                         Mono(c, Star(kMid, 4, 40, 11));
                         // The red needle's tip is at y 24, exactly that of the star's upper arm,
                         // 64 minus 40. The hub is painted last and covers the middle.
                         c.Fill(Polygon({{64, 24}, {75, 53}, {53, 53}}), Solid(WithAlpha(P.crimson, 0.95f)));
                         c.Fill(Circle(kMid, 5), Solid(P.brassDark));
                     }));
    out.emplace_back("controls/Date", Command([](Canvas& c) {
                         const Sdf glass = Polygon({{38, 26}, {90, 26}, {70, 64}, {90, 102}, {38, 102}, {58, 64}});
                         Mono(c, glass);
                         c.Fill(Polygon({{46, 32}, {82, 32}, {64, 58}}), Solid(WithAlpha(P.gold, 0.9f)));
                         c.Fill(Polygon({{64, 72}, {84, 98}, {44, 98}}), Solid(WithAlpha(P.gold, 0.9f)));
                         // The two caps come after the glass and the sand, so they hide the ends
                         // of the glass at y 26 and 102.
                         Mono(c, Box(28, 14, 100, 28, 6));
                         Mono(c, Box(28, 100, 100, 114, 6));
                     }));
    out.emplace_back("commands/Magic", Command([](Canvas& c) {
                         Mono(c, Segment({22, 106}, {72, 56}, 7));
                         Part(c, Sparkle({84, 44}, 34), Hex("#fff6c4"), P.gold);
                         Part(c, Sparkle({40, 30}, 12), Hex("#fff6c4"), P.gold);
                         Part(c, Sparkle({106, 92}, 10), Hex("#fff6c4"), P.gold);
                     }));
    out.emplace_back("commands/Surrender", Command([](Canvas& c) {
                         // The first corner is put in by hand because Curve leaves out its
                         // starting point. Three curves then go along the top, down the free edge
                         // and back along the bottom; closing the polygon gives the straight edge
                         // beside the pole.
                         std::vector<Vec2> flag{{38, 22}};
                         Curve(flag, {38, 22}, {70, 10}, {106, 28});
                         Curve(flag, {106, 28}, {94, 48}, {108, 70});
                         Curve(flag, {108, 70}, {72, 54}, {38, 70});
                         Part(c, Polygon(std::move(flag)), White(1), Hex("#c9ced6"));
                         Mono(c, Segment({32, 16}, {32, 114}, 5));
                         Mono(c, Circle({32, 14}, 7));
                     }));
    out.emplace_back("commands/Defence", Command([](Canvas& c) {
                         Mono(c, Shield(64, 14, 84, 102));
                         // The inner panel is inset by 12 pixels at the sides, at the top and at
                         // the point: its width is 24 less, its top is 26 against 14 and its point
                         // 104 against 116.
                         c.Fill(Shield(64, 26, 60, 78), Solid(Black(0.12f)));
                     }));
    out.emplace_back("icons/soundOn", Command([](Canvas& c) {
                         Speaker(c);
                         // Opens to the right from just left of the rings' centre. Intersecting
                         // the full rings with it leaves two arcs that spread out from the
                         // speaker's mouth.
                         const Sdf wedge = Polygon({{58, 64}, {128, 4}, {128, 124}});
                         Mono(c, Intersect(Outline(Circle({60, 64}, 26), 4), wedge));
                         Mono(c, Intersect(Outline(Circle({60, 64}, 44), 4), wedge));
                     }));
    out.emplace_back("icons/soundOff", Command([](Canvas& c) {
                         Speaker(c);
                         Part(c, Union(Segment({80, 48}, {110, 80}, 5.5f), Segment({110, 48}, {80, 80}, 5.5f)),
                              Lighter(P.crimson, 0.25f), P.crimsonDark, 44, 84);
                     }));
    return out;
}

// --- Gold and flags ------------------------------------------------------------------------------------------------

void Coin(Canvas& c, Vec2 at, float r)
{
    // The ramp follows the coin's own height, so a coin is lit the same way wherever it lies and
    // whatever its size.
    Part(c, Circle(at, r), Hex("#fff0a8"), P.goldDark, at.y - r, at.y + r);
    c.Fill(Outline(Circle(at, r * 0.72f), 1.8f), Solid(WithAlpha(P.goldDark, 0.7f)));
    c.Fill(Star(at, 5, r * 0.45f, r * 0.2f), Solid(WithAlpha(P.goldDark, 0.55f)));
}

Canvas GoldIcon()
{
    Canvas c(kIcon, kIcon);
    Coin(c, {40, 50}, 26);
    Coin(c, {86, 44}, 24);
    // The largest coin is painted last, so it lies in front and overlaps the other two.
    Coin(c, {62, 78}, 34);
    return c;
}

// A flag on a 128 x 88 cloth with rounded corners, a faint wave and a gloss.
Canvas Flag(const std::function<void(Canvas&, const Sdf&)>& draw)
{
    Canvas c(128, 88);
    const Sdf cloth = Box(6, 6, 122, 80, 8);
    // The shadow and the ink edge use the cloth grown by 3 pixels and come before the pattern, so
    // a 3-pixel border stays visible around it. The pattern given in draw must keep inside the
    // cloth it receives, or it would paint over that border.
    c.Shadow(Offset(cloth, 3), {0, 3}, 2.5f, Black(0.45f));
    c.Fill(Offset(cloth, 3), Solid(P.ink));
    draw(c, cloth);
    c.Fill(cloth, [](Vec2 p) {
        // One wave is about 84 pixels long, 2 pi / 0.075, so the cloth's 116 pixels show a little
        // under one and a half. The small share of p.y leans the folds.
        const float wave = Sin(p.x * 0.075f + p.y * 0.02f);
        // Crests are lightened and troughs darkened. In a trough wave is zero or negative, and the
        // minus sign turns it into a usable alpha: wave = -1 gives black at 0.12.
        return wave > 0 ? White(0.10f * wave) : Black(-0.12f * wave);
    });
    c.Fill(Intersect(cloth, Polygon({{0, 0}, {80, 0}, {30, 88}, {0, 88}})), Solid(White(0.08f)));
    return c;
}

Canvas EnglishFlag()
{
    // Painted in layers from the back: blue field, white diagonals, red diagonals, white cross,
    // red cross. The order matters, since the later crosses hide the places near the centre where
    // the shifted red pieces break off.
    return Flag([](Canvas& c, const Sdf& cloth) {
        const Rgba blue = Hex("#1f3c88");
        const Rgba red = Hex("#cf2a30");
        c.Fill(cloth, Solid(blue));
        const Sdf diagonals = Union(Segment({6, 6}, {122, 80}, 8), Segment({6, 80}, {122, 6}, 8));
        c.Fill(Intersect(cloth, diagonals), Solid(White(1)));
        // The red diagonals sit off-centre, clockwise of the white ones.
        const Sdf reds = Union(
            {Intersect(Segment({6, 4}, {122, 78}, 3), Above(43)), Intersect(Segment({6, 8}, {122, 82}, 3), Below(43)),
             Intersect(Segment({6, 82}, {122, 8}, 3), Above(43)), Intersect(Segment({6, 78}, {122, 4}, 3), Below(43))});
        c.Fill(Intersect(cloth, reds), Solid(red));
        c.Fill(Intersect(cloth, Union(Box(52, 0, 76, 88), Box(0, 31, 128, 55))), Solid(White(1)));
        // The red bars are 14 wide inside white ones of 24, which leaves a white edge of 5 on both
        // sides.
        c.Fill(Intersect(cloth, Union(Box(57, 0, 71, 88), Box(0, 36, 128, 50))), Solid(red));
    });
}

Canvas RussianFlag()
{
    return Flag([](Canvas& c, const Sdf& cloth) {
        c.Fill(cloth, Solid(Hex("#f4f4f4")));
        // The cloth is 74 tall, from y 6 to 80, so a stripe is 24.67 and the borders fall at 30.67
        // and 55.33. The boxes run past the cloth on purpose; the intersection keeps the stripes
        // inside its rounded corners.
        c.Fill(Intersect(cloth, Box(0, 30.67f, 128, 55.33f)), Solid(Hex("#1d48a8")));
        c.Fill(Intersect(cloth, Box(0, 55.33f, 128, 88)), Solid(Hex("#d23a2e")));
    });
}

// --- Skills --------------------------------------------------------------------------------------------------------

const Rgba kSteelLight = Hex("#eef3f8");
const Rgba kSteelMid = Hex("#9aa7b6");
const Rgba kSteelDark = Hex("#5d6a79");
const Rgba kLeather = Hex("#a8683a");
const Rgba kLeatherDark = Hex("#5e3519");
const Rgba kWood = Hex("#9a6a3c");
const Rgba kViolet = Hex("#8d6ee0");
const Rgba kVioletDark = Hex("#3e2b80");

// A sword standing upright, centred on the picture, before it is turned.
void Sword(Canvas& c, const std::function<Sdf(Sdf)>& turn, float length, Rgba guard)
{
    // The length sets just the tip and the top of the hilt; guard, grip and pommel keep their
    // size. For 96 the tip is at y 16, the hilt at 88 and the pommel ends at 120. For 118 they are
    // 5, 93.5 and 125.5, still inside the square when turned.
    const float tip = 64 - length * 0.5f;
    const float hilt = 64 + length * 0.25f;
    // Every piece goes through the same turn, so the sword stays in one line. The ramp does not
    // turn with it, so the light still comes from the top of the picture at any angle.
    Part(c, turn(Polygon({{57, tip + 12}, {64, tip}, {71, tip + 12}, {71, hilt}, {57, hilt}})), kSteelLight, kSteelMid);
    c.Fill(turn(Segment({64, tip + 12}, {64, hilt - 4}, 1.2f)), Solid(Black(0.25f)));
    Part(c, turn(Segment({60, hilt + 8}, {68, hilt + 8}, 4)), kLeather, kLeatherDark);
    Part(c, turn(Box(59, hilt + 4, 69, hilt + 22, 3)), kLeather, kLeatherDark);
    // The guard follows the blade and the grip because it covers the place where they meet, from
    // hilt to hilt + 8.
    Part(c, turn(Box(40, hilt, 88, hilt + 8, 4)), Lighter(guard, 0.3f), Darker(guard, 0.35f));
    Part(c, turn(Circle({64, hilt + 26}, 6)), Lighter(guard, 0.3f), Darker(guard, 0.35f));
}

// Turns a shape about the middle of the icon. A positive angle is clockwise on the canvas, so kPi
// / 4 points an upright sword to the upper right.
std::function<Sdf(Sdf)> Turned(float radians)
{
    return [radians](Sdf s) { return Rotate(std::move(s), kMid, radians); };
}

// Returns a whole icon canvas and not a shape, so callers copy it onto their own empty canvas at
// 0, 0.
Canvas Book(Rgba cover, bool open)
{
    Canvas c(kIcon, kIcon);
    if (open) {
        // The cover is larger than the pages and painted first, so a strip of it shows beyond
        // them.
        Part(c, Polygon({{10, 34}, {64, 42}, {118, 34}, {118, 100}, {64, 110}, {10, 100}}), Lighter(cover, 0.2f),
             Darker(cover, 0.3f));
        Part(c, Polygon({{16, 28}, {62, 36}, {62, 100}, {16, 92}}), P.parchment,
             Mix(P.parchment, P.parchmentDark, 0.5f));
        Part(c, Polygon({{66, 36}, {112, 28}, {112, 92}, {66, 100}}), P.parchment,
             Mix(P.parchment, P.parchmentDark, 0.5f));
        for (int i = 0; i < 4; ++i) {
            const float y = 46.0f + 12.0f * static_cast<float>(i);
            // The left lines drop 5 pixels over 30 towards the spine, nearly the slope of the
            // page's top edge, 8 over 46. The right page mirrors them.
            c.Fill(Segment({24, y - 2}, {54, y + 3}, 1.5f), Solid(WithAlpha(P.brassDark, 0.55f)));
            c.Fill(Segment({74, y + 3}, {104, y - 2}, 1.5f), Solid(WithAlpha(P.brassDark, 0.55f)));
        }
    } else {
        // The block of pages runs under the cover, which ends at x 92, so 10 pixels of parchment
        // remain visible. The clasp comes later because it spans both.
        Part(c, Box(84, 20, 102, 110, 3), P.parchment, P.parchmentDark);
        Part(c, Box(26, 14, 92, 114, 6), Lighter(cover, 0.2f), Darker(cover, 0.35f));
        c.Fill(Box(34, 14, 40, 114), Solid(Black(0.18f)));
        Part(c, Box(86, 56, 104, 72, 3), P.brassLight, P.brassDark, 56, 72);
        Part(c, Sparkle({62, 62}, 24), Hex("#fff6c4"), P.gold, 38, 86);
    }
    return c;
}

std::vector<std::pair<std::string, Canvas>> SkillIcons()
{
    std::vector<std::pair<std::string, Canvas>> out;
    // Draws at once and moves the finished canvas into out, so the icons come out in the order of
    // the calls below. The name given becomes the sprite name after the prefix.
    auto icon = [&](const char* name, const std::function<void(Canvas&)>& draw) {
        Canvas c(kIcon, kIcon);
        draw(c);
        out.emplace_back(std::string("skills/") + name, std::move(c));
    };
    icon("Attack", [](Canvas& c) {
        Sword(c, Turned(-kPi / 4), 96, P.brass);
        Sword(c, Turned(kPi / 4), 96, P.brass);
    });
    icon("Defense", [](Canvas& c) {
        Part(c, Shield(64, 12, 88, 106), P.brassLight, P.brassDark);
        Part(c, Shield(64, 22, 68, 84), Mix(P.steel, P.steelLight, 0.5f), P.navyLight);
        Part(c, Polygon({{40, 46}, {64, 62}, {88, 46}, {88, 58}, {64, 76}, {40, 58}}), P.brassLight, P.brass, 46, 76);
    });
    icon("Power", [](Canvas& c) {
        const Sdf gem = Polygon({{64, 8}, {96, 48}, {64, 120}, {32, 48}});
        // A shadow with no offset spreads evenly around the gem and works as a glow. It has to
        // come before the gem, or it would tint the stone itself.
        c.Shadow(gem, {0, 0}, 10, WithAlpha(kViolet, 0.6f));
        Part(c, gem, Lighter(kViolet, 0.45f), kVioletDark);
        c.Fill(Polygon({{64, 8}, {76, 48}, {64, 120}, {52, 48}}), Solid(White(0.18f)));
        c.Fill(Segment({32, 48}, {96, 48}, 1.2f), Solid(White(0.45f)));
        c.Fill(Polygon({{64, 8}, {52, 48}, {32, 48}}), Solid(White(0.25f)));
    });
    icon("Resistance", [](Canvas& c) {
        Part(c, Circle({64, 64}, 50), Lighter(kViolet, 0.2f), kVioletDark);
        c.Fill(Outline(Circle({64, 64}, 40), 3), Solid(WithAlpha(P.brassLight, 0.85f)));
        Part(c, Star({64, 66}, 5, 30, 13), kSteelLight, kSteelMid, 36, 96);
    });
    // The bolt from the spell symbols at nearly full size: its height from 8 to 120 becomes 10.8
    // to 117.2.
    icon("Initiative", [](Canvas& c) {
        DrawSymbol(c, Symbol::Bolt, Fit(0.95f, {64, 64}), Hex("#fff2a0"), P.goldDark);
    });
    icon("Knowledge", [](Canvas& c) { c.Draw(Book(Hex("#3e6fb0"), true), 0, 0); });
    icon("Morale", [](Canvas& c) {
        Part(c, Heart({64, 58}, 44), Lighter(P.crimson, 0.35f), P.crimsonDark);
        c.Fill(Ellipse({44, 44}, 9, 6), Solid(White(0.55f)));
    });
    icon("Necromancy", [](Canvas& c) {
        Part(c, Union(Circle({64, 54}, 40), Box(40, 70, 88, 108, 10)), Hex("#f3efe2"), Hex("#a9a390"));
        c.Fill(Circle({48, 58}, 11), Solid(P.ink));
        c.Fill(Circle({80, 58}, 11), Solid(P.ink));
        c.Fill(Polygon({{64, 70}, {70, 84}, {58, 84}}), Solid(P.ink));
        for (float x : {52.0f, 64.0f, 76.0f})
            c.Fill(Box(x - 1.5f, 92, x + 1.5f, 108), Solid(WithAlpha(P.ink, 0.8f)));
        // The glints are painted after the black sockets, at the same centres, so they show inside
        // them.
        c.Fill(Circle({48, 58}, 3), Solid(WithAlpha(Hex("#8cff9a"), 0.9f)));
        c.Fill(Circle({80, 58}, 3), Solid(WithAlpha(Hex("#8cff9a"), 0.9f)));
    });
    icon("Speed", [](Canvas& c) {
        // A ring cut off flat at y 100, with a 24-pixel gap taken out of the bottom, gives the
        // open horseshoe.
        const Sdf shoe = Subtract(Intersect(Outline(Circle({64, 60}, 36), 12), Above(100)), Box(52, 84, 76, 128));
        Part(c, shoe, kSteelLight, kSteelDark);
        // The angles are in radians from the top, positive to the right, and the nails sit on the
        // ring's own radius of 36. The last, 2.2, lands at about (93, 81), well clear of the gap
        // that ends at x 76.
        for (float a : {-2.2f, -1.3f, -0.5f, 0.5f, 1.3f, 2.2f})
            c.Fill(Circle({64 + 36 * Sin(a), 60 - 36 * Cos(a)}, 2.5f), Solid(P.ink));
    });
    icon("Commerce", [](Canvas& c) {
        Part(c, Union(Ellipse({60, 82}, 42, 34), Polygon({{44, 44}, {76, 44}, {86, 58}, {34, 58}})), kLeather,
             kLeatherDark);
        Part(c, Union(Polygon({{40, 22}, {80, 22}, {70, 44}, {50, 44}}), Box(42, 40, 78, 48, 3)), kLeather,
             kLeatherDark, 20, 50);
        c.Fill(Box(40, 42, 80, 47, 2), Solid(WithAlpha(P.brassLight, 0.9f)));
        Coin(c, {92, 92}, 22);
    });
    return out;
}

// --- Artifacts -----------------------------------------------------------------------------------------------------

// Mail rings: a repeating pattern of small circles, offset on every other row.
Sdf MailRings(float cell)
{
    return [cell](Vec2 p) {
        // The row decides the sideways shift: even rows get none and odd rows half a cell. With a
        // cell of 9, ring centres lie at x 4.5, 13.5 and so on in row 0, and at 0, 9 and so on in
        // row 1.
        const float row = std::floor(p.y / cell);
        const float shift = std::fmod(row, 2.0f) * cell * 0.5f;
        // Brings the point into one cell, measured from its centre. fmod keeps the sign of its
        // first argument, so 8 cells are added to hold it positive for points somewhat left of or
        // above the canvas; without that the pattern would break at zero.
        const float u = std::fmod(p.x + shift + 8 * cell, cell) - cell * 0.5f;
        const float v = std::fmod(p.y + 8 * cell, cell) - cell * 0.5f;
        // Negative within 0.8 of a circle of a third of the cell. For a cell of 9 the band lies
        // between about 2.2 and 3.8 from the centre, inside the half cell of 4.5, so no ring is
        // clipped at a cell border.
        return std::fabs(std::sqrt(u * u + v * v) - cell * 0.33f) - 0.8f;
    };
}

// Scales: arcs open at the top, overlapping row on row.
Sdf ScaleArcs(float cell)
{
    return [cell](Vec2 p) {
        const float row = std::floor(p.y / cell);
        const float shift = std::fmod(row, 2.0f) * cell * 0.5f;
        const float u = std::fmod(p.x + shift + 8 * cell, cell) - cell * 0.5f;
        // The centre of the arc is a tenth of a cell below the cell's top, not in its middle, so
        // the arc hangs down through the cell.
        const float v = std::fmod(p.y + 8 * cell, cell) - cell * 0.1f;
        // The radius of 0.55 cells is more than half a cell, so an arc runs into the cell's sides
        // and meets its neighbours. With a cell of 12 it is 6.6, and the lowest point is 7.8 below
        // the cell's top.
        const float ring = std::fabs(std::sqrt(u * u + v * v) - cell * 0.55f) - 1.0f;
        // Any positive value means outside, so the fixed 10 blanks the upper half of the circle
        // and leaves the arc open at the top.
        return v > 0 ? ring : 10.0f;
    };
}

// One outline for both body armours, so the chain and the scales sit on the same cut. It mirrors
// about x 64; a corner moved on one side needs its partner moved too.
Sdf Shirt()
{
    return Polygon({{42, 16},
                    {52, 16},
                    {64, 28},
                    {76, 16},
                    {86, 16},
                    {112, 36},
                    {100, 58},
                    {90, 52},
                    {90, 110},
                    {38, 110},
                    {38, 52},
                    {28, 58},
                    {16, 36}});
}

std::vector<std::pair<std::string, Canvas>> ArtifactIcons()
{
    std::vector<std::pair<std::string, Canvas>> out;
    auto icon = [&](const char* name, const std::function<void(Canvas&)>& draw) {
        Canvas c(kIcon, kIcon);
        draw(c);
        out.emplace_back(std::string("artifacts/") + name, std::move(c));
    };
    icon("IronHelm", [](Canvas& c) {
        // The dome's radius of 44 about x 64 gives 20 and 108, the outer edges of the two cheek
        // plates, so helm and plates form one even side.
        const Sdf helm =
            Union({Intersect(Circle({64, 64}, 44), Above(72)), Box(20, 56, 44, 108, 8), Box(84, 56, 108, 108, 8)});
        Part(c, helm, kSteelLight, kSteelDark);
        c.Fill(Box(44, 64, 84, 76, 4), Solid(P.ink));
        // The nose guard is painted over the eye slit and divides it into two openings.
        Part(c, Box(59, 22, 69, 96, 3), kSteelLight, kSteelMid);
        c.Fill(Outline(Intersect(Circle({64, 64}, 36), Above(52)), 1.2f), Solid(Black(0.2f)));
        for (Vec2 a : {Vec2{30, 92}, Vec2{98, 92}})
            c.Fill(Circle(a, 3), Solid(Black(0.3f)));
    });
    icon("CrownOfCommand", [](Canvas& c) {
        Part(c, Polygon({{20, 96}, {16, 38}, {42, 64}, {64, 26}, {86, 64}, {112, 38}, {108, 96}}), Hex("#fff0a8"),
             P.goldDark);
        for (Vec2 a : {Vec2{16, 36}, Vec2{64, 24}, Vec2{112, 36}})
            Part(c, Circle(a, 7), Hex("#fff0a8"), P.goldDark, a.y - 7, a.y + 7);
        // The band follows the points and covers their lower ends; the jewels must come after it.
        Part(c, Box(16, 86, 112, 108, 5), P.gold, P.goldDark, 86, 108);
        Part(c, Circle({64, 97}, 7), Hex("#ff8a80"), P.crimsonDark, 90, 104);
        Part(c, Circle({36, 97}, 5), Hex("#8fd8ff"), Hex("#1d4f9a"), 92, 102);
        Part(c, Circle({92, 97}, 5), Hex("#8fd8ff"), Hex("#1d4f9a"), 92, 102);
    });
    icon("WizardHat", [](Canvas& c) {
        // The outline goes up the left side to the tip, over the bent end and down the right side;
        // the polygon's closing edge is the base at y 98. The brim painted next hides that base.
        std::vector<Vec2> cone{{28, 98}};
        Curve(cone, {28, 98}, {52, 60}, {64, 12});
        Curve(cone, {64, 12}, {84, 14}, {96, 30});
        Curve(cone, {96, 30}, {80, 50}, {100, 98});
        Part(c, Polygon(std::move(cone)), Hex("#6f8ff0"), Hex("#23307a"));
        Part(c, Ellipse({64, 100}, 56, 14), Hex("#5a78de"), Hex("#1c2666"), 86, 114);
        Part(c, Box(34, 86, 94, 96, 3), P.gold, P.goldDark, 86, 96);
        for (Vec2 a : {Vec2{58, 50}, Vec2{72, 70}, Vec2{50, 74}})
            c.Fill(Sparkle(a, 7), Solid(P.gold));
    });
    icon("SeersCirclet", [](Canvas& c) {
        // The hole is centred 2 pixels lower than the band, so the metal is 11 thick at the top,
        // behind the jewel, and 7 at the bottom.
        Part(c, Subtract(Ellipse({64, 72}, 52, 26), Ellipse({64, 74}, 42, 17)), Hex("#fff0a8"), P.goldDark, 46, 98);
        const Sdf setting = Polygon({{64, 22}, {84, 48}, {64, 74}, {44, 48}});
        Part(c, setting, Hex("#fff0a8"), P.goldDark, 22, 74);
        // The stone is the setting shrunk by 6 pixels, so a golden rim of even width stays around
        // it whatever the setting's shape.
        Part(c, Offset(setting, -6), Hex("#b8fff2"), P.tealDark, 28, 68);
        c.Fill(Polygon({{64, 30}, {74, 46}, {64, 46}}), Solid(White(0.6f)));
    });
    icon("ChainMail", [](Canvas& c) {
        Part(c, Shirt(), kSteelLight, kSteelDark);
        // The shirt is drawn in by 3 pixels before the pattern is clipped to it, which keeps the
        // rings off the outline.
        c.Fill(Intersect(Offset(Shirt(), -3), MailRings(9)), Solid(Black(0.32f)));
        c.Fill(Box(38, 92, 90, 100, 2), Solid(WithAlpha(kLeatherDark, 0.85f)));
    });
    icon("DragonScale", [](Canvas& c) {
        Part(c, Shirt(), Hex("#9be07a"), Hex("#2d5e2a"));
        c.Fill(Intersect(Offset(Shirt(), -3), ScaleArcs(12)), Solid(Black(0.35f)));
        // The same arcs again in white, moved up 1.5 pixels, give a light line just above each
        // dark one, so the scales look raised.
        c.Fill(Intersect(Offset(Shirt(), -3), Translate(ScaleArcs(12), {0, -1.5f})), Solid(White(0.18f)));
    });
    icon("MerchantsRobe", [](Canvas& c) {
        const Sdf robe = Polygon(
            {{46, 14}, {82, 14}, {108, 36}, {98, 52}, {88, 46}, {104, 114}, {24, 114}, {40, 46}, {30, 52}, {20, 36}});
        Part(c, robe, Hex("#c0569a"), Hex("#5a1844"));
        // The trims are plain boxes that run past the robe; the intersection cuts them to its
        // slanted sides, so they need no change if the robe's outline moves.
        c.Fill(Intersect(robe, Union(Box(58, 14, 70, 114), Box(0, 102, 128, 110))), Solid(WithAlpha(P.gold, 0.95f)));
        c.Fill(Intersect(robe, Box(0, 60, 128, 66)), Solid(WithAlpha(P.goldDark, 0.9f)));
        for (float y : {30.0f, 44.0f, 80.0f})
            c.Fill(Circle({64, y}, 2.5f), Solid(P.goldDark));
    });
    icon("BattleHarness", [](Canvas& c) {
        Part(c, Union(Segment({34, 18}, {94, 108}, 9), Segment({94, 18}, {34, 108}, 9)), kLeather, kLeatherDark);
        Part(c, Box(22, 56, 106, 74, 4), Lighter(kLeather, 0.1f), kLeatherDark, 56, 74);
        Part(c, Outline(Box(52, 52, 76, 78, 4), 3.5f), P.brassLight, P.brassDark, 50, 80);
        for (Vec2 a : {Vec2{40, 30}, Vec2{88, 30}, Vec2{40, 98}, Vec2{88, 98}})
            Part(c, Circle(a, 4), P.brassLight, P.brassDark, a.y - 4, a.y + 4);
    });
    icon("Longsword", [](Canvas& c) { Sword(c, Turned(kPi / 4), 118, kSteelMid); });
    icon("TowerShield", [](Canvas& c) {
        const Sdf outer = Union(Box(30, 12, 98, 100, 12), Intersect(Ellipse({64, 96}, 34, 22), Above(118)));
        Part(c, outer, kSteelLight, kSteelDark);
        // The wood is the steel shape shrunk by 7 pixels, which leaves the rim. The plank lines
        // are clipped to the wood and not to the outer shape, so they stop at the rim.
        const Sdf wood = Offset(outer, -7);
        c.Fill(wood, Vertical(18, Lighter(kWood, 0.2f), 112, Darker(kWood, 0.3f)));
        for (float x : {50.0f, 64.0f, 78.0f})
            c.Fill(Intersect(wood, Box(x - 1, 0, x + 1, 128)), Solid(Black(0.25f)));
        Part(c, Circle({64, 58}, 13), kSteelLight, kSteelDark, 45, 71);
    });
    icon("SpellTome", [](Canvas& c) { c.Draw(Book(Hex("#7d3aa8"), false), 0, 0); });
    icon("GoldenScales", [](Canvas& c) {
        // The cords and pans are painted before the beam, whose bar from y 28 to 36 then covers
        // the upper ends of the cords at 32.
        for (float x : {30.0f, 98.0f}) {
            c.Fill(Segment({x, 32}, {x - 18, 78}, 1.5f), Solid(P.goldDark));
            c.Fill(Segment({x, 32}, {x + 18, 78}, 1.5f), Solid(P.goldDark));
            // The lower half of an ellipse: the flat cut at y 78 is the rim of the pan, and the
            // cords end on that line, 6 pixels in from its ends.
            Part(c, Intersect(Ellipse({x, 78}, 24, 16), Below(78)), Hex("#fff0a8"), P.goldDark, 66, 96);
        }
        Part(c, Union({Box(60, 24, 68, 104, 3), Box(18, 28, 110, 36, 4), Box(40, 100, 88, 112, 5)}), Hex("#fff0a8"),
             P.goldDark);
        Part(c, Circle({64, 20}, 7), Hex("#fff0a8"), P.goldDark, 13, 27);
    });
    icon("WarBanner", [](Canvas& c) {
        Part(c, Polygon({{36, 20}, {106, 20}, {106, 92}, {71, 74}, {36, 92}}), Lighter(P.crimson, 0.2f), P.crimsonDark);
        Part(c, Star({71, 48}, 5, 17, 7), Hex("#fff0a8"), P.goldDark, 30, 66);
        Part(c, Segment({30, 14}, {30, 118}, 4.5f), kWood, Darker(kWood, 0.4f));
        Part(c, Box(24, 14, 112, 22, 3), P.brassLight, P.brassDark, 14, 22);
        Part(c, Circle({30, 10}, 6), P.brassLight, P.brassDark, 4, 16);
    });
    icon("TravellersBoots", [](Canvas& c) {
        const Sdf boot = Union(Box(36, 18, 76, 104, 6), Box(36, 76, 110, 104, 14));
        Part(c, boot, kLeather, kLeatherDark);
        Part(c, Box(32, 14, 80, 32, 5), Lighter(kLeather, 0.25f), kLeatherDark, 14, 32);
        Part(c, Box(34, 100, 112, 112, 4), Hex("#5b4636"), Hex("#2e2018"), 100, 112);
        for (float y : {44.0f, 58.0f})
            c.Fill(Segment({46, y}, {66, y + 6}, 2), Solid(WithAlpha(P.brassLight, 0.8f)));
    });
    icon("WingedSandals", [](Canvas& c) {
        // A light shoe of crossed straps, three feathers fanned back from its heel.
        const Vec2 heel{50, 80};
        // Goes with lengths, index by index; the loop below expects three entries in both. More
        // negative angles lean the feather further back, to the left.
        const float angles[] = {-0.3f, -0.72f, -1.12f};
        const float lengths[] = {32, 27, 21};
        // Runs backwards so that the shortest, lowest feather is painted first and the longest one
        // ends on top.
        for (int i = 2; i >= 0; --i) {
            const float l = lengths[i];
            // The centre is l above the heel and the half-height is also l, so the feather's lower
            // end touches the heel. Turning about the heel therefore fans the feathers from one
            // point. The longest, l = 32, has its tip near (31, 19) after the turn.
            const Sdf feather = Rotate(Ellipse({heel.x, heel.y - l}, 8, l), heel, angles[i]);
            Part(c, feather, White(1), Hex("#aebdd0"), heel.y - 2 * l, heel.y);
            c.Fill(Rotate(Segment({heel.x, heel.y - 4}, {heel.x, heel.y - 2 * l + 6}, 0.8f), heel, angles[i]),
                   Solid(Black(0.2f)));
        }
        // The shoe follows the feathers and hides the point where they come together.
        const Sdf shoe = Polygon({{44, 62}, {62, 62}, {80, 76}, {106, 82}, {116, 94}, {114, 104}, {40, 104}, {38, 78}});
        Part(c, shoe, Lighter(kLeather, 0.15f), kLeatherDark, 62, 104);
        c.Fill(Intersect(shoe, Union({Segment({50, 66}, {74, 104}, 2.5f), Segment({70, 72}, {58, 104}, 2.5f),
                                      Segment({88, 80}, {80, 104}, 2.5f)})),
               Solid(WithAlpha(P.brassLight, 0.9f)));
        Part(c, Box(36, 100, 118, 110, 4), Hex("#5b4636"), Hex("#2e2018"), 100, 110);
    });
    icon("IronGreaves", [](Canvas& c) {
        for (float x : {44.0f, 84.0f}) {
            Part(c, Box(x - 16, 18, x + 16, 110, 12), kSteelLight, kSteelDark);
            Part(c, Circle({x, 50}, 12), kSteelLight, kSteelMid, 38, 62);
            for (float y : {74.0f, 92.0f})
                c.Fill(Box(x - 14, y, x + 14, y + 3, 1), Solid(Black(0.25f)));
        }
    });
    // The hidden artifact: a sea-green gem in the shape of a tear, glowing.
    icon("TidesHeart", [](Canvas& c) {
        // As with the drop symbol, the triangle's corners sit on the circle: at y 58 a radius of
        // 38 gives a half-width of 33.47, against 33.5 for the corners.
        const Sdf gem = Union(Circle({64, 76}, 38), Polygon({{64, 6}, {30.5f, 58}, {97.5f, 58}}));
        // An even glow, put down before the gem so that it shows just around it.
        c.Shadow(gem, {0, 0}, 12, WithAlpha(P.teal, 0.7f));
        Part(c, gem, Hex("#b5fff0"), Hex("#0d5b66"));
        c.Fill(Intersect(gem, Polygon({{64, 6}, {64, 114}, {20, 90}})), Solid(White(0.14f)));
        c.Fill(Intersect(Offset(gem, -6), Union(Outline(Circle({48, 84}, 16), 2), Outline(Circle({80, 84}, 16), 2))),
               Solid(White(0.35f)));
        c.Fill(Sparkle({50, 54}, 12), Solid(White(0.9f)));
    });
    return out;
}

} // namespace

// Collects the finished canvases as sprites for the icon atlas: commands, gold, flags, scrolls
// with their buffs, skills, then artifacts. The names are not checked for duplicates here, so a
// new icon needs one of its own.
std::vector<Sprite> DrawIcons()
{
    std::vector<Sprite> out;
    // The list returned by the call lives until the loop ends, so its canvases can be moved out
    // instead of copied.
    for (auto& [name, canvas] : CommandIcons())
        out.push_back(Plain(name, kIconAtlas, std::move(canvas)));
    out.push_back(Plain("icons/gold", kIconAtlas, GoldIcon()));
    out.push_back(Plain("flags/English", kIconAtlas, EnglishFlag()));
    out.push_back(Plain("flags/Russian", kIconAtlas, RussianFlag()));
    for (const Spell& s : kSpells) {
        out.push_back(Plain(std::string("scrolls/") + s.name, kIconAtlas, ScrollIcon(s)));
        // Only the spells that stay on a squad leave a buff.
        const std::string name = s.name;
        // A fixed list, matched by name. Dispel, Fireball and Heal get a scroll alone, and a new
        // lasting spell in kSpells gets no buff icon until its name is added here.
        if (name == "Armor" || name == "Haste" || name == "Poison" || name == "Sleep" || name == "Slow")
            out.push_back(Plain("buffs/" + name, kIconAtlas, BuffIcon(s)));
    }
    for (auto& [name, canvas] : SkillIcons())
        out.push_back(Plain(name, kIconAtlas, std::move(canvas)));
    for (auto& [name, canvas] : ArtifactIcons())
        out.push_back(Plain(name, kIconAtlas, std::move(canvas)));
    return out;
}

} // namespace skin
