/*
 * Lets the player step through the heroes and pick a difficulty, then hands both choices to a
 * callback. Start fits the background, border and difficulty strip to the camera and connects the
 * buttons. Init stores the opening choice, so it belongs before the Show that takes the callback,
 * which applies that choice and opens the screen. Later clicks pass through SelectCharacter and
 * SelectDifficulty, which bring the value into range, store it and update the view, and OnStart
 * reads the stored pair.
 */
#include "screens/StartScreen.h"

#include <algorithm>
#include <utility>

#include "interfaces/ScreenConventions.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Resources.h"

namespace screens {

namespace {
// A negative z keeps the element's own depth.
void Place(const platform::Ref<ui::UIElement>& element, float x, float y, float z = -1.0f)
{
    // An unset piece is skipped, so a border with some parts missing still has the rest placed.
    if (ui::UIElement* e = element.get()) {
        platform::Node* n = e->node();
        n->SetLocalPosition(platform::Vector3(x, y, z < 0.0f ? n->localPosition().z : z));
    }
}

// Only the length changes and the thickness stays as authored. The side edges also take their
// length as x, not y.
void Stretch(const platform::Ref<foundation::PlaneEditor>& editor, float length)
{
    if (foundation::PlaneEditor* e = editor.get())
        e->SetSize(platform::Vector2(length, e->size().y));
}
} // namespace

// Lays the border round a rectangle centred on the origin, with positive offsets pushing the
// pieces outwards. For 1136 by 640 and a corner offset of 10, the top right corner lands at 578,
// 330.
void StartScreen::ScreenBorder::SetSize(float width, float height)
{
    const float w = width / 2.0f;
    const float h = height / 2.0f;
    const float c = cornerOffset;
    const float b = borderOffset;
    Place(cornerTopLeft, -(w + c), h + c);
    Place(cornerTopRight, w + c, h + c);
    Place(cornerBottomRight, w + c, -(h + c));
    Place(cornerBottomLeft, -(w + c), -(h + c));
    // The edges lie just behind the corners, which cover their ends.
    constexpr float kEdgeDepth = 0.1f;
    Place(borderTop, 0.0f, h + b, kEdgeDepth);
    Place(borderBottom, 0.0f, -(h + b), kEdgeDepth);
    Place(borderLeft, -(w + b), 0.0f, kEdgeDepth);
    Place(borderRight, w + b, 0.0f, kEdgeDepth);
    // An edge is one corner offset longer than the side, while the corners' centres are two apart.
    // With an offset of 10 and a width of 1136, the edge ends at 573 and the corner's centre is at
    // 578, so the corner has to cover that gap.
    Stretch(borderTopEditor, width + c);
    Stretch(borderBottomEditor, width + c);
    Stretch(borderLeftEditor, height + c);
    Stretch(borderRightEditor, height + c);
}

// A missing preview view or heroes system counts as zero, so a result above zero also proves that
// both are there.
int32_t StartScreen::charactersCount() const
{
    const size_t previews = previewView ? previewView->elements.size() : 0;
    const size_t characters = heroesSystem ? heroesSystem->characters.size() : 0;
    return static_cast<int32_t>(std::min(previews, characters));
}

void StartScreen::Start()
{
    UIScreen::Start();
    const size_t previews = previewView ? previewView->elements.size() : 0;
    const size_t characters = heroesSystem ? heroesSystem->characters.size() : 0;
    // Left and right wrap over the previews while the title and skills read the characters: unequal lists would
    // read past the shorter one, so only the characters both have are offered.
    if (previews != characters)
        platform::Log("error screens: StartScreen: " + std::to_string(previews) + " hero previews for " +
                      std::to_string(characters) + " characters; offering " + std::to_string(charactersCount()));

    if (platform::Camera* camera = uiCamera.get()) {
        // The orthographic size is half the visible height: 320 gives 640 units, and at 16:9 a
        // width of about 1138.
        const float height = 2.0f * camera->orthographicSize;
        const float width = camera->aspect() * height;
        float backgroundHeight = height;
        if (foundation::PlaneEditor* background = backgroundEditor.get()) {
            const platform::Vector2 authored = background->size();
            // A background authored with no height is treated as square, which avoids dividing by
            // zero.
            const float r = authored.y > 0.0f ? authored.x / authored.y : 1.0f;
            // The background covers the whole view and keeps its proportions, so it may run past
            // two edges. On a 1138 by 640 view, a picture of ratio 1.6 becomes 1138 by 711.
            platform::Vector2 size =
                camera->aspect() > r ? platform::Vector2(width, width / r) : platform::Vector2(r * height, height);
            background->SetSize(size);
            backgroundHeight = size.y;
        }
        screenBorder.SetSize(width, height);
        if (ui::UILayer* layer = difficultyLayer.get()) {
            platform::Node* n = layer->node();
            const platform::Vector3 at = n->localPosition();
            // Aligns the strip's top with the background's top, not the view's. With a background
            // 711 high and a strip of 100, its middle goes to 305.5. Without a background, the
            // view's height is used.
            n->SetLocalPosition(platform::Vector3(at.x, backgroundHeight / 2.0f - layer->size.y / 2.0f, at.z));
        }
    }

    for (const auto& tab : difficultyTabs)
        if (ui::UITabButton* t = tab.get())
            t->onClicked.Add(this, &StartScreen::OnDifficultyTabClicked);
    if (ui::UIButton* b = backButton.get())
        b->onClicked.Add(this, &StartScreen::OnBack);
    if (ui::UIButton* b = startButton.get())
        b->onClicked.Add(this, &StartScreen::OnStart);
    if (ui::UIButton* b = leftButton.get())
        b->onClicked.Add(this, &StartScreen::OnLeft);
    if (ui::UIButton* b = rightButton.get())
        b->onClicked.Add(this, &StartScreen::OnRight);
}

// The values are stored unchecked. They are brought into range when Show selects them, once the
// lists they are measured against are needed.
void StartScreen::Init(int32_t character, int32_t difficulty)
{
    selectedCharacterValue = character;
    selectedDifficultyValue = difficulty;
}

void StartScreen::Show(Callback value)
{
    callback = std::move(value);
    SelectCharacter(selectedCharacterValue);
    SelectDifficulty(selectedDifficultyValue);
    // The shorter list sets the limit, so a tab without a matching difficulty keeps the caption it
    // had.
    for (size_t i = 0; i < difficultyTabs.size() && i < difficulties.size(); ++i)
        if (ui::UITabButton* tab = difficultyTabs[i].get(); tab && tab->view)
            tab->view->SetParams(interfaces::Text(difficulties[i]));
    interfaces::Caption(startButton, foundation::Localizator::GetTextByTag("Start"));
    // Opening comes last, so the screen appears with its hero, tabs and captions already in place.
    Show();
}

void StartScreen::SelectCharacter(int32_t value)
{
    const int32_t count = charactersCount();
    // This also guards the unchecked uses of previewView and heroesSystem below, as either one
    // missing makes the count zero.
    if (count == 0)
        return;
    // Steps past an end come round to the other: with 5 heroes, -1 becomes 4 and 5 becomes 0. A
    // value further out also lands on an end and is not taken modulo the count.
    if (value < 0)
        value = count - 1;
    else if (value >= count)
        value = 0;
    selectedCharacterValue = value;
    previewView->SetElement(value);
    const gamedata::PlayerHeroesSystem::Character& character = heroesSystem->characters[static_cast<size_t>(value)];
    interfaces::SetText(titleLabel, interfaces::Text(character.name));
    for (size_t i = 0; i < slotIcons.size(); ++i) {
        ui::UIView* icon = slotIcons[i].get();
        if (!icon)
            continue;
        // A slot past the character's skills would keep the previous hero's icon: it is hidden instead.
        const bool used = i < character.defaultSkills.size();
        icon->node()->SetActive(used);
        if (!used || !progressSystem)
            continue;
        const auto* skill = progressSystem->GetSkill(character.defaultSkills[i]);
        if (!skill)
            continue;
        // When iconSource is set it takes over giving the icon its picture. Otherwise the skill's
        // icon is loaded as a texture, and a failed load leaves the present one.
        if (iconSource)
            iconSource(icon, skill->icon);
        else if (auto texture = platform::Resources::LoadTexture(skill->icon))
            icon->SetTexture(std::move(texture));
    }
}

void StartScreen::SelectDifficulty(int32_t value)
{
    const int32_t tabs = static_cast<int32_t>(difficultyTabs.size());
    if (tabs == 0)
        return;
    // Difficulty stops at the ends where heroes wrap: with 3 tabs, 5 becomes 2. The early return
    // above matters, since clamp needs an upper bound no lower than 0.
    selectedDifficultyValue = std::clamp(value, 0, tabs - 1);
    // Every tab is told its state, so selecting one also clears the one before.
    for (int32_t i = 0; i < tabs; ++i)
        if (ui::UITabButton* tab = difficultyTabs[static_cast<size_t>(i)].get())
            tab->SetSelected(i == selectedDifficultyValue);
}

void StartScreen::OnDifficultyTabClicked(ui::UITabButton* tab)
{
    // A tab's position in the list is its difficulty value, so the clicked tab is looked up by
    // pointer.
    for (size_t i = 0; i < difficultyTabs.size(); ++i)
        if (difficultyTabs[i].get() == tab)
            SelectDifficulty(static_cast<int32_t>(i));
}

void StartScreen::OnBack(ui::UIButton*)
{
    // Leaving this way does not run the callback.
    Close();
}

void StartScreen::OnStart(ui::UIButton*)
{
    // Running a copy keeps the function alive even if it replaces the stored callback, as a new
    // Show would. The screen does not close itself here.
    if (Callback run = static_cast<const Callback&>(callback))
        run(selectedCharacterValue, selectedDifficultyValue);
}

void StartScreen::OnLeft(ui::UIButton*)
{
    // May pass -1 from the first hero, relying on SelectCharacter to wrap it.
    SelectCharacter(selectedCharacterValue - 1);
}

void StartScreen::OnRight(ui::UIButton*)
{
    SelectCharacter(selectedCharacterValue + 1);
}

} // namespace screens
