/*
 * Builds a scene with four pages of widgets behind tabs, showing controls in different states.
 * BuildUiGalleryScene makes two cameras and the root, loads the skin, and has one Declare function
 * per page describe nodes, components and links through the builder. A GalleryStart component,
 * added last, then finds the parts by path, fills in their values, opens the dialogs and attaches
 * handlers. Node names therefore tie the two halves together: a part whose node is renamed on one
 * side only keeps its declared look. Problems from the skin and the builder gather in one shared
 * result, which UiGalleryProblems exposes.
 */
#include "content/UiGalleryScene.h"

#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/MeshEditor.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Numbers.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "ui/DynamicCircleBar.h"
#include "ui/DynamicLinearBar.h"
#include "ui/DynamicMenu.h"
#include "ui/UIBuilder.h"
#include "ui/UIButton.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIDetailsDialog.h"
#include "ui/UIDynamicBackground.h"
#include "ui/UILabelsBar.h"
#include "ui/UILinearProgressBar.h"
#include "ui/UIManager.h"
#include "ui/UIMessageDialog.h"
#include "ui/UIPageIndicator.h"
#include "ui/UIParamFieldsBar.h"
#include "ui/UIPointerLabel.h"
#include "ui/UIReportDialog.h"
#include "ui/UIResourcesBar.h"
#include "ui/UIScreen.h"
#include "ui/UISlider.h"
#include "ui/UITabButton.h"
#include "ui/UITextRenderer.h"
#include "ui/UITimeBar.h"
#include "ui/UIUnitSlotView.h"

