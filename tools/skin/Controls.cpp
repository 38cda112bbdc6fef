// Panels, bars, buttons, tabs, the slider, slots, progress bars, dots, separators, pointers and the control bar.
// Sizes are in texture pixels (two per interface unit); every frame is ink outside, then brass or steel, then a
// darker face, lit from above.

#include <cmath>
#include <cstdint>
#include <string>

#include "tools/skin/Sprite.h"
#include "tools/skin/Style.h"

namespace skin {

namespace {

const Palette& P = Colors();

Rgba Black(float a)
{
    return {0.0f, 0.0f, 0.0f, a};
}

Rgba White(float a)
{
    return {1.0f, 1.0f, 1.0f, a};
}

// Everything above the line y.
Sdf Above(float y)
{
    return [y](Vec2 p) { return p.y - y; };
}

// The ring between a shape and the same shape shrunk by width.
Sdf Band(const Sdf& s, float outer, float width)
{
    return Subtract(Offset(s, -outer), Offset(s, -outer - width));
}

// A light inner line along the top of a face and a soft shadow under its upper edge: the face sits below its frame.
void Sunken(Canvas& c, const Sdf& face, float depth)
{
    c.Fill(Subtract(face, Translate(face, {0.0f, depth})), Solid(Black(0.35f)));
    c.Fill(Subtract(face, Translate(face, {0.0f, depth * 0.5f})), Solid(Black(0.25f)));
    c.Fill(Subtract(face, Translate(face, {0.0f, -2.0f})), Solid(White(0.10f)));
}

// A small brass stud.
void Stud(Canvas& c, Vec2 at, float r)
{
    Glyph(c, Circle(at, r), GlyphPaint{P.brassLight, P.brassDark, at.y - r, at.y + r, 2.0f, 1, false});
}

// --- Panels --------------------------------------------------------------------------------------------------------

// The frame of a dialog: ink, a heavy brass band with a groove along it, an ink line, a navy face; a gem set over
// each corner.
Sprite DialogPanel()
{
    Canvas c(176, 176);
    const Sdf outer = Box(6, 4, 170, 166, 30);
    c.Shadow(outer, {0, 4}, 5, Black(0.55f));
    c.Fill(outer, Solid(P.ink));
    const Sdf brass = Offset(outer, -2);
    c.Fill(brass, Vertical(4, P.brassLight, 166, P.brassDark));
    c.Fill(Subtract(brass, Translate(brass, {0, 2})), Solid(White(0.5f)));
    c.Fill(Band(outer, 8, 1.5f), Solid(Black(0.35f)));
    c.Fill(Band(outer, 9.5f, 1.5f), Solid(White(0.22f)));
    c.Fill(Offset(outer, -15), Solid(P.ink));
    const Sdf face = Offset(outer, -17);
    c.Fill(face, Vertical(21, P.navyLight, 149, P.navy));
    Sunken(c, face, 6);
    for (const Vec2 at : {Vec2{20, 18}, Vec2{156, 18}, Vec2{20, 152}, Vec2{156, 152}}) {
        const Sdf setting = Polygon({{at.x, at.y - 14}, {at.x + 14, at.y}, {at.x, at.y + 14}, {at.x - 14, at.y}});
        Glyph(c, setting, GlyphPaint{P.brassLight, P.brassDark, at.y - 14, at.y + 14, 2.0f, 2, true});
        Glyph(c, Offset(setting, -6),
              GlyphPaint{Lighter(P.teal, 0.5f), P.tealDark, at.y - 8, at.y + 8, 1.5f, 1, false});
        c.Fill(Circle({at.x - 2, at.y - 3}, 1.8f), Solid(White(0.8f)));
    }
    return NineSlice("panels/dialog", kSkinAtlas, std::move(c), 56, 56);
}

// Pop-up notices: a thinner brass line round a darker, slightly see-through face.
const float kBubbleRim = 6.0f;
Sprite BubblePanel()
{
    Canvas c(112, 112);
    const Sdf outer = Box(4, 3, 108, 106, 20);
    const Sdf face = Offset(outer, -kBubbleRim);
    c.Shadow(outer, {0, 3}, 4, Black(0.5f));
    c.Fill(Subtract(outer, face), Solid(P.ink));
    c.Fill(Subtract(Offset(outer, -2), Offset(outer, -5)), Vertical(3, P.brassLight, 106, P.brass));
    c.Fill(face, Vertical(9, P.navyLight, 100, P.navy), 0.94f);
    c.Fill(Subtract(face, Translate(face, {0, 3})), Solid(White(0.12f)));
    return NineSlice("panels/bubble", kSkinAtlas, std::move(c), 36, 36);
}

// The details bubble: a steel line, the night face.
const float kDetailsRim = 6.0f;
Sprite DetailsPanel()
{
    Canvas c(144, 144);
    const Sdf outer = Box(4, 3, 140, 138, 16);
    const Sdf face = Offset(outer, -kDetailsRim);
    c.Shadow(outer, {0, 3}, 4, Black(0.5f));
    c.Fill(Subtract(outer, face), Solid(P.ink));
    c.Fill(Subtract(Offset(outer, -2), Offset(outer, -5)), Vertical(3, P.steelLight, 138, P.steel));
    c.Fill(face, Vertical(9, P.navy, 132, P.night), 0.95f);
    c.Fill(Subtract(face, Translate(face, {0, 3})), Solid(White(0.10f)));
    return NineSlice("panels/details", kSkinAtlas, std::move(c), 40, 40);
}

// --- Bars ----------------------------------------------------------------------------------------------------------

// A title plate: brass round a steel face, a stud at each end.
Sprite HeaderBar()
{
    Canvas c(192, 64);
    const Sdf outer = Box(6, 6, 186, 56, 22);
    c.Shadow(outer, {0, 3}, 3, Black(0.5f));
    c.Fill(outer, Solid(P.ink));
    const Sdf brass = Offset(outer, -2);
    c.Fill(brass, Vertical(6, P.brassLight, 56, P.brassDark));
    c.Fill(Subtract(brass, Translate(brass, {0, 2})), Solid(White(0.45f)));
    c.Fill(Offset(outer, -6), Solid(P.ink));
    const Sdf face = Offset(outer, -7);
    c.Fill(face, Vertical(13, Mix(P.steel, P.steelLight, 0.35f), 49, P.navyLight));
    c.Fill(Intersect(face, Above(30)), Solid(White(0.12f)));
    Stud(c, {24, 31}, 5);
    Stud(c, {168, 31}, 5);
    return ThreeSliceX("bars/header", kSkinAtlas, std::move(c), 56);
}

// A sunken plate for counters and short labels.
Sprite LabelBar()
{
    Canvas c(128, 52);
    const Sdf outer = Box(4, 4, 124, 46, 19);
    c.Fill(outer, Solid(P.ink));
    c.Fill(Offset(outer, -2), Vertical(4, P.brass, 46, P.brassDark));
    c.Fill(Offset(outer, -4), Solid(P.ink));
    const Sdf face = Offset(outer, -5);
    c.Fill(face, Vertical(9, P.night, 41, P.navy), 0.92f);
    Sunken(c, face, 4);
    return ThreeSliceX("bars/label", kSkinAtlas, std::move(c), 26);
}

// The background of a folding menu, standing upright.
Sprite MenuBar()
{
    Canvas c(96, 176);
    const Sdf outer = Box(6, 4, 90, 168, 40);
    c.Shadow(outer, {0, 4}, 4, Black(0.5f));
    c.Fill(outer, Solid(P.ink));
    const Sdf brass = Offset(outer, -2);
    c.Fill(brass, Linear({6, 0}, P.brassLight, {90, 0}, P.brassDark));
    c.Fill(Offset(outer, -7), Solid(P.ink));
    const Sdf face = Offset(outer, -8);
    c.Fill(face, Linear({14, 0}, P.navyLight, {82, 0}, P.navy), 0.95f);
    c.Fill(Subtract(face, Translate(face, {3, 0})), Solid(White(0.10f)));
    return ThreeSliceY("bars/menu", kSkinAtlas, std::move(c), 48);
}

// --- Buttons -------------------------------------------------------------------------------------------------------

enum class State
{
    Normal,
    Pressed,
    Disabled,
    Selected
};

const char* StateName(State s)
{
    switch (s) {
    case State::Normal:
        return "normal";
    case State::Pressed:
        return "pressed";
    case State::Disabled:
        return "disabled";
    case State::Selected:
        return "selected";
    }
    return "normal";
}

struct Look
{
    Rgba rimTop, rimBottom, faceTop, faceBottom;
    float gloss;
    float drop;   // how far the face moves down
    float shadow; // how far the shadow falls
    bool glow;
};

Look LookOf(State s)
{
    switch (s) {
    case State::Pressed:
        return {P.brass, P.brassDark, Darker(P.steel, 0.15f), Darker(P.navyLight, 0.2f), 0.0f, 3.0f, 1.0f, false};
    case State::Disabled:
        return {P.grey, P.greyDark, Mix(P.grey, P.greyDark, 0.5f), Darker(P.greyDark, 0.25f), 0.06f, 0.0f, 2.0f, false};
    case State::Selected:
        return {P.brassLight, P.brass, Lighter(P.teal, 0.15f), P.tealDark, 0.24f, 0.0f, 4.0f, true};
    case State::Normal:
        break;
    }
    return {P.brassLight, P.brassDark, Mix(P.steel, P.steelLight, 0.45f), P.navyLight, 0.22f, 0.0f, 4.0f, false};
}

// A brass-rimmed enamel face; top and bottom are the shape's vertical extent, for the gradients.
void DrawButton(Canvas& c, const Sdf& shape, float top, float bottom, State state)
{
    const Look look = LookOf(state);
    const Sdf s = Translate(shape, {0, look.drop});
    top += look.drop;
    bottom += look.drop;
    if (look.glow)
        c.Shadow(Offset(s, 1), {0, 0}, 5, WithAlpha(Lighter(P.teal, 0.3f), 0.85f));
    c.Shadow(s, {0, look.shadow}, 3, Black(0.5f));
    c.Fill(s, Solid(P.ink));
    const Sdf rim = Offset(s, -2);
    c.Fill(rim, Vertical(top, look.rimTop, bottom, look.rimBottom));
    c.Fill(Subtract(rim, Translate(rim, {0, 2})), Solid(White(state == State::Disabled ? 0.2f : 0.5f)));
    c.Fill(Offset(s, -6), Solid(WithAlpha(P.ink, 0.85f)));
    const Sdf face = Offset(s, -7);
    c.Fill(face, Vertical(top + 7, look.faceTop, bottom - 7, look.faceBottom));
    if (look.gloss > 0.0f)
        c.Fill(Intersect(Offset(face, -2), Above((top + bottom) * 0.5f)),
               Vertical(top + 7, White(look.gloss), (top + bottom) * 0.5f, White(look.gloss * 0.25f)));
    if (state == State::Pressed)
        Sunken(c, face, 5);
    else
        c.Fill(Subtract(face, Translate(face, {0, -3})), Solid(Black(0.2f)));
}

void Buttons(std::vector<Sprite>& out)
{
    for (State s : {State::Normal, State::Pressed, State::Disabled, State::Selected}) {
        const std::string state = StateName(s);
        {
            Canvas c(160, 96);
            DrawButton(c, Box(8, 8, 152, 84, 22), 8, 84, s);
            out.push_back(NineSlice("buttons/wide/" + state, kSkinAtlas, std::move(c), 40, 40));
        }
        {
            Canvas c(128, 128);
            DrawButton(c, Box(8, 8, 120, 116, 22), 8, 116, s);
            out.push_back(NineSlice("buttons/square/" + state, kSkinAtlas, std::move(c), 44, 44));
        }
        {
            Canvas c(120, 120);
            DrawButton(c, Circle({60, 58}, 50), 8, 108, s);
            out.push_back(Plain("buttons/round/" + state, kSkinAtlas, std::move(c)));
        }
    }
}

// --- Tabs ----------------------------------------------------------------------------------------------------------

// Rounded on top and open below, so that a tab stands on the panel it opens.
void Tabs(std::vector<Sprite>& out)
{
    for (bool selected : {false, true}) {
        Canvas c(128, 88);
        const Sdf shape = Union(Box(8, 8, 120, 88, 20), Box(8, 40, 120, 88, 0));
        c.Shadow(shape, {0, 2}, 3, Black(0.4f));
        c.Fill(shape, Solid(P.ink));
        const Sdf rim = Offset(shape, -2);
        c.Fill(rim, Vertical(8, selected ? P.brassLight : P.brass, 88, selected ? P.brass : P.brassDark));
        c.Fill(Subtract(rim, Translate(rim, {0, 2})), Solid(White(0.45f)));
        c.Fill(Offset(shape, -6), Solid(P.ink));
        const Sdf face = Offset(shape, -7);
        if (selected) {
            c.Fill(face, Vertical(15, Mix(P.steel, P.steelLight, 0.3f), 88, P.navyLight));
            c.Fill(Intersect(face, Above(22)), Solid(WithAlpha(Lighter(P.teal, 0.2f), 0.9f)));
            c.Fill(Intersect(face, Above(18)), Solid(White(0.25f)));
        } else {
            c.Fill(face, Vertical(15, P.navyLight, 88, P.navy));
            c.Fill(face, Solid(Black(0.15f)));
        }
        out.push_back(NineSlice(selected ? "tabs/selected" : "tabs/normal", kSkinAtlas, std::move(c), 32, 32));
    }
}

// --- Slider --------------------------------------------------------------------------------------------------------

const Sdf kGroove = Box(4, 8, 92, 32, 12);

void Slider(std::vector<Sprite>& out)
{
    {
        Canvas c(96, 40);
        c.Fill(Offset(kGroove, 1), Solid(White(0.12f)));
        c.Fill(kGroove, Solid(P.ink));
        const Sdf face = Offset(kGroove, -2);
        c.Fill(face, Vertical(10, P.night, 30, P.navy));
        Sunken(c, face, 5);
        out.push_back(ThreeSliceX("sliders/track", kSkinAtlas, std::move(c), 20));
    }
    {
        Canvas c(96, 40);
        const Sdf fill = Offset(kGroove, -3);
        c.Fill(fill, Vertical(11, Lighter(P.teal, 0.25f), 29, P.tealDark));
        c.Fill(Intersect(Offset(fill, -2), Above(19)), Solid(White(0.28f)));
        out.push_back(ThreeSliceX("sliders/fill", kSkinAtlas, std::move(c), 20));
    }
    {
        Canvas c(64, 64);
        const Sdf knob = Circle({32, 30}, 24);
        Glyph(c, knob, GlyphPaint{P.brassLight, P.brassDark, 6, 54, 2.0f, 2, true});
        const Sdf cap = Circle({32, 30}, 12);
        c.Fill(Offset(cap, 2), Solid(P.ink));
        c.Fill(cap, Vertical(18, P.steelLight, 42, P.steel));
        c.Fill(Subtract(cap, Translate(cap, {0, 2})), Solid(White(0.5f)));
        out.push_back(Plain("sliders/knob", kSkinAtlas, std::move(c)));
    }
}

// --- Slots ---------------------------------------------------------------------------------------------------------

// A dark well, lighter at its heart, where a picture stands.
void Well(Canvas& c, const Sdf& well, Vec2 centre, float reach, Rgba heart)
{
    c.Fill(well, Radial(centre, reach, heart, P.night));
    Sunken(c, well, 5);
}

void Slots(std::vector<Sprite>& out)
{
    {
        Canvas c(144, 144);
        const Sdf outer = Box(6, 6, 138, 138, 18);
        c.Shadow(outer, {0, 2}, 3, Black(0.5f));
        c.Fill(outer, Solid(P.ink));
        c.Fill(Offset(outer, -2), Vertical(6, P.brassLight, 138, P.brassDark));
        c.Fill(Offset(outer, -8), Solid(P.ink));
        Well(c, Offset(outer, -9), {72, 66}, 70, P.navyLight);
        for (const Vec2 at : {Vec2{16, 16}, Vec2{128, 16}, Vec2{16, 128}, Vec2{128, 128}})
            Stud(c, at, 3.5f);
        out.push_back(NineSlice("slots/unit", kSkinAtlas, std::move(c), 44, 44));
    }
    {
        Canvas c(128, 128);
        const Sdf outer = Box(6, 6, 122, 122, 28);
        c.Shadow(outer, {0, 2}, 3, Black(0.5f));
        c.Fill(outer, Solid(P.ink));
        c.Fill(Offset(outer, -2), Vertical(6, P.brassLight, 122, P.brass));
        c.Fill(Band(outer, 6, 1), Solid(P.ink));
        c.Fill(Band(outer, 7, 3), Vertical(12, P.brass, 116, P.brassDark));
        c.Fill(Offset(outer, -10), Solid(P.ink));
        Well(c, Offset(outer, -11), {64, 58}, 60, Mix(P.navyLight, P.steel, 0.4f));
        out.push_back(NineSlice("slots/item", kSkinAtlas, std::move(c), 44, 44));
    }
    {
        Canvas c(112, 112);
        const Sdf outer = Box(6, 6, 106, 106, 14);
        c.Fill(outer, Solid(P.ink));
        c.Fill(Offset(outer, -2), Vertical(6, P.steelLight, 106, P.steel));
        c.Fill(Offset(outer, -5), Solid(P.ink));
        Well(c, Offset(outer, -6), {56, 52}, 56, P.navy);
        out.push_back(NineSlice("slots/inventory", kSkinAtlas, std::move(c), 36, 36));
    }
    {
        Canvas c(128, 128);
        const Sdf outer = Circle({64, 63}, 57);
        c.Shadow(outer, {0, 2}, 3, Black(0.5f));
        c.Fill(outer, Solid(P.ink));
        c.Fill(Offset(outer, -2), Vertical(6, P.brassLight, 120, P.brassDark));
        c.Fill(Offset(outer, -8), Solid(P.ink));
        Well(c, Offset(outer, -9), {64, 58}, 56, P.navyLight);
        for (const Vec2 at : {Vec2{64, 11}, Vec2{116, 63}, Vec2{64, 115}, Vec2{12, 63}})
            Stud(c, at, 4.0f);
        out.push_back(Plain("slots/skill", kSkinAtlas, std::move(c)));
    }
    {
        Canvas c(96, 128);
        const Sdf outer = Box(6, 6, 90, 122, 12);
        c.Shadow(outer, {0, 2}, 3, Black(0.5f));
        c.Fill(outer, Solid(P.ink));
        c.Fill(Offset(outer, -2), Vertical(6, P.parchmentDark, 122, P.brassDark));
        c.Fill(Offset(outer, -5), Solid(P.ink));
        Well(c, Offset(outer, -6), {48, 60}, 60, Mix(P.navyLight, P.brassDark, 0.25f));
        out.push_back(NineSlice("slots/scroll", kSkinAtlas, std::move(c), 32, 32));
    }
    {
        // Laid over a slot while something dragged can be dropped on it.
        Canvas c(144, 144);
        const Sdf ring = Outline(Box(6, 6, 138, 138, 18), 3);
        c.Shadow(ring, {0, 0}, 5, WithAlpha(P.teal, 0.8f));
        c.Fill(ring, Solid(Lighter(P.teal, 0.45f)));
        out.push_back(NineSlice("slots/focus", kSkinAtlas, std::move(c), 44, 44));
    }
}

// --- Progress ------------------------------------------------------------------------------------------------------

void Progress(std::vector<Sprite>& out)
{
    const Sdf outer = Box(4, 5, 124, 35, 14);
    {
        Canvas c(128, 40);
        c.Fill(outer, Solid(P.ink));
        c.Fill(Offset(outer, -2), Vertical(5, P.brass, 35, P.brassDark));
        c.Fill(Offset(outer, -4), Solid(P.ink));
        const Sdf groove = Offset(outer, -5);
        c.Fill(groove, Solid(P.night));
        Sunken(c, groove, 4);
        out.push_back(ThreeSliceX("progress/frame", kSkinAtlas, std::move(c), 20));
    }
    {
        // Near white, so that a bar tints it with its own colour.
        Canvas c(128, 40);
        const Sdf fill = Offset(outer, -5);
        c.Fill(fill, Vertical(10, Hex("#ffffff"), 30, Hex("#a9adb3")));
        c.Fill(Intersect(Offset(fill, -2), Above(19)), Solid(White(0.35f)));
        c.Fill(Subtract(fill, Translate(fill, {0, -2})), Solid(Black(0.15f)));
        out.push_back(ThreeSliceX("progress/fill", kSkinAtlas, std::move(c), 20));
    }
    {
        Canvas c(128, 128);
        const Vec2 o{64, 63};
        const Sdf ring = Subtract(Circle(o, 60), Circle(o, 38));
        c.Shadow(ring, {0, 2}, 3, Black(0.45f));
        c.Fill(ring, Solid(P.ink));
        c.Fill(Subtract(Circle(o, 58), Circle(o, 55)), Vertical(4, P.brassLight, 122, P.brassDark));
        c.Fill(Subtract(Circle(o, 43), Circle(o, 40)), Vertical(24, P.brassLight, 104, P.brassDark));
        const Sdf groove = Subtract(Circle(o, 54), Circle(o, 44));
        c.Fill(groove, Solid(P.night));
        c.Fill(Subtract(groove, Translate(groove, {0, 3})), Solid(Black(0.3f)));
        out.push_back(Plain("progress/ring", kSkinAtlas, std::move(c)));
    }
}

// --- Dots, separators, pointers ------------------------------------------------------------------------------------

void Dots(std::vector<Sprite>& out)
{
    {
        Canvas c(28, 28);
        c.Fill(Circle({14, 14}, 8), Solid(P.ink));
        c.Fill(Circle({14, 14}, 6), Vertical(8, P.navyLight, 20, P.navy));
        c.Fill(Subtract(Circle({14, 14}, 6), Circle({14, 16}, 6)), Solid(White(0.3f)));
        out.push_back(Plain("dots/normal", kSkinAtlas, std::move(c)));
    }
    {
        Canvas c(28, 28);
        c.Shadow(Circle({14, 14}, 9), {0, 0}, 4, WithAlpha(P.brassLight, 0.55f));
        c.Fill(Circle({14, 14}, 10), Solid(P.ink));
        c.Fill(Circle({14, 14}, 8), Vertical(6, P.brassLight, 22, P.brass));
        c.Fill(Circle({12, 11}, 3), Solid(White(0.6f)));
        out.push_back(Plain("dots/selected", kSkinAtlas, std::move(c)));
    }
}

// A brass line engraved into the face, fading at both ends.
void Separators(std::vector<Sprite>& out)
{
    const float length = 160;
    auto fade = [length](Rgba c) {
        return [c, length](Vec2 p) {
            return WithAlpha(c, c.a * SmoothStep(6, 56, p.x) * SmoothStep(length - 6, length - 56, p.x));
        };
    };
    Canvas c(160, 16);
    c.Fill(Box(4, 8, length - 4, 11, 1.5f), fade(Black(0.55f)));
    c.Fill(Box(4, 5, length - 4, 8, 1.5f), fade(P.brass));
    c.Fill(Box(4, 5, length - 4, 6, 0.5f), fade(White(0.35f)));
    Canvas v(16, 160);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 16; ++x)
            v.At(x, y) = c.At(y, 15 - x);
    out.push_back(ThreeSliceX("separators/horizontal", kSkinAtlas, std::move(c), 56));
    out.push_back(ThreeSliceY("separators/vertical", kSkinAtlas, std::move(v), 56));
}

// A pointer under its panel. Its top edge goes rimWidth pixels inside the panel's lower edge: there the face
// covers the panel's rim and the pointer's own rims meet it, so that the two read as one outline. The other
// directions are the same picture turned.
Canvas PointerDown(Rgba rim, Rgba face, float rimWidth)
{
    Canvas c(40, 32);
    // The sides run on above the picture, so that only the two slanted edges are drawn.
    const float top = -24.0f;
    const Vec2 tip{20, 30};
    const float slope = 18.0f / 28.0f;
    const Sdf tri = Polygon({{tip.x - slope * (tip.y - top), top}, {tip.x + slope * (tip.y - top), top}, tip});
    c.Fill(tri, Solid(P.ink));
    c.Fill(Offset(tri, -2), Solid(rim));
    c.Fill(Offset(tri, -(rimWidth - 1)), Solid(P.ink));
    c.Fill(Offset(tri, -rimWidth), Solid(face));
    return c;
}

Canvas FlipY(const Canvas& c)
{
    Canvas out(c.width(), c.height());
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            out.At(x, y) = c.At(x, c.height() - 1 - y);
    return out;
}

// Down becomes right: the tip at the bottom goes to the right edge.
Canvas Transpose(const Canvas& c)
{
    Canvas out(c.height(), c.width());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.At(x, y) = c.At(y, x);
    return out;
}

Canvas FlipX(const Canvas& c)
{
    Canvas out(c.width(), c.height());
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            out.At(x, y) = c.At(c.width() - 1 - x, y);
    return out;
}

void Pointers(std::vector<Sprite>& out)
{
    struct Style
    {
        const char* name;
        Rgba rim;
        Rgba top;    // the panel's face at its top edge
        Rgba middle; // and halfway down
        Rgba bottom;
        float rimWidth;
    };
    const Style styles[] = {
        {"bubble", P.brass, Mix(P.navyLight, P.navy, 0.05f), Mix(P.navyLight, P.navy, 0.5f), P.navy, kBubbleRim},
        {"details", P.steel, P.navy, Mix(P.navy, P.night, 0.5f), P.night, kDetailsRim},
    };
    for (const Style& s : styles) {
        const std::string base = std::string("pointers/") + s.name + "/";
        out.push_back(Plain(base + "down", kSkinAtlas, PointerDown(s.rim, s.bottom, s.rimWidth)));
        out.push_back(Plain(base + "up", kSkinAtlas, FlipY(PointerDown(s.rim, s.top, s.rimWidth))));
        const Canvas side = Transpose(PointerDown(s.rim, s.middle, s.rimWidth));
        out.push_back(Plain(base + "left", kSkinAtlas, FlipX(side)));
        out.push_back(Plain(base + "right", kSkinAtlas, side));
    }
}

// --- Control bar ---------------------------------------------------------------------------------------------------

// A small integer hash: the grain is a pattern of the tile, the same on every run.
float Hash(int x, int y)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Value noise whose lattice wraps every cells × cells, so that the tile repeats without a seam.
float Noise(float x, float y, int cell, int cells)
{
    const int ix = static_cast<int>(std::floor(x / static_cast<float>(cell)));
    const int iy = static_cast<int>(std::floor(y / static_cast<float>(cell)));
    const float fx = SmoothStep(0, 1, x / static_cast<float>(cell) - static_cast<float>(ix));
    const float fy = SmoothStep(0, 1, y / static_cast<float>(cell) - static_cast<float>(iy));
    auto at = [cells](int i, int j) { return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells); };
    return Mix(Mix(at(ix, iy), at(ix + 1, iy), fx), Mix(at(ix, iy + 1), at(ix + 1, iy + 1), fx), fy);
}

