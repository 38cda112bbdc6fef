#pragma once

// Reads a screen's layout, assets/layouts/<Screen>.json, into nodes made of the screens' pieces:
//
//     {"depth": 5, "values": {"backgroundBorder": 120},
//      "children": [{"kind": "shade"},
//                   {"kind": "picture", "name": "Panel", "sprite": "panels/dialog", "z": 1, "size": [600, 300]},
//                   {"kind": "textButton", "name": "Ok", "at": [0, -100], "z": 2}],
//      "bind": {"doneButton": "Ok", "backgroundEditor": "Panel"}}
//
// A node's "at" is its place in its parent, "z" how many steps nearer the camera it stands (a third number in "at"
// sets its depth outright instead), "name" names it (the node made takes the name), and "children" are made under it
// in order. Containers make no node: they place their children under their own parent. A "row" or a "column" puts
// its children's boxes (their "size", or the container's "cell", or for a container the room its children take) end
// to end with "spacing" between, or a child's own "margin" before it, centred on its place, or at the "start" or
// "end" ("align") of its "size" inside its "padding"; a child's "fill" weight shares the room left. A "grid" does the
// same in "columns", left to right then down. A "stack" draws each child a step nearer than the one before, or at the
// step its "z" names; a "layer" holds several children at one step. A layer or a stack spans its "size", else the
// layer, stack or page it stands in (unless put at one of its edges), else its largest child; a child naming an "edge"
// ("top", "bottom left"...) stands with its box against that edge, its "margin" (a number, or [x, y]; else the
// container's "padding") inside it, and a child with no box (a label) has its middle there. A child's own "at" and "z"
// count from where its container puts it. The screen binds its fields to nodes by their names (ScreenFields.h).
// {"include": "DialogFrame"} splices the children of another layout in its place, so that screens sharing a part share
// its file. A layout is bounded: kMaxNodes nodes in all, includes included, kMaxIncludes includes read and
// kMaxIncludeDepth of them nested, and none of a layout that is being read already; past a bound the rest is not read,
// and the problem names the file. The kinds are the screens' pieces (ScreensBuilder), listed in LayoutReader.cpp's
// table; labels take their height and ink by the house's names ("title", "body", "small"; "ink", "dimInk", "gold",
// "green", "red") or as numbers. A "node" may carry a component the reader knows by name ("component": "UISlider") with
// that component's own "values" and "bind", which see the names declared under it. A key a node's kind does not read is
// refused. Problems name the layout, the node's path from the screen and what is wrong.
//
// Some pieces draw their insides from a part layout of their own, assets/layouts/parts/<Part>.json, read into the
// piece's node:
//
//     {"arguments": {"size": 0, "icon": ""},
//      "children": [{"kind": "picture", "name": "Frame", "sprite": "slots/scroll", "size": "$size"},
//                   {"kind": "picture", "name": "Icon", "sprite": "$icon", "size": "$size * 0.7", "z": 1},
//                   {"kind": "label", "name": "Count", "anchors": [{"edge": "right", "offset": 10}]}],
//      "bind": {"backgroundView": "Frame", "iconView": "Icon", "countText": "Count"}}
//
// "arguments" are the keys the piece passes, with the part's defaults; "$icon" stands for the piece's "icon" and
// "$size * 0.7" for a multiple of a number or a size. A part's anchors hang its nodes off the edges of the piece's
// own size, inwards by the offset, and its "bind" fills the piece's look; its names are seen by no screen.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Json.h"
#include "platform/LoadResult.h"
#include "platform/Maths.h"
#include "platform/Node.h"
#include "screens/ScreenFields.h"
#include "ui/RelativeLayout.h"
#include "ui/UIBuilder.h"

namespace screens {

class ScreensBuilder;

class LayoutReader
{
public:
    using Value = platform::json::Value;
    using Node = platform::Node;

    // Far above what any screen makes: the largest reads a few hundred nodes.
    static constexpr int kMaxNodes = 20000;
    static constexpr int kMaxIncludes = 256;
    static constexpr int kMaxIncludeDepth = 8;

    // Anchors' targets are declared on links, whose Finish resolves them.
    LayoutReader(ScreensBuilder& builder, ui::UIBuilder& links, std::string source, platform::LoadResult& result);

    // Makes the nodes the list declares under parent, in order; a layer or a stack among them with no size of its own
    // stands in box (a page's), for its children's edges.
    void Children(const Value& list, Node* parent, platform::Vector2 box = platform::Vector2(0.0f));
    // One node (with its children) under parent; nullptr when its kind is unknown.
    Node* Make(const Value& j, Node* parent);
    // Fills the fields of target (a screen or a component on node) from j's "values" and "bind", by the names
    // declared since the matching OpenNames; owner names it in the problems.
    template <class T> void Fill(const Value& j, T& target, const std::string& owner)
    {
        FieldFiller filler = Filler(j, target.node(), owner);
        if constexpr (requires { target.fields(filler); })
            target.fields(filler);
        filler.Finish();
    }
    // The names declared from here on are seen by the next Fill, and by every Fill still open.
    void OpenNames();
    void CloseNames();