namespace content {

using namespace platform;
using L = UiGalleryLayout;
using Element = ui::UIBuilder::Element;

namespace {

constexpr Color kInk{0.96f, 0.92f, 0.80f, 1.0f};
constexpr Color kDimInk{0.80f, 0.74f, 0.60f, 1.0f};
const ui::TextStyle kLabel{.size = 22.0f, .color = kInk};
const ui::TextStyle kNote{.size = 18.0f, .color = kDimInk};
constexpr float kMeshText = 7.0f;
constexpr Color kRingFill{0.95f, 0.76f, 0.25f, 1.0f};
constexpr Color kRingSpent{0.22f, 0.24f, 0.30f, 1.0f};

// One result for the whole program, created on first use. BuildUiGalleryScene assigns it afresh
// and then adds to it, so it describes the latest build.
LoadResult& Problems()
{
    static LoadResult problems;
    return problems;
}

// A page of the gallery: a clear layer for the controls on it, and its own screen. Hiding it switches its content
// off altogether rather than by render layer, since its controls keep the layers their looks chose.
class GalleryPage : public ui::UILayer
{
    PLATFORM_COMPONENT(GalleryPage)
public:
    // The order is mirrored: children are switched on before the base class shows the layer and
    // off after it has hidden it, so the base class finds them active both times.
    void SetShow(bool value) override
    {
        if (value)
            SetContentActive(true);
        UILayer::SetShow(value);
        if (!value)
            SetContentActive(false);
    }

private:
    // Only the direct children are switched, which takes their subtrees along; the page node
    // itself stays as it is and can be shown again.
    void SetContentActive(bool value)
    {
        for (int i = 0; i < node()->childCount(); ++i)
            node()->child(i)->SetActive(value);
    }
};

// Adds an empty page under the root, at the common control depth. The pages lie on top of one
// another at the same place, so they are meant to be shown one at a time.
Element Page(ui::UIBuilder& b, const char* name)
{
    auto page = b.Add(name, Vector3(0.0f, 0.0f, L::kControlDepth));
    page.With<GalleryPage>([](GalleryPage& layer) {
        layer.size = Vector2(1136.0f, 640.0f);
        layer.clear = true;
    });
    page.Controller<ui::UIScreen>({.view = "."});
    return page;
}

// A quad of a skin sprite that a component other than a picture's editor shapes: the mesh holder, the renderer in
// the sprite's material, and the editor E cut to the sprite.
template <class E> const Element& Quad(ui::UIKit& kit, const Element& e, const char* sprite, Vector2 size)
{
    // The sprite may be missing, with no skin loaded or an unknown name. The quad then keeps its
    // size, uses the "ui/skin" material and leaves the editor's uvSource alone.
    const ui::UISkinSprite* s = kit.skin ? kit.skin->Find(sprite) : nullptr;
    e.With<MeshFilter>();
    e.With<MeshRenderer>([&](MeshRenderer& r) { r.SetSharedMaterial(kit.MaterialOf(s ? s->texture : "ui/skin")); });
    // The result of With is returned so that a caller can chain further components onto the same
    // node, as the progress bars do.
    return e.With<E>([&](E& editor) {
        editor.sizeSource = size;
        if (s)
            editor.uvSource = s->uv;
    });
}

// A mesh drawn in its vertex colours alone.
const Element& Coloured(const Element& e)
{
    // A new material for each call, without a texture; the bars supply the colours through
    // firstColor and secondColor.
    auto plain = std::make_shared<Material>("Unlit/Transparent");
    e.With<MeshFilter>();
    return e.With<MeshRenderer>([&](MeshRenderer& r) { r.SetSharedMaterial(plain); });
}

// Declares buttons, a slider, slot frames, icons and a wrapped text. The four buttons start out
// alike; GalleryStart later counts the clicks on the first and puts the others in the state their
// names tell.
void DeclareControls(ui::UIBuilder& b)
{
    auto page = Page(b, "Controls");
    // These texts serve as captions and, with " Button" added, as the node names GalleryStart
    // looks up: "Press me Button" and so on.
    const char* buttons[] = {"Press me", "Pressed", "Disabled", "Selected"};
    for (int i = 0; i < 4; ++i)
        page.Add(std::string(buttons[i]) + " Button", L::Button(i))
            .Button<ui::UIButton>("buttons/wide", L::kButtonSize, buttons[i], kLabel)
            .Shown(true);
    page.Add("Clicks", L::Button(0) + Vector2(0.0f, -48.0f), 1.0f).Text("Clicks: 0", kNote);

    // A slider of eleven steps with its value beside it.
    auto slider = page.Add("Slider", Vector2(-100.0f, L::kControlRow));
    // A larger z lies further from the camera, so the track at 0.5 is behind the knob at -0.5.
    slider.Add("Track", Vector3(0.0f, 0.0f, 0.5f)).Picture("sliders/track", Vector2(360.0f, 24.0f));
    slider.Add("Knob", Vector3(0.0f, 0.0f, -0.5f)).Picture("sliders/knob");
    page.Add("Slider Value", Vector2(120.0f, L::kControlRow - 8.0f)).Label("", kMeshText, kInk);
    slider.With<ui::UISlider>([](ui::UISlider& s) {
        s.size = Vector2(380.0f, 56.0f);
        s.length = 330.0f;
        s.minValue = 0;
        s.maxValue = 10;
    });
    // The number sits beside the slider, not under it, so its link path climbs to the page with
    // "..".
    slider.Link(&ui::UISlider::slider, "slider", "Knob").Link(&ui::UISlider::label, "label", "../Slider Value");
    page.Add("Slider Note", Vector2(330.0f, L::kControlRow), 1.0f).Text("Drag the knob", kNote);

    // Slot frames, each with what it holds.
    const char* slots[][2] = {{"slots/unit", "skills/Attack"},
                              {"slots/item", "artifacts/IronHelm"},
                              {"slots/inventory", "artifacts/Longsword"},
                              {"slots/skill", "skills/Knowledge"},
                              {"slots/scroll", "scrolls/Fireball"},
                              {"slots/focus", ""}};
    for (int i = 0; i < 6; ++i) {
        // Six frames 120 apart have their centres at x from -400 to 200. Each node takes its
        // sprite's name, and the slash in it keeps the node out of reach of At.
        auto slot = page.Add(slots[i][0], Vector2(-400.0f + 120.0f * static_cast<float>(i), L::kSlotRow), 1.0f)
                        .Picture(slots[i][0], Vector2(96.0f));
        if (*slots[i][1])
            slot.Add("Content", Vector3(0.0f, 0.0f, -0.5f)).Picture(slots[i][1], Vector2(64.0f));
    }
    const char* icons[] = {"icons/gold",       "buffs/Armor",       "buffs/Haste",   "buffs/Poison",   "buffs/Sleep",
                           "buffs/Slow",       "controls/Hero",     "controls/Map",  "controls/Find",  "controls/Dig",
                           "controls/Menu",    "controls/Settings", "icons/soundOn", "icons/soundOff", "commands/Magic",
                           "commands/Defence", "flags/English",     "flags/Russian"};
    // Eighteen icons 56 apart run from -475 to 477, about centred. The page reaches 568 to each
    // side, so a nineteenth at 533 would still fit and a twentieth at 589 would not.
    for (int i = 0; i < static_cast<int>(std::size(icons)); ++i)
        page.Add(icons[i], Vector2(-475.0f + 56.0f * static_cast<float>(i), L::kIconRow), 1.0f)
            .Picture(icons[i], Vector2(44.0f));
    page.Add("Separator", Vector2(0.0f, L::kIconRow - 34.0f), 1.0f)
        .Picture("separators/horizontal", Vector2(960.0f, 6.0f));
    page.Add("Text", Vector2(0.0f, L::kTextRow), 1.0f)
        .Text("Bitmap text wraps at its box and keeps both alphabets: Съешь же ещё этих мягких французских булок.#"
              "A hash sign breaks the line.",
              {.size = 17.0f, .color = kDimInk, .wrap = 960.0f});
}

// Declares three progress bars, three rings, a segmented strip and a date display. Geometry and
// colours are set here, the progress values in GalleryStart.
void DeclareBars(ui::UIBuilder& b, ui::UIKit& kit)
{
    auto page = Page(b, "Bars");
    for (int i = 0; i < 3; ++i) {
        // The bare name goes to the fill, which carries the bar component; frame and text have
        // longer names, so a search for "Progress 0" finds the bar.
        const std::string name = "Progress " + std::to_string(i);
        // The frame lies at z 1 and the fill at 0.5, in front of it. The fill is 12 narrower and
        // 10 lower than the frame, which leaves a margin of 6 at the sides and 5 above and below.
        page.Add(name + " Frame", L::Progress(i), 1.0f).Picture("progress/frame", L::kProgressSize);
        Quad<foundation::MutablePlaneEditor>(kit, page.Add(name, L::Progress(i), 0.5f), "progress/fill",
                                             L::kProgressSize - Vector2(12.0f, 10.0f))
            .With<ui::UILinearProgressBar>();
        // The figure comes from the same kProgress array that GalleryStart passes to SetProgress,
        // so text and bar agree: 0.5 reads 50%.
        page.Add(name + " Value", L::Progress(i) + Vector2(190.0f, 2.0f), 1.0f)
            .Text(FormatInt(RoundToEvenInt(L::kProgress[i] * 100.0f)) + "%", kNote);
    }
    for (int i = 0; i < 3; ++i)
        Coloured(page.Add("Ring " + std::to_string(i), L::Ring(i)))
            .With<ui::DynamicCircleBar>([](ui::DynamicCircleBar& ring) {
                ring.radius = L::kRingRadius;
                ring.height = 12.0f;
                ring.segments = 48;
                ring.firstColor = kRingFill;
                ring.secondColor = kRingSpent;
            })
            .Link(&ui::DynamicCircleBar::barRenderer, "barRenderer", ".");
    Coloured(page.Add("Strip", L::kStrip)).With<ui::DynamicLinearBar>([](ui::DynamicLinearBar& strip) {
        strip.barSize = L::kStripSize;
        strip.segments = 12;
        strip.firstColor = kRingFill;
        strip.secondColor = kRingSpent;
    });
    page.Add("Strip Note", L::kStrip + Vector2(0.0f, -36.0f), 1.0f).Text("Segments recolour in place", kNote);

    auto dates = page.Add("Dates", L::kDates).With<ui::UITimeBar>();
    dates.Add("Day", Vector2(0.0f, 14.0f)).Label("", kMeshText, kInk);
    dates.Add("Days Left", Vector2(0.0f, -14.0f)).Label("", kMeshText, kDimInk);
    dates.Link(&ui::UITimeBar::dayText, "dayText", "Day")
        .Link(&ui::UITimeBar::daysLeftText, "daysLeftText", "Days Left");
    page.Add("Dates Frame", L::kDates, 1.0f).Picture("bars/label", Vector2(260.0f, 80.0f));
}

// A row of a title and a value, as the dialogs and the params bar hold them.
void ParamRow(const Element& parent, const std::string& name, Vector2 at)
{
    // Title and value stand 90 to the left and right of the row's centre. Both links are relative
    // to the row, so rows can repeat the same child names under one parent.
    auto row = parent.Add(name, at).With<ui::UIParamField>();
    row.Add("Title", Vector2(-90.0f, 0.0f)).Label("", kMeshText, kInk);
    row.Add("Value", Vector2(90.0f, 0.0f)).Label("", kMeshText, kInk);
    row.Link(&ui::UIParamField::titleLabel, "titleLabel", "Title")
        .Link(&ui::UIParamField::valueLabel, "valueLabel", "Value");
}

// Declares a message bubble, a report and a details bubble. Each dialog component sits on an outer
// node and its parts hang under a child named View, which is why the link paths begin with "View".
void DeclareDialogs(ui::UIBuilder& b, ui::UIKit& kit)
{
    auto page = Page(b, "Dialogs");
    auto message = page.Add("Message", L::kMessage).With<ui::UIMessageDialog>([](ui::UIMessageDialog& d) {
        d.minSize = Vector2(240.0f, 70.0f);
        d.borderSize = Vector2(28.0f, 22.0f);
    });
    auto messageView = message.Add("View").With<ui::UIContainer>();
    messageView.Add("Frame", Vector3(0.0f, 0.0f, 0.5f)).Picture("panels/bubble", Vector2(240.0f, 70.0f));
    messageView.Add("Text").Label("", kMeshText, kInk);
    message.Link(&ui::UIMessageDialog::view, "view", "View")
        .Link(&ui::UIMessageDialog::textView, "textView", "View/Text")
        .Link(&ui::UIMessageDialog::backgroundEditor, "backgroundEditor", "View/Frame");

    auto report = page.Add("Report", L::kReport).With<ui::UIReportDialog>();
    auto reportView = report.Add("View").With<ui::UIContainer>();
    reportView.Add("Frame", Vector3(0.0f, 0.0f, 0.5f)).Picture("panels/dialog", Vector2(400.0f, 190.0f));
    reportView.Add("Header", Vector2(0.0f, 60.0f)).Label("", kMeshText * 1.2f, kInk);
    // Row names are also path parts: the links below look for View/Income, View/Expenses and
    // View/Total. The rows lie 32 apart, at y 20, -12 and -44.
    const char* rows[] = {"Income", "Expenses", "Total"};
    for (int i = 0; i < 3; ++i)
        ParamRow(reportView, rows[i], Vector2(0.0f, 20.0f - 32.0f * static_cast<float>(i)));
    report.Link(&ui::UIReportDialog::view, "view", "View")
        .Link(&ui::UIReportDialog::headerText, "headerText", "View/Header")
        .Link(&ui::UIReportDialog::incomeParam, "incomeParam", "View/Income")
        .Link(&ui::UIReportDialog::expensesParam, "expensesParam", "View/Expenses")
        .Link(&ui::UIReportDialog::resultParam, "resultParam", "View/Total");

    // The details bubble points at a map element stood in for by an icon.
    page.Add("Inspected", L::kDetailsTarget, 1.0f).Picture("controls/Find", Vector2(48.0f));
    auto details = page.Add("Details").With<ui::UIDetailsDialog>([](ui::UIDetailsDialog& d) {
        d.separatorOffset = 30.0f;
        d.borderOffset = 16.0f;
        d.pointerCenterOffset = 6.0f;
        d.pointerSideOffset = 30.0f;
        d.pointerTopOffset = 6.0f;
        d.pointerBottomOffset = 6.0f;
        d.layouts[0] = {120.0f, 150.0f, Vector3(0.0f, 48.0f, 0.0f), true};
        d.layouts[1] = {60.0f, 130.0f, Vector3(0.0f, 38.0f, 0.0f), true};
        d.layouts[2] = {50.0f, 60.0f, Vector3(0.0f, 0.0f, 0.0f), false};
    });
    auto detailsView = details.Add("View").With<ui::UIContainer>();
    detailsView.Add("Frame", Vector3(0.0f, 0.0f, 0.5f)).Picture("panels/details", Vector2(200.0f, 130.0f));
    detailsView.Add("Header").Label("", kMeshText * 1.2f, kInk);
    // Quad leaves both a renderer and an editor on the separator, and both are linked below; the
    // header node is linked twice in the same way.
    Quad<foundation::PlaneEditor>(kit, detailsView.Add("Separator", Vector3(0.0f, 14.0f, 0.2f)),
                                  "separators/horizontal", Vector2(160.0f, 6.0f));
    detailsView.Add("Pointer", Vector3(0.0f, 0.0f, 0.4f)).Picture("pointers/details/down");
    // Units and Title stay empty containers here; only Text has a body label, the one the details
    // link uses.
    auto content = detailsView.Add("Content").With<ui::UIIndicator>();
    content.Add("Units").With<ui::UIContainer>();
    content.Add("Text").With<ui::UIContainer>().Add("Body", Vector2(0.0f, -22.0f)).Label("", kMeshText, kDimInk);
    content.Add("Title").With<ui::UIContainer>();
    content.LinkList(&ui::UIIndicator::states, "states", {"Units", "Text", "Title"});
    details.Controller<ui::UIInfoView>({.view = "View"})
        .Link(&ui::UIDetailsDialog::header, "header", "View/Header")
        .Link(&ui::UIDetailsDialog::headerView, "headerView", "View/Header")
        .Link(&ui::UIDetailsDialog::backgroundEditor, "backgroundEditor", "View/Frame")
        .Link(&ui::UIDetailsDialog::separatorRenderer, "separatorRenderer", "View/Separator")
        .Link(&ui::UIDetailsDialog::separatorEditor, "separatorEditor", "View/Separator")
        .Link(&ui::UIDetailsDialog::pointerView, "pointerView", "View/Pointer")
        .Link(&ui::UIDetailsDialog::content, "content", "View/Content")
        .Link(&ui::UIDetailsDialog::details, "details", "View/Content/Text/Body");
}

// Declares the fold-out menu, the resource and parameter bars, the labels, the page dots, the unit
// slots and a resizable frame. Repeated parts such as sub buttons, rows and dots gather their
// paths in a vector while they are added, so that LinkList gets them in the same order.
void DeclareWidgets(ui::UIBuilder& b, ui::UIKit& kit)
{
    auto page = Page(b, "Widgets");
    // The fold-out menu: the sub buttons ride on a clear layer that slides out from behind the main button; a touch
    // anywhere else on the page reaches the proxy behind everything and folds it. The menu poses the layer and the
    // panel at z 0 of the menu, so the buttons keep their depth in their own z.
    page.Add("Menu Proxy", Vector3(0.0f, 0.0f, 0.9f)).With<ui::UIProxyLayer>([](ui::UIProxyLayer& proxy) {
        proxy.size = Vector2(1136.0f, 640.0f);
    });
    auto menu = page.Add("Menu", L::kMenu).With<ui::DynamicMenu>([](ui::DynamicMenu& m) {
        m.size = Vector2(700.0f, 80.0f);
        m.clear = true;
        // Folded, the panel spans -110 to 110. Unfolded it is 420 wide around x 100, so it spans
        // -110 to 310: the left edge stays and the panel grows to the right.
        m.backgroundFoldSize = Vector2(220.0f, 52.0f);
        m.backgroundUnfoldSize = Vector2(420.0f, 64.0f);
        // The view slides to x 150, which puts the sub buttons at 150, 198 and 246; the last ends
        // at 268, inside the panel's 310.
        m.viewUnfoldPosition = Vector3(150.0f, 0.0f, 0.0f);
        m.backgroundUnfoldPosition = Vector3(100.0f, 0.0f, 0.0f);
        m.animationTime = 0.25f;
    });
    menu.Add("Main", Vector3(0.0f, 0.0f, -0.5f))
        .Button<ui::UIButton>("buttons/wide", L::kButtonSize, "Language", kLabel)
        .Shown(true);
    auto view = menu.Add("View").With<ui::UILayer>([](ui::UILayer& layer) {
        layer.size = Vector2(400.0f, 80.0f);
        layer.clear = true;
    });
    const char* flags[] = {"flags/English", "flags/Russian", "icons/soundOn"};
    std::vector<std::string> subButtons;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Sub " + std::to_string(i);
        auto sub = view.Add(name, Vector3(48.0f * static_cast<float>(i), 0.0f, -0.2f))
                       .Button<ui::UIButton>("buttons/round", Vector2(44.0f))
                       .Shown(true);
        sub.Add("Icon", Vector3(0.0f, 0.0f, -0.1f)).Picture(flags[i], Vector2(30.0f, 22.0f));
        subButtons.push_back("View/" + name);
    }
    menu.Add("Background").Picture("bars/label", Vector2(220.0f, 52.0f));
    menu.Link(&ui::DynamicMenu::mainButton, "mainButton", "Main")
        .Link(&ui::DynamicMenu::view, "view", "View")
        .Link(&ui::DynamicMenu::proxyLayer, "proxyLayer", "../Menu Proxy")
        .Link(&ui::DynamicMenu::backgroundView, "backgroundView", "Background")
        .Link(&ui::DynamicMenu::backgroundEditor, "backgroundEditor", "Background")
        .LinkList(&ui::DynamicMenu::subButtons, "subButtons", subButtons);

