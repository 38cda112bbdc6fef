/*
 * Turns JSON layouts into a tree of nodes. Children walks a list and follows its includes, Make
 * builds one piece through a table of kinds, and Arrange works out where a container's children
 * stand before making them. What a container decides for a child waits in the next... members
 * until Make takes it, while stacks of paths, sources and name scopes tell errors and bindings
 * where they are. Errors gather in a result and reading goes on past them, until a bound is
 * passed. The ScreensBuilder methods at the end run a read: open names, make, fill, close names,
 * then finish the links.
 */
#include "screens/LayoutReader.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "foundation/MeshEditor.h"
#include "interfaces/ScreenIcons.h"
#include "platform/Log.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "screens/ScreenFields.h"
#include "screens/ScreensBuilder.h"
#include "ui/RelativeLayout.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIDraggablePanel.h"
#include "ui/UIDraggableSlot.h"
#include "ui/UIIndicator.h"
#include "ui/UIInventorySlotButtonView.h"
#include "ui/UILayer.h"
#include "ui/UILinearProgressBar.h"
#include "ui/UIPageIndicator.h"
#include "ui/UIScrollButtonView.h"
#include "ui/UISkillButtonView.h"
#include "ui/UISubLayerController.h"
#include "ui/UITabButton.h"
#include "ui/UITabButtonView.h"
#include "ui/UIUnitSlotButtonView.h"

