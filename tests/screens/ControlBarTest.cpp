/*
 * Checks that the decorative rivets of the control bar never sit under its texts or buttons. The
 * fixture builds a real bar and gathers its rivet nodes by name. The test then writes several sets
 * of texts and compares each text's drawn bounds, and after that each button's rectangle, with
 * every rivet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Renderers.h"
#include "screens/ScreensBuilder.h"
#include "tests/support/EngineFixture.h"
#include "ui/UIResourcesBar.h"
#include "ui/UITimeBar.h"

namespace {

using platform::Bounds;
using platform::Node;

// Only x and y count, so depth is ignored. The comparisons are strict: boxes spanning x 0 to 10
// and 10 to 20 merely touch and do not overlap.
bool Overlap(const Bounds& a, const Bounds& b)
{
    return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y && b.min().y < a.max().y;
}

// Walks the tree depth first, testing n itself before its children, and appends to out without
// clearing it.
void Collect(Node* n, const std::string& name, std::vector<Node*>& out)
{
    if (n->name() == name)
        out.push_back(n);
    for (int i = 0; i < n->childCount(); ++i)
        Collect(n->child(i), name, out);
}

// The world HUD's command bar, built by the game's own builder in the skin and the font.
class ControlBarTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        screens::ScreensBuilder b;
        b.MakeInterface();
        bar = b.MakeControlBar();
        bar->SetShow(true);
        // Rivets are gathered once, so the bar must be complete by now.
        Collect(bar->node(), "controlbar/rivet", rivets);
    }

    interfaces::ControlBar* bar = nullptr;
    std::vector<Node*> rivets;
};

TEST_F(ControlBarTest, RivetsStandClearOfTheBarsTextsWhateverTheySayAndOfItsButtons)
{
    struct Case
    {
        const char* name;
        std::string gold, day, daysLeft;
    };
    const Case cases[] = {
        {"a new game", "100", "Day 1", "140 days left"},
        {"an easy game's first day", "100", "Day 1", "168 days left"},
        {"in Russian", "100", "День 1", "140 дн. осталось"},
        {"a rich hero at the end", "99999", "Day 7", "0 days left"},
    };
    // Without rivets the loops below would pass while checking nothing.
    ASSERT_GE(rivets.size(), 8u) << "the bar keeps its rivets";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->resourcesBar->textView->SetText(c.gold);
        bar->timeBar->dayText->SetText(c.day);
        bar->timeBar->daysLeftText->SetText(c.daysLeft);
        for (ui::UIText* text :
             {bar->resourcesBar->textView.get(), bar->timeBar->dayText.get(), bar->timeBar->daysLeftText.get()}) {
            const Bounds drawn = text->node()->GetComponent<platform::TextMesh>()->bounds();
            // An empty text would have bounds too small to hit a rivet, so a width above 10 proves
            // that something was drawn.
            ASSERT_GT(drawn.size().x, 10.0f) << text->text();
            for (Node* rivet : rivets)
                EXPECT_FALSE(Overlap(rivet->GetComponent<platform::MeshRenderer>()->bounds(), drawn))
                    << "a rivet at " << rivet->localPosition().x << ", " << rivet->localPosition().y << " under \""
                    << text->text() << "\"";
        }
    }
    for (ui::UIButton* button :
         {bar->heroButton.get(), bar->findButton.get(), bar->artifactMapButton.get(), bar->digButton.get(),
          bar->settingsButton.get(), bar->menuButton.get(), bar->worldMapButton.get(), bar->dateButton.get()}) {
        const platform::Vector3 at = button->position();
        for (Node* rivet : rivets) {
            const Bounds r = rivet->GetComponent<platform::MeshRenderer>()->bounds();
            // The button's rectangle is shrunk by 4 units on each side, so a rivet may reach
            // slightly under its rim. For a button 60 wide at x 0 the tested span is -26 to 26.
            const bool inside =
                r.max().x > at.x - button->size.x * 0.5f + 4.0f && r.min().x < at.x + button->size.x * 0.5f - 4.0f &&
                r.max().y > at.y - button->size.y * 0.5f + 4.0f && r.min().y < at.y + button->size.y * 0.5f - 4.0f;
            EXPECT_FALSE(inside) << "a rivet under " << button->node()->name();
        }
    }
}

} // namespace
