#pragma once

// The news the towns tell: default topics, the castles the villains hold and the fallen knights they send out. Texts
// are dealt without repeats until all were dealt once. Rebuilt at every start of the world scene; nothing is saved.
// The topics are authored in data/news and checked when they load.

#include <string>
#include <vector>

#include "foundation/AObject.h"
#include "gamedata/InteractiveElement.h"
#include "platform/Component.h"
#include "platform/Json.h"
#include "platform/LoadResult.h"
#include "platform/Object.h"

namespace adventure {

class Castle;
class FallenKnight;
class Scenario;
class VillainsController;

class NewsController : public foundation::AObject
{
    PLATFORM_COMPONENT(NewsController)
public:
    static constexpr const char* ASSET = "data/news";
    static constexpr const char* CASTLE_INFO = "CastleInfo";

    // Localisation tags.
    std::vector<std::string> defaultTopics;

    // Loads the authored topics when none were set. Call before the villains' Init, so that every knight sent out
    // is heard of.
    void Init(Scenario* scenario);
    bool initiated() const { return bound; }

    // A text not drawn in this round; an empty text when there is no news at all.
    std::string GetNews(gamedata::Structure* town);
    const std::vector<std::string>& activeNews() const { return news; }

    void OnCastleCaptured(Castle* castle);
    void OnKnightSpawned(VillainsController* controller, FallenKnight* knight);

    // At least one topic, none empty. On failure nothing is changed.
    static platform::LoadResult FromJson(const platform::json::Document& document, std::vector<std::string>& out);
    platform::LoadResult Load();

protected:
    void OnDestroy() override;

private:
    void Add(std::string text);
    void Unsubscribe();

    bool bound = false;
    std::vector<std::string> news;
    std::vector<std::string> newsPool;
    std::vector<platform::Ref<Castle>> watchedCastles;
    platform::Ref<VillainsController> villains;
};

} // namespace adventure
