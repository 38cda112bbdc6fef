#pragma once

// What the control tests share: a look that journals every call it gets, plain elements to stand for a look's
// pictures, and a line listing which of them are shown.

#include <initializer_list>
#include <string>

#include "platform/Numbers.h"
#include "tests/ui/UiFixture.h"
#include "ui/UIButtonView.h"
#include "ui/UIText.h"
#include "ui/UIUnitSlotButtonView.h"
#include "ui/UIView.h"

namespace ui_test {

// Journals "tag.Press(1)", "tag.Drag(x,y)" and so on, one line per call, integers for the bools.
class LookProbe : public ui::UIButtonView
{
    PLATFORM_COMPONENT(LookProbe)
public:
    std::string tag = "look";

    void Press(bool pressed) override { Say("Press", pressed); }
    void Disable(bool disabled) override { Say("Disable", disabled); }
    void Show(bool visible) override { Say("Show", visible); }
    void Select(bool selected) override { Say("Select", selected); }
    void Blink(bool on) override { Say("Blink", on); }
    // To whole units: the points come through the camera's ray.
    void Drag(Vector3 point) override
    {
        Journal().push_back(tag + ".Drag(" + std::to_string(platform::RoundToEvenInt(point.x)) + "," +
                            std::to_string(platform::RoundToEvenInt(point.y)) + ")");
    }
    void Release() override { Journal().push_back(tag + ".Release"); }

private:
    void Say(const char* what, bool value) { Journal().push_back(tag + "." + what + "(" + (value ? "1" : "0") + ")"); }
};

// A creature picture that moves its node to the dragged point and back to its place, and remembers the kind shown.
class PreviewProbe : public ui::UIElement, public ui::UIUnitSlotButtonView::Preview
{
    PLATFORM_COMPONENT(PreviewProbe)
public:
    int32_t kind = -1;

    void SetElement(int32_t index) override { kind = index; }
    void Move(Vector3 point) override { node()->SetPosition(point); }
    void Reset() override { node()->SetLocalPosition(Vector3(0.0f)); }
};

class ControlsTest : public UiTest
{
protected:
    // A picture of a look: a bare element, a view with a plane and a material (colour, texture), or a label.
    ui::UIElement* Element(const std::string& name, Node* parent = nullptr, Vector3 local = Vector3(0.0f));
    ui::UIView* View(const std::string& name, Node* parent = nullptr, Vector3 local = Vector3(0.0f));
    ui::UIText* Text(const std::string& name, Node* parent = nullptr, Vector3 local = Vector3(0.0f));
    LookProbe* Look(const std::string& tag, Node* on);

    // The names of the shown ones, in the given order, joined with spaces.
    static std::string Shown(std::initializer_list<ui::UIElement*> elements);
};

} // namespace ui_test
