/*
 * Puts a tutorial controller on a node of its own and loads its stages before handing it back, so
 * a failed load costs only the tutorial.
 */
#include "content/WorldTutorial.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"

namespace content {

adventure::TutorialController* AddWorldTutorial(interfaces::HUD* hud)
{
    platform::Node* node = platform::Node::Create("Tutorial");
    auto* tutorial = node->AddComponent<adventure::TutorialController>();
    tutorial->hud = hud;
    if (const platform::LoadResult loaded = tutorial->Load(); !loaded) {
        platform::Log("The tutorial's stages are broken; the world plays without it:");
        for (const platform::LoadError& error : loaded.errors())
            platform::Log(error.ToString());
        // The controller sits on this node, so it goes too.
        platform::Destroy(node);
        return nullptr;
    }
    return tutorial;
}

} // namespace content
