#pragma once

// Declares an interface tree a few lines per node: elements, the skin's pictures, texts, controls, controllers and
// their states, edge anchors and the references between them, written by path and resolved when the tree is done.
//
//     ui::UIBuilder b(rootNode, &kit);
//     auto panel = b.Add("Settings", {0.0f, 0.0f, 4.0f}).Picture("panels/dialog", {600.0f, 400.0f});
//     panel.Add("Close", {250.0f, 150.0f}).Button<ui::UIButton>("buttons/wide", {120.0f, 48.0f}, "Close", style);
//     b.Add("SettingsScreen").Controller<ui::UIScreen>({.view = "/Settings", .appear = "/Settings/Fade"});
//     b.Add("States").States({"/SettingsScreen"}, {{"SettingsScreen", {0}}});
//     if (platform::LoadResult done = b.Finish(); !done) ...
//
// Every node is made on the interface layer with its data written while the tree is inactive; Finish resolves the
// paths, checks the tree (CheckInterface), and only then activates it, so Awake and Start see the finished data.
// Problems name the node by its path from the builder's root and the field at fault.
//
// Paths are relative to the node that declares them, "A/B" a child's child and ".." a parent; a leading "/" starts
// at the builder's root. A name picks the first child of that name, "Label[2]" the third; a quoted name
// ("'panels/dialog'") is taken whole, slashes and all.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Font.h"
#include "platform/LoadResult.h"
#include "platform/Node.h"
#include "platform/Render.h"
#include "ui/RelativeLayout.h"
#include "ui/TextParser.h"
#include "ui/UIButtonView.h"
#include "ui/UIController.h"
#include "ui/UIFont.h"
#include "ui/UISkin.h"
#include "ui/UIStatesController.h"
#include "ui/UIView.h"

namespace ui {

// What pictures and texts are drawn with: the skin, the bitmap font and its material, and the text-mesh font.
class UIKit
{
public:
    // The skin "ui/skin", the grid font "fonts/DejaVuSansGrid" (its component on a node of its own under
    // fontParent, the scene root by default) and the mesh font "fonts/DejaVuSans". A part that fails is left empty
    // and named in the result; the rest loads.
    platform::LoadResult Load(platform::Node* fontParent = nullptr);

    std::shared_ptr<const UISkin> skin;
    platform::Ref<UIFont> font;
    std::shared_ptr<platform::Material> fontMaterial;
    std::shared_ptr<const platform::Font> meshFont;

    // One transparent material per skin texture, shared by every picture drawn from it.
    std::shared_ptr<platform::Material> MaterialOf(const std::string& texture);

private:
    std::map<std::string, std::shared_ptr<platform::Material>, std::less<>> materials;
};

// How a bitmap-font text is set. Sizes are interface units.
struct TextStyle
{
    float size = 20.0f;
    Color color = Color::White();
    TextParser::Alignment alignment = TextParser::Center;
    TextParser::Anchor anchor = TextParser::Middle;
    // Wraps words at this width; 0 keeps one line.
    float wrap = 0.0f;
};

// Paths to what a controller shows and plays; an empty path leaves the field empty.
struct ControllerLinks
{
    std::string view = {};
    std::string appear = {};
    std::string disappear = {};
};

class UIBuilder
{
    struct Pending;

public:
    class Element
    {
    public:
        platform::Node* node() const { return target; }

        // A child on the interface layer at a local position (smaller z lies nearer the camera).
        Element Add(std::string name, Vector3 at = Vector3(0.0f)) const;
        Element Add(std::string name, Vector2 at, float z = 0.0f) const { return Add(std::move(name), Vector3(at, z)); }
        // A node declared before, by path; when there is none, an element without a node, of which only node() and
        // Get() may be used.
        Element Find(std::string_view path) const;

        // Component T on this node (the one there, or a new one) with its data written now.
        template <class T> const Element& With(const std::function<void(T&)>& data = {}) const
        {
            T* c = target->GetComponent<T>();
            if (!c)
                c = target->AddComponent<T>();
            if (data)
                data(*c);
            return *this;
        }
        template <class T> T* Get() const { return target ? target->GetComponent<T>() : nullptr; }

