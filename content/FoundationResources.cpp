/*
 * Builds four node trees from JSON assets: the localiser, the sound manager, the achievements and
 * the store links. RegisterFoundationResources hands the builders to Resources by name. A builder
 * reads its asset into a plain record, then creates the node and copies the record into the
 * component. A failed read is logged and the builder still returns its node, filled with whatever
 * the record holds, so a broken asset costs its content and not the object.
 */
#include "content/FoundationResources.h"

#include <set>
#include <vector>

#include "foundation/Achievement.h"
#include "foundation/AppStoreController.h"
#include "foundation/SoundManager.h"
#include "platform/Audio.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Resources.h"

namespace content {

namespace {

using platform::Node;

// Reads a data asset into a record; false, with one line naming the asset and the member, when it cannot.
template <class T> bool ReadAsset(const std::string& name, T& record)
{
    // One result runs through both steps: the table's root is touched only after a successful
    // load, and the log shows whichever step failed. The builders here ignore the returned value
    // and go on with the record as it stands, which after a failed load means its defaults.
    std::shared_ptr<const platform::json::Document> table;
    platform::LoadResult result = platform::Resources::LoadJson(name, table);
    if (result)
        result = platform::json::ReadValue(table->root(), record, name);
    if (!result)
        platform::Log("Resources: " + result.ToString());
    return result.ok();
}

// Texts with a "#" are not broken: the layout reads it as a line break, which a translation may mean.
void NoteLineBreaks(const std::string& source, const foundation::LocalizatorData& data)
{
    // Only reports, the texts stay unchanged. A line is logged for each text, however many signs
    // it has, so a tag with the sign in three of its values gives three lines.
    for (const auto& category : data.categories)
        for (const auto& field : category.fields)
            for (const std::string& text : field.values)
                if (text.find('#') != std::string::npos)
                    platform::Log("Resources: " + source + ".json: the text of " + field.tag +
                                  " has a \"#\", which the text layout reads as a line break");
}

// Without its resource or its texts the localiser shows every tag as it is: visible, never fatal.
Node* BuildLocalizator()
{
    // Two files in a chain: the first lists the languages and names the second, which holds the
    // texts. Each step runs only if the one before it succeeded, and the single log line at the
    // end tells of the first failure.
    const std::string name = "localization/Localizator";
    foundation::LocalizatorResource asset;
    std::shared_ptr<const platform::json::Document> table;
    platform::LoadResult result = platform::Resources::LoadJson(name, table);
    if (result)
        result = foundation::LocalizatorResource::FromJson(table->root(), name, asset);
    // Stays null unless the texts were read in full; the check below and the localiser's data rest
    // on that.
    std::shared_ptr<const foundation::LocalizatorData> data;
    if (result)
        result = LoadLocalizatorData(asset.data, data);
    if (data)
        NoteLineBreaks(asset.data, *data);
    if (!result)
        platform::Log("Resources: the texts show as their tags: " + result.ToString());
    Node* root = Node::Create("Localizator");
    auto* localizator = root->AddComponent<foundation::Localizator>();
    // Set even when the texts failed, so the languages can be known while data is null.
    localizator->languages = asset.languages;
    localizator->data = data;
    return root;
}

// The gain of one mixer group within a snapshot. As in the other records here, the initial values
// are what remains when the asset cannot be loaded.
struct GroupGain
{
    std::string group;
    float gain = 1.0f;

    // The reader calls this with a visitor that takes a key and the member belonging to it. The
    // quoted keys are the file format, so changing one means changing the JSON assets too.
    template <class V> void fields(V& v)
    {
        v("group", group);
        v("gain", gain);
    }
};

struct SnapshotAsset
{
    std::string name;
    std::vector<GroupGain> gains;

    template <class V> void fields(V& v)
    {
        v("name", name);
        v("gains", gains);
    }

    // Turns the file's list into a lookup by group. If a group is listed twice the later gain
    // wins: 0.5 followed by 0.8 leaves 0.8. A group that is not listed gets no entry.
    platform::AudioMixerSnapshot ToSnapshot() const
    {
        platform::AudioMixerSnapshot snapshot;
        snapshot.name = name;
        for (const GroupGain& g : gains)
            snapshot.gains[g.group] = g.gain;
        return snapshot;
    }
};

// The order of the members matters: BuildSoundManager fills a record by position, clip first and
// group second, and leaves volume and loop at their defaults.
struct SourceAsset
{
    std::string clip;
    std::string group;
    float volume = 1.0f;
    bool loop = false;

