#pragma once

// A developer gallery of the committed models: every model in a grid, each scaled to fill its cell, playing each of
// its clips in turn (the ones the game enters by trigger or bool as the game would), under an orthographic camera
// that looks a little down on them. One screenshot shows at a glance whether every model loads, draws and moves.

#include <string>

#include "platform/Maths.h"

namespace platform {
class Scene;
}

namespace content {

void BuildModelGalleryScene(platform::Scene& scene);

// Where the gallery puts what, in world units: cells in rows from the top left, the camera fitted to the grid.
struct ModelGalleryLayout
{
    static constexpr int kColumns = 19;
    static constexpr float kPitch = 1.0f;   // cell to cell
    static constexpr float kFill = 0.84f;   // the share of a cell a model's larger side fills
    static constexpr float kTilt = 14.0f;   // degrees the camera looks down
    static constexpr float kCaption = 0.9f; // room above the grid for the caption
    static constexpr platform::Color kBackground{0.11f, 0.13f, 0.18f, 1.0f};
    static constexpr platform::Color kCell{0.17f, 0.2f, 0.26f, 1.0f};
    // The centre of cell index of count, in the plane z = 0.
    static platform::Vector3 CellCentre(int index, int count);
    // The name of the node that holds the model of that name.
    static std::string CellName(const std::string& model) { return "Cell " + model; }
};

} // namespace content