    // The gold bar caps what it shows; the params bar shows as many rows as it has records.
    auto gold = page.Add("Gold", L::kGold).With<ui::UIResourcesBar>([](ui::UIResourcesBar& bar) {
        bar.dynamicIconPosition = true;
        bar.iconOffset = 26.0f;
        bar.charOffset = 11.0f;
    });
    gold.Add("Icon").Picture("icons/gold", Vector2(40.0f));
    gold.Add("Amount", Vector2(40.0f, -8.0f)).Label("", kMeshText, kInk);
    gold.Link(&ui::UIResourcesBar::iconView, "iconView", "Icon")
        .Link(&ui::UIResourcesBar::textView, "textView", "Amount");
    auto params = page.Add("Params", L::kGold + Vector2(0.0f, -60.0f)).With<ui::UIParamFieldsBar>();
    std::vector<std::string> rows;
    for (int i = 0; i < 3; ++i) {
        ParamRow(params, "Row " + std::to_string(i), Vector2(0.0f, -26.0f * static_cast<float>(i)));
        rows.push_back("Row " + std::to_string(i));
    }
    params.LinkList(&ui::UIParamFieldsBar::paramsFields, "paramsFields", rows);

    // Signpost labels: a row of texts on bars, the last emptied, and a pointer label.
    auto labels = page.Add("Labels", Vector2(-300.0f, 40.0f)).With<ui::UILabelsBar>();
    std::vector<std::string> labelPaths;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Label " + std::to_string(i);
        // The texts are what the bar links to, so the path goes one level deeper than the label
        // node. Bars of 140 at steps of 150 leave 10 between them.
        auto label = labels.Add(name, Vector2(-150.0f + 150.0f * static_cast<float>(i), 0.0f));
        label.Add("Bar", Vector3(0.0f, 0.0f, 0.5f)).Picture("bars/label", Vector2(140.0f, 40.0f));
        label.Add("Text", Vector2(0.0f, 2.0f)).Label("", kMeshText, kInk);
        labelPaths.push_back(name + "/Text");
    }
    labels.LinkList(&ui::UILabelsBar::labels, "labels", labelPaths);
    auto pointer = page.Add("Pointer", Vector2(300.0f, -20.0f)).With<ui::UIPointerLabel>([](ui::UIPointerLabel& p) {
        p.size = Vector2(200.0f, 30.0f);
    });
    pointer.Add("Text", Vector2(0.0f, -6.0f)).Label("", kMeshText, kDimInk);
    pointer.Link(&ui::UIPointerLabel::textView, "textView", "Text");