    template <class V> void fields(V& v)
    {
        v("clip", clip);
        v("group", group);
        v("volume", volume);
        v("loop", loop);
    }
};

struct SoundManagerAsset
{
    std::vector<std::string> audioMixer;
    SnapshotAsset menuSnapshot;
    SnapshotAsset forestSnapshot;
    SnapshotAsset seaSnapshot;
    SnapshotAsset battleSnapshot;
    SnapshotAsset statisticsSnapshot;
    SnapshotAsset finalSnapshot;
    SourceAsset battleSource;
    SourceAsset menuSource;
    SourceAsset worldSource;
    SourceAsset forestSource;
    SourceAsset seaSource;
    // With no readable asset the manager still gets three effect sources in the group named below.
    int32_t effectsSources = 3;
    std::string effectsGroup = "Effects";
    // The position in this list identifies the sound, so the order in the file matters.
    std::vector<std::string> effectsClips;

    template <class V> void fields(V& v)
    {
        v("audioMixer", audioMixer);
        v("menuSnapshot", menuSnapshot);
        v("forestSnapshot", forestSnapshot);
        v("seaSnapshot", seaSnapshot);
        v("battleSnapshot", battleSnapshot);
        v("statisticsSnapshot", statisticsSnapshot);
        v("finalSnapshot", finalSnapshot);
        v("battleSource", battleSource);
        v("menuSource", menuSource);
        v("worldSource", worldSource);
        v("forestSource", forestSource);
        v("seaSource", seaSource);
        v("effectsSources", effectsSources);
        v("effectsGroup", effectsGroup);
        v("effectsClips", effectsClips);
    }
};

// An empty name means that no clip is wanted and gives null silently. A name that cannot be loaded
// gives null as well, but with a log line; the asset's name is passed in only for that line.
std::shared_ptr<platform::AudioClip> LoadClip(const std::string& asset, const std::string& clip)
{
    if (clip.empty())
        return nullptr;
    auto loaded = platform::Resources::LoadClip(clip);
    if (!loaded)
        platform::Log("Resources: " + asset + ".json names the missing clip " + clip);
    return loaded;
}

// Makes the source on a child node of its own. It is created even when its clip is missing, so the
// manager's members are always set.
platform::AudioSource* MakeSource(Node* parent, const std::string& nodeName, const std::string& asset,
                                  const SourceAsset& source)
{
    auto* s = Node::Create(nodeName, parent)->AddComponent<platform::AudioSource>();
    s->clip = LoadClip(asset, source.clip);
    s->outputGroup = source.group;
    s->volume = source.volume;
    s->loop = source.loop;
    return s;
}

Node* BuildSoundManager()
{
    const std::string name = "sounds/SoundManager";
    SoundManagerAsset asset;
    ReadAsset(name, asset);
    // A wrong count is reported but does not stop the build; the list is used as it is, neither
    // padded nor cut.
    if (asset.effectsClips.size() != static_cast<size_t>(foundation::SoundManager::SOUND_CLIP_COUNT))
        platform::Log("Resources: " + name + ".json has " + platform::FormatInt(asset.effectsClips.size()) +
                      " effect clips, one per sound clip (" +
                      platform::FormatInt(foundation::SoundManager::SOUND_CLIP_COUNT) + ") expected");
    // Also only a report: with 0 or less the loop further down makes no effect source at all.
    if (asset.effectsSources < 1)
        platform::Log("Resources: " + name + ".json: effectsSources must be at least 1");

    // The sources become children of this node, so they live and go with the manager.
    Node* root = Node::Create("SoundManager");
    auto* manager = root->AddComponent<foundation::SoundManager>();
    manager->audioMixer = asset.audioMixer;
    manager->menuSnapshot = asset.menuSnapshot.ToSnapshot();
    manager->forestSnapshot = asset.forestSnapshot.ToSnapshot();
    manager->seaSnapshot = asset.seaSnapshot.ToSnapshot();
    manager->battleSnapshot = asset.battleSnapshot.ToSnapshot();
    manager->statisticsSnapshot = asset.statisticsSnapshot.ToSnapshot();
    manager->finalSnapshot = asset.finalSnapshot.ToSnapshot();
    manager->battleSource = MakeSource(root, "BattleSource", name, asset.battleSource);
    manager->menuSource = MakeSource(root, "MenuSource", name, asset.menuSource);
    manager->worldSource = MakeSource(root, "WorldSource", name, asset.worldSource);
    manager->forestSource = MakeSource(root, "ForestSource", name, asset.forestSource);
    manager->seaSource = MakeSource(root, "SeaSource", name, asset.seaSource);
    // Effect sources start without a clip, and the empty name keeps LoadClip from logging. A count
    // of 3 gives EffectsSource0 to EffectsSource2, all in the same group, at full volume and not
    // looping.
    for (int32_t i = 0; i < asset.effectsSources; ++i)
        manager->effectsSources.emplace_back(
            MakeSource(root, "EffectsSource" + platform::FormatInt(i), name, SourceAsset{"", asset.effectsGroup}));
    // A missing clip is still pushed, as null. Skipping it would move every later clip down one
    // place, and each would then answer to the wrong sound.
    for (const std::string& clip : asset.effectsClips)
        manager->effectsClips.push_back(LoadClip(name, clip));
    return root;
}

// One entry of the achievements list; type selects the component class and also names the node.
struct AchievementAsset
{
    std::string type;
    std::string id;
    int32_t maxRank = 5;

