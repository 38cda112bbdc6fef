/*
 * Collects localised news texts and deals them out at random. Init rebuilds the full list, news,
 * from captured castles and the default topics, copies it into the pool, newsPool, and subscribes
 * to castle captures and knight spawns. Those handlers bring in later texts through Add. GetNews
 * draws from the pool and refills it from the full list when it runs out. Init and OnDestroy both
 * call Unsubscribe, which detaches from the sources that still exist.
 */
#include "adventure/NewsController.h"

#include "adventure/Castle.h"
#include "adventure/FallenKnight.h"
#include "adventure/Scenario.h"
#include "adventure/VillainsController.h"
#include "foundation/Localizator.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/Resources.h"

namespace adventure {

namespace {

// The shape of the asset, filled by ReadValue through fields. Reading into this temporary leaves
// the caller's list untouched until the checks have passed.
struct Topics
{
    std::vector<std::string> defaultTopics;
    template <class V> void fields(V& v) { v("defaultTopics", defaultTopics); }
};

// castle must not be null; both callers test it first.
std::string CastleNews(gamedata::Structure* castle)
{
    // The literal tag (NewsController::CASTLE_INFO) lets the table check see that its text is formatted.
    return platform::Format(foundation::Localizator::GetTextByTag("CastleInfo"),
                            {foundation::Localizator::GetTextByTag(castle->GetTag())});
}

// Castles that announce their capture are watched; the rest are only read at the start.
template <class C> bool Watch(C* castle, NewsController* news)
{
    // Decided at compile time: a C without a matching event still compiles, subscribes nothing and
    // returns false, so Init does not record it as watched.
    if constexpr (requires { castle->onCastleCaptured.Add(news, &NewsController::OnCastleCaptured); }) {
        castle->onCastleCaptured.Add(news, &NewsController::OnCastleCaptured);
        return true;
    }
    return false;
}

template <class C> void Unwatch(C* castle, NewsController* news)
{
    if constexpr (requires { castle->onCastleCaptured.Remove(news, &NewsController::OnCastleCaptured); })
        castle->onCastleCaptured.Remove(news, &NewsController::OnCastleCaptured);
}

} // namespace

void NewsController::Init(Scenario* scenario)
{
    bound = true;
    // Detaches from the previous start's sources first; otherwise a repeated Init could leave this
    // object subscribed twice and each capture would be told twice.
    Unsubscribe();
    news.clear();
    newsPool.clear();
    // Topics set beforehand or loaded by an earlier Init are kept. A failed load is logged and
    // Init goes on without default topics.
    if (defaultTopics.empty())
        if (platform::LoadResult loaded = Load(); !loaded)
            platform::Log(loaded.ToString());
    worldmap::WorldMap* map = scenario ? scenario->worldMap() : nullptr;
    if (map && map->castles)
        for (auto& [id, element] : *map->castles) {
            gamedata::Structure* structure = element.get();
            if (!structure)
                continue;
            // A castle already captured is told right away. One that is not is watched, and its
            // text is added when the capture happens.
            if (structure->captured()) {
                news.push_back(CastleNews(structure));
            } else if (auto* castle = dynamic_cast<Castle*>(structure); castle && Watch(castle, this)) {
                watchedCastles.emplace_back(castle);
            }
        }
    for (const std::string& tag : defaultTopics)
        news.push_back(foundation::Localizator::GetTextByTag(tag));
    newsPool = news;
    if (VillainsController* controller = scenario ? scenario->villainsController.get() : nullptr) {
        controller->onKnightSpawned.Add(this, &NewsController::OnKnightSpawned);
        villains = controller;
    }
}

void NewsController::Unsubscribe()
{
    for (const platform::Ref<Castle>& castle : watchedCastles)
        if (Castle* alive = castle.get())
            Unwatch(alive, this);
    watchedCastles.clear();
    if (VillainsController* controller = villains.get())
        controller->onKnightSpawned.Remove(this, &NewsController::OnKnightSpawned);
    // Cleared so that a second Unsubscribe finds nothing left to detach.
    villains = nullptr;
}

void NewsController::OnDestroy()
{
    Unsubscribe();
}

void NewsController::Add(std::string text)
{
    // The text goes into both lists: into the pool so that it can come up in this round, into news
    // so that later refills include it. The copy has to precede the move, which gives up the
    // string.
    news.push_back(text);
    newsPool.push_back(std::move(text));
}

// The asking town has no influence: all callers draw from one pool.
std::string NewsController::GetNews(gamedata::Structure*)
{
    // With news A, B and C, three calls return each once in random order and the fourth refills
    // the pool. The last text of one round can therefore be the first of the next.
    if (newsPool.empty())
        newsPool = news;
    if (newsPool.empty())
        return {};
    const size_t pick = static_cast<size_t>(platform::Random::Range(0, static_cast<int>(newsPool.size())));
    std::string text = std::move(newsPool[pick]);
    newsPool.erase(newsPool.begin() + static_cast<std::ptrdiff_t>(pick));
    return text;
}

void NewsController::OnCastleCaptured(Castle* castle)
{
    if (!castle)
        return;
    // Each castle is told once per Init: its handler and its entry in the watch list both go
    // before the text is added.
    Unwatch(castle, this);
    std::erase_if(watchedCastles, [castle](const platform::Ref<Castle>& c) { return c.get() == castle; });
    Add(CastleNews(castle));
}

void NewsController::OnKnightSpawned(VillainsController* controller, FallenKnight* knight)
{
    if (!controller || !knight)
        return;
    // The text is looked up under the person's tag with "Info" appended, so the tag Morgan needs
    // an entry MorganInfo. The knight's own localised name is then passed to it as the argument.
    const std::string format = foundation::Localizator::GetTextByTag(controller->GetPersonTag(knight->id()) + "Info");
    Add(platform::Format(format, {foundation::Localizator::GetTextByTag(knight->GetTag())}));
}

platform::LoadResult NewsController::FromJson(const platform::json::Document& document, std::vector<std::string>& out)
{
    Topics topics;
    if (platform::LoadResult read =
            platform::json::ReadValue(document.root(), topics, ASSET, platform::json::ReadOptions::Authored());
        !read)
        return read;
    platform::LoadResult result;
    if (topics.defaultTopics.empty())
        result.Add({ASSET, "defaultTopics", "must list at least one topic"});
    // Problems are collected, not returned at the first one, so a single load names every empty
    // topic: for "A", "", "" it reports defaultTopics[1] and defaultTopics[2].
    for (size_t i = 0; i < topics.defaultTopics.size(); ++i)
        if (topics.defaultTopics[i].empty())
            result.Add({ASSET, "defaultTopics[" + platform::FormatInt(static_cast<int64_t>(i)) + "]",
                        "must name a localisation tag"});
    if (result)
        out = std::move(topics.defaultTopics);
    return result;
}

platform::LoadResult NewsController::Load()
{
    std::shared_ptr<const platform::json::Document> document;
    // Must return on failure, because the document is dereferenced right after.
    if (platform::LoadResult loaded = platform::Resources::LoadJson(ASSET, document); !loaded)
        return loaded;
    return FromJson(*document, defaultTopics);
}

} // namespace adventure
