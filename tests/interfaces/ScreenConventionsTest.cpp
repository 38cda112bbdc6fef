/*
 * Checks the arithmetic of paging and the wrapping of text to a width. Paging is tested from a
 * plain table, while wrapping needs a label with a text mesh to measure with. The width limits are
 * measured from sample strings on that same label, so no test depends on the size of a particular
 * font.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "interfaces/ScreenConventions.h"
#include "platform/Font.h"
#include "platform/TextMesh.h"
#include "tests/interfaces/ScreensFixture.h"

namespace screens_test {
namespace {

using interfaces::Pages;

TEST(PagesTest, CountAndClamp)
{
    struct Case
    {
        int items, buttons, count, indicator;
    };
    // Pages round up: 5 items over 4 buttons make 2 pages and 9 make 3. No items, or no buttons to
    // divide by, still give one page, and a single page needs no indicators. Clamp keeps an index
    // between 0 and count - 1.
    for (const Case c : {Case{0, 4, 1, 0}, Case{4, 4, 1, 0}, Case{5, 4, 2, 2}, Case{9, 4, 3, 3}, Case{3, 0, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.items) + " over " + std::to_string(c.buttons));
        const Pages p = Pages::Of(c.items, c.buttons);
        EXPECT_EQ(p.count, c.count);
        EXPECT_EQ(p.indicatorCount(), c.indicator);
        EXPECT_EQ(p.Clamp(-1), 0);
        EXPECT_EQ(p.Clamp(c.count), c.count - 1);
    }
}

class WrapTest : public ScreensTest
{
protected:
    // Measures by writing the line into the shared label, so each call replaces the label's text.
    float Width(const std::string& line)
    {
        label->SetText(line);
        return label->GetTextArea().x;
    }
    std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::stringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    void SetUp() override
    {
        ScreensTest::SetUp();
        label = Label(rootNode);
        mesh = label->node()->GetComponent<platform::TextMesh>();
    }
    ui::UIText* label = nullptr;
    platform::TextMesh* mesh = nullptr;
};

TEST_F(WrapTest, LinesStayWithinTheWidthAndKeepEveryWord)
{
    const std::string text = "one two three four five six seven eight nine ten";
    const float width = Width("one two three");
    const std::string wrapped = interfaces::Wrap(*mesh, text, width);
    const auto lines = Lines(wrapped);
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(Width(line), width + 0.01f) << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(lines[0], "one two three") << "a line is filled before it breaks";
}

TEST_F(WrapTest, OwnBreaksStayAndALongWordStandsAlone)
{
    EXPECT_EQ(interfaces::Wrap(*mesh, "ab\ncd", 1000.0f), "ab\ncd");
    EXPECT_EQ(interfaces::Wrap(*mesh, "short", 1000.0f), "short");
    // The limit is the width of "a b", which the middle word exceeds. It is kept whole on its own
    // line, not split.
    EXPECT_EQ(interfaces::Wrap(*mesh, "a verylongword b", Width("a b")), "a\nverylongword\nb");
}

TEST_F(WrapTest, ALabelWithABoxIsWrappedWhenWritten)
{
    label->node()->AddComponent<interfaces::TextBox>()->width = Width("one two");
    interfaces::SetText(label, "one two three");
    EXPECT_EQ(label->text(), "one two\nthree");
}

} // namespace
} // namespace screens_test
