/*
 * Gathers the tags the game can show and checks them against the localiser table: a regex scan of
 * the source tree, the names in the data files and hand-written groups give the tags. The fixture
 * loads the table before each test and indexes its fields by tag, and the tests look tags up in
 * that index to check entry counts, texts, placeholders and wording. Tags found inside Format
 * calls are joined with those expected to carry placeholders, which tells TextProblems whether a
 * text must have any. The LocalizationTextRules tests try the text helpers on literal cases,
 * without the table.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/FoundationResources.h"
#include "platform/Json.h"
#include "platform/Resources.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Every literal tag handed to the localiser in the game's code, or only those whose text is handed straight to
// platform::Format.
std::set<std::string> TagsUsedInCode(bool formattedOnly = false)
{
    // The narrow pattern wants the lookup as Format's first argument, with optional namespace or
    // class qualifiers before it, so Format(a::b::GetTextByTag("X") yields X. A tag that reaches
    // the call through a variable matches neither pattern; TagsFormattedThroughNames supplies
    // those.
    const std::regex call(formattedOnly ? R"(Format\(\s*(?:\w+::)*GetTextByTag\(\s*"([^"]+)\")"
                                        : R"(GetTextByTag\(\s*"([^"]+)\")");
    std::set<std::string> tags;
    // Code in a folder that is not listed here is not scanned. A listed folder that does not exist
    // is skipped quietly, so a wrong GAME_SOURCE_DIR gives an empty set instead of an error; the
    // check for "Resist" in the first test catches that.
    for (const char* folder : {"foundation", "ui", "grid", "worldgen", "gamedata", "worldmap", "adventure", "battle",
                               "screens", "content"}) {
        const fs::path dir = fs::path(GAME_SOURCE_DIR) / folder;
        if (!fs::exists(dir))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
                continue;
            // The file is read whole rather than line by line because \s* in the patterns also
            // spans line breaks, so a call wrapped over two lines is still found.
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            // The iterator keeps positions inside source and a pointer to call, so both must be
            // named objects that outlive the loop.
            for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it)
                tags.insert((*it)[1].str());
        }
    }
    return tags;
}

// Tags named by the content: the language names of the localiser resource.
std::set<std::string> TagsUsedInContent()
{
    std::set<std::string> tags;
    std::shared_ptr<const platform::json::Document> resource;
    // A failed load or a missing "languages" list leaves the set empty and reports nothing here;
    // the caller asserts that the set is not empty.
    if (platform::Resources::LoadJson("localization/Localizator", resource)) {
        platform::json::Value languages;
        if (resource->root().Find("languages", languages))
            for (const platform::json::Value language : languages)
                if (platform::json::Value tag; language.Find("tag", tag))
                    tags.insert(std::string(tag.GetString()));
    }
    return tags;
}

class LocalizationTableTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since the table is then loaded through the platform's
        // resources. A fatal failure in SetUp makes gtest skip the test body, so the tests may use
        // data without checking it again.
        EngineTest::SetUp();
        const platform::LoadResult loaded = content::LoadLocalizatorData("localization/LocalizatorData", data);
        ASSERT_TRUE(loaded) << loaded.ToString();
        ASSERT_NE(data, nullptr);
        // Each field is appended under its tag, whatever its category. A tag present twice
        // therefore gets a vector of two, which is how the tests see duplicates, and a key in the
        // map has at least one pointer, so front() is valid after a successful find.
        for (const auto& category : data->categories)
            for (const auto& field : category.fields)
                fields[field.tag].push_back(&field);
    }
    // Owns the fields that the index points to; replacing or releasing it during a test would
    // leave those pointers dangling.
    std::shared_ptr<const foundation::LocalizatorData> data;
    // Tag to its entries across all categories. The pointers are borrowed from data.
    std::map<std::string, std::vector<const foundation::LocalizatorData::Field*>> fields;
};

TEST_F(LocalizationTableTest, EveryTagInUseHasOneEntryInBothLanguages)
{
    std::set<std::string> used = TagsUsedInCode();
    // A tag known to be in the code serves as proof that the scan worked. Without it an empty scan
    // would leave little to check and the test would pass.
    ASSERT_TRUE(used.count("Resist")) << "the scan of the code found nothing";
    const std::set<std::string> content = TagsUsedInContent();
    ASSERT_FALSE(content.empty());
    used.insert(content.begin(), content.end());
    for (const std::string& tag : used) {
        SCOPED_TRACE(tag);
        auto it = fields.find(tag);
        // A missing tag is recorded and the loop goes on, so one run lists all the missing tags up
        // to the first fatal assertion. The assertions below are fatal because the lines after
        // them index into the vectors.
        if (it == fields.end()) {
            ADD_FAILURE() << "no entry";
            continue;
        }
        ASSERT_EQ(it->second.size(), 1u) << "tags are unique across categories";
        const auto& values = it->second.front()->values;
        ASSERT_GE(values.size(), 2u);
        EXPECT_FALSE(values[0].empty());
        EXPECT_FALSE(values[1].empty());
    }
}

// What is wrong with one tag's texts. Placeholders are {0} to {n-1}, each language has the same ones (a translation
// may reorder them), and a text has them exactly when the code formats it; no other brace, and no '#', which
// breaks a line of the table's source format.
std::vector<std::string> TextProblems(const std::vector<std::string>& texts, bool formatted)
{
    std::vector<std::string> problems;
    // The placeholders of language 0, with which the later languages are compared. It is optional
    // because an empty set is a valid result and must differ from "no language read yet".
    std::optional<std::set<int>> first;
    for (size_t language = 0; language < texts.size(); ++language) {
        const std::string& text = texts[language];
        const std::string where = "language " + std::to_string(language) + " \"" + text + "\": ";
        if (text.find('#') != std::string::npos)
            problems.push_back(where + "'#' breaks the line");
        std::set<int> placeholders;
        // Walks from brace to brace. In "Day {0}" the opening brace is at 4 and the closing one at
        // 6, so inside is "0" and i jumps to 6, past the pair. A closing brace that the loop does
        // meet is thus a stray one.
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '{' && text[i] != '}')
                continue;
            const size_t close = text.find('}', i);
            const std::string inside =
                text[i] == '{' && close != std::string::npos ? text.substr(i + 1, close - i - 1) : std::string();
            // Inside stays empty for a stray '}', for an unclosed '{' and for "{}", so one test
            // rejects all three. The limit of two digits also keeps std::stoi within range.
            if (inside.empty() || inside.size() > 2 || inside.find_first_not_of("0123456789") != std::string::npos) {
                problems.push_back(where + "a brace that is no placeholder");
                // The scan resumes at the next character, not after the closing brace, so "{x}" is
                // reported twice: once for each of its braces.
                continue;
            }
            placeholders.insert(std::stoi(inside));
            i = close;
        }
        // The set is sorted and holds no duplicates, so its largest number equals its size minus
        // one exactly when it runs from 0 without a gap. {0, 2} fails because 2 is not 1, and {1}
        // fails because 1 is not 0.
        if (!placeholders.empty() && *placeholders.rbegin() != static_cast<int>(placeholders.size()) - 1)
            problems.push_back(where + "placeholders must be {0} to {n-1}");
        if (formatted && placeholders.empty())
            problems.push_back(where + "the code formats this text but it has no placeholder");
        if (!formatted && !placeholders.empty())
            problems.push_back(where + "a placeholder in a text the code does not format");
        // Sets are compared, so order and repetition do not matter: "{0} {0}" agrees with "{0}".
        // Language 0 sets the measure and is not itself compared.
        if (!first)
            first = placeholders;
        else if (placeholders != *first)
            problems.push_back(where + "other placeholders than language 0");
    }
    return problems;
}

TEST(LocalizationTextRules, PlaceholdersAndBracesAreCheckedInEveryLanguage)
{
    struct Case
    {
        std::vector<std::string> texts;
        bool formatted;
        const char* problem; // nullptr: the texts are good
    };
    // A bad case may raise more problems than the one it names. "Day {0" gives three: the loose
    // brace, no placeholder in a formatted text, and then language 1 differing from the empty set
    // of language 0. Cases that quote the "language 1" prefix also pin down which text is blamed.
    const Case cases[] = {
        {{"Day {0}", "День {0}"}, true, nullptr},
        {{"{0} of {1}", "{1} из {0}"}, true, nullptr},
        {{"Rate the game", "Оцените игру"}, false, nullptr},
        {{"Day {0}", "День"}, true, "language 1 \"День\": the code formats this text but it has no placeholder"},
        {{"{0} gold", "{0} золота за {1}"},
         true,
         "language 1 \"{0} золота за {1}\": other placeholders than language 0"},
        {{"{0} gold", "{1} золота"}, true, "placeholders must be {0} to {n-1}"},
        {{"Week {0}", "Неделя {0}"}, false, "a placeholder in a text the code does not format"},
        {{"Resist", "Сопротивление"}, true, "the code formats this text but it has no placeholder"},
        {{"Day {0", "День {0}"}, true, "a brace that is no placeholder"},
        {{"Gold {x}", "Золото {x}"}, true, "a brace that is no placeholder"},
        {{"a } b", "а } б"}, false, "a brace that is no placeholder"},
        {{"Day {0}", "День {0} {0}"}, true, nullptr},
        {{"#1", "№1"}, false, "'#' breaks the line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.front() + " / " + c.texts.back());
        const std::vector<std::string> problems = TextProblems(c.texts, c.formatted);
        std::string all;
        for (const std::string& p : problems)
            all += p + "\n";
        // The expected problem is looked for as a part of the joined list, while a good case must
        // yield no problem at all.
        if (!c.problem)
            EXPECT_TRUE(problems.empty()) << all;
        else
            EXPECT_NE(all.find(c.problem), std::string::npos) << all;
    }
}

// The tags whose texts the game fills in although the code names them by a constant or composes them.
std::set<std::string> TagsFormattedThroughNames();

TEST_F(LocalizationTableTest, EveryTextKeepsThePlaceholderRules)
{
    // The scan sees literal tags inside Format calls, and the second set adds tags that are
    // expected to take values. A formatted tag absent from both would be reported as having a
    // placeholder in a text the code does not format.
    std::set<std::string> formatted = TagsUsedInCode(true);
    const std::set<std::string> named = TagsFormattedThroughNames();
    formatted.insert(named.begin(), named.end());
    for (const auto& [tag, entries] : fields) {
        SCOPED_TRACE(tag);
        ASSERT_EQ(entries.size(), 1u);
        for (const std::string& problem : TextProblems(entries.front()->values, formatted.count(tag) > 0))
            ADD_FAILURE() << problem;
    }
    // The loop above walks the table, so it cannot notice a formatted tag that the table lacks.
    // This one goes the other way.
    for (const std::string& tag : formatted)
        EXPECT_TRUE(fields.count(tag)) << tag << " is formatted by the code but has no entry";
}

// The placeholders of a text: the numbers between braces.
std::set<int> Placeholders(const std::string& text)
{
    std::set<int> found;
    // Compiled once, as the function runs for each text. It is looser than TextProblems: malformed
    // braces are passed over without complaint, and any number of digits is accepted, so std::stoi
    // would throw on a number too big for an int.
    static const std::regex placeholder(R"(\{(\d+)\})");
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
        found.insert(std::stoi((*it)[1].str()));
    return found;
}

// A group of tags the game shows, and how many values each of its texts takes.
struct TagGroup
{
    // Mostly a label for readers, but the last test picks the creature abilities by a label that
    // starts with "abilities", so renaming those groups would empty its comparison.
    const char* where;
    // A count of n means that the texts hold exactly {0} to {n-1}; 0 means that they hold none.
    int placeholders;
    std::vector<std::string> tags;
};

// Fixed tags, by where the player meets them.
const std::vector<TagGroup>& FixedTags()
{
    // A count above zero has two effects: the texts must hold that many placeholders, and the tag
    // joins those treated as formatted. "UnitsAvailable" with 2 must therefore have {0} and {1} in
    // both languages. The list is built once and returned by reference.
    static const std::vector<TagGroup> groups = {
        {"toolkit", 0, {"Resist", "Day", "DaysLeft", "Week", "Income", "Expenses", "Total"}},
        {"amount words", 0, {"Few", "Pack", "Lots", "Horde", "Throng", "Swarm", "Zounds"}},
        {"menu", 0, {"RateMe", "RateMeDialog", "ResumeGame", "NewGame", "Easy", "Normal", "Hard", "Start"}},
        {"loading and final", 0, {"Loading", "Generating", "YourScore", "GameOver", "Victory", "Defeat"}},
        {"dialogs", 0, {"Message", "Ok", "Yes", "No"}},
        {"hero sheet", 0, {"Hero", "Info", "Equip", "Scrolls", "Exp", "Score", "Army"}},
        {"bonuses", 0,
         {"Attack", "Defense", "Power", "Resistance", "Initiative", "Morale", "Speed", "Knowledge", "Necromancy"}},
        {"equipment slots", 0, {"Head", "Hand", "Body", "Boots"}},
        {"titles", 0,
         {"Novice", "Squire", "Knight", "Baronet", "Baron", "Viscount", "Count", "Landgrave", "Marquess", "Duke",
          "Archduke"}},
        {"skill levels", 0, {"Basic", "Advanced", "Expert"}},
        {"creature facts", 0, {"Hitpoints", "Damage", "Fee", "Dismiss", "Low", "Med", "High"}},
        {"abilities", 0,
         {"NoAbility", "RangedAttack", "HiddenAttack", "LifeDrain", "MagicResistance", "SeaWolf", "Retaliation",
          "Regeneration", "HolyAttack", "NoMeleePenalty"}},
        {"abilities in battle", 0,
         {"RangedAttackShort", "HiddenAttackShort", "LifeDrainShort", "MagicResistanceShort", "SeaWolfShort",
          "RetaliationShort", "RegenerationShort", "HolyAttackShort", "NoMeleePenaltyShort"}},
        {"promotion", 0, {"NewRank", "ChooseAbility", "Done"}},
        {"promotion text", 1, {"PromotionDialog"}},
        {"settings", 0,
         {"Settings", "SoundMusic", "SoundOff", "SoundSFX", "SoundOn", "AnimationSpeed", "NormalSpeed", "FastSpeed",
          "VeryFastSpeed"}},
        {"maps", 0, {"WorldMap", "ArtifactMap"}},
        {"town", 0, {"News", "Shipyard", "Catapult", "Magic", "TownShip", "TownCatapult", "TownMagic"}},
        {"castle", 0, {"CastlesGarrison", "PlayersArmy"}},
        {"recruiting", 0, {"NoAvailableUnits", "NoFreeSlot"}},
        {"recruiting offer", 2, {"UnitsAvailable"}},
        {"quest", 0, {"Quest", "QuestGold", "QuestUnits", "QuestScroll", "QuestCompleted"}},
        {"reward", 0,
         {"Reward", "Success", "RewardGold", "RewardDungeonGold", "RewardArtifact", "RewardMap",
          "RewardHiddenArtifact"}},
        {"treasure", 0,
         {"Chest", "Barrel", "ScrollChest", "ScrollBarrel", "GoldChest", "GoldBarrel", "TreasureChest",
          "SupplyBarrel"}},
        {"signpost", 0, {"Pointer"}},
        {"battle", 0,
         {"Surrender", "SurrenderDialog", "NoMoneySurrenderDialog", "PlayersLosses", "EnemysLosses", "Battle",
          "TutorialBattle", "NoTargetsForSpell"}},
        {"world dialogs", 0,
         {"CapitalDialog", "DefeatedDialog", "Skip", "SkipDialog", "Quit", "QuitDialog", "Digging", "DiggingDialog",
          "CannotDiggingDialog", "AlreadyDugHere", "FoundNothingHere", "NoMoneyDialog", "TimeIsOver",
          "NobodyIsHere"}},
        {"buildings", 0,
         {"Castle", "CastleDialog", "CastleNoCatapult", "VillageDialog", "DungeonDialog", "Dungeon", "Ruins",
          "KingsCastle", "Unnamed"}},
        {"final act", 0, {"Dialog", "MorthaneDialog", "KingDialog"}},
        {"building names", 1, {"CastleFormat", "TownFormat", "CastleInfo"}},
        {"map objects", 0,
         {"Capital", "Village", "Morthane", "MorthaneDescription", "Ship", "ShipDescription", "FallenKnight",
          "FallenKnightDescription", "Bandit", "BanditDescription", "Barbarian", "BarbarianDescription", "Brigand",
          "BrigandDescription", "Pirate", "PirateDescription", "Warlock", "WarlockDescription"}},
    };
    return groups;
}

nlohmann::json ReadData(const std::string& name)
{
    std::ifstream in(fs::path(GAME_SOURCE_DIR) / "assets" / "data" / (name + ".json"));
    // With exceptions turned off, a missing or malformed file gives a discarded value instead of a
    // throw. TagsOf turns that into an empty list, which the test over DataTags reports with the
    // file's name.
    return nlohmann::json::parse(in, nullptr, false);
}

// Tags named after the things the data files name: each name of the list at path, with suffix.
struct NamedTags
{
    const char* file;
    std::vector<const char*> path; // keys down to a list of objects, or an object
    const char* key;               // the name's key in each object, or nullptr for a list of names
    // One tag is made per name and suffix. An empty suffix keeps the bare name, so {"", "Info"}
    // turns X into X and XInfo; without the empty one the bare name is not expected at all.
    std::vector<std::string> suffixes;
    int placeholders;
};

std::vector<std::string> TagsOf(const NamedTags& source)
{
    nlohmann::json node = ReadData(source.file);
    // A step that finds no such key leaves null, and the remaining steps keep it null, so a wrong
    // path ends in an empty result. The conditional yields a copy of the child, so node is not
    // overwritten by a part of itself.
    for (const char* key : source.path)
        node = node.is_object() && node.contains(key) ? node[key] : nlohmann::json();
    std::vector<std::string> names;
    // Adds the tags of one item. Without a key the item itself is the name; with one, the item
    // must be an object that has it. Anything that turns out not to be a string is left out
    // without a failure.
    auto take = [&](const nlohmann::json& item) {
        const nlohmann::json& name = source.key ? (item.is_object() && item.contains(source.key) ? item[source.key]
                                                                                                  : nlohmann::json())
                                                : item;
        if (name.is_string())
            for (const std::string& suffix : source.suffixes)
                names.push_back(name.get<std::string>() + suffix);
    };
    // A path may end at a list or at a single object, such as "hiddenArtifact"; the single one is
    // treated as a list of one.
    if (node.is_array())
        for (const nlohmann::json& item : node)
            take(item);
    else
        take(node);
    return names;
}

const std::vector<NamedTags>& DataTags()
{
    // The skills have no empty suffix, so a skill named Attack is expected as AttackSkill and
    // AttackDescription. The bare word belongs to the hero's stat, listed among the fixed tags.
    static const std::vector<NamedTags> sources = {
        {"creatures", {"creatures"}, "name", {""}, 0},
        {"artifacts", {"artifacts"}, "name", {""}, 0},
        {"artifacts", {"hiddenArtifact"}, "name", {""}, 0},
        {"scrolls", {"magicScrolls"}, "name", {"", "Description"}, 0},
        {"progress", {"skills"}, "name", {"Skill", "Description"}, 0},
        {"heroes", {"characters"}, "name", {""}, 0},
        {"persons", {"knights"}, "name", {"", "Info"}, 0},
        {"persons", {"bandits"}, "name", {""}, 0},
        {"persons", {"warlocks"}, "name", {""}, 0},
        {"persons", {"morthane"}, "name", {""}, 0},
        {"persons", {"kingdomKing"}, "name", {""}, 0},
        {"persons", {"pirate"}, "name", {""}, 0},
        {"news", {"defaultTopics"}, nullptr, {""}, 0},
        {"buildings", {"tavern", "tags"}, nullptr, {""}, 0},
        {"tutorial", {"stages"}, "tag", {""}, 0},
    };
    return sources;
}

// Expected tags with their number of placeholders.
std::vector<std::pair<std::string, int>> ExpectedTags()
{
    // A vector, so a tag that comes from two sources stays in twice and is checked against both
    // counts; differing counts could not both be met.
    std::vector<std::pair<std::string, int>> expected;
    for (const TagGroup& group : FixedTags())
        for (const std::string& tag : group.tags)
            expected.emplace_back(tag, group.placeholders);
    for (const NamedTags& source : DataTags())
        for (const std::string& tag : TagsOf(source)) {
            // A knight's news item names the knight.
            const bool info = std::string(source.file) == "persons" && tag.size() > 4 &&
                              tag.compare(tag.size() - 4, 4, "Info") == 0;
            // Overrides the source's count of 0, since NamedTags has one count for all its
            // suffixes and the bare name takes no value. The length is tested before the
            // comparison because a shorter tag would make the start position wrap round and
            // compare would throw.
            expected.emplace_back(tag, info ? 1 : source.placeholders);
        }
    return expected;
}

std::set<std::string> TagsFormattedThroughNames()
{
    // Collects from the expected tags those with a count above zero, so a new formatted tag needs
    // its count set in one place only. The data files are read again on each call.
    std::set<std::string> tags;
    for (const auto& [tag, placeholders] : ExpectedTags())
        if (placeholders > 0)
            tags.insert(tag);
    return tags;
}

TEST(LocalizationTextRules, PlaceholdersAreReadFromBraces)
{
    // Pins what the set loses and keeps: order and repeats vanish, numbers need not start at 0,
    // and "{x} {0" gives nothing.
    const std::pair<std::string, std::set<int>> cases[] = {
        {"Rate the game", {}},
        {"Day {0}", {0}},
        {"{1} из {0}", {0, 1}},
        {"{0} and {0}", {0}},
        {"{x} {0", {}},
        {"{12}", {12}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Placeholders(text), expected) << text;
}

TEST_F(LocalizationTableTest, EveryTagTheGameShowsHasBothLanguagesWithItsPlaceholders)
{
    // Comes first because a source that yields no tags adds nothing to the loop below, which would
    // then pass without having checked it.
    for (const NamedTags& source : DataTags())
        EXPECT_FALSE(TagsOf(source).empty()) << source.file << " names nothing where the table expects names";
    for (const auto& [tag, placeholders] : ExpectedTags()) {
        SCOPED_TRACE(tag);
        auto it = fields.find(tag);
        if (it == fields.end()) {
            ADD_FAILURE() << "no entry";
            continue;
        }
        EXPECT_EQ(it->second.size(), 1u) << "tags are unique across categories";
        const auto& values = it->second.front()->values;
        // Exactly two here, while the first test accepts more; a third language in the table would
        // stop this test at its first tag.
        ASSERT_EQ(values.size(), 2u);
        // The wanted set is built from the count, 2 giving {0, 1} and 0 giving the empty set, so
        // an unexpected placeholder fails as surely as a missing one.
        std::set<int> wanted;
        for (int i = 0; i < placeholders; ++i)
            wanted.insert(i);
        for (const std::string& text : values) {
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(Placeholders(text), wanted) << "\"" << text << "\"";
        }
    }
}

// A hero's stat is called by one word wherever the player meets it: its row on the hero sheet (and an artifact's
// effect, which shows the row's text), the skill that raises it and is named for it, and that skill's description,
// spelt one way; resistance to magic by one word wherever it shows; and no skill is called like a creature's ability,
// which is another thing.
TEST_F(LocalizationTableTest, EachStatHasOneWordAcrossItsRowItsSkillAndItsDescription)
{
    // Gives an empty string when the tag or the language is missing, so the checks that look for a
    // stem fail with a readable message instead of reading out of bounds. It uses find, since
    // operator[] would add an empty entry to the index.
    const auto text = [this](const std::string& tag, size_t language) {
        const auto it = fields.find(tag);
        return it == fields.end() || it->second.front()->values.size() <= language
                   ? std::string()
                   : it->second.front()->values[language];
    };
    struct Case
    {
        const char* stat;
        const char* skill;
        const char* description;
        // Per language: the word's stem as a row or a name starts with it, and as a sentence holds it.
        std::pair<const char*, const char*> stem[2];
    };
    // The Russian stems stop before the ending, because the word is inflected within a sentence.
    // The tag is spelt "Defense" while its English text must start with "Defence": tags are
    // identifiers, and only the texts follow British spelling.
    const Case cases[] = {
        {"Attack", "AttackSkill", "AttackDescription", {{"Attack", "attack"}, {"Атак", "атак"}}},
        {"Defense", "DefenseSkill", "DefenseDescription", {{"Defence", "defence"}, {"Защит", "защит"}}},
    };
    for (const Case& c : cases)
        for (size_t language = 0; language < 2; ++language) {
            SCOPED_TRACE(std::string(c.stat) + " in language " + std::to_string(language));
            const auto [name, word] = c.stem[language];
            // rfind from position 0 can match only at the very start, so this asks whether the
            // text begins with the stem.
            EXPECT_EQ(text(c.stat, language).rfind(name, 0), 0u) << "the row reads " << text(c.stat, language);
            EXPECT_EQ(text(c.skill, language).rfind(name, 0), 0u) << "the skill reads " << text(c.skill, language);
            EXPECT_NE(text(c.description, language).find(word), std::string::npos)
                << "the description reads " << text(c.description, language);
        }
    // Resistance to magic is one thing: the hero's stat that adds to it, the creatures' ability and its short form,
    // and the battle's word over a squad that resists a spell.
    const std::pair<const char*, const char*> resist[2] = {{"Resist", "resist"}, {"Сопротивл", "сопротивл"}};
    // Here the stem may stand anywhere in the text. Both letter cases are tried because find
    // compares bytes and does not fold case.
    for (const char* tag : {"Resistance", "MagicResistance", "MagicResistanceShort", "Resist"})
        for (size_t language = 0; language < 2; ++language) {
            const std::string shown = text(tag, language);
            EXPECT_TRUE(shown.find(resist[language].first) != std::string::npos ||
                        shown.find(resist[language].second) != std::string::npos)
                << tag << " in language " << language << " reads " << shown;
        }
    // The English is British throughout ("Armour", "Traveller's"): the American forms never show.
    for (const auto& [tag, entries] : fields) {
        // The first letter is left off so that capital and small forms both match. Only language
        // 0, the English one, is searched.
        for (const char* american : {"efense", "ffense"}) {
            EXPECT_EQ(text(tag, 0).find(american), std::string::npos) << tag << " reads " << text(tag, 0);
        }
    }
    // One set of texts per language, filled from both the full names and the short battle forms,
    // as both group labels start with "abilities".
    std::set<std::string> abilities[2];
    for (const TagGroup& group : FixedTags())
        if (std::string(group.where).rfind("abilities", 0) == 0)
            for (const std::string& tag : group.tags)
                for (size_t language = 0; language < 2; ++language)
                    abilities[language].insert(text(tag, language));
    for (const auto& [tag, entries] : fields) {
        // Picks the skills by the suffix that DataTags gives them. The length test requires
        // something before "Skill" and keeps the start position from wrapping round.
        if (tag.size() <= 5 || tag.compare(tag.size() - 5, 5, "Skill") != 0)
            continue;
        for (size_t language = 0; language < 2; ++language) {
            // Whole texts are compared, so a skill may share a word with an ability as long as the
            // two are not identical.
            EXPECT_FALSE(abilities[language].count(text(tag, language)))
                << tag << " is called like an ability: " << text(tag, language);
        }
    }
}

} // namespace