    // Page dots, the third one selected.
    auto dots = page.Add("Dots", L::kDots).With<ui::UIPageIndicator>([](ui::UIPageIndicator& p) {
        p.elementOffset = Vector3(28.0f, 0.0f, 0.0f);
    });
    std::vector<std::string> dotPaths;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Dot " + std::to_string(i);
        auto dot = dots.Add(name).With<ui::UIIndicator>();
        dot.Add("Normal").Picture("dots/normal", Vector2(16.0f));
        dot.Add("Selected").Picture("dots/selected", Vector2(16.0f));
        // Every dot holds both pictures at the same spot, and the indicator's states choose
        // between them.
        dot.LinkList(&ui::UIIndicator::states, "states", {"Normal", "Selected"});
        dotPaths.push_back(name);
    }
    dots.LinkList(&ui::UIPageIndicator::elements, "elements", dotPaths);

    // Unit slots: a creature picture by kind with its amount.
    const char* creatures[] = {"Archer", "Dwarf", "Elf"};
    for (int s = 0; s < 3; ++s) {
        const Vector2 at = L::kUnitSlots + Vector2(110.0f * static_cast<float>(s - 1), 0.0f);
        page.Add("Slot Frame " + std::to_string(s), at, 1.0f).Picture("slots/unit", Vector2(100.0f));
        auto slot = page.Add("Slot " + std::to_string(s), at).With<ui::UIUnitSlotView>();
        auto preview = slot.Add("Preview").With<ui::UICreaturePreview>();
        // Every slot holds all three creature pictures, since its preview picks one by kind. Three
        // slots make nine pictures.
        for (const char* creature : creatures) {
            auto picture = preview.Add(creature);
            auto image = picture.Add("View", Vector3(0.0f, 6.0f, 0.0f));
            image.With<MeshFilter>();
            image.With<MeshRenderer>([&](MeshRenderer& r) {
                // A creature picture is a whole texture rather than a sprite of the skin, so it
                // gets a material of its own instead of one from the kit.
                auto m = std::make_shared<Material>("Unlit/Transparent");
                m->SetMainTexture(Resources::LoadTexture(std::string("pictures/creatures/") + creature));
                r.SetSharedMaterial(m);
            });
            image.With<foundation::PlaneEditor>([](foundation::PlaneEditor& e) { e.sizeSource = Vector2(80.0f); });
            preview.With<ui::UICreaturePreview>([&](ui::UICreaturePreview& p) {
                p.elements.push_back({creature, picture.node(), picture.node(), image.node(), nullptr});
            });
        }
        slot.Add("Amount", Vector2(30.0f, -40.0f)).Label("", kMeshText, kInk);
        slot.Link(&ui::UIUnitSlotView::preview, "preview", "Preview")
            .Link(&ui::UIUnitSlotView::textView, "textView", "Amount");
    }

    // A framed background of any size: a fill, four corners and four borders that follow its edges.
    auto frame = page.Add("Frame", L::kFrame, 1.0f).With<ui::UIDynamicBackground>([](ui::UIDynamicBackground& f) {
        // Corners and borders are all added at the frame's centre; GalleryStart gives the frame
        // its size at the end.
        f.backgroundOriginSize = L::kFrameSize;
        f.borderOffset = 24.0f;
    });
    Quad<foundation::PlaneEditor>(kit, frame.Add("Fill", Vector3(0.0f, 0.0f, 0.3f)), "controlbar/background",
                                  L::kFrameSize)
        .With<ui::UIView>();
    const char* corners[] = {"Top Left", "Top Right", "Bottom Right", "Bottom Left"};
    // Depth decides the overlap: corners at -0.2 lie in front of the borders at -0.1, and both in
    // front of the fill at 0.3.
    for (const char* corner : corners)
        frame.Add(corner, Vector3(0.0f, 0.0f, -0.2f)).Picture("dots/selected", Vector2(20.0f));
    const char* borders[] = {"Top", "Bottom", "Left", "Right"};
    for (int i = 0; i < 4; ++i) {
        auto border = frame.Add(borders[i], Vector3(0.0f, 0.0f, -0.1f));
        // Indices 2 and 3 are Left and Right, which reuse the horizontal separator turned by 90
        // degrees. Reordering borders would turn the wrong ones.
        if (i >= 2)
            border.node()->SetLocalRotation(maths::Euler(0.0f, 0.0f, 90.0f));
        Quad<foundation::PlaneEditor>(kit, border, "separators/horizontal", Vector2(100.0f, 6.0f)).With<ui::UIView>();
    }
    using F = ui::UIDynamicBackground;
    frame.Link(&F::backgroundEditor, "backgroundEditor", "Fill")
        .Link(&F::cornerTopLeft, "cornerTopLeft", "Top Left")
        .Link(&F::cornerTopRight, "cornerTopRight", "Top Right")
        .Link(&F::cornerBottomRight, "cornerBottomRight", "Bottom Right")
        .Link(&F::cornerBottomLeft, "cornerBottomLeft", "Bottom Left")
        .Link(&F::topBorderView, "topBorderView", "Top")
        .Link(&F::topBorderEditor, "topBorderEditor", "Top")
        .Link(&F::bottomBorderView, "bottomBorderView", "Bottom")
        .Link(&F::bottomBorderEditor, "bottomBorderEditor", "Bottom")
        .Link(&F::leftBorderView, "leftBorderView", "Left")
        .Link(&F::leftBorderEditor, "leftBorderEditor", "Left")
        .Link(&F::rightBorderView, "rightBorderView", "Right")
        .Link(&F::rightBorderEditor, "rightBorderEditor", "Right");
}

