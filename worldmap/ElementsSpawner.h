#pragma once

// Makes the interactive elements of the world map (buildings, signposts, treasures, gangs, knights, the final villain,
// the ship) from the scene's authored templates, each under its own root.

#include <vector>

#include "foundation/AObject.h"
#include "gamedata/InteractiveElement.h"
#include "platform/Node.h"

namespace worldmap {

class ElementsSpawner : public foundation::AObject
{
    PLATFORM_COMPONENT(ElementsSpawner)
public:
    struct Element
    {
        platform::Ref<gamedata::InteractiveElement> elementTemplate;
        // Receives the clones.
        platform::Ref<platform::Node> root;
    };

    std::vector<Element> elements;

    // A clone of the first template that is a T, at the world point with the spawner's rotation under that entry's
    // root; nullptr when no template is a T.
    template <class T> T* SpawnElement(platform::Vector3 point)
    {
        for (const Element& element : elements)
            if (const T* original = dynamic_cast<const T*>(element.elementTemplate.get()))
                return gamedata::InteractiveElement::Instantiate(original, point, rotation(), element.root.get());
        return nullptr;
    }
};

} // namespace worldmap