namespace screens {

using L = ScreensLayout;
using platform::Color;
using platform::LoadError;
using platform::TextAnchor;
using platform::Vector2;
using platform::Vector3;
using platform::json::Value;

// This and the overloads below leave out untouched when the value has the wrong shape. Read relies
// on it: after reporting the error it returns the fallback it put there.
bool ReadLayoutValue(const Value& j, float& out)
{
    if (!j.IsNumber())
        return false;
    out = static_cast<float>(j.GetDouble());
    return true;
}

bool ReadLayoutValue(const Value& j, bool& out)
{
    if (!j.IsBool())
        return false;
    out = j.GetBool();
    return true;
}

bool ReadLayoutValue(const Value& j, int32_t& out)
{
    // A number held as a double is refused here rather than rounded, unlike the float overload,
    // which takes both.
    if (j.type() != Value::Type::Integer)
        return false;
    out = static_cast<int32_t>(j.GetInteger());
    return true;
}

namespace {

// Up to n numbers of an array into out; false unless the array holds exactly n numbers.
bool Numbers(const Value& j, float* out, size_t n)
{
    // The exact count is what lets At tell [x, y] from [x, y, z] by trying one and then the other.
    // On failure out may be partly written, so callers pass an array of their own.
    if (!j.IsArray() || j.size() != n)
        return false;
    size_t i = 0;
    for (const Value v : j) {
        if (!ReadLayoutValue(v, out[i]))
            return false;
        ++i;
    }
    return true;
}

} // namespace

bool ReadLayoutValue(const Value& j, Vector2& out)
{
    float v[2] = {};
    if (!Numbers(j, v, 2))
        return false;
    out = Vector2(v[0], v[1]);
    return true;
}

bool ReadLayoutValue(const Value& j, Vector3& out)
{
    float v[3] = {};
    if (!Numbers(j, v, 3))
        return false;
    out = Vector3(v[0], v[1], v[2]);
    return true;
}

bool ReadLayoutValue(const Value& j, Color& out)
{
    // A string is looked up only as an ink's name. Anything else has to be four numbers, so a
    // colour without its alpha is refused.
    if (j.IsString()) {
        // The house's inks by name.
        static const std::map<std::string, Color, std::less<>> named = {{"ink", L::kInk},   {"dimInk", L::kDimInk},
                                                                        {"gold", L::kGold}, {"green", L::kGreen},
                                                                        {"red", L::kRed},   {"shade", L::kShade}};
        const auto it = named.find(j.GetString());
        if (it == named.end())
            return false;
        out = it->second;
        return true;
    }
    float v[4] = {};
    if (!Numbers(j, v, 4))
        return false;
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
}

LayoutReader::LayoutReader(ScreensBuilder& builder, ui::UIBuilder& links, std::string source,
                           platform::LoadResult& result)
    : b(builder), linker(links), source(std::move(source)), result(result)
{
    // The top layout counts as being read from the start, so an include that leads back to it is
    // caught in Children.
    reading.push_back(this->source);
}

// Reports the first bound passed and stays silent on later ones. The flag is never lowered here,
// and Make and Children return early once it is set, so a layout that is too large gives one error
// rather than thousands.
void LayoutReader::OverBound(const std::string& message)
{
    if (!overBound)
        Fail(message);
    overBound = true;
}

// Records that a key of the node being read has been used; Make later reports the keys left
// unrecorded. Nodes are told apart by address, so j has to be the very Value given to Make and not
// a copy. Lookups in other values, such as an anchor's, are ignored.
void LayoutReader::Note(const Value& j, std::string_view name)
{
    if (!nodesReading.empty() && nodesReading.back().node == &j)
        nodesReading.back().read.emplace_back(name);
}

// A missing key gives a default Value, which callers test with IsNull or simply loop over.
LayoutReader::Value LayoutReader::Member(const Value& j, std::string_view name)
{
    Note(j, name);
    Value v;
    j.Find(name, v);
    return v;
}

void LayoutReader::OpenNames()
{
    scopes.emplace_back();
}

void LayoutReader::CloseNames()
{
    scopes.pop_back();
}

// The name goes into every open scope, so an outer component or the screen can bind a node that
// also belongs to an inner one. Nodes sharing a name are appended in the order they are declared;
// none replaces another.
void LayoutReader::Declare(const std::string& name, Node* n)
{
    for (LayoutNames& scope : scopes)
        scope.nodes[name].push_back(n);
}

FieldFiller LayoutReader::Filler(const Value& j, Node* self, const std::string& owner)
{
    // Stands in when no scope is open. It is static so that it outlives the filler returned here.
    // The filler otherwise works on the innermost scope, so it has to be made before CloseNames
    // drops that scope.
    static const LayoutNames none;
    return FieldFiller(scopes.empty() ? none : scopes.back(), self, Member(j, "bind"), Member(j, "values"), owner,
                       source, result);
}

// The place is the path joined with slashes: Header and then Title reads as "Header/Title". The
// source is the file being read at the moment, which includes and parts switch.
void LayoutReader::Fail(std::string message)
{
    std::string at;
    for (const std::string& step : path)
        at += (at.empty() ? "" : "/") + step;
    result.Add(LoadError{source, at, std::move(message)});
}

ui::RelativeLayout::Rule::Alignment LayoutReader::Edge(const Value& anchor)
{
    using Alignment = ui::RelativeLayout::Rule::Alignment;
    const std::string edge = Text(anchor, "edge");
    if (edge != "left" && edge != "top" && edge != "right" && edge != "bottom")
        Fail("anchors: '" + edge + "' is none of left, top, right, bottom");
    // An unknown edge has been reported by now and counts as bottom, so the rest of the layout can
    // still be read.
    return edge == "left"    ? Alignment::Left
           : edge == "top"   ? Alignment::Top
           : edge == "right" ? Alignment::Right
                             : Alignment::Bottom;
}

void LayoutReader::Anchors(const Value& j, Node* n)
{
    // A part's anchors placed its nodes as they were read.
    if (!parts.empty())
        return;
    // The target is passed on as a name, since it may belong to a node not read yet; ReadPart and
    // ReadContent finish the links only after the reading.
    for (const Value anchor : Member(j, "anchors"))
        linker.Of(n).Anchor(Edge(anchor), Number(anchor, "offset"), Text(anchor, "target"));
}

// Works out a node's position from its own "at" and "z", the place its container gave it and,
// inside a part, its anchors. Depth is counted in steps and turned into a distance once, at the
// end, with negative z in front. Both keys are noted at the top, so neither is reported as unknown
// when a branch below ignores it.
Vector3 LayoutReader::At(const Value& j)
{
    Note(j, "at");
    Note(j, "z");
    Value at;
    Vector3 place(0.0f);
    bool outright = false;
    if (j.Find("at", at)) {
        Vector2 xy(0.0f);
        if (ReadLayoutValue(at, xy))
            place = Vector3(xy, 0.0f);
        else if (ReadLayoutValue(at, place))
            outright = true;
        else
            Fail("at: expected [x, y] or [x, y, z]");
    }
    // Where a container placed the node; its own "at" and "z" count from there.
    const bool current = !nodesReading.empty() && nodesReading.back().node == &j;
    // The container's place applies only when j is the node on top of the stack; for any other
    // value the position counts from zero.
    const Vector3 from = current ? nodesReading.back().place : Vector3(0.0f);
    place.x += from.x;
    place.y += from.y;
    Value z;
    float levels = 0.0f;
    // In a stack the child's "z" has already gone into its place, so adding it here would count it
    // twice.
    const bool stepped = j.Find("z", z) && !(current && nodesReading.back().stepped);
    if (stepped && !ReadLayoutValue(z, levels))
        Fail("z: expected a number of steps");
    // A child with "z" 1 in a container at level 2 stands at -3 steps. A depth given as the third
    // number of "at" is kept as it is, unless the node has a "z" of its own that counts.
    if (stepped || (from.z != 0.0f && !outright))
        place.z = -(levels + from.z) * L::kStep;
    // In a part, an anchor hangs the node off an edge of its piece's box, inwards by the offset.
    if (!parts.empty()) {
        using Alignment = ui::RelativeLayout::Rule::Alignment;
        // An anchor replaces the coordinate on its own axis and leaves the other alone. In a box
        // 200 wide, "left" with offset 10 gives x = -100 + 10 = -90. Of two anchors on one axis
        // the later wins.
        const Vector2 half = parts.back().box * 0.5f;
        for (const Value anchor : Member(j, "anchors")) {
            const Alignment edge = Edge(anchor);
            const float offset = Number(anchor, "offset");
            if (!Member(anchor, "target").IsNull())
                Fail("anchors: a part's anchors hang off its piece, they take no target");
            if (edge == Alignment::Left)
                place.x = -half.x + offset;
            else if (edge == Alignment::Right)
                place.x = half.x - offset;
            else if (edge == Alignment::Top)
                place.y = half.y - offset;
            else
                place.y = -half.y + offset;
        }
    }
    return place;
}

namespace {

bool Layered(std::string_view kind)
{
    return kind == "layer" || kind == "stack";
}

// The kinds that Extent measures through their children. They have to match the entries Kinds
// gives to Container: one left out here, with no size or cell, would measure as zero and its
// neighbours would overlap it.
bool Arranging(std::string_view kind)
{
    return kind == "row" || kind == "column" || kind == "grid" || Layered(kind);
}

// Which way an edge lies from the middle of a box, -1, 0 or 1 on each axis; nothing for a name of none.
std::optional<Vector2> EdgeOf(std::string_view edge)
{
    static const std::pair<std::string_view, Vector2> edges[] = {
        {"top", {0.0f, 1.0f}},           {"bottom", {0.0f, -1.0f}},       {"left", {-1.0f, 0.0f}},
        {"right", {1.0f, 0.0f}},         {"top left", {-1.0f, 1.0f}},     {"top right", {1.0f, 1.0f}},
        {"bottom left", {-1.0f, -1.0f}}, {"bottom right", {1.0f, -1.0f}},
    };
    for (const auto& [name, way] : edges)
        if (name == edge)
            return way;
    return std::nullopt;
}

// Reads 32 as 32 by 32, or a pair as width and height, and gives zero for a missing or misshapen
// value. It neither notes the key nor reports errors, because it measures nodes before Make has
// put them on the stack.
Vector2 SizeOf(const Value& j, std::string_view name)
{
    Vector2 size(0.0f);
    Value v;
    if (float square = 0.0f; j.Find(name, v) && ReadLayoutValue(v, square))
        return Vector2(square);
    if (j.Find(name, v))
        ReadLayoutValue(v, size);
    return size;
}

// The room a child of a run leaves before itself: its "margin", else the run's spacing (none before the first).
float Before(const Value& child, size_t i, float gap)
{
    // A margin counts even before the first child, where spacing does not. A margin written as [x,
    // y] is no number, so a run falls back to its spacing.
    Value m;
    float margin = 0.0f;
    if (child.Find("margin", m) && ReadLayoutValue(m, margin))
        return margin;
    return i > 0 ? gap : 0.0f;
}

// The box a container's child takes: its "size", else the cell, else, for a container, the room its own children
// take (a layer or a stack as large as its largest child).
Vector2 Extent(const Value& j, Vector2 cell)
{
    // A cell that is not zero wins even over a child's own size, which gives the children of such
    // a container equal boxes.
    if (cell != Vector2(0.0f))
        return cell;
    if (Value own; j.Find("size", own))
        return SizeOf(j, "size");
    Value kindValue;
    const std::string_view kind = j.Find("kind", kindValue) && kindValue.IsString() ? kindValue.GetString() : "";
    Value list;
    if (!Arranging(kind) || !j.Find("children", list) || !list.IsArray())
        return Vector2(0.0f);
    const Vector2 inner = SizeOf(j, "cell");
    const Vector2 spacing = SizeOf(j, "spacing");
    Vector2 largest(0.0f);
    Vector2 run(0.0f);
    size_t i = 0;
    // Nested containers are measured from the inside out. Both run totals are kept although a row
    // needs only x and a column only y: two boxes of 100 by 40 with spacing 10 make a row of 210
    // by 40, or a column of 100 by 90 with the same spacing.
    for (const Value child : list) {
        const Vector2 b = Extent(child, inner);
        largest = Vector2(std::max(largest.x, b.x), std::max(largest.y, b.y));
        run.x += b.x + Before(child, i, spacing.x);
        run.y += b.y + Before(child, i, spacing.y);
        ++i;
    }
    if (kind == "row")
        return Vector2(run.x, largest.y);
    if (kind == "column")
        return Vector2(largest.x, run.y);
    if (kind == "grid") {
        Value c;
        float columns = 1.0f;
        if (j.Find("columns", c))
            ReadLayoutValue(c, columns);
        const auto across = static_cast<size_t>(std::max(columns, 1.0f));
        // Rounds up, so a last row that is not full still takes its height: 5 children in 2
        // columns give (5 + 1) / 2 = 3 rows. With boxes of 50 and spacing 10 the grid measures 110
        // by 170.
        const size_t down = (i + across - 1) / across;
        return Vector2(static_cast<float>(across) * largest.x + static_cast<float>(across - 1) * spacing.x,
                       static_cast<float>(down) * largest.y + static_cast<float>(down > 0 ? down - 1 : 0) * spacing.y);
    }
    return largest;
}

} // namespace

// Places a container's children in three passes: measure each box, work out each place, then make
// the children. The container has no node of its own: its children hang from the parent, and the
// null returned keeps Make from naming or anchoring anything. Its name, if it has one, stands for
// the list of nodes made inside it.
LayoutReader::Node* LayoutReader::Arrange(const Value& j, Node* parent)
{
    const std::string kind = Text(j, "kind");
    const Vector3 at = At(j);
    // The container's own depth in steps, for its children to count from.
    Value z;
    // Kept in steps rather than units, because At of each child multiplies by the step. The
    // container's own "z" is left out when it is a stack's child, as its place already holds it.
    float levels = nodesReading.back().place.z;
    if (float own = 0.0f; !nodesReading.back().stepped && j.Find("z", z) && ReadLayoutValue(z, own))
        levels += own;
    // The keys are read whatever the kind is, which also notes them: "columns" on a row is
    // accepted and has no effect.
    const Vector2 cell = Size(j, "cell");
    const Vector2 box = Size(j, "size");
    const float padding = Number(j, "padding");
    const std::string align = Text(j, "align", "center");
    if (align != "start" && align != "center" && align != "end")
        Fail("align: '" + align + "' is none of start, center, end");
    const Vector2 spacing = Size(j, "spacing");
    const auto columns = static_cast<int>(Number(j, "columns", 1.0f));
    if (kind == "grid" && columns < 1)
        Fail("columns: expected one or more");
    const Value list = Member(j, "children");
    if (!list.IsArray()) {
        Fail("children: expected a list");
        return nullptr;
    }
    const bool row = kind == "row";
    // Each child's box: the cell when the container gives one, else the child's own size, or the room a container
    // takes; its fill weight; and the room a run leaves before it.
    std::vector<Vector2> boxes;
    std::vector<float> weights;
    std::vector<float> before;
    // The whole list is measured before a child is made, since centring, alignment and fill depend
    // on the total.
    for (const Value child : list) {
        boxes.push_back(Extent(child, cell));
        float weight = 0.0f;
        if (Value w; child.Find("fill", w) && !ReadLayoutValue(w, weight))
            Fail("fill: expected a weight");
        weights.push_back(weight);
        if (Value m; child.Find("margin", m) && !m.IsNumber() && !(Layered(kind) && m.IsArray()))
            Fail(Layered(kind) ? "margin: expected a number or [x, y]" : "margin: expected a number");
        before.push_back(Before(child, before.size(), row ? spacing.x : spacing.y));
    }
    const size_t n = boxes.size();
    // Places start at the container's own middle, and the branches below add offsets to it. The
    // third number is a level, not a distance.
    std::vector<Vector3> places(n, Vector3(at.x, at.y, levels));
    // The box a layer's or a stack's children stand in: its size, else the one it stands in, else its largest child's.
    Vector2 area(0.0f);
    if (kind == "row" || kind == "column") {
        // Along the run: the boxes end to end with the spacing (or a child's margin) between, the room left in the
        // container's size shared by the fill weights, the run placed at the start, the middle or the end of the size.
        const float gap = row ? spacing.x : spacing.y;
        const float length = row ? box.x : box.y;
        float total = 0.0f;
        float weight = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            total += (row ? boxes[i].x : boxes[i].y) + before[i];
            weight += weights[i];
        }
        // Without a size along the run there is no room to share, and neither padding nor
        // alignment has an effect. When the children are longer than the size the room is negative
        // and they overflow; none is shrunk.
        const float room = length > 0.0f ? length - 2.0f * padding - total : 0.0f;
        if (weight > 0.0f && room > 0.0f) {
            for (size_t i = 0; i < n; ++i)
                (row ? boxes[i].x : boxes[i].y) += room * weights[i] / weight;
            total += room;
        }
        // Centred unless a size allows another alignment. In a row 300 wide with padding 10,
        // "start" begins at -150 + 10 = -140, and "end" begins where the total finishes at 140.
        float start = -total * 0.5f;
        if (length > 0.0f && align == "start")
            start = -length * 0.5f + padding;
        else if (length > 0.0f && align == "end")
            start = length * 0.5f - padding - total;
        // The total includes the margin before the first child, so the first box has to begin
        // after it.
        if (n > 0)
            start += before[0];
        for (size_t i = 0; i < n; ++i) {
            const float extent = row ? boxes[i].x : boxes[i].y;
            const float middle = start + extent * 0.5f;
            // A column subtracts because y grows upwards and its first child stands at the top.
            if (row)
                places[i].x += middle;
            else
                places[i].y -= middle;
            start += extent + (i + 1 < n ? before[i + 1] : gap);
        }
    } else if (kind == "grid") {
        // Left to right, then top to bottom, every cell the size of the largest box.
        Vector2 largest(0.0f);
        for (const Vector2& b : boxes)
            largest = Vector2(std::max(largest.x, b.x), std::max(largest.y, b.y));
        const auto across = static_cast<size_t>(std::max(columns, 1));
        const size_t down = (n + across - 1) / across;
        const float width = static_cast<float>(across) * largest.x + static_cast<float>(across - 1) * spacing.x;
        const float height = static_cast<float>(down) * largest.y + static_cast<float>(down - 1) * spacing.y;
        // With 5 boxes of 50 in 2 columns and spacing 10, the grid is 110 by 170: columns stand at
        // x = -30 and 30, rows at y = 60, 0 and -60. An incomplete last row fills from the left
        // and is not centred.
        for (size_t i = 0; i < n; ++i) {
            const auto column = static_cast<float>(i % across);
            const auto line = static_cast<float>(i / across);
            places[i].x += -width * 0.5f + largest.x * 0.5f + column * (largest.x + spacing.x);
            places[i].y += height * 0.5f - largest.y * 0.5f - line * (largest.y + spacing.y);
        }
    } else {
        // The box handed down by the surroundings serves when the container gives none, so a layer
        // directly in a page can reach the page's edges.
        area = box != Vector2(0.0f) ? box : nodesReading.back().box;
        if (area == Vector2(0.0f))
            for (const Vector2& b : boxes)
                area = Vector2(std::max(area.x, b.x), std::max(area.y, b.y));
        // A child naming an edge stands with its box against that edge of the area, its margin (else the padding)
        // inside it; a child with no box (a label) has its middle there.
        size_t i = 0;
        for (const Value child : list) {
            Value edge;
            if (child.Find("edge", edge)) {
                const std::string_view name = edge.IsString() ? edge.GetString() : "";
                const std::optional<Vector2> way = EdgeOf(name);
                if (!way)
                    Fail("edge: '" + std::string(name) +
                         "' is none of top, bottom, left, right or a corner (\"top left\")");
                // A margin replaces the padding on both axes: a single number counts for each, a
                // pair sets them apart.
                Vector2 margin(padding);
                if (Value m; child.Find("margin", m))
                    margin = SizeOf(child, "margin");
                // In an area 400 wide, a box of 100 at the "right" with margin 10 stands at 200 -
                // 10 - 50 = 140. An axis the edge does not name stays centred, and so does a child
                // whose edge is unknown.
                if (way && way->x != 0.0f)
                    places[i].x += way->x * (area.x * 0.5f - margin.x - boxes[i].x * 0.5f);
                if (way && way->y != 0.0f)
                    places[i].y += way->y * (area.y * 0.5f - margin.y - boxes[i].y * 0.5f);
            }
            ++i;
        }
    }
    if (kind == "stack") {
        // One place, each child drawn a step over the one before it, or at the step its "z" names.
        float step = -1.0f;
        size_t i = 0;
        for (const Value child : list) {
            Value own;
            float named = 0.0f;
            step = child.Find("z", own) && ReadLayoutValue(own, named) ? named : step + 1.0f;
            places[i++].z += step;
        }
    }
    // Opens a list that Make appends to while the children are read. It has to be taken off again
    // below, or later nodes would join this container.
    madeHere.emplace_back();
    size_t i = 0;
    for (const Value child : list) {
        // Set again for each child right before Make takes it, as reading the previous child may
        // have used and cleared these members.
        nextPlace = places[i++];
        // A layer put at an edge spans its own children, not the box it was put in.
        Value edge;
        nextBox = child.Find("edge", edge) ? Vector2(0.0f) : area;
        // The keys of the child its container reads: a run's margins and weights, a layer's edges.
        nextRead = {"fill"};
        if (kind != "grid")
            nextRead.emplace_back("margin");
        if (Layered(kind))
            nextRead.emplace_back("edge");
        // A stack's child stands at its step: its "z" named the step.
        nextStepped = kind == "stack";
        // An include can bring in several nodes, while the place worked out here is for one.
        if (Value include; child.Find("include", include))
            Fail("include: not inside a " + kind);
        else
            Make(child, parent);
    }
    // A child that was refused leaves its place, box and keys untaken; cleared here, they do not
    // pass to the next node read, wherever it stands.
    nextRead.clear();
    nextPlace = Vector3(0.0f);
    nextBox = Vector2(0.0f);
    std::vector<Node*> made = std::move(madeHere.back());
    // Nodes of an inner container also count as made by the outer one, so a named row holding two
    // columns lists what both of them made.
    madeHere.pop_back();
    if (!madeHere.empty())
        madeHere.back().insert(madeHere.back().end(), made.begin(), made.end());
    // The name is given to every open scope, as in Declare, but a later container of the same name
    // replaces the earlier list instead of adding to it.
    if (const std::string name = Text(j, "name"); !name.empty())
        for (LayoutNames& scope : scopes)
            scope.groups[name] = made;
    return nullptr;
}

