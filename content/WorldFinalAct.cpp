/*
 * Gives a scenario its ending: a villain template with a visible model, and the success and
 * failure lines that both run through one appearance of him. The villain is built by a function
 * registered as a resource template, then loaded by key and put into the scenario's element
 * spawner. The act's components are then created on a node of their own and handed to the
 * scenario.
 */
#include "content/WorldFinalAct.h"

#include <string>

#include "adventure/CutScene.h"
#include "adventure/FallenKnight.h"
#include "adventure/FinalActLines.h"
#include "adventure/Morthane.h"
#include "adventure/Scenario.h"
#include "content/FinalArt.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Node.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "worldmap/ElementsSpawner.h"

namespace content {

using platform::Node;

namespace {

// Kept distinct from the plain "Morthane" key, under which the builder loads the bare model, so
// the template never loads itself.
constexpr const char* kMorthane = "FinalAct/Morthane";

// The villain walks like a fallen knight: the same view on its model, whose action raises the end event there.
Node* BuildMorthane()
{
    Node* root = Node::Create("Morthane");
    auto* villain = root->AddComponent<adventure::Morthane>();
    villain->movement = root->AddComponent<grid::Movement>();
    villain->movement->type = grid::Movement::Type::Land;
    villain->movement->speed = 2.0f;
    const Node* original = platform::Resources::Load("Morthane");
    // Without a model an empty node stands in, so the view still has a node to sit on but collects
    // no renderers from it.
    Node* model = original ? platform::Instantiate(original, root) : Node::Create("Model", root);
    auto* view = model->AddComponent<adventure::FallenKnightView>();
    // Villain and view share one movement component, the one on the root.
    view->movement = villain->movement;
    view->knightAnimator = model->GetComponent<platform::Animator>();
    view->audioSource = model->AddComponent<platform::AudioSource>();
    view->modelDirection = grid::Map::Direction::Right;
    for (platform::MeshRenderer* renderer : model->GetComponentsInChildren<platform::MeshRenderer>(true)) {
        view->renderers.emplace_back(renderer);
        // The first renderer found becomes the main one; later ones only join the list.
        if (!view->mainRenderer)
            view->mainRenderer = renderer;
    }
    villain->view = view;
    return root;
}

} // namespace

void AddWorldFinalAct(adventure::Scenario* scenario)
{
    // A null scenario leaves even the template registry untouched.
    if (!scenario)
        return;
    // A repeated call keeps the template already registered.
    if (!platform::Resources::HasTemplate(kMorthane))
        platform::Resources::RegisterTemplate(kMorthane, BuildMorthane);
    // The spawner's villain becomes the one with a view.
    if (worldmap::ElementsSpawner* spawner = scenario->elementsSpawner.get()) {
        Node* original = platform::Resources::Load(kMorthane);
        auto* villain = original ? original->GetComponent<adventure::Morthane>() : nullptr;
        bool replaced = false;
        // Every entry holding a villain is switched, and entries with a null template fail the
        // cast and stay as they are.
        for (worldmap::ElementsSpawner::Element& element : spawner->elements)
            if (dynamic_cast<adventure::Morthane*>(element.elementTemplate.get())) {
                element.elementTemplate = villain;
                replaced = true;
            }
        // A spawner that listed no villain gets a new entry with its own node.
        if (!replaced && villain)
            spawner->elements.push_back({villain, Node::Create("Morthanes")});
    }

    Node* act = Node::Create("Final Act");
    auto* appear = act->AddComponent<adventure::CSMorthaneAppear>();
    appear->scenario = scenario;
    appear->portalEffect = PortalTemplate();
    appear->movementType = grid::Movement::Type::Land;
    appear->optimalRange = 3;
    auto* succeed = act->AddComponent<adventure::SucceedScenarioLine>();
    succeed->morthaneAppear = appear;
    auto* failed = act->AddComponent<adventure::FailedScenarioLine>();
    failed->morthaneAppear = appear;
    scenario->successLine = succeed;
    scenario->failedLine = failed;
}

} // namespace content