        // The skin's sprite drawn by the editor its cut needs (plain, nine- or three-slice) and a UIView; an empty
        // size draws it at its own size.
        const Element& Picture(std::string_view sprite, Vector2 size = Vector2(0.0f)) const;
        // A bitmap-font text (UITextRenderer).
        const Element& Text(std::string value, const TextStyle& style) const;
        // A text-mesh label (UIText), of the given character size.
        const Element& Label(std::string value, float characterSize, Color color) const;
        // A control of type T (UIButton, UITabButton, ...) of that hit size with a four-state look: the pictures
        // prefix + "/normal", "/pressed", "/disabled" and "/selected" as children, and the label over them.
        template <class T>
        const Element& Button(const std::string& prefix, Vector2 size, std::string label = {},
                              const TextStyle& style = {}) const
        {
            AddFourStateLook(prefix, size, std::move(label), style);
            return With<T>([this, size](T& control) {
                control.size = size;
                control.view = LookOf(target);
            });
        }

        // A tab of type T (UITabButton) of that hit size with the pictures prefix + "/normal" and "/selected" as
        // children and the label over them.
        template <class T>
        const Element& Tab(const std::string& prefix, Vector2 size, std::string label = {},
                           const TextStyle& style = {}) const
        {
            AddTabLook(prefix, size, std::move(label), style);
            return With<T>([this, size](T& control) {
                control.size = size;
                control.view = LookOf(target);
            });
        }

        // Fills a reference of component T on this node with the component the field holds on the node at path,
        // when the tree is done. A path that reaches no node, or a node without such a component, is a problem.
        template <class T, class C>
        const Element& Link(platform::Ref<C> T::*field, std::string fieldName, std::string path) const
        {
            owner->Defer(target, std::move(fieldName), [field, path = std::move(path)](Resolver& r) {
                if (C* found = r.Resolve<C>(path))
                    if (T* self = r.Self<T>())
                        self->*field = found;
            });
            return *this;
        }
        // The same through a setter, for a reference that is no plain member (an entry of an array).
        template <class T, class C>
        const Element& LinkWith(std::string fieldName, std::string path, std::function<void(T&, C*)> set) const
        {
            owner->Defer(target, std::move(fieldName), [set = std::move(set), path = std::move(path)](Resolver& r) {
                if (C* found = r.Resolve<C>(path))
                    if (T* self = r.Self<T>())
                        set(*self, found);
            });
            return *this;
        }
        // The same for a list: one entry per path, in order; the field is named with the index ("subButtons[2]").
        template <class T, class C>
        const Element& LinkList(std::vector<platform::Ref<C>> T::*field, std::string fieldName,
                                std::vector<std::string> paths) const
        {
            owner->Defer(target, std::move(fieldName), [field, paths = std::move(paths)](Resolver& r) {
                T* self = r.Self<T>();
                if (!self)
                    return;
                (self->*field).clear();
                for (size_t i = 0; i < paths.size(); ++i) {
                    r.Index(i);
                    (self->*field).emplace_back(r.Resolve<C>(paths[i]));
                }
            });
            return *this;
        }
        // A reference that must be set when the tree is done, because something waits on it (say what in why).
        template <class T, class C>
        const Element& Require(platform::Ref<C> T::*field, std::string fieldName, std::string why) const
        {
            owner->DeferCheck(target, std::move(fieldName), [field, why = std::move(why)](Resolver& r) {
                if (T* self = r.Self<T>(); self && !(self->*field))
                    r.Fail("empty, but " + why);
            });
            return *this;
        }

        // A controller of type T with its view and animations by path.
        template <class T = UIController>
        const Element& Controller(const ControllerLinks& links, const std::function<void(T&)>& data = {}) const
        {
            With<T>(data);
            if (!links.view.empty())
                Link(&T::view, "view", links.view);
            if (!links.appear.empty())
                Link(&T::appearAnimation, "appearAnimation", links.appear);
            if (!links.disappear.empty())
                Link(&T::disappearAnimation, "disappearAnimation", links.disappear);
            return *this;
        }
        // A states controller over the controllers at those paths.
        const Element& States(std::vector<std::string> controllers, std::vector<UIStatesController::State> states,
                              int32_t defaultStateIndex = 0, bool showAtStart = true) const;
        // A rule of this node's RelativeLayout; target is a path, empty for the screen's edge.
        const Element& Anchor(RelativeLayout::Rule::Alignment edge, float offset, std::string target = {},
                              RelativeLayout::Rule::OffsetType type = RelativeLayout::Rule::OffsetType::Units) const;