// A missing key gives the fallback silently; a key of the wrong shape gives the fallback and an
// error. ReadLayoutValue is chosen by the type of the fallback, so that type decides what JSON is
// accepted.
template <class T> T LayoutReader::Read(const Value& j, std::string_view name, T fallback, std::string_view expected)
{
    Note(j, name);
    Value v;
    if (!j.Find(name, v))
        return fallback;
    T out = fallback;
    if (!ReadLayoutValue(v, out))
        Fail(std::string(name) + ": expected " + std::string(expected));
    return out;
}

float LayoutReader::Number(const Value& j, std::string_view name, float fallback)
{
    return Read(j, name, fallback, "a number");
}

// Not built on Read because two shapes are accepted: 32 means 32 by 32, and a pair gives width and
// height. A wrong shape is reported and leaves the fallback.
Vector2 LayoutReader::Size(const Value& j, std::string_view name, Vector2 fallback)
{
    Note(j, name);
    Value v;
    if (!j.Find(name, v))
        return fallback;
    Vector2 out = fallback;
    float square = 0.0f;
    if (ReadLayoutValue(v, square))
        return Vector2(square);
    if (!ReadLayoutValue(v, out))
        Fail(std::string(name) + ": expected [width, height]");
    return out;
}

std::string LayoutReader::Text(const Value& j, std::string_view name, std::string fallback)
{
    Note(j, name);
    Value v;
    if (!j.Find(name, v))
        return fallback;
    if (!v.IsString()) {
        Fail(std::string(name) + ": expected a string");
        return fallback;
    }
    return std::string(v.GetString());
}

