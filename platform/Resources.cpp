/*
 * Serves templates and asset files by name from one shared ResourceState, reached through R(). A
 * template must be registered before Load can build it; the built node is then reused by later
 * calls. File loads turn the name into a path under the asset root after looking in their cache.
 * Textures and clips are cached weakly, so they last only while someone uses them or HoldLoaded
 * keeps them, whereas parsed tables are owned here until ForgetBuilt.
 */
#include "platform/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>
#include <unistd.h>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/EngineContext.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Render.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
struct TemplateEntry
{
    Resources::Builder builder;
    Ref<Node> built;
};

struct ResourceState
{
    std::map<std::string, TemplateEntry> templates;
    std::string root;
    std::map<std::string, std::weak_ptr<Texture2D>> textures;
    std::map<std::string, std::weak_ptr<AudioClip>> clips;
    std::map<std::string, std::shared_ptr<const json::Document>> tables;
    std::vector<std::shared_ptr<Texture2D>> heldTextures;
    std::vector<std::shared_ptr<AudioClip>> heldClips;
};

ResourceState& R()
{
    static ContextSlot<ResourceState> state;
    return *state;
}

std::string FindAssetRoot()
{
    if (const char* env = std::getenv("TIDEHOLM_ASSETS"); env && *env)
        return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Walks up from the executable's folder: for /repo/build/bin/game it tries /repo/build/bin,
    // /repo/build, then /repo, but not the root folder itself. Asking for assets/data keeps an
    // unrelated folder named assets from matching.
    if (!ec) {
        // build/bin/game -> <repo>/assets
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
            if (fs::is_directory(p / "assets" / "data", ec))
                return (p / "assets").string();
    }
#ifdef GAME_SOURCE_DIR
    return std::string(GAME_SOURCE_DIR) + "/assets";
#else
    return "assets";
#endif
}
} // namespace

void Resources::RegisterTemplate(const std::string& name, Builder builder)
{
    // Registering a name again replaces the whole entry, so the next Load runs the new builder.
    R().templates[name] = TemplateEntry{std::move(builder), {}};
}

bool Resources::HasTemplate(const std::string& name)
{
    return R().templates.count(name) > 0;
}

Node* Resources::Load(const std::string& name)
{
    auto it = R().templates.find(name);
    if (it == R().templates.end())
        return nullptr;
    TemplateEntry& entry = it->second;
    if (Node* n = entry.built.get())
        return n;
    // References into a std::map survive insertions, so entry stays valid if the builder registers
    // or loads other templates.
    Node* root = Engine::BuildDormant(entry.builder);
    // A failed build is not remembered: the next Load runs the builder again.
    if (!root) {
        Log("Resources: template " + name + " built nothing");
        return nullptr;
    }
    root->SetName(name);
    entry.built = root;
    return root;
}

void Resources::ForgetBuilt()
{
    for (auto& [name, entry] : R().templates)
        entry.built.reset();
    R().tables.clear();
}

void Resources::HoldLoaded()
{
    // The new lists are filled before the old ones are replaced, so an asset kept alive only by
    // the previous hold can still be locked and carries over.
    ResourceState& r = R();
    std::vector<std::shared_ptr<Texture2D>> textures;
    for (const auto& [name, texture] : r.textures)
        if (auto t = texture.lock())
            textures.push_back(std::move(t));
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const auto& [name, clip] : r.clips)
        if (auto c = clip.lock())
            clips.push_back(std::move(c));
    r.heldTextures = std::move(textures);
    r.heldClips = std::move(clips);
}

void Resources::ReleaseHeld()
{
    R().heldTextures.clear();
    R().heldClips.clear();
}

void Resources::ClearRegistrations()
{
    R().templates.clear();
}

const std::string& Resources::assetRoot()
{
    // An empty root means not yet searched, so setting an empty path makes the next call search
    // again.
    if (R().root.empty())
        R().root = FindAssetRoot();
    return R().root;
}

void Resources::SetAssetRoot(const std::string& path)
{
    // Caches are keyed by name, not path: assets already cached still come from the old root.
    R().root = path;
}

std::string Resources::AssetPath(const std::string& relative)
{
    return assetRoot() + "/" + relative;
}

std::shared_ptr<Texture2D> Resources::LoadTexture(const std::string& name)
{
    auto& cache = R().textures;
    if (auto it = cache.find(name); it != cache.end())
        if (auto t = it->second.lock())
            return t;
    std::string path = AssetPath(name + ".png");
    if (!fs::exists(path))
        return nullptr;
    auto t = Texture2D::LoadPng(path);
    if (t) {
        t->name = name;
        cache[name] = t;
    }
    return t;
}

std::shared_ptr<AudioClip> Resources::LoadClip(const std::string& name)
{
    std::shared_ptr<AudioClip> clip;
    const LoadResult result = LoadClip(name, clip);
    // A missing clip stays silent and a bad WAV is not logged twice; only an Ogg failure is
    // reported here.
    if (!result && fs::exists(AssetPath(name + ".ogg")))
        Log("Resources: " + result.ToString());
    return clip;
}

LoadResult Resources::LoadClip(const std::string& name, std::shared_ptr<AudioClip>& clip)
{
    clip.reset();
    auto& cache = R().clips;
    if (auto it = cache.find(name); it != cache.end())
        if ((clip = it->second.lock()))
            return {};
    // Ogg wins when both files exist, and a broken one fails without trying the WAV.
    if (const std::string ogg = AssetPath(name + ".ogg"); fs::exists(ogg)) {
        LoadResult result = AudioClip::LoadOgg(ogg, clip);
        if (!result)
            return result;
    } else if (const std::string wav = AssetPath(name + ".wav"); fs::exists(wav)) {
        // LoadWav logs its own problem.
        clip = AudioClip::LoadWav(wav);
        if (!clip)
            return LoadError{wav, {}, "not a 16-bit PCM WAV file"};
    } else {
        return LoadError{name, {}, "missing (no file " + AssetPath(name) + ".ogg or .wav)"};
    }
    clip->name = name;
    cache[name] = clip;
    return {};
}

LoadResult Resources::LoadJson(const std::string& name, std::shared_ptr<const json::Document>& table)
{
    table.reset();
    auto& cache = R().tables;
    if (auto it = cache.find(name); it != cache.end()) {
        table = it->second;
        return {};
    }
    const std::string path = AssetPath(name + ".json");
    std::ifstream in(path, std::ios::binary);
    // On Linux a folder can be opened as a stream, so the file type is checked too.
    if (!in || !fs::is_regular_file(path))
        return LoadError{name, {}, "missing (no file " + path + ")"};
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return LoadError{name, {}, "cannot read " + path};
    auto document = std::make_shared<json::Document>();
    std::string error;
    if (!document->Parse(text, error))
        return LoadError{name, {}, error};
    // Stored only after a successful parse, so a failed file is read again on the next call.
    cache[name] = document;
    table = std::move(document);
    return {};
}

} // namespace platform