    // The node's edge anchors: "anchors": [{"edge": "right", "offset": 128, "target": path}], a RelativeLayout's
    // rules, from the screen's edge when there is no target. Every piece reads its own once it is made.
    void Anchors(const Value& j, Node* n);
    // The node's place: "at" and "z", and where a container places it.
    platform::Vector3 At(const Value& j);
    // A member of j read as its type; fallback when absent, a problem when of the wrong shape.
    float Number(const Value& j, std::string_view name, float fallback = 0.0f);
    platform::Vector2 Size(const Value& j, std::string_view name = "size",
                           platform::Vector2 fallback = platform::Vector2(0.0f));
    std::string Text(const Value& j, std::string_view name, std::string fallback = {});
    platform::Color Colour(const Value& j, std::string_view name, platform::Color fallback);
    // A text height: a number or "title", "body", "small".
    float Height(const Value& j, std::string_view name, float fallback);
    bool Flag(const Value& j, std::string_view name, bool fallback = false);
    // Any member, null when absent.
    Value Member(const Value& j, std::string_view name);

    // Reads the part layout assets/layouts/parts/<part>.json into n, the node of the piece j declares, and fills
    // look's fields from the part's "bind". The part's "arguments" are the keys of j it takes, with their defaults:
    // "$key" in the part stands for the piece's value ("$size", "$icon"), "$key * k" for k times a number or a size.
    // A part's names are its own, and its anchors hang off the edges of box, the piece's size, as it is read.
    template <class T> void Part(const Value& j, const std::string& part, Node* n, platform::Vector2 box, T& look)
    {
        if (const Value root = OpenPart(j, part, n, box); !root.IsNull())
            Fill(root, look, linker.PathOf(n));
        ClosePart();
    }

    // The node read first is left asleep, for whoever reads it to wake once its references are resolved.
    void HoldTop() { holdTop = true; }
    bool holdsTop() const { return holdTop; }
    // How many nodes deep the node being read stands, 1 for the first.
    size_t depth() const { return path.size(); }

    void Fail(std::string message);
    ScreensBuilder& builder() { return b; }
    ui::UIBuilder& links() { return linker; }

private:
    using Kind = std::function<Node*(LayoutReader&, const Value&, Node* parent)>;
    template <class T> T Read(const Value& j, std::string_view name, T fallback, std::string_view expected);
    static const std::map<std::string, Kind, std::less<>>& Kinds();
    static Node* Container(LayoutReader& r, const Value& j, Node* parent);
    FieldFiller Filler(const Value& j, Node* self, const std::string& owner);
    // Marks a member of j as read, for the check of the keys its kind does not read.
    void Note(const Value& j, std::string_view name);
    void Declare(const std::string& name, Node* n);
    // An anchor's edge.
    ui::RelativeLayout::Rule::Alignment Edge(const Value& anchor);
    // Reads a part's nodes into n, returning the part as read with the piece's arguments put in.
    Value OpenPart(const Value& j, const std::string& part, Node* n, platform::Vector2 box);
    void ClosePart();

    ScreensBuilder& b;
    ui::UIBuilder& linker;
    std::string source;
    platform::LoadResult& result;
    // The names of the nodes being read, for the problems' paths.
    std::vector<std::string> path;
    // The layouts being read, outermost first.
    std::vector<std::string> reading;
    // The nodes being read, innermost last, with the members their kinds read so far.
    struct Reading
    {
        const Value* node;
        std::vector<std::string> read;
        // Where a container placed the node: x and y in units, z in steps nearer the camera.
        platform::Vector3 place;
        // A stack's child: its "z" is the step the stack placed it at.
        bool stepped = false;
        // The box a layer, a stack or a page around the node gives it, for a layer or a stack without a size.
        platform::Vector2 box{0.0f};
    };
    std::vector<Reading> nodesReading;
    // The names declared for each Fill still open, outermost first.
    std::vector<LayoutNames> scopes;
    // The place the next node made takes from its container.
    platform::Vector3 nextPlace{0.0f};
    platform::Vector2 nextBox{0.0f};
    // The keys of the next node made that its container reads.
    std::vector<std::string> nextRead;
    bool nextStepped = false;
    // The nodes made by each container being read, innermost last.
    std::vector<std::vector<Node*>> madeHere;
    // Places a row's, a column's, a grid's, a stack's or a layer's children under parent.
    Node* Arrange(const Value& j, Node* parent);
    int includesRead = 0;
    int nodesMade = 0;
    bool overBound = false; // a bound was passed: nothing more is read
    // Fails once, when a bound is first passed.
    void OverBound(const std::string& message);
    bool holdTop = false;
    // The parts being read, innermost last, with what they set aside of the layout around them.
    struct PartReading
    {
        std::shared_ptr<platform::json::Document> document;
        std::string outerSource;
        std::vector<LayoutNames> outerScopes;
        std::vector<std::vector<Node*>> outerMade;
        platform::Vector2 box;
    };
    std::vector<PartReading> parts;
};

// On an interface root: every problem of the layouts read under it, for whoever checks the interface before it runs.
class LayoutReport : public platform::Component
{
    PLATFORM_COMPONENT(LayoutReport)
public:
    platform::LoadResult problems;
};

// The components a layout's "node" may carry by name: each is added to the node and filled by its fields.
struct LayoutComponent
{
    std::function<void(platform::Node*)> add;
    std::function<void(LayoutReader&, const platform::json::Value&, platform::Node*)> fill;
};
const std::map<std::string, LayoutComponent, std::less<>>& LayoutComponents();

} // namespace screens