Color LayoutReader::Colour(const Value& j, std::string_view name, Color fallback)
{
    return Read(j, name, fallback, "an ink's name or [r, g, b, a]");
}

float LayoutReader::Height(const Value& j, std::string_view name, float fallback)
{
    Note(j, name);
    Value v;
    if (!j.Find(name, v))
        return fallback;
    if (v.IsString()) {
        const std::string_view h = v.GetString();
        if (h == "title")
            return L::kTitleText;
        if (h == "body")
            return L::kBodyText;
        if (h == "small")
            return L::kSmallText;
        Fail(std::string(name) + ": '" + std::string(h) + "' is no text height (title, body, small)");
        return fallback;
    }
    // What is not a string goes through Number, which also reports a value that is no number.
    return Number(j, name, fallback);
}

bool LayoutReader::Flag(const Value& j, std::string_view name, bool fallback)
{
    return Read(j, name, fallback, "true or false");
}

// Reads a list of nodes under parent, handing box to each as the area that a layer or stack
// without a size fills. A null list means no children; any other value that is not a list is an
// error. Included layouts are read in place by calling this again with the same parent, so they
// add no node of their own.
void LayoutReader::Children(const Value& list, Node* parent, Vector2 box)
{
    if (list.IsNull())
        return;
    if (!list.IsArray()) {
        Fail("children: expected a list");
        return;
    }
    for (const Value child : list) {
        if (overBound)
            return;
        Value include;
        if (child.Find("include", include)) {
            std::shared_ptr<const platform::json::Document> part;
            const std::string name = include.IsString() ? "layouts/" + std::string(include.GetString()) : "";
            if (name.empty()) {
                Fail("include: expected a layout's name");
                continue;
            }
            // Only files still open count, so a layout may be included twice side by side but not
            // inside itself.
            if (std::find(reading.begin(), reading.end(), name) != reading.end()) {
                Fail("include: " + name + " is being read already (it includes itself)");
                continue;
            }
            // The list holds the top layout too, so with only includes open its length is the
            // depth this include would have. Parts being read take a place in it as well.
            if (static_cast<int>(reading.size()) > kMaxIncludeDepth) {
                Fail("include: " + name + " is nested more than " + std::to_string(kMaxIncludeDepth) + " deep");
                continue;
            }
            // Counts includes over the whole read, which the depth limit does not bound: ten
            // includes in each file, three files deep, already make 1110.
            if (++includesRead > kMaxIncludes) {
                OverBound("include: more than " + std::to_string(kMaxIncludes) + " includes; the rest is not read");
                return;
            }
            if (const platform::LoadResult loaded = platform::Resources::LoadJson(name, part); !loaded) {
                // A layout that does not load costs only its own nodes; the next child is still
                // read.
                result.Add(loaded);
                continue;
            }
            Value children;
            // Errors inside name the included file. The scopes are not exchanged, so names
            // declared there can be bound by the including layout, unlike those of a part.
            const std::string outer = std::exchange(source, name);
            reading.push_back(name);
            // Only "children" is taken from the included file; its other keys are passed over
            // without an error.
            if (part->root().Find("children", children))
                Children(children, parent, box);
            reading.pop_back();
            source = outer;
            continue;
        }
        nextBox = box;
        Make(child, parent);
    }
}

namespace {

// The piece's value for a part's "$name", or k times it for "$name * k"; arguments null copies v as it is.
void Put(const Value& v, const std::map<std::string, Value, std::less<>>* arguments, platform::json::Writer& w,
         std::vector<std::string>& problems)
{
    switch (v.type()) {
    case Value::Type::Null:
        w.Null();
        return;
    case Value::Type::Bool:
        w.Bool(v.GetBool());
        return;
    case Value::Type::Integer:
        w.Int(v.GetInteger());
        return;
    case Value::Type::Unsigned:
        w.Uint(v.GetUnsigned());
        return;
    case Value::Type::Double:
        w.Double(v.GetDouble());
        return;
    case Value::Type::Array:
        w.BeginArray();
        // Substitution goes down through arrays and objects, so a "$name" works at any depth of a
        // part, though only as a value: object keys are copied as they are.
        for (const Value e : v)
            Put(e, arguments, w, problems);
        w.EndArray();
        return;
    case Value::Type::Object:
        w.BeginObject();
        for (const auto& [key, member] : v.members()) {
            w.Key(key);
            Put(member, arguments, w, problems);
        }
        w.EndObject();
        return;
    case Value::Type::String:
        break;
    }
    const std::string_view text = v.GetString();
    // Only a string that begins with the sign is replaced; one with it further in is plain text.
    if (!arguments || !text.starts_with('$')) {
        w.String(text);
        return;
    }
    auto trim = [](std::string_view s) {
        while (!s.empty() && s.front() == ' ')
            s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ')
            s.remove_suffix(1);
        return s;
    };
    std::string_view name = text.substr(1);
    double times = 1.0;
    const size_t star = name.find('*');
    if (star != std::string_view::npos) {
        const std::string_view factor = trim(name.substr(star + 1));
        // The number has to take up the whole factor, so "$size * 0.5x" is refused. The problem is
        // kept for later and the factor goes back to 1, so writing continues.
        if (std::from_chars(factor.data(), factor.data() + factor.size(), times).ptr != factor.data() + factor.size()) {
            problems.push_back("'" + std::string(text) + "': expected $name * a number");
            times = 1.0;
        }
    }
    // Without a star this takes the whole string, since npos as a length means up to the end.
    name = trim(name.substr(0, star));
    const auto it = arguments->find(name);
    if (it == arguments->end()) {
        problems.push_back("'" + std::string(text) + "' is no argument of the part");
        // The key before it is already written, so a null has to follow to keep the text valid
        // JSON and let the rest be read.
        w.Null();
        return;
    }
    if (star == std::string_view::npos) {
        // The argument is copied with no arguments of its own, so a string in it that starts with
        // the sign stays as it is and cannot refer back to itself.
        Put(it->second, nullptr, w, problems);
        return;
    }
    // A multiple of a number or of a size, in the floats the pieces are drawn in.
    const auto scale = [&](const Value& n) { w.Float(static_cast<float>(n.GetDouble()) * static_cast<float>(times)); };
    if (it->second.IsNumber()) {
        scale(it->second);
        return;
    }
    bool numbers = it->second.IsArray();
    for (const Value n : it->second)
        numbers = numbers && n.IsNumber();
    if (!numbers) {
        problems.push_back("'" + std::string(text) + "': $" + std::string(name) + " is no number or size");
        w.Null();
        return;
    }
    w.BeginArray();
    for (const Value n : it->second)
        scale(n);
    w.EndArray();
}

} // namespace

