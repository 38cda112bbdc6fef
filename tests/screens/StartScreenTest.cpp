#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Renderers.h"
#include "tests/screens/MenuFixture.h"

namespace menu_test {
namespace {

class StartScreenTest : public MenuTest
{
protected:
    // The menu built and the start screen opened from it; Start reports into chosen.
    void Open(int previews = -1)
    {
        BuildMenu(0.0f, previews);
        start->iconSource = [this](ui::UIView*, const std::string& icon) { icons.push_back(icon); };
        start->Show([this](int32_t character, int32_t difficulty) { chosen.push_back({character, difficulty}); });
    }
    bool SlotShown(size_t i) const { return start->slotIcons[i]->node()->activeSelf(); }
    int32_t ShownPicture() const
    {
        int32_t shown = -1;
        for (size_t i = 0; i < start->previewView->elements.size(); ++i)
            if (start->previewView->elements[i].pictureNode->activeSelf())
                shown = static_cast<int32_t>(i);
        return shown;
    }

    std::vector<std::string> icons;
    std::vector<std::pair<int32_t, int32_t>> chosen;
};

TEST_F(StartScreenTest, LeftAndRightWrapOverTheHeroes)
{
    Open();
    struct Case
    {
        const char* button;
        int32_t selected;
    };
    // Three heroes, starting on the first.
    const Case cases[] = {{"Left", 2}, {"Left", 1}, {"Right", 2}, {"Right", 0}, {"Right", 1}};
    for (const Case& c : cases) {
        Click(std::string(c.button) == "Left" ? start->leftButton.get() : start->rightButton.get());
        EXPECT_EQ(start->selectedCharacter(), c.selected) << c.button;
        EXPECT_EQ(ShownPicture(), c.selected);
        EXPECT_EQ(start->titleLabel->text(), heroes->characters[static_cast<size_t>(c.selected)].name);
    }
}

// Each hero shows its own skills; a slot past them is hidden rather than keeping the last hero's icon.
TEST_F(StartScreenTest, SkillSlotsShowTheHerosSkillsAndHideTheRest)
{
    Open();
    EXPECT_EQ(icons, (std::vector<std::string>{"icons/Skill0", "icons/Skill1"}));
    EXPECT_TRUE(SlotShown(0));
    EXPECT_TRUE(SlotShown(1));
    icons.clear();
    Click(start->rightButton.get());
    EXPECT_EQ(icons, (std::vector<std::string>{"icons/Skill2"}));
    EXPECT_TRUE(SlotShown(0));
    EXPECT_FALSE(SlotShown(1));
    Click(start->rightButton.get());
    EXPECT_TRUE(SlotShown(1));
}

// Fewer previews than heroes: the wrap goes over the heroes both lists have and never reads past the shorter.
TEST_F(StartScreenTest, UnequalPreviewsAndHeroesOfferOnlyThePairs)
{
    Open(2);
    EXPECT_EQ(start->charactersCount(), 2);
    Click(start->leftButton.get());
    EXPECT_EQ(start->selectedCharacter(), 1);
    Click(start->rightButton.get());
    Click(start->rightButton.get());
    EXPECT_EQ(start->selectedCharacter(), 1);
    EXPECT_EQ(ShownPicture(), 1);
}

TEST_F(StartScreenTest, DifficultyTabsSelectOneAndStartReportsTheChoice)
{
    Open();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(start->difficultyTabs[i]->selected(), i == 1) << "the default difficulty is Normal";
    Click(start->difficultyTabs[0].get());
    EXPECT_EQ(start->selectedDifficulty(), 0);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(start->difficultyTabs[i]->selected(), i == 0);
    Click(start->leftButton.get());
    Click(start->startButton.get());
    EXPECT_EQ(chosen, (std::vector<std::pair<int32_t, int32_t>>{{2, 0}}));
    EXPECT_EQ(CaptionOf(start->startButton.get()), "Start");
}

TEST_F(StartScreenTest, DifficultyIsClampedToTheTabs)
{
    BuildMenu();
    for (auto [value, shown] : {std::pair{5, 2}, std::pair{-1, 0}, std::pair{1, 1}}) {
        start->SelectDifficulty(value);
        EXPECT_EQ(start->selectedDifficulty(), shown) << value;
    }
}

// The backdrop covers the view keeping its proportions; the tabs sit on its top edge and the frame around the view.
TEST_F(StartScreenTest, BackdropCoversTheViewAndTheFrameStandsAroundIt)
{
    // Built by hand: the layout runs at the screen's first frame.
    Node* n = Node::Create("Alone", rootNode);
    n->SetActive(false);
    auto* screen = n->AddComponent<screens::StartScreen>();
    screen->uiCamera = root->uiCamera;
    Node* background = Node::Create("Background", n);
    auto* editor = background->AddComponent<foundation::PlaneEditor>();
    editor->sizeSource = Vector2(1024.0f, 768.0f);
    screen->backgroundEditor = editor;
    Node* tabs = Node::Create("Tabs", n);
    auto* layer = tabs->AddComponent<ui::UILayer>();
    layer->size = Vector2(600.0f, 100.0f);
    screen->difficultyLayer = layer;
    auto corner = [&](const char* name) { return Node::Create(name, n)->AddComponent<ui::UIView>(); };
    screen->screenBorder.cornerTopLeft = corner("TopLeft");
    screen->screenBorder.cornerBottomRight = corner("BottomRight");
    Node* top = Node::Create("Top", n);
    auto* topEditor = top->AddComponent<foundation::PlaneEditor>();
    topEditor->sizeSource = Vector2(10.0f, 12.0f);
    screen->screenBorder.borderTop = top->AddComponent<ui::UIView>();
    screen->screenBorder.borderTopEditor = topEditor;
    screen->screenBorder.cornerOffset = 4.0f;
    screen->screenBorder.borderOffset = 2.0f;
    n->SetActive(true);
    Step();
    // 1136 x 640 is wider than 4:3: the width is covered and the height follows.
    EXPECT_FLOAT_EQ(editor->size().x, 1136.0f);
    EXPECT_FLOAT_EQ(editor->size().y, 852.0f);
    EXPECT_FLOAT_EQ(tabs->localPosition().y, 426.0f - 50.0f);
    EXPECT_EQ(screen->screenBorder.cornerTopLeft->node()->localPosition(), Vector3(-572.0f, 324.0f, 0.0f));
    EXPECT_EQ(screen->screenBorder.cornerBottomRight->node()->localPosition(), Vector3(572.0f, -324.0f, 0.0f));
    EXPECT_EQ(top->localPosition(), Vector3(0.0f, 322.0f, 0.1f));
    EXPECT_EQ(topEditor->size(), Vector2(1140.0f, 12.0f));
}

} // namespace
} // namespace menu_test