        // SetShow(value) on every element of this node, in the order they were added, once the tree is active: a
        // control passes it to its look.
        const Element& Shown(bool value) const;

    private:
        friend class UIBuilder;
        Element(UIBuilder* owner, platform::Node* target) : owner(owner), target(target) {}
        void AddFourStateLook(const std::string& prefix, Vector2 size, std::string label, const TextStyle& style) const;
        void AddTabLook(const std::string& prefix, Vector2 size, std::string label, const TextStyle& style) const;
        static UIButtonView* LookOf(platform::Node* n);

        UIBuilder* owner = nullptr;
        platform::Node* target = nullptr;
    };

    // Resolves one deferred entry: paths from its node, problems named after its node and field.
    class Resolver
    {
    public:
        template <class C> C* Resolve(std::string_view path)
        {
            platform::Node* n = owner->Follow(self, path);
            if (!n) {
                Fail("no node at '" + std::string(path) + "'");
                return nullptr;
            }
            C* c = n->GetComponent<C>();
            if (!c)
                Fail("'" + std::string(path) + "' has no component of the kind this field holds");
            return c;
        }
        template <class T> T* Self()
        {
            T* c = self ? self->GetComponent<T>() : nullptr;
            if (!c)
                Fail("the node has no component of the kind that has this field");
            return c;
        }
        // A node by a path from the entry's node; nullptr when there is none.
        platform::Node* Follow(std::string_view path) const { return owner->Follow(self, path); }
        void Index(size_t i) { index = static_cast<int>(i); }
        void Fail(std::string message);

    private:
        friend class UIBuilder;
        UIBuilder* owner = nullptr;
        platform::Node* self = nullptr;
        const std::string* field = nullptr;
        int index = -1;
        platform::LoadResult* result = nullptr;
    };

    // Declares under root, which is left as it is. The kit is needed for pictures and texts only.
    explicit UIBuilder(platform::Node* root, UIKit* kit = nullptr);
    UIBuilder(const UIBuilder&) = delete;
    UIBuilder& operator=(const UIBuilder&) = delete;
    ~UIBuilder();

    // A node right under the root; it stays inactive until Finish.
    Element Add(std::string name, Vector3 at = Vector3(0.0f));
    Element Add(std::string name, Vector2 at, float z = 0.0f) { return Add(std::move(name), Vector3(at, z)); }
    // As Element::Find, from the root.
    Element Find(std::string_view path) { return Element(this, Follow(root, path)); }
    // A node made some other way under the root, to declare references on.
    Element Of(platform::Node* n) { return Element(this, n); }

    // Resolves every path in the order declared, runs the requirements and CheckInterface over what was declared,
    // then activates it. The tree is activated whatever was found, with the failed references left empty.
    platform::LoadResult Finish();

    // A node's path below the builder's root: "Settings/Close".
    std::string PathOf(const platform::Node* n) const;

private:
    friend class Element;
    friend class Resolver;
    void Defer(platform::Node* n, std::string field, std::function<void(Resolver&)> resolve);
    void DeferCheck(platform::Node* n, std::string field, std::function<void(Resolver&)> check);
    platform::Node* Follow(platform::Node* from, std::string_view path) const;

    struct Pending
    {
        platform::Ref<platform::Node> node;
        std::string field;
        std::function<void(Resolver&)> run;
    };

    platform::Node* root;
    UIKit* kit;
    std::vector<platform::Ref<platform::Node>> tops;
    std::vector<Pending> links;
    std::vector<Pending> checks;
    std::vector<std::pair<platform::Ref<platform::Node>, bool>> shows;
    bool finished = false;
};

// The checks a scene's interface must pass before it runs, over root and everything under it, active or not: every
// states controller has no empty controller entry, state indexes inside its list and a default state that exists;
// where it lists screens, each state is named like one of its screens and each of its screens has a state of its
// name (UIScreen::Show finds its state by its node's name). Each problem names the node by its path from root and
// the field ("states[2].name").
platform::LoadResult CheckInterface(platform::Node* root);

} // namespace ui