void ControlBar(std::vector<Sprite>& out)
{
    {
        constexpr int kSide = 256;
        constexpr float kLattice = 64.0f;
        Canvas c(kSide, kSide);
        const Rgba base = Mix(P.navy, P.night, 0.35f);
        c.Fill([](Vec2) { return -1.0f; },
               [&](Vec2 p) {
                   const float grain = Noise(p.x, p.y, 16, kSide / 16) * 0.6f + Noise(p.x, p.y, 4, kSide / 4) * 0.4f;
                   return Mix(Darker(base, 0.12f), Lighter(base, 0.06f), grain);
               });
        // A lattice of engraved lines, light above dark, repeating every kLattice pixels along both diagonals.
        auto diagonal = [kLattice](float offset, float sign) {
            return [=](Vec2 p) {
                const float u = std::fmod(p.x + sign * p.y + offset + 4.0f * kLattice, kLattice);
                return std::fabs(u - kLattice * 0.5f) / 1.41421356f - 0.7f;
            };
        };
        for (float sign : {1.0f, -1.0f}) {
            c.Fill(diagonal(1.5f, sign), Solid(White(0.05f)));
            c.Fill(diagonal(-1.5f, sign), Solid(Black(0.28f)));
        }
        out.push_back(Tiled("controlbar/background", "ui/controlbar", std::move(c)));
    }
    {
        // The bar's rivets are sprites of their own, not part of the tile, so that the bar places them clear of its
        // texts and buttons; a head of 3 units' radius, as the tile once drew them.
        Canvas c(20, 20);
        const Vec2 at{10, 10};
        c.Fill(Circle({at.x, at.y + 2}, 6), Solid(Black(0.45f)));
        c.Fill(Circle(at, 6), Solid(WithAlpha(P.brassDark, 0.9f)));
        c.Fill(Circle({at.x - 1.6f, at.y - 2.4f}, 6), Solid(WithAlpha(P.brassLight, 0.5f)), 0.6f);
        out.push_back(Plain("controlbar/rivet", kSkinAtlas, std::move(c)));
    }
    {
        // The brass strip along the bar's inner edge; it stands upright and stretches between its two caps.
        Canvas c(24, 96);
        const Sdf strip = Box(4, 2, 20, 94, 7);
        c.Shadow(strip, {2, 0}, 3, Black(0.5f));
        c.Fill(strip, Solid(P.ink));
        const Sdf brass = Offset(strip, -2);
        c.Fill(brass, Linear({6, 0}, P.brassLight, {18, 0}, P.brassDark));
        c.Fill(Subtract(brass, Translate(brass, {2, 0})), Solid(White(0.4f)));
        Stud(c, {12, 14}, 3.5f);
        Stud(c, {12, 82}, 3.5f);
        out.push_back(ThreeSliceY("controlbar/edge", kSkinAtlas, std::move(c), 32));
    }
}

} // namespace

std::vector<Sprite> DrawControls()
{
    std::vector<Sprite> out;
    out.push_back(DialogPanel());
    out.push_back(BubblePanel());
    out.push_back(DetailsPanel());
    out.push_back(HeaderBar());
    out.push_back(LabelBar());
    out.push_back(MenuBar());
    Buttons(out);
    Tabs(out);
    Slider(out);
    Slots(out);
    Progress(out);
    Dots(out);
    Separators(out);
    Pointers(out);
    ControlBar(out);
    return out;
}

} // namespace skin