// Opens a part's file, puts the piece's values in place of its arguments and reads its children
// under n. The outer source, scopes and container lists are set aside first, so the part is open
// on every return, failures included, and the caller has to call ClosePart even when the result is
// null.
LayoutReader::Value LayoutReader::OpenPart(const Value& j, const std::string& part, Node* n, Vector2 box)
{
    const std::string name = "layouts/parts/" + part;
    // The part's names and containers are its own: none of them is seen by the screen's binders.
    parts.push_back(
        {nullptr, std::exchange(source, name), std::exchange(scopes, {}), std::exchange(madeHere, {}), box});
    scopes.emplace_back();
    reading.push_back(name);
    std::shared_ptr<const platform::json::Document> file;
    if (const platform::LoadResult loaded = platform::Resources::LoadJson(name, file); !loaded) {
        result.Add(loaded);
        return {};
    }
    const Value root = file->root();
    if (!root.IsObject()) {
        Fail("expected a part");
        return {};
    }
    for (const auto& [key, v] : root.members())
        if (key != "arguments" && key != "children" && key != "bind")
            Fail("no such key '" + std::string(key) + "' for a part");
    // The keys of the piece the part takes, each the piece's own value or the part's default.
    std::map<std::string, Value, std::less<>> arguments;
    // The part's "arguments" list both the keys it takes and their defaults: declared with 100, an
    // argument is 150 on a piece that says 150 and 100 on one that leaves it out. The key is noted
    // on the piece, or Make would call it unknown.
    if (Value declared; root.Find("arguments", declared) && declared.IsObject())
        for (const auto& [key, fallback] : declared.members()) {
            Value given;
            Note(j, key);
            arguments[std::string(key)] = j.Find(key, given) ? given : fallback;
        }
    // The part is written out again with its values filled in and then parsed, so the rest of the
    // reader meets an ordinary layout and needs to know nothing about arguments.
    std::string text;
    platform::json::Writer w(text);
    std::vector<std::string> problems;
    w.BeginObject();
    for (const char* key : {"children", "bind"})
        if (Value v; root.Find(key, v)) {
            w.Key(key);
            Put(v, &arguments, w, problems);
        }
    w.EndObject();
    // Problems are reported but do not stop the part, since each left a valid value in the text.
    for (std::string& problem : problems)
        Fail(std::move(problem));
    auto document = std::make_shared<platform::json::Document>();
    if (std::string error; !document->Parse(text, error)) {
        Fail(error);
        return {};
    }
    // The entry keeps the document alive past this function, because the root returned is still
    // read for its "bind". ClosePart lets it go, so the root must not be used after that.
    parts.back().document = document;
    Children(Member(document->root(), "children"), n);
    return document->root();
}

void LayoutReader::ClosePart()
{
    // A reference into the last entry, so the outer state has to be moved back before the entry is
    // popped.
    PartReading& part = parts.back();
    source = std::move(part.outerSource);
    scopes = std::move(part.outerScopes);
    madeHere = std::move(part.outerMade);
    reading.pop_back();
    parts.pop_back();
}

// Builds one piece: takes what the container left for it, finds its kind, lets that function make
// the node and its children, then anchors, names and declares the node, and last checks for unused
// keys. Null means nothing to attach to: an error, or a container, whose children were made under
// parent already.
LayoutReader::Node* LayoutReader::Make(const Value& j, Node* parent)
{
    if (!j.IsObject()) {
        Fail("expected a node");
        return nullptr;
    }
    if (overBound)
        return nullptr;
    // Counts each piece tried, containers and failed ones too, and never goes down, so it bounds
    // the work of the whole read.
    if (++nodesMade > kMaxNodes) {
        OverBound("more than " + std::to_string(kMaxNodes) + " nodes; the rest is not read");
        return nullptr;
    }
    // Pushed before any key is read, because Note and At look at the top entry. The waiting values
    // are exchanged for empty ones so that this node's own children do not inherit them.
    nodesReading.push_back(
        {&j, {"kind", "name"}, std::exchange(nextPlace, Vector3(0.0f)), false, std::exchange(nextBox, Vector2(0.0f))});
    // A container's child has its weight, margin and edge read by the container.
    for (std::string& key : std::exchange(nextRead, {}))
        nodesReading.back().read.push_back(std::move(key));
    nodesReading.back().stepped = std::exchange(nextStepped, false);
    const std::string kind = Text(j, "kind");
    const std::string name = Text(j, "name");
    // Errors name the piece by its name, else its kind, else a question mark.
    path.push_back(!name.empty() ? name : kind.empty() ? "?" : kind);
    Node* made = nullptr;
    const auto& kinds = Kinds();
    // The builder's own kinds are asked first, so one of them hides a kind of the same name in the
    // table.
    if (const ScreensBuilder::Kind* own = b.KindOf(kind))
        made = (*own)(*this, j, parent);
    else if (const auto it = kinds.find(kind); it != kinds.end())
        made = it->second(*this, j, parent);
    else
        Fail("'" + kind + "' is no kind of piece");
    if (made) {
        // Runs after the children have been read. A component node has closed its own scope by
        // now, so its name is declared only in the scopes around it and cannot be bound by itself.
        Anchors(j, made);
        if (!name.empty()) {
            made->SetName(name);
            Declare(name, made);
        }
        // The innermost open container takes the node. That includes nodes deeper down, such as a
        // group's children, which are listed before the group itself.
        if (!madeHere.empty())
            madeHere.back().push_back(made);
    }
    // A key the kind does not read is a slip of the pen: it would be ignored.
    if (kinds.contains(kind) || b.KindOf(kind))
        for (const auto& [key, v] : j.members()) {
            // Only known kinds get here, as an unknown one has read none of its keys and would
            // report each of them. A kind therefore has to read or note every key it accepts, even
            // one it then ignores.
            const auto& read = nodesReading.back().read;
            if (std::find(read.begin(), read.end(), key) == read.end())
                Fail("no such key '" + std::string(key) + "' for a " + kind);
        }
    nodesReading.pop_back();
    path.pop_back();
    return made;
}

