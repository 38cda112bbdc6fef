/*
 * Loads the quests catalogue from JSON, checks it and deals quests out of it. Init reaches Load,
 * which has FromJson build and check a separate list and replaces quests only when that succeeds.
 * GenerateQuest then draws from questList, a bag of indexes into quests, while GetQuestInfo looks
 * a quest up by its type and turns option and level indexes into numbers. That lookup rests on the
 * order FromJson enforces, one quest per type at the position of its value.
 */
#include "adventure/QuestsController.h"

#include "foundation/TableRanges.h"
#include "gamedata/Creature.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/Resources.h"

namespace adventure {

namespace {

// Clamps the index to the list: with 5 entries, -1 reads the first and 9 the last. An empty list
// gives 0, as for a Gold quest without options.
int32_t Entry(const std::vector<int32_t>& list, int32_t index)
{
    if (list.empty())
        return 0;
    if (index < 0)
        index = 0;
    return list[std::min(static_cast<size_t>(index), list.size() - 1)];
}

// The bounds of a quest's numbers, as wide as the rules tables': the gold and experience, creatures and scrolls it
// may ask for, and the ids its options name.
constexpr int32_t kMaxGold = 1000000;
constexpr int32_t kMaxExp = 1000000;
constexpr int32_t kMaxCreatures = 100000;
constexpr int32_t kMaxScrolls = 100;
constexpr int32_t kMaxOption = 9999;

struct Catalogue
{
    std::vector<Quest> quests;
    template <class V> void fields(V& v) { v("quests", quests); }
};

} // namespace

std::string Quest::TypeName(Type type)
{
    switch (type) {
    case Type::Gold:
        return "Gold";
    case Type::Units:
        return "Units";
    case Type::Scroll:
        return "Scroll";
    }
    return platform::FormatInt(static_cast<int32_t>(type));
}

int32_t Quest::randomOption() const
{
    if (options.empty())
        return 0;
    // An index into options, not the option itself; GetInfo turns it into the value. Range must
    // leave out its upper bound, or the index could equal the size.
    return platform::Random::Range(0, static_cast<int>(options.size()));
}

QuestInfo Quest::GetInfo(int32_t option, int32_t level) const
{
    QuestInfo info;
    info.tag = tag();
    info.type = type;
    info.option = Entry(options, option);
    info.level = Entry(levels, level);
    info.exp = Entry(exps, level);
    return info;
}

void QuestsController::Init(Scenario*)
{
    // A catalogue already loaded is kept and not read again. A failed load is only logged: quests
    // stays empty, and the getters answer null or an empty info.
    if (quests.empty())
        if (platform::LoadResult loaded = Load(); !loaded)
            platform::Log(loaded.ToString());
}

const Quest* QuestsController::GenerateQuest()
{
    if (quests.empty())
        return nullptr;
    // The bag is filled again only when empty and each draw removes its index, so with 3 quests
    // every run of three draws from a full bag gives each quest once.
    if (questList.empty())
        for (size_t i = 0; i < quests.size(); ++i)
            questList.push_back(i);
    const size_t pick = static_cast<size_t>(platform::Random::Range(0, static_cast<int>(questList.size())));
    const size_t index = questList[pick];
    questList.erase(questList.begin() + static_cast<std::ptrdiff_t>(pick));
    // Points into quests, so it is valid only until a later Load replaces the list.
    return &quests[index];
}

const Quest* QuestsController::GetQuestByType(Quest::Type type) const
{
    // A negative type becomes a huge size_t and fails the same bounds check as one too large.
    const auto index = static_cast<size_t>(type);
    return index < quests.size() ? &quests[index] : nullptr;
}

QuestInfo QuestsController::GetQuestInfo(Quest::Type type, int32_t option, int32_t level) const
{
    const Quest* quest = GetQuestByType(type);
    return quest ? quest->GetInfo(option, level) : QuestInfo{};
}

platform::LoadResult QuestsController::FromJson(const platform::json::Document& document, std::vector<Quest>& out)
{
    Catalogue catalogue;
    if (platform::LoadResult read =
            platform::json::ReadValue(document.root(), catalogue, ASSET, platform::json::ReadOptions::Authored());
        !read)
        return read;
    platform::LoadResult result;
    if (catalogue.quests.size() != static_cast<size_t>(gamedata::Quest::TYPES_COUNT))
        result.Add({ASSET, "quests", "must list exactly one quest per kind (Gold, Units, Scroll)"});
    for (size_t i = 0; i < catalogue.quests.size(); ++i) {
        const Quest& quest = catalogue.quests[i];
        const std::string where = "quests[" + platform::FormatInt(static_cast<int64_t>(i)) + "]";
        // The position must equal the type's value, because GetQuestByType uses the type as an
        // index.
        if (static_cast<size_t>(quest.type) != i)
            result.Add({ASSET, where + ".type", "must be " + platform::FormatInt(static_cast<int64_t>(i))});
        if (quest.type != Quest::Type::Gold && quest.options.empty())
            result.Add({ASSET, where + ".options", "must list at least one option"});
        auto item = [&](const char* list, size_t k) {
            return where + "." + list + "[" + platform::FormatInt(static_cast<int64_t>(k)) + "]";
        };
        // A Units quest's option is a creature kind, a Scroll quest's a scroll id; the Gold quest has no use for it.
        for (size_t k = 0; k < quest.options.size(); ++k) {
            const int32_t option = quest.options[k];
            if (quest.type == Quest::Type::Units && (option < 0 || option >= gamedata::Creature::KINDS_COUNT))
                result.Add({ASSET, item("options", k), "unknown creature kind " + platform::FormatInt(option)});
            else
                foundation::CheckRange(result, ASSET, item("options", k), option, 0, kMaxOption);
        }
        if (quest.levels.size() != LEVELS_COUNT)
            result.Add({ASSET, where + ".levels", "must have one entry per village level (5)"});
        if (quest.exps.size() != LEVELS_COUNT)
            result.Add({ASSET, where + ".exps", "must have one entry per village level (5)"});
        // What the village asks: gold, creatures or scrolls.
        const int32_t most = quest.type == Quest::Type::Gold    ? kMaxGold
                             : quest.type == Quest::Type::Units ? kMaxCreatures
                                                                : kMaxScrolls;
        // A quest must ask for at least 1, while its experience may be 0.
        for (size_t k = 0; k < quest.levels.size(); ++k)
            foundation::CheckRange(result, ASSET, item("levels", k), quest.levels[k], 1, most);
        for (size_t k = 0; k < quest.exps.size(); ++k)
            foundation::CheckRange(result, ASSET, item("exps", k), quest.exps[k], 0, kMaxExp);
    }
    // The caller's list is touched only when nothing was reported, so a bad catalogue leaves it as
    // it was.
    if (result)
        out = std::move(catalogue.quests);
    return result;
}

platform::LoadResult QuestsController::Load()
{
    std::shared_ptr<const platform::json::Document> document;
    if (platform::LoadResult loaded = platform::Resources::LoadJson(ASSET, document); !loaded)
        return loaded;
    std::vector<Quest> loaded;
    platform::LoadResult built = FromJson(*document, loaded);
    if (built) {
        quests = std::move(loaded);
        // The bag holds indexes into the old list, which might lie beyond the end of the new one.
        questList.clear();
    }
    return built;
}

} // namespace adventure
