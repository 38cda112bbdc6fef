#pragma once

// The interface root of UiTest plus what the widgets and dialogs are built from: labels that measure their text,
// views and panels drawn by mesh editors, and localised texts in one language.

#include <string>
#include <utility>
#include <vector>

#include "foundation/MeshEditor.h"
#include "tests/ui/UiFixture.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

namespace ui_test {

class WidgetTest : public UiTest
{
protected:
    // A fresh engine and interface root part-way through a test, for tables of cases that each need their own.
    void Fresh()
    {
        UiTest::TearDown();
        UiTest::SetUp();
    }
    // The texts of the only language, by tag; a tag without one shows the tag.
    static void UseTexts(std::vector<std::pair<std::string, std::string>> texts);
    // A label whose fixed-advance font makes its area grow with its text.
    ui::UIText* MakeText(const std::string& name, Node* parent = nullptr, Vector3 local = Vector3(0.0f));
    // A view drawn by a plane editor of that size.
    ui::UIView* MakeView(const std::string& name, Node* parent = nullptr, Vector3 local = Vector3(0.0f),
                         Vector2 size = Vector2(10.0f));
    // A node with a nine-slice editor (and mesh holder and renderer).
    foundation::PlaneNineEditor* MakePanel(const std::string& name, Node* parent = nullptr);
};

} // namespace ui_test