// size is half the visible height, as ScreenPoint below also assumes; mask has one bit per layer,
// and a camera with a higher depth draws later, over the others.
Camera* MakeCamera(Node* n, float size, uint32_t mask, float depth)
{
    auto* c = n->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = size;
    c->cullingMask = mask;
    c->depth = depth;
    return c;
}

// A node below root by a path of names.
Node* At(Node* root, const std::string& path)
{
    // Goes one name at a time: "Controls/Clicks" takes the child Controls, then its child Clicks.
    // A missing name makes n null and ends the loop, and a null root gives null. A node whose own
    // name contains a slash, such as "slots/unit", cannot be reached.
    Node* n = root;
    size_t from = 0;
    while (n && from <= path.size()) {
        const size_t slash = path.find('/', from);
        n = n->FindChild(
            std::string_view(path).substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (slash == std::string::npos)
            break;
        from = slash + 1;
    }
    return n;
}

// What the pages show once they run: the held looks, the values, the open dialogs and the unfolded menu. It waits
// for the first frame, when every part has woken (the bars build their meshes then) and the interface root is up.
class GalleryStart : public Component
{
    PLATFORM_COMPONENT(GalleryStart)
protected:
    void Start() override;
};

// Wraps the lookups for GalleryStart. A missing node and a missing component both come out of Get
// as null, so one test covers the two.
struct Finder
{
    Node* root;
    struct Found
    {
        Node* n;
        template <class T> T* Get() const { return n ? n->GetComponent<T>() : nullptr; }
    };
    Found Find(const std::string& path) const { return {At(root, path)}; }
};

void GalleryStart::Start()
{
    // BuildUiGalleryScene puts this component on a child of the root, so the parent is where all
    // paths begin.
    const Finder b{node()->parent()};
    auto* live = b.Find("Controls/Press me Button").Get<ui::UIButton>();
    auto* clicks = b.Find("Controls/Clicks").Get<ui::UITextRenderer>();
    // The counter must outlive Start, since clicks come later. The handler shares ownership of it,
    // and the pointer lets a non-mutable lambda change the number.
    auto count = std::make_shared<int>(0);
    if (live && clicks)
        live->onClicked.Add(clicks, [clicks, count](ui::UIButton*) {
            ++*count;
            clicks->SetText("Clicks: " + FormatInt(*count));
        });
    if (auto* pressed = b.Find("Controls/Pressed Button").Get<ui::UIButton>(); pressed && pressed->view)
        pressed->view->Press(true);
    if (auto* disabled = b.Find("Controls/Disabled Button").Get<ui::UIButton>())
        disabled->SetDisable(true);
    if (auto* selected = b.Find("Controls/Selected Button").Get<ui::UIButton>())
        selected->SetSelected(true);
    if (auto* slider = b.Find("Controls/Slider").Get<ui::UISlider>())
        slider->SetValue(4, false);

    for (int i = 0; i < 3; ++i) {
        if (auto* bar = b.Find("Bars/Progress " + std::to_string(i)).Get<ui::UILinearProgressBar>())
            bar->SetProgress(L::kProgress[i]);
        if (auto* ring = b.Find("Bars/Ring " + std::to_string(i)).Get<ui::DynamicCircleBar>()) {
            ring->SetVisible(true);
            ring->SetProgress(0.25f + 0.3f * static_cast<float>(i));
        }
    }
    if (auto* strip = b.Find("Bars/Strip").Get<ui::DynamicLinearBar>())
        strip->SetProgress(0.3f);
    if (auto* dates = b.Find("Bars/Dates").Get<ui::UITimeBar>()) {
        dates->Init();
        dates->SetValues(3, 12);
    }

    if (auto* message = b.Find("Dialogs/Message").Get<ui::UIMessageDialog>())
        message->Show("A notice grows with its text", false);
    if (auto* report = b.Find("Dialogs/Report").Get<ui::UIReportDialog>()) {
        report->Init();
        report->Show(3, 1250, 1400);
    }
    if (auto* details = b.Find("Dialogs/Details").Get<ui::UIDetailsDialog>()) {
        details->Init();
        // The bounds are centred on the icon that stands for the map element, and 24 is half of
        // its 48.
        details->Show(Bounds{Vector3(L::kDetailsTarget, 0.0f), Vector3(24.0f, 24.0f, 0.0f)}, "Signpost",
                      "North: the capital");
    }

    // The main button unfolds the menu; a sub button or a touch elsewhere folds it. The handlers
    // act on the menu passed to them, so they capture nothing.
    if (auto* menu = b.Find("Widgets/Menu").Get<ui::DynamicMenu>()) {
        menu->onClicked.Add(menu, [](ui::DynamicMenu* m) { m->SetState(ui::DynamicMenu::State::Unfold, true); });
        menu->onSubButtonClicked.Add(
            menu, [](ui::DynamicMenu* m, int32_t) { m->SetState(ui::DynamicMenu::State::Fold, true); });
        menu->onSelectionCanceled.Add(menu,
                                      [](ui::DynamicMenu* m) { m->SetState(ui::DynamicMenu::State::Fold, true); });
        menu->SetState(ui::DynamicMenu::State::Unfold, false);
    }
    if (auto* gold = b.Find("Widgets/Gold").Get<ui::UIResourcesBar>())
        gold->SetValue(12345);
    if (auto* params = b.Find("Widgets/Params").Get<ui::UIParamFieldsBar>()) {
        const ui::UIParamField::Data records[] = {{"Attack", "12", kInk}, {"Defence", "8", kInk}};
        params->SetData(records);
    }
    if (auto* labels = b.Find("Widgets/Labels").Get<ui::UILabelsBar>()) {
        const std::string texts[] = {"North", "Capital"};
        labels->SetLabels(texts);
    }
    if (auto* pointer = b.Find("Widgets/Pointer").Get<ui::UIPointerLabel>())
        pointer->SetText("To the capital: 3 days");
    if (auto* dots = b.Find("Widgets/Dots").Get<ui::UIPageIndicator>()) {
        // Indices start at 0, so 2 is the third of the five dots.
        dots->SetElementsCount(5);
        dots->SetSelectedElement(2);
    }
    for (int s = 0; s < 3; ++s)
        if (auto* slot = b.Find("Widgets/Slot " + std::to_string(s)).Get<ui::UIUnitSlotView>()) {
            if (s == 2)
                slot->SetEmpty();
            else
                slot->SetValues(s, 12 + 30 * s);
        }
    if (auto* frame = b.Find("Widgets/Frame").Get<ui::UIDynamicBackground>())
        frame->SetSize(L::kFrameSize);
}

} // namespace

