/*
 * Fits the plate's background to its amount text and animates a centred row of buff icons. Showing
 * or hiding an icon only starts animations and recentres the row; Update then advances them frame
 * by frame. The shared state is listed, whose entries double as indices into buffIcons, so
 * ShowBuffIcon checks the range before adding one. A hidden icon stays listed until its fade ends,
 * because Update drives only listed icons, and its callback then takes it out.
 */
#include "battle/SquadLabel.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/Numbers.h"
#include "platform/Time.h"

namespace battle {

void SquadLabel::Theme::SetEnabled(bool value)
{
    if (renderer)
        renderer->SetEnabled(value);
}

void SquadLabel::Theme::SetBackgroundWidth(float width)
{
    if (editor)
        editor->SetSize({width, editor->size().y});
}

void SquadLabel::BuffIcon::SetVisible(bool value)
{
    if (renderer)
        renderer->SetEnabled(value);
}

void SquadLabel::BuffIcon::Move(platform::Vector3 position, float animationTime)
{
    // A fading icon goes on fading where it is: a move would cancel its end, and it would never leave the row.
    if (running == Animation::Disappear)
        return;
    // A move cuts an appearance short: the icon is shown whole rather than left at the size it had reached.
    if (running == Animation::Appear && transfrom)
        transfrom->SetLocalScale(platform::Vector3(1.0f));
    // Starts from wherever the icon is now, so a move that interrupts another one goes on without
    // a jump.
    startPosition = transfrom ? transfrom->localPosition() : platform::Vector3(0.0f);
    endPosition = position;
    time = timer = animationTime;
    running = Animation::Move;
}

void SquadLabel::BuffIcon::Appear(platform::Vector3 position, float animationTime)
{
    if (transfrom) {
        // Placed and shrunk to nothing before the renderer is switched on, so the icon doesn't
        // flash at its old place or size.
        transfrom->SetLocalPosition(position);
        transfrom->SetLocalScale(platform::Vector3(0.0f));
    }
    isActive = true;
    SetVisible(true);
    time = timer = animationTime;
    running = Animation::Appear;
}

void SquadLabel::BuffIcon::Disappear(float animationTime, std::function<void(BuffIcon*)> callback)
{
    // Cleared when the fade starts, not when it ends: HideBuffIcon leaves inactive icons out when
    // it recentres the row.
    isActive = false;
    disappearCallback = std::move(callback);
    time = timer = animationTime;
    running = Animation::Disappear;
}

void SquadLabel::BuffIcon::Update(float deltaTime)
{
    if (timer <= 0.0f)
        return;
    timer -= deltaTime;
    // Progress from 0 to 1: with time 0.25 and timer down to 0.1, t is 0.6. The last frame usually
    // takes timer below 0, and the clamp makes it end exactly at 1.
    const float t = time > 0.0f ? std::clamp(1.0f - timer / time, 0.0f, 1.0f) : 1.0f;
    platform::Node* target = transfrom.get();
    switch (running) {
    case Animation::Move:
        if (target)
            target->SetLocalPosition(glm::mix(startPosition, endPosition, t));
        break;
    case Animation::Appear:
        if (target)
            target->SetLocalScale(platform::Vector3(t));
        break;
    case Animation::Disappear:
        if (target)
            target->SetLocalScale(platform::Vector3(1.0f - t));
        if (timer <= 0.0f) {
            running = Animation::None;
            SetVisible(false);
            platform::InvokeOnce(disappearCallback, this);
        }
        break;
    case Animation::None:
        break;
    }
}

SquadLabel* SquadLabel::Instantiate(platform::Vector3 position, platform::Quaternion rotation, platform::Node* parent)
{
    SquadLabel* label = platform::Instantiate(this, position, rotation, parent);
    if (label)
        label->Init();
    return label;
}

void SquadLabel::Init()
{
    listed.clear();
    for (BuffIcon& icon : buffIcons)
        icon.SetVisible(false);
}

void SquadLabel::SetDirection(grid::Map::Direction direction)
{
    platform::Vector3 local = localPosition();
    // Taking the absolute value first makes repeated calls harmless: an x of -1.5 becomes 1.5 for
    // Left and stays there if Left is set again.
    local.x = direction == grid::Map::Direction::Left ? std::abs(local.x) : -std::abs(local.x);
    SetLocalPosition(local);
}

void SquadLabel::SetTheme(int32_t index)
{
    if (themes.empty())
        return;
    // An index out of range falls to the nearest theme, 7 of three themes becoming 2, which keeps
    // themeIndex valid for the lookup in SetAmount.
    themeIndex = std::clamp(index, 0, static_cast<int32_t>(themes.size()) - 1);
    for (size_t i = 0; i < themes.size(); ++i)
        themes[i].SetEnabled(static_cast<int32_t>(i) == themeIndex);
}

void SquadLabel::SetAmount(int32_t value)
{
    if (textMesh)
        textMesh->SetText(platform::FormatInt(value));
    if (themes.empty())
        return;
    // Measured after SetText, since the width must be that of the new number. A width of 1.2 with
    // scaleRate 10 and a border of 4 gives 16.
    const float textWidth = textRenderer ? textRenderer->bounds().size().x : 0.0f;
    const int32_t width = platform::RoundToEvenInt(textWidth * scaleRate + backgroundBorder);
    themes[static_cast<size_t>(themeIndex)].SetBackgroundWidth(static_cast<float>(width));
}

platform::Vector3 SquadLabel::Place(size_t k, size_t count) const
{
    // Offsets are centred on zero: three icons stand at -1, 0 and 1 times iconOffset, two at -0.5
    // and 0.5.
    return iconOffset * (static_cast<float>(k) - (static_cast<float>(count) - 1.0f) / 2.0f);
}

bool SquadLabel::Listed(int32_t type) const
{
    return std::find(listed.begin(), listed.end(), type) != listed.end();
}

void SquadLabel::ShowBuffIcon(int32_t type)
{
    if (type < 0 || type >= static_cast<int32_t>(buffIcons.size()) || Listed(type))
        return;
    // Icons still fading out keep their places in the count.
    const size_t count = listed.size() + 1;
    for (size_t k = 0; k < listed.size(); ++k)
        buffIcons[static_cast<size_t>(listed[k])].Move(Place(k, count), animationTime);
    buffIcons[static_cast<size_t>(type)].Appear(Place(count - 1, count), animationTime);
    listed.push_back(type);
}

void SquadLabel::HideBuffIcon(int32_t type)
{
    if (!Listed(type))
        return;
    // A lone icon leaves nothing to recentre. Otherwise the rest close up while this one shrinks
    // in place: hiding 1 of 0, 1, 4 sends 0 and 4 to -0.5 and 0.5.
    if (listed.size() > 1) {
        std::vector<int32_t> staying;
        for (int32_t other : listed)
            if (other != type && buffIcons[static_cast<size_t>(other)].active())
                staying.push_back(other);
        for (size_t k = 0; k < staying.size(); ++k)
            buffIcons[static_cast<size_t>(staying[k])].Move(Place(k, staying.size()), animationTime);
    }
    // The callback runs in a later frame, so it reaches the label through a Ref and tests it
    // first.
    platform::Ref<SquadLabel> self(this);
    buffIcons[static_cast<size_t>(type)].Disappear(animationTime, [self, type](BuffIcon*) {
        if (SquadLabel* label = self.get())
            std::erase(label->listed, type);
    });
}

void SquadLabel::Update()
{
    const float dt = platform::Time::unscaledDeltaTime();
    // A copy: a finished fade leaves the list.
    const std::vector<int32_t> icons = listed;
    for (int32_t type : icons)
        buffIcons[static_cast<size_t>(type)].Update(dt);
}

} // namespace battle