namespace {

using platform::Node;

TextAnchor AnchorOf(LayoutReader& r, const Value& j)
{
    const std::string anchor = r.Text(j, "anchor", "center");
    if (anchor == "left")
        return TextAnchor::MiddleLeft;
    if (anchor == "right")
        return TextAnchor::MiddleRight;
    if (anchor != "center")
        r.Fail("anchor: '" + anchor + "' is none of left, center, right");
    // An unknown anchor has been reported and is treated as centred.
    return TextAnchor::MiddleCenter;
}

// The first element (view, text, container...) on each child, in order.
template <class E> std::vector<platform::Ref<E>> ElementsOf(Node* n)
{
    // Looks at direct children only. A child without the component is skipped and leaves no gap,
    // so a place in the list can differ from the child's index.
    std::vector<platform::Ref<E>> list;
    for (int i = 0; i < n->childCount(); ++i)
        if (E* e = n->child(i)->GetComponent<E>())
            list.emplace_back(e);
    return list;
}

Node* Picture(LayoutReader& r, const Value& j, Node* parent)
{
    ui::UIView* view = r.builder().Picture(r.Text(j, "sprite"), parent, r.At(j), r.Size(j));
    if (const float alpha = r.Number(j, "alpha", 1.0f); alpha != 1.0f)
        view->SetAlpha(alpha);
    return view->node();
}

Node* Texture(LayoutReader& r, const Value& j, Node* parent)
{
    return r.builder().TexturePicture(r.Text(j, "texture"), parent, r.At(j), r.Size(j))->node();
}

Node* Shade(LayoutReader& r, const Value& j, Node* parent)
{
    return r.builder().Shade(parent, r.At(j))->node();
}

Node* Label(LayoutReader& r, const Value& j, Node* parent)
{
    ui::UIText* label = r.builder().Label(parent, r.At(j), r.Height(j, "height", L::kBodyText),
                                          r.Colour(j, "color", L::kInk), AnchorOf(r, j), r.Number(j, "wrap"));
    return label->node();
}

Node* TextButton(LayoutReader& r, const Value& j, Node* parent)
{
    ui::UIButton* button = r.builder().TextButton(parent, r.Text(j, "name", "Button"), r.At(j), r.Size(j));
    // A caption of the layout's own, where the screen sets none ("<", ">").
    if (const std::string caption = r.Text(j, "caption"); !caption.empty())
        button->view->SetParams(caption);
    return button->node();
}

Node* IconButton(LayoutReader& r, const Value& j, Node* parent)
{
    return r.builder().IconButton(parent, r.Text(j, "name", "Button"), r.At(j), r.Size(j), r.Text(j, "icon"))->node();
}

Node* PurchaseButton(LayoutReader& r, const Value& j, Node* parent)
{
    return r.builder().PurchaseButton(parent, r.Text(j, "name", "Buy"), r.At(j))->node();
}

Node* Tab(LayoutReader& r, const Value& j, Node* parent)
{
    ui::UITabButton* tab = r.builder().TabButton(parent, r.Text(j, "name", "Tab"), r.At(j), r.Size(j));
    // A tab whose caption takes the ink of its state.
    if (!r.Member(j, "normalColor").IsNull())
        if (auto* look = tab->node()->GetComponent<ui::UITextTabButtonView>()) {
            // The selected colour is read only in here, so a tab that gives it without a normal
            // colour gets the unknown key error from Make.
            look->dynamicTextColor = true;
            look->normalColor = r.Colour(j, "normalColor", L::kDimInk);
            look->selectedColor = r.Colour(j, "selectedColor", L::kGold);
        }
    return tab->node();
}

Node* Param(LayoutReader& r, const Value& j, Node* parent)
{
    ui::UIParamField* field = r.builder().Param(parent, r.Text(j, "name", "Param"), r.At(j), r.Number(j, "titleX"),
                                                r.Number(j, "valueX"), r.Height(j, "height", L::kBodyText));
    if (const std::string title = r.Text(j, "title"); !title.empty())
        field->SetTitle(title);
    return field->node();
}

Node* UnitSlot(LayoutReader& r, const Value& j, Node* parent)
{
    return r.builder().UnitSlot(parent, r.At(j))->node();
}

Node* WordSlot(LayoutReader& r, const Value& j, Node* parent)
{
    return r.builder().WordSlot(parent, r.At(j), r.Size(j))->node();
}

Node* SquadSlot(LayoutReader& r, const Value& j, Node* parent)
{
    return r.builder().SquadSlot(parent, r.At(j))->node();
}

// A slot a squad or an artifact is dragged to and from, in its "look": a unit's, an inventory's or an item's, each
// drawn by its part (parts/UnitSlot, InventorySlot, ItemSlot) over its "background".
Node* DragSlot(LayoutReader& r, const Value& j, Node* parent)
{
    const std::string look = r.Text(j, "look", "unit");
    Node* n = ScreensBuilder::MakeNode("Slot", parent, r.At(j));
    auto* slot = n->AddComponent<ui::UIDraggableSlot>();
    slot->size = r.Size(j);
    // Ties a view to the slot's node and has the part draw it, with the slot's size as the box the
    // part's anchors hang from. The size therefore has to be read before this is called.
    auto read = [&](auto* view, const std::string& part) {
        view->elementTransform = n;
        r.Part(j, part, n, slot->size, *view);
        slot->view = view;
    };
    if (look == "inventory") {
        read(n->AddComponent<ui::UIInventorySlotButtonView>(), "InventorySlot");
    } else if (look == "item") {
        read(n->AddComponent<ui::UIItemSlotButtonView>(), "ItemSlot");
    } else {
        // An unknown look is reported and drawn as a unit's, so the slot still has a view.
        if (look != "unit")
            r.Fail("look: '" + look + "' is none of unit, inventory, item");
        read(n->AddComponent<ui::UIUnitSlotButtonView>(), "UnitSlot");
    }
    return ScreensBuilder::Finish(slot)->node();
}

Node* CreaturePreview(LayoutReader& r, const Value& j, Node* parent)
{
    return r.builder().CreaturePreview(parent, r.At(j), r.Size(j))->node();
}

// An item's frame with the icon over it, which takes a sprite of the skin by name; the icon is the node made.
Node* ItemIcon(LayoutReader& r, const Value& j, Node* parent)
{
    const Vector3 at = r.At(j);
    r.builder().Picture(r.Text(j, "frame"), parent, at, r.Size(j, "frameSize"));
    // One step in front of the frame, which is its sibling and not its parent. The layout's name
    // and anchors go to the icon alone.
    ui::UIView* icon = r.builder().Picture(r.Text(j, "sprite"), parent, at + Vector3(0.0f, 0.0f, -L::kStep),
                                           r.Size(j, "size", L::kItemIcon));
    icon->node()->AddComponent<interfaces::SkinIcon>()->skin = r.builder().skinOf();
    return icon->node();
}

// A gold amount: the number, then the coin left of it.
Node* Gold(LayoutReader& r, const Value& j, Node* parent)
{
    const Vector3 at = r.At(j);
    r.builder().Label(parent, at + Vector3(L::kGoldTextShift, 0.0f, 0.0f), L::kTitleText, L::kGold);
    // The coin is what the layout's name and anchors apply to; the number is a separate node
    // beside it.
    return r.builder().Picture("icons/gold", parent, at, L::kGoldIcon)->node();
}

Node* Group(LayoutReader& r, const Value& j, Node* parent)
{
    Node* n = r.builder().Group(parent, r.Text(j, "name", "Group"), r.At(j))->node();
    // Turned about the axis towards the camera, in degrees.
    if (const float turn = r.Number(j, "turn"); turn != 0.0f)
        n->SetLocalRotation(platform::maths::AngleAxis(turn, Vector3(0.0f, 0.0f, 1.0f)));
    r.Children(r.Member(j, "children"), n);
    return n;
}

// A plain node, with a component the reader knows when the layout names one, and its children.
Node* Plain(LayoutReader& r, const Value& j, Node* parent)
{
    Node* n = ScreensBuilder::MakeNode(r.Text(j, "name", "Node"), parent, r.At(j));
    const std::string component = r.Text(j, "component");
    const LayoutComponent* known = nullptr;
    if (!component.empty()) {
        const auto& all = LayoutComponents();
        if (const auto it = all.find(component); it != all.end()) {
            known = &it->second;
            // Added before the children are read but filled after them, since it binds nodes that
            // have to exist first.
            known->add(n);
        } else {
            r.Fail("'" + component + "' is no component the layouts know");
        }
    }
    // The component binds the names declared under it.
    if (known)
        r.OpenNames();
    r.Children(r.Member(j, "children"), n);
    if (known) {
        // Has to come before the scope closes: the filler looks names up in the innermost one,
        // which holds just what was declared under this node.
        known->fill(r, j, n);
        r.CloseNames();
    }
    // A part read on its own wakes once its references are resolved.
    if (!r.holdsTop() || r.depth() > 1)
        n->SetActive(true);
    return n;
}

// Shows one of its children at a time, in their order.
Node* Indicator(LayoutReader& r, const Value& j, Node* parent)
{
    Node* n = ScreensBuilder::MakeNode(r.Text(j, "name", "Indicator"), parent, r.At(j));
    auto* indicator = n->AddComponent<ui::UIIndicator>();
    r.Children(r.Member(j, "children"), n);
    // Gathered once the children exist; their order in the layout is the order of the states.
    indicator->states = ElementsOf<ui::UIElement>(n);
    return ScreensBuilder::Finish(indicator)->node();
}

// Dots of pages, one indicator per page, the next this far from the last.
Node* PageDots(LayoutReader& r, const Value& j, Node* parent)
{
    const auto count = static_cast<int>(r.Number(j, "count", 5.0f));
    ui::UIPageIndicator* dots = r.builder().PageDots(parent, r.At(j), count);
    // Without an offset the dots keep the spacing the builder gave them, 32 along x.
    if (const Value offset = r.Member(j, "offset"); !offset.IsNull() && !ReadLayoutValue(offset, dots->elementOffset))
        r.Fail("offset: expected [x, y, z]");
    return dots->node();
}

// Layers shown one at a time: each child is a "layer" of the controller's size.
Node* Pages(LayoutReader& r, const Value& j, Node* parent)
{
    Node* n = ScreensBuilder::MakeNode(r.Text(j, "name", "Pages"), parent, r.At(j));
    auto* controller = n->AddComponent<ui::UISubLayerController>();
    controller->size = r.Size(j);
    controller->clear = r.Flag(j, "clear");
    // Goes over the pages twice: first the layers are made and given to the controller, then each
    // is filled. The page entries do not pass through Make, so their names are not declared for
    // binding, their "kind" is not looked at and unknown keys in them are not reported.
    for (const Value page : r.Member(j, "children")) {
        Node* one = ScreensBuilder::MakeNode(r.Text(page, "name", "Layer"), n, Vector3(0.0f));
        auto* layer = one->AddComponent<ui::UILayer>();
        layer->size = controller->size;
        layer->clear = controller->clear;
        controller->subLayers.emplace_back(ScreensBuilder::Finish(layer));
    }
    ScreensBuilder::Finish(controller);
    int i = 0;
    // Pairs pages with children by index, which holds because the node has had nothing but its
    // layers added, in the same order. The controller's size is passed on as the box, so a layer
    // in a page can stand pieces against the page's edges.
    for (const Value page : r.Member(j, "children"))
        r.Children(r.Member(page, "children"), n->child(i++), controller->size);
    return n;
}

// Slots a squad or an artifact is dragged between: its slots are its children; a drag ends on the slots of the
// panel at "targets".
Node* DragPanel(LayoutReader& r, const Value& j, Node* parent)
{
    Node* n = ScreensBuilder::MakeNode(r.Text(j, "name", "Panel"), parent, r.At(j));
    auto* panel = n->AddComponent<ui::UIDraggablePanel>();
    panel->size = r.Size(j);
    panel->draggableArea.center = Vector3(r.Size(j, "areaCentre"), 0.0f);
    panel->draggableArea.extents = Vector3(r.Size(j, "area"), 0.0f);
    r.Children(r.Member(j, "children"), n);
    // Only direct children are gathered, yet slots inside a row or a grid are found too, because
    // containers make their children directly under the panel. Slots inside a group are not.
    panel->slots = ElementsOf<ui::UIDraggableSlot>(n);
    // The other panel may stand later in the layout, so its slots are copied in the callback
    // rather than here.
    if (const std::string targets = r.Text(j, "targets"); !targets.empty())
        r.links().Of(n).LinkWith<ui::UIDraggablePanel, ui::UIDraggablePanel>(
            "targets", targets,
            [](ui::UIDraggablePanel& self, ui::UIDraggablePanel* other) { self.targets = other->slots; });
    return ScreensBuilder::Finish(panel)->node();
}

// A scroll's button: its frame, the scroll's icon, its name under it and the count at the corner
// (parts/ScrollButton).
Node* ScrollButton(LayoutReader& r, const Value& j, Node* parent)
{
    Node* n = ScreensBuilder::MakeNode(r.Text(j, "name", "Scroll"), parent, r.At(j));
    const Vector2 size = r.Size(j);
    auto* look = n->AddComponent<ui::UIScrollButtonView>();
    look->elementTransform = n;
    // The part's pieces become children of this node, and the button's size is the box their
    // anchors hang from.
    r.Part(j, "ScrollButton", n, size, *look);
    auto* button = n->AddComponent<ui::UIButton>();
    button->size = size;
    button->view = look;
    return ScreensBuilder::Finish(button)->node();
}

// A skill's button: its frame, the skill's icon at the left, its name over its level (parts/SkillButton).
Node* SkillButton(LayoutReader& r, const Value& j, Node* parent)
{
    Node* n = ScreensBuilder::MakeNode(r.Text(j, "name", "Skill"), parent, r.At(j));
    const Vector2 size = r.Size(j);
    auto* look = n->AddComponent<ui::UISkillButtonView>();
    look->elementTransform = n;
    r.Part(j, "SkillButton", n, size, *look);
    auto* button = n->AddComponent<ui::UIButton>();
    button->size = size;
    button->view = look;
    return ScreensBuilder::Finish(button)->node();
}

// A skill offered on promotion: a tab with the skill's icon over its name and level (parts/SkillTab).
Node* SkillTab(LayoutReader& r, const Value& j, Node* parent)
{
    Node* n = ScreensBuilder::MakeNode(r.Text(j, "name", "Skill"), parent, r.At(j));
    const Vector2 size = r.Size(j);
    auto* look = n->AddComponent<ui::UISkillTabView>();
    r.Part(j, "SkillTab", n, size, *look);
    auto* tab = n->AddComponent<ui::UITabButton>();
    tab->size = size;
    tab->view = look;
    return ScreensBuilder::Finish(tab)->node();
}

// A bar's fill, cut from its left edge: its node stands at the bar's centre.
Node* ProgressFill(LayoutReader& r, const Value& j, Node* parent)
{
    Node* n = ScreensBuilder::MakeNode(r.Text(j, "name", "Fill"), parent, r.At(j));
    n->AddComponent<platform::MeshFilter>();
    const std::string name = r.Text(j, "sprite");
    const ui::UISkinSprite* sprite = r.builder().skinOf() ? r.builder().skinOf()->Find(name) : nullptr;
    // A missing sprite, or no skin at all, is reported, and the bar is still made with a stand-by
    // texture, so that names bound to it resolve.
    if (!sprite)
        r.Fail("the skin has no sprite '" + name + "'");
    n->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(
        r.builder().MaterialOf(sprite ? sprite->texture : "ui/skin"));
    auto* editor = n->AddComponent<foundation::MutablePlaneEditor>();
    editor->sizeSource = r.Size(j);
    // The skin's fills are near white, for a bar to tint.
    if (Value tint; j.Find("color", tint))
        editor->colorSource = r.Colour(j, "color", L::kInk);
    if (sprite)
        editor->uvSource = sprite->uv;
    auto* bar = n->AddComponent<ui::UILinearProgressBar>();
    // Without a "value" the component's own starting progress stays.
    bar->progressValue = r.Number(j, "value", bar->progressValue);
    return ScreensBuilder::Finish(bar)->node();
}

// Rivets on a lattice over the parent's area, kept off its buttons' faces (the sprite leaves "margin" clear round a
// face) and off the rows of text across it ("rows": [bottom, top] each), whose texts change their widths.
Node* Rivets(LayoutReader& r, const Value& j, Node* parent)
{
    struct Area
    {
        Vector2 lo, hi;
        // The comparisons are strict, so areas that only touch do not overlap and a rivet may sit
        // right against a row of text.
        bool Overlaps(const Area& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
    };
    const Vector2 area = r.Size(j, "area");
    const float half = area.x * 0.5f;
    std::vector<Area> taken;
    for (const Value row : r.Member(j, "rows")) {
        Vector2 span(0.0f);
        if (!ReadLayoutValue(row, span))
            r.Fail("rows: expected [bottom, top] each");
        // A row blocks the full width of the area, since its texts can grow to either side.
        taken.push_back({{-half, span.x}, {half, span.y}});
    }
    const float margin = r.Number(j, "margin");
    // Only buttons already made under the parent are seen, so the rivets have to come after them
    // in the layout. Buttons nested deeper are not looked at.
    for (int i = 0; i < parent->childCount(); ++i)
        if (const auto* button = parent->child(i)->GetComponent<ui::UIButton>()) {
            const Vector2 at(parent->child(i)->localPosition());
            // Half the button's size, less the margin on each side: 200 by 60 with margin 8 blocks
            // 92 by 22 either way from its middle.
            const Vector2 face = button->size * 0.5f - Vector2(margin);
            taken.push_back({at - face, at + face});
        }
    Node* n = r.builder().Group(parent, r.Text(j, "name", "Rivets"), r.At(j))->node();
    const float step = r.Number(j, "step", 64.0f);
    const Vector2 rivet = r.Size(j);
    // Only whole steps count. An area 300 wide with step 64 gets 4 columns, at x = -118, -54, 10
    // and 74, and the 44 left over stay empty at the right. The rows leave their remainder at the
    // top.
    const int columns = static_cast<int>(area.x / step);
    const int rows = static_cast<int>(area.y / step);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const Vector2 at((static_cast<float>(column) + 0.5f) * step - half,
                             (static_cast<float>(row) + 0.5f) * step - area.y * 0.5f);
            const Area one{at - rivet * 0.5f, at + rivet * 0.5f};
            // A rivet that would overlap a taken area at all is left out, not moved, so the others
            // keep their lattice.
            if (std::none_of(taken.begin(), taken.end(), [&](const Area& a) { return a.Overlaps(one); }))
                r.builder().Picture(r.Text(j, "sprite"), n, Vector3(at, 0.0f), rivet);
        }
    return n;
}

} // namespace