// Turns a position measured from the interface's centre into pixels. The full height covers 2 *
// SIZE units, and the same scale is used for x, so a wider screen only shows more at the sides. At
// 1280 by 720 the point (0, 0) gives (640, 360), and a y of SIZE gives 720.
Vector2 UiGalleryLayout::ScreenPoint(Vector2 ui, int screenWidth, int screenHeight)
{
    const float unit = static_cast<float>(screenHeight) / (2.0f * ui::UIManager::SIZE);
    return Vector2(static_cast<float>(screenWidth) * 0.5f + ui.x * unit,
                   static_cast<float>(screenHeight) * 0.5f + ui.y * unit);
}

const LoadResult& UiGalleryProblems()
{
    return Problems();
}

void BuildUiGalleryScene(Scene&)
{
    Node* mainNode = Node::Create("Main Camera");
    mainNode->SetLocalPosition(Vector3(0.0f, 0.0f, -10.0f));
    // The mask leaves out two layers: the interface, which the second camera draws, and the
    // invisible layer, which neither camera draws.
    Camera* main =
        MakeCamera(mainNode, 5.0f, ~((1u << ui::UIElement::UI_LAYER) | (1u << ui::UIElement::INVISIBLE_LAYER)), 0.0f);
    main->isMain = true;
    main->backgroundColor = L::kBackground;

    // The interface camera sits at the root with its near plane there: everything drawn lies at z 0 to 10 under
    // the root, the panel furthest back.
    Node* root = Node::Create("UIRoot");
    // The root is inactive while it is put together, so the manager already has its camera when it
    // becomes active.
    root->SetActive(false);
    root->SetPosition(Vector3(0.0f, 0.0f, -5.0f));
    // Depth 1 puts this camera after the main one, and clearing only the depth buffer keeps the
    // background that one has drawn.
    Camera* uiCamera = MakeCamera(root, ui::UIManager::SIZE, 1u << ui::UIElement::UI_LAYER, 1.0f);
    uiCamera->clearFlags = Camera::ClearFlags::Depth;
    uiCamera->nearClipPlane = 0.0f;
    uiCamera->farClipPlane = 10.0f;
    root->AddComponent<ui::UIManager>()->uiCamera = uiCamera;
    root->SetActive(true);

    ui::UIKit kit;
    // The kit is loaded before the builder uses it. Plain assignment drops what an earlier build
    // reported.
    Problems() = kit.Load();
    ui::UIBuilder b(root, &kit);

    // The panel lies at 4, the title bar at 3.5 and the title at 3 under the root: the smaller z
    // is nearer to the camera.
    auto backdrop = b.Add("Backdrop", Vector3(0.0f, 0.0f, 4.0f));
    backdrop.Add("Panel").Picture("panels/dialog", L::kPanelSize);
    backdrop.Add("Title Bar", L::kTitle, -0.5f).Picture("bars/header", L::kTitleBar);
    backdrop.Add("Title", L::kTitle + Vector2(0.0f, 2.0f), -1.0f)
        .Text("Widget gallery", {.size = 26.0f, .color = kInk});

    std::vector<std::string> pages;
    std::vector<ui::UIStatesController::State> states;
    // One tab and one state for each page. State i lists only page i, and the tabs lie 0.5 in
    // front of the depth the pages share.
    for (int i = 0; i < static_cast<int>(std::size(L::kPages)); ++i) {
        const std::string name = L::kPages[i];
        b.Add("Tab " + name, Vector3(L::Tab(i), L::kControlDepth - 0.5f))
            .Tab<ui::UITabButton>("tabs", L::kTabSize, name, {.size = 20.0f, .color = kInk})
            .Shown(true);
        pages.push_back("/" + name);
        states.push_back({name, {i}});
    }
    DeclareControls(b);
    DeclareBars(b, kit);
    DeclareDialogs(b, kit);
    DeclareWidgets(b, kit);
    // The names in kPages must match those the Declare functions give to Page, since the paths and
    // the states are both made from them.
    b.Add("Pages").States(pages, states);
    // Added to the skin's problems, so one test and one log line cover both.
    Problems().Add(b.Finish());
    if (!Problems().ok())
        Log("Gallery: " + Problems().ToString());

    // A tab shows its page and is the one selected.
    std::vector<ui::UITabButton*> tabs;
    // A tab that is not found stays in the list as null, so the indices keep matching kPages.
    for (const char* name : L::kPages)
        tabs.push_back(b.Find(std::string("Tab ") + name).Get<ui::UITabButton>());
    auto* statesController = b.Find("Pages").Get<ui::UIStatesController>();
    // Each handler takes a copy of the list, because the local vector is gone when a click comes.
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i])
            tabs[i]->onClicked.Add(tabs[i], [tabs, statesController, i](ui::UITabButton*) {
                for (ui::UITabButton* t : tabs)
                    if (t)
                        t->SetSelected(t == tabs[i]);
                if (statesController)
                    statesController->Show(L::kPages[i]);
            });
    if (tabs[0])
        tabs[0]->SetSelected(true);
    // Created after Finish, so the parts GalleryStart looks up exist, and as a child of the root,
    // where its paths begin.
    Node::Create("Gallery Start", root)->AddComponent<GalleryStart>();
}

} // namespace content
