#pragma once

// The villages' quests: the authored catalogue of quest kinds and the bag they are dealt from, so that the villages
// of one world get every kind once before any kind repeats. Authored in data/quests, checked when it loads.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/AObject.h"
#include "gamedata/InteractiveElement.h"
#include "gamedata/QuestInfo.h"
#include "platform/Component.h"
#include "platform/Json.h"
#include "platform/LoadResult.h"

namespace adventure {

class Scenario;

// What a village asks and what it pays; a gamedata::QuestInfo to the rules and the screens.
struct QuestInfo : gamedata::QuestInfo
{
    // "Quest" followed by the kind's name.
    std::string tag;
    int32_t exp = 0;
};

// One quest kind of the catalogue.
class Quest
{
public:
    using Type = gamedata::Quest::Type;

    Type type = Type::Gold;
    // Creature kinds for Units, scroll ids for Scroll; Gold reads none.
    std::vector<int32_t> options;
    // Amount asked and experience paid, per village level.
    std::vector<int32_t> levels;
    std::vector<int32_t> exps;

    static std::string TypeName(Type type);
    std::string tag() const { return "Quest" + TypeName(type); }
    // An index into options; villages store the index.
    int32_t randomOption() const;
    // An index past a list's end takes its last entry; an empty list gives 0.
    QuestInfo GetInfo(int32_t option, int32_t level) const;

    template <class V> void fields(V& v)
    {
        v("type", type);
        v("options", options);
        v("levels", levels);
        v("exps", exps);
    }
};

class QuestsController : public foundation::AObject
{
    PLATFORM_COMPONENT(QuestsController)
public:
    static constexpr const char* ASSET = "data/quests";
    // Village levels 0 to 4.
    static constexpr size_t LEVELS_COUNT = 5;

    // Entry i is the quest of type i.
    std::vector<Quest> quests;

    // Loads the authored catalogue when none was set.
    void Init(Scenario* scenario);
    bool initiated() const { return !quests.empty(); }

    // Kinds are dealt without repeats until every kind was dealt once; none without a catalogue.
    const Quest* GenerateQuest();
    // None for a type outside the catalogue.
    const Quest* GetQuestByType(Quest::Type type) const;
    // An empty info (tag empty) for a type outside the catalogue.
    QuestInfo GetQuestInfo(Quest::Type type, int32_t option, int32_t level) const;

    // Exactly one quest per kind in kind order, with a level and an experience per village level; Units options
    // are creature kinds. On failure nothing is changed and every broken rule names the asset and the field.
    static platform::LoadResult FromJson(const platform::json::Document& document, std::vector<Quest>& out);
    platform::LoadResult Load();

private:
    // Indices into quests not dealt yet.
    std::vector<size_t> questList;
};

} // namespace adventure
