#pragma once

// Resources by name: templates built by registered builders (kept as dormant prototypes, built on first use) and
// assets read from the assets folder, cached per name.

#include <functional>
#include <memory>
#include <string>

#include "platform/LoadResult.h"
#include "platform/Node.h"

namespace platform {

class Texture2D;
class AudioClip;
namespace json {
class Document;
}

class Resources
{
public:
    using Builder = std::function<Node*()>;
    // The builder creates the template's root with Node::Create; nothing it makes is live.
    static void RegisterTemplate(const std::string& name, Builder builder);
    static bool HasTemplate(const std::string& name);
    // The dormant template (built once), or nullptr when there is none. Also serves in-place resources: the same
    // object for the whole run, callable, without lifecycle notifications.
    static Node* Load(const std::string& name);
    // Drops built templates (Engine::Reset destroys them); registrations stay.
    static void ForgetBuilt();
    static void ClearRegistrations();

    // The assets folder: $TIDEHOLM_ASSETS, else assets/ beside the executable's build tree, else the source tree's.
    static const std::string& assetRoot();
    static void SetAssetRoot(const std::string& path);
    static std::string AssetPath(const std::string& relative);

    // "textures/ui" reads assets/textures/ui.png; nullptr when absent.
    static std::shared_ptr<Texture2D> LoadTexture(const std::string& name);
    // "sounds/coin" reads assets/sounds/coin.ogg (streamed while it plays) or else coin.wav (decoded whole); nullptr
    // when absent, and nullptr with one log line when it cannot be read.
    static std::shared_ptr<AudioClip> LoadClip(const std::string& name);
    // The same, saying why: a missing clip or a broken file fails, naming the file.
    static LoadResult LoadClip(const std::string& name, std::shared_ptr<AudioClip>& clip);
    // "data/creatures" reads assets/data/creatures.json, parsed once and cached. A missing file or a text that does
    // not parse fails, naming the asset, and leaves table empty.
    static LoadResult LoadJson(const std::string& name, std::shared_ptr<const json::Document>& table);

    // Keeps every texture and clip loaded by name that is alive now loaded, with the device's copy, until
    // ReleaseHeld, whoever else lets go of them; a second hold replaces the first.
    static void HoldLoaded();
    static void ReleaseHeld();
};

} // namespace platform