// Gives Arrange the signature of the table below, where the five container kinds share it; Arrange
// tells them apart by reading "kind" again.
LayoutReader::Node* LayoutReader::Container(LayoutReader& r, const Value& j, Node* parent)
{
    return r.Arrange(j, parent);
}

const std::map<std::string, LayoutReader::Kind, std::less<>>& LayoutReader::Kinds()
{
    // Built on the first call and shared by later ones. A container kind added here needs its name
    // in Arranging too, or Extent cannot measure it.
    static const std::map<std::string, Kind, std::less<>> kinds = {
        {"picture", Picture},
        {"texture", Texture},
        {"shade", Shade},
        {"label", Label},
        {"param", Param},
        {"textButton", TextButton},
        {"iconButton", IconButton},
        {"purchaseButton", PurchaseButton},
        {"tab", Tab},
        {"unitSlot", UnitSlot},
        {"wordSlot", WordSlot},
        {"squadSlot", SquadSlot},
        {"dragSlot", DragSlot},
        {"creaturePreview", CreaturePreview},
        {"itemIcon", ItemIcon},
        {"gold", Gold},
        {"group", Group},
        {"node", Plain},
        {"indicator", Indicator},
        {"pageDots", PageDots},
        {"pages", Pages},
        {"dragPanel", DragPanel},
        {"scrollButton", ScrollButton},
        {"skillButton", SkillButton},
        {"skillTab", SkillTab},
        {"progressFill", ProgressFill},
        {"rivets", Rivets},
        {"row", Container},
        {"column", Container},
        {"grid", Container},
        {"stack", Container},
        {"layer", Container},
    };
    return kinds;
}

