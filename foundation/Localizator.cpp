#include "foundation/Localizator.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"

namespace foundation {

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
    languageValue = Offers(stored) ? stored : DEFAULT_LANGUAGE;
    dataMap.clear();
    if (!data)
        return;
    for (const LocalizatorData::Category& category : data->categories)
        for (const LocalizatorData::Field& field : category.fields)
            dataMap.emplace(field.tag, &field.values);
}

} // namespace foundation
