#pragma once

// Every text the player sees is looked up by tag in the current language. A tag without a text shows the tag itself,
// so a missing text is visible but never fatal. The service is made from the authored resource "Localizator" at the
// first lookup and kept across scene loads.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/EngineContext.h"
#include "platform/Json.h"

namespace foundation {

// The authored texts, in named categories, one text per language.
class LocalizatorData
{
public:
    struct Field
    {
        // Unique across all categories.
        std::string tag;
        bool foldout = false;
        // values[i] is the text in language i; the list may be shorter than the number of languages.
        std::vector<std::string> values;
    };
    struct Category
    {
        std::string name;
        bool foldout = false;
        std::vector<Field> fields;
    };

    // The editor's column labels; not stored with the asset.
    static constexpr std::array<const char*, 2> labels = {"Eng :", "Rus :"};

    std::vector<Category> categories;

    // Editor aids: every field's tag and language-0 text; every field with fewer texts than labels.
    void Print() const;
    void CheckMissingFields() const;

    // Reads and checks a parsed asset named source: every member is required, every text needs a tag of its own,
    // and no field has more texts than there can be languages. out is left alone unless the asset is sound.
    static platform::LoadResult FromJson(const platform::json::Value& root, const std::string& source,
                                         LocalizatorData& out);
};

class Localizator final : public platform::Component
{
    PLATFORM_COMPONENT(Localizator)
public:
    struct Language
    {
        std::string tag;
        int32_t id = 0;

        template <class V> void fields(V& v)
        {
            v("tag", tag);
            v("id", id);
        }
    };

    std::shared_ptr<const LocalizatorData> data;
    std::vector<Language> languages;

    // The live service, made from the resource on first use; nullptr when there is no such resource.
    static Localizator* Find();
    static std::string GetTextByTag(std::string_view tag);
    // False when id is current or not offered; otherwise switches and stores the choice.
    bool SetLanguage(int32_t id);
    // Switches without checking or storing.
    static void SetLocation(int32_t value);
    int32_t language() const { return languageValue; }

    static constexpr const char* LANGUAGE_KEY = "localizator.language";
    static constexpr int32_t DEFAULT_LANGUAGE = 0;

protected:
    void Awake() override;

private:
    std::string GetValueByTag(std::string_view tag) const;
    void Init();
    bool Offers(int32_t id) const;

    // Points into data's own lists.
    std::unordered_map<std::string, const std::vector<std::string>*> dataMap;
    int32_t languageValue = DEFAULT_LANGUAGE;
    static inline platform::ContextSlot<platform::Ref<Localizator>> localizatorReference;
};

// The localiser's resource ("localization/Localizator"): the languages it offers and the asset of their texts.
struct LocalizatorResource
{
    std::string data;
    std::vector<Localizator::Language> languages;

    template <class V> void fields(V& v)
    {
        v("data", data);
        v("languages", languages);
    }

    // Reads and checks a parsed resource named source: a language needs a tag and an id of its own, the id being the
    // column of its texts. out is left alone unless the resource is sound.
    static platform::LoadResult FromJson(const platform::json::Value& root, const std::string& source,
                                         LocalizatorResource& out);
};

} // namespace foundation

namespace platform::json {
template <>
struct Codec<foundation::LocalizatorData::Field>
    : FieldsCodec<foundation::LocalizatorData::Field, Codec<foundation::LocalizatorData::Field>>
{
    template <class V> static void fields(V& v, foundation::LocalizatorData::Field& f)
    {
        v("tag", f.tag);
        v("values", f.values);
    }
};
template <>
struct Codec<foundation::LocalizatorData::Category>
    : FieldsCodec<foundation::LocalizatorData::Category, Codec<foundation::LocalizatorData::Category>>
{
    template <class V> static void fields(V& v, foundation::LocalizatorData::Category& c)
    {
        v("name", c.name);
        v("fields", c.fields);
    }
};
template <>
struct Codec<foundation::LocalizatorData> : FieldsCodec<foundation::LocalizatorData, Codec<foundation::LocalizatorData>>
{
    template <class V> static void fields(V& v, foundation::LocalizatorData& d) { v("categories", d.categories); }
};
} // namespace platform::json