    template <class V> void fields(V& v)
    {
        v("type", type);
        v("id", id);
        v("maxRank", maxRank);
    }
};

struct AchievementsAsset
{
    std::vector<AchievementAsset> achievements;

    template <class V> void fields(V& v) { v("achievements", achievements); }
};

// A failed load leaves the list empty, and the controller is then built without achievements.
Node* BuildAchievementsController()
{
    const std::string name = "resources/AchievementsController";
    AchievementsAsset asset;
    ReadAsset(name, asset);
    Node* root = Node::Create("AchievementsController");
    auto* controller = root->AddComponent<foundation::AchievementsController>();
    for (const AchievementAsset& a : asset.achievements) {
        // The one type known here. Another entry is logged and passed over while the rest are
        // still built, so a new achievement class needs its own case at this point.
        if (a.type != "NoviceAchievement") {
            platform::Log("Resources: " + name + ".json: unknown achievement type " + a.type);
            continue;
        }
        auto* novice = Node::Create(a.type, root)->AddComponent<foundation::NoviceAchievement>();
        novice->id = a.id;
        novice->maxRank = a.maxRank;
        // Added in the order of the file, without the entries passed over above.
        controller->achievements.emplace_back(novice);
    }
    return root;
}

// The links stay empty strings when the asset cannot be loaded.
struct StoreLinksAsset
{
    std::string iOSAppUrl;
    std::string iOSMoreGamesUrl;
    std::string androidAppUrl;
    std::string androidMoreGamesUrl;

    template <class V> void fields(V& v)
    {
        v("iOSAppUrl", iOSAppUrl);
        v("iOSMoreGamesUrl", iOSMoreGamesUrl);
        v("androidAppUrl", androidAppUrl);
        v("androidMoreGamesUrl", androidMoreGamesUrl);
    }
};

// Copies the links of both platforms; no choice between them is made here.
Node* BuildAppStoreController()
{
    StoreLinksAsset asset;
    ReadAsset("resources/AppStoreController", asset);
    Node* root = Node::Create("AppStoreController");
    auto* store = root->AddComponent<foundation::AppStoreController>();
    store->iOSAppUrl = asset.iOSAppUrl;
    store->iOSMoreGamesUrl = asset.iOSMoreGamesUrl;
    store->androidAppUrl = asset.androidAppUrl;
    store->androidMoreGamesUrl = asset.androidMoreGamesUrl;
    return root;
}

} // namespace

// The texts are read into a fresh object that reaches out only after full success. On failure out
// keeps what it held before, so a caller never receives half-read texts, and BuildLocalizator,
// which starts with null, can test the pointer.
platform::LoadResult LoadLocalizatorData(const std::string& name,
                                         std::shared_ptr<const foundation::LocalizatorData>& out)
{
    std::shared_ptr<const platform::json::Document> table;
    if (platform::LoadResult loaded = platform::Resources::LoadJson(name, table); !loaded)
        return loaded;
    auto data = std::make_shared<foundation::LocalizatorData>();
    platform::LoadResult result = foundation::LocalizatorData::FromJson(table->root(), name, *data);
    if (result)
        out = std::move(data);
    return result;
}

// Passes the functions themselves, not finished nodes. The names are the keys for loading, so they
// must match what the callers ask Resources for.
void RegisterFoundationResources()
{
    platform::Resources::RegisterTemplate("Localizator", BuildLocalizator);
    platform::Resources::RegisterTemplate("SoundManager", BuildSoundManager);
    platform::Resources::RegisterTemplate("AchievementsController", BuildAchievementsController);
    platform::Resources::RegisterTemplate("AppStoreController", BuildAppStoreController);
}

} // namespace content
