/*
 * Checks the localiser's two kinds of JSON asset and serves texts by tag through one shared
 * component. Both FromJson functions parse into a local object, gather the problems they find, and
 * move the object to out only when there are none. At run time the static calls reach the
 * component through Find, and Init picks the language and builds the tag map. That map points at
 * whole value lists, so a change of languageValue takes effect at the next lookup without a
 * rebuild.
 */
#include "foundation/Localizator.h"

#include <set>

#include "foundation/TableRanges.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"

namespace foundation {

namespace {

// The most languages a text may come in.
constexpr int32_t kMaxLanguages = 16;

// Builds the path of a list element for problem messages: Item("languages", 2) gives
// "languages[2]". Calls nest for lists inside lists.
std::string Item(const std::string& list, size_t i)
{
    return list + "[" + platform::FormatInt(static_cast<int64_t>(i)) + "]";
}

} // namespace

platform::LoadResult LocalizatorResource::FromJson(const platform::json::Value& root, const std::string& source,
                                                   LocalizatorResource& out)
{
    LocalizatorResource read;
    platform::LoadResult result =
        platform::json::ReadValue(root, read, source, platform::json::ReadOptions::Authored());
    // A failed parse ends here, because the checks below need a fully read object; after this
    // point problems are collected together instead of stopping at the first.
    if (!result)
        return result;
    if (read.data.empty())
        result.Add({source, "data", "must name the asset of the texts"});
    if (read.languages.empty())
        result.Add({source, "languages", "must offer at least one language"});
    std::set<int32_t> ids;
    for (size_t i = 0; i < read.languages.size(); ++i) {
        const Localizator::Language& language = read.languages[i];
        const std::string at = Item("languages", i);
        if (language.tag.empty())
            result.Add({source, at + ".tag", "must name the language's localisation tag"});
        // The id is the column of a text's values, and the stored choice of language.
        if (CheckRange(result, source, at + ".id", language.id, 0, kMaxLanguages - 1) &&
            !ids.insert(language.id).second)
            result.Add({source, at + ".id", platform::FormatInt(language.id) + " is used twice"});
    }
    if (result)
        out = std::move(read);
    return result;
}

platform::LoadResult LocalizatorData::FromJson(const platform::json::Value& root, const std::string& source,
                                               LocalizatorData& out)
{
    LocalizatorData read;
    platform::LoadResult result =
        platform::json::ReadValue(root, read, source, platform::json::ReadOptions::Authored());
    if (!result)
        return result;
    // Every text is found by its tag, so a text without one can never show, and a repeated tag hides a text.
    std::set<std::string> seen;
    for (size_t c = 0; c < read.categories.size(); ++c) {
        const auto& fields = read.categories[c].fields;
        for (size_t f = 0; f < fields.size(); ++f) {
            const std::string at = Item(Item("categories", c) + ".fields", f) + ".tag";
            if (fields[f].tag.empty())
                result.Add({source, at, "must be set: the text is looked up by it"});
            else if (!seen.insert(fields[f].tag).second)
                result.Add({source, at, "\"" + fields[f].tag + "\" is used twice"});
            // Exactly 16 values pass and 17 fail. A shorter list is accepted, since lookups fall
            // back to the tag.
            if (fields[f].values.size() > static_cast<size_t>(kMaxLanguages))
                result.Add({source, Item(Item("categories", c) + ".fields", f) + ".values",
                            "more texts than languages (" + platform::FormatInt(kMaxLanguages) + ")"});
        }
    }
    if (result)
        out = std::move(read);
    return result;
}

void LocalizatorData::Print() const
{
    std::string text;
    for (const Category& category : categories)
        for (const Field& field : category.fields)
            text += field.tag + "\n\"" + (field.values.empty() ? std::string() : field.values[0]) + "\"\n\n";
    platform::Log(text);
}

void LocalizatorData::CheckMissingFields() const
{
    for (const Category& category : categories)
        for (const Field& field : category.fields)
            if (field.values.size() < labels.size())
                platform::Log(category.name + "->" + field.tag);
}

Localizator* Localizator::Find()
{
    // Tries the cached reference, then a component already in the scene, then a new instance of
    // the resource. Only the instance created here gets Init from this method.
    platform::Ref<Localizator>& cached = *localizatorReference;
    if (Localizator* live = cached.get())
        return live;
    cached = platform::FindFirst<Localizator>();
    if (Localizator* found = cached.get())
        return found;
    const platform::Node* resource = platform::Resources::Load("Localizator");
    if (!resource) {
        platform::LogOnce("Localizator: no resource \"Localizator\"; texts show their tags");
        return nullptr;
    }
    platform::Node* instance = platform::Instantiate(resource, nullptr);
    instance->SetName("Localizator");
    cached = instance->GetComponent<Localizator>();
    if (Localizator* created = cached.get())
        created->Init();
    return cached.get();
}

std::string Localizator::GetTextByTag(std::string_view tag)
{
    Localizator* service = Find();
    return service ? service->GetValueByTag(tag) : std::string(tag);
}

std::string Localizator::GetValueByTag(std::string_view tag) const
{
    auto it = dataMap.find(std::string(tag));
    // An unknown tag, a negative language or a column past the end of the list all give the tag
    // back. With languageValue 1 and a single text, 1 >= 1 holds and the tag is shown. This check
    // also covers ids set unchecked through SetLocation.
    if (it == dataMap.end() || languageValue < 0 || static_cast<size_t>(languageValue) >= it->second->size())
        return std::string(tag);
    return (*it->second)[static_cast<size_t>(languageValue)];
}

bool Localizator::Offers(int32_t id) const
{
    for (const Language& l : languages)
        if (l.id == id)
            return true;
    return false;
}

bool Localizator::SetLanguage(int32_t id)
{
    // Choosing the current language returns false before anything is written to the settings
    // store.
    if (id == languageValue || !Offers(id))
        return false;
    languageValue = id;
    platform::Settings().SetInt(LANGUAGE_KEY, id);
    return true;
}

void Localizator::SetLocation(int32_t value)
{
    if (Localizator* live = Find())
        live->languageValue = value;
}

void Localizator::Awake()
{
    platform::MarkPersistent(node());
}

void Localizator::Init()
{
    // A stored id that no language has (an old or damaged store) would index past the texts and the menu's icons.
    const int32_t stored = platform::Settings().GetInt(LANGUAGE_KEY, DEFAULT_LANGUAGE);
    // The fallback is used for this run but not written back, so the stored id stays until
    // SetLanguage replaces it.
    languageValue = Offers(stored) ? stored : DEFAULT_LANGUAGE;
    // Cleared before the null check, so without data every lookup gives its tag. The mapped
    // pointers stay valid only while data keeps the same object alive.
    dataMap.clear();
    if (!data)
        return;
    for (const LocalizatorData::Category& category : data->categories)
        for (const LocalizatorData::Field& field : category.fields)
            dataMap.emplace(field.tag, &field.values);
}

} // namespace foundation
