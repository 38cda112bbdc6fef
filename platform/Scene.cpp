/*
 * Looks a node up by name, root by root, skipping later roots once found; no match yields nullptr.
 */
#include "platform/Scene.h"

namespace platform {

Node* Scene::FindNode(std::string_view name) const
{
    Node* found = nullptr;
    for (const auto& r : roots) {
        r->Visit([&](Node& n) {
            if (n.name() == name)
                found = &n;
            return !found;
        });
        if (found)
            break;
    }
    return found;
}

} // namespace platform