// Reads a layout whose root is a single piece and wakes it last. The top node is held asleep while
// it is made, then the links are finished, then the caller's hook runs, and only then is it
// activated, so its components wake with their references in place. Returns null when the file
// does not load or the root cannot be made.
platform::Node* ScreensBuilder::ReadPart(const std::string& layout, Node* parent,
                                         const std::function<void(Node*)>& beforeWaking)
{
    const std::string source = "layouts/" + layout;
    std::shared_ptr<const platform::json::Document> document;
    platform::LoadResult found = platform::Resources::LoadJson(source, document);
    Node* made = nullptr;
    if (document) {
        ui::UIBuilder links(rootNode);
        // The reader adds its errors to the result of the load, so one report covers both.
        LayoutReader reader(*this, links, source, found);
        reader.HoldTop();
        reader.OpenNames();
        made = reader.Make(document->root(), parent);
        reader.CloseNames();
        found.Add(links.Finish());
        if (made && beforeWaking)
            beforeWaking(made);
        if (made)
            made->SetActive(true);
    }
    Report(found);
    return made;
}

void ScreensBuilder::UseInterface(Node* root)
{
    // The linkers in ReadPart and ReadContent are built on this root, so it has to be set before
    // either is called.
    rootNode = root;
    manager = root->GetComponent<ui::UIManager>();
    statesController = root->GetComponent<ui::UIStatesController>();
    // Added only when absent, so calling this again on the same root keeps the problems already
    // gathered.
    if (!root->GetComponent<LayoutReport>())
        root->AddComponent<LayoutReport>();
}

ScreensBuilder::ScreenFrame ScreensBuilder::ReadFrame(const std::string& layout)
{
    ScreenFrame frame;
    frame.source = "layouts/" + layout;
    Report(platform::Resources::LoadJson(frame.source, frame.document));
    return FrameOf(std::move(frame));
}

ScreensBuilder::ScreenFrame ScreensBuilder::ParseFrame(std::string_view text, const std::string& source)
{
    ScreenFrame frame;
    frame.source = source;
    auto document = std::make_shared<platform::json::Document>();
    // On a parse error the document stays null, and both FrameOf and ReadContent then return
    // without doing anything.
    if (std::string error; !document->Parse(text, error))
        Report(LoadError{source, {}, error});
    else
        frame.document = std::move(document);
    return FrameOf(std::move(frame));
}

// Reads the keys that describe the screen itself, ahead of its contents, which ReadContent reads
// later from the same document. A missing or misshapen key leaves the frame's default, and only
// the latter is reported.
ScreensBuilder::ScreenFrame ScreensBuilder::FrameOf(ScreenFrame frame)
{
    if (!frame.document)
        return frame;
    const Value root = frame.document->root();
    auto read = [&](const char* name, auto& field) {
        if (Value v; root.Find(name, v) && !ReadLayoutValue(v, field))
            Report(LoadError{frame.source, name, "a value of the wrong shape"});
    };
    read("depth", frame.depth);
    read("size", frame.size);
    read("clear", frame.clear);
    read("at", frame.at);
    return frame;
}

// Fills a screen's node from the document its frame holds. The order matters: children declare
// their names, fill binds them while the scope is still open, and the links are finished once the
// tree is complete.
void ScreensBuilder::ReadContent(const ScreenFrame& frame, Node* screen,
                                 const std::function<void(LayoutReader&, const platform::json::Value&)>& fill)
{
    if (!frame.document)
        return;
    platform::LoadResult found;
    ui::UIBuilder links(rootNode);
    LayoutReader reader(*this, links, frame.source, found);
    const Value root = frame.document->root();
    // The root is not a node read by Make, so nothing records which of its keys were used. That is
    // why the keys allowed are listed by hand below; a new key for screens has to be added there
    // as well.
    reader.Anchors(root, screen);
    // The frame's own keys are read by FrameOf; any other is a slip of the pen.
    if (root.IsObject())
        for (const auto& [key, v] : root.members())
            if (key != "depth" && key != "size" && key != "clear" && key != "at" && key != "anchors" &&
                key != "children" && key != "values" && key != "bind")
                found.Add(LoadError{frame.source, {}, "no such key '" + std::string(key) + "' for a screen"});
    reader.OpenNames();
    reader.Children(reader.Member(root, "children"), screen);
    fill(reader, root);
    reader.CloseNames();
    found.Add(links.Finish());
    Report(found);
}

// A result without errors is dropped at once. Otherwise it goes to the log, to the builder's own
// list and, when a root is set and carries the component, to the report on that root.
void ScreensBuilder::Report(const platform::LoadResult& found)
{
    if (found)
        return;
    platform::Log("Screens: " + found.ToString());
    layoutProblems.Add(found);
    if (rootNode)
        if (auto* report = rootNode->GetComponent<LayoutReport>())
            report->problems.Add(found);
}

} // namespace screens
