#pragma once

// The animators of glTF models. Beside an animated model NAME.glb lies its table NAME.events.json, in the fields of
// AnimatorController and AnimationClip:
//
//     {"name": "Archer", "defaultClip": "idle",
//      "parameters": [{"name": "Move", "type": "bool"}, {"name": "Attack", "type": "trigger"}, ...],
//      "clips": [{"name": "fire", "length": 0.9, "loop": false, "trigger": "Attack",
//                 "events": [{"time": 0.6, "method": "OnFireAnimationComplete"}]}, ...]}
//
// ("trigger", "whileBool" and "hold" may be left out). Loading joins the two: each clip of the table takes the glTF
// animation of its name as keyframe tracks (translation, rotation and scale, linear or step), addressed from the
// root that BuildTree makes, so an Animator on that root plays them. The table is checked against the model (every
// clip exists in the file with the same length, every event lies within its clip, a clip is entered by a declared
// parameter of the right type) and, by CheckRequirement, against what the game waits for from that model. Every
// error names the table's file and the field, e.g. "Archer.events.json: clips[2].events[0].time: 1.5 is past the
// clip's end (0.9 s)".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Animator.h"
#include "platform/Gltf.h"
#include "platform/LoadResult.h"

namespace platform::gltf {

enum class ParameterType
{
    Bool,
    Float,
    Trigger
};

struct AnimatorParameter
{
    std::string name;
    ParameterType type = ParameterType::Bool;
    friend bool operator==(const AnimatorParameter&, const AnimatorParameter&) = default;
};

// A model's events table as read, before it is joined to the model.
struct AnimatorTable
{
    std::string name;
    std::string defaultClip;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips; // without tracks

    const AnimatorParameter* FindParameter(std::string_view parameter) const;
};

// Reads a table's text; file names it in errors.
LoadResult ReadAnimatorTable(std::string_view text, const std::string& file, AnimatorTable& table);

// The keyframe tracks of clip, for an Animator on the root that BuildTree(model, ...) makes.
std::vector<AnimationTrack> Tracks(const Model& model, const Clip& clip);

// Checks table against model and builds the controller that plays it.
LoadResult BuildController(const Model& model, const AnimatorTable& table, const std::string& file,
                           std::shared_ptr<const AnimatorController>& controller);

// What the game waits for from one model's animator: parameters it must declare, and for each trigger or bool the
// game sets, the events the clip it enters raises, each exactly once and in this order.
struct AnimatorRequirement
{
    struct Event
    {
        std::string method;
        bool atEnd = false; // raised when the clip is over, at its very end
    };
    struct Clip
    {
        std::string enteredBy; // a trigger or a bool
        bool loop = false;
        std::vector<Event> events;
        bool hold = false; // stays on its last pose
    };
    std::vector<AnimatorParameter> parameters;
    std::vector<Clip> clips;
};

LoadResult CheckRequirement(const AnimatorTable& table, const AnimatorRequirement& requirement,
                            const std::string& file);

// A model with the animator its table describes; no controller when it has no table.
struct AnimatedModel
{
    Model model;
    AnimatorTable table;
    std::shared_ptr<const AnimatorController> controller;
};

// Reads assets/models/NAME.glb and, when it exists, NAME.events.json beside it.
LoadResult LoadAnimatedModel(const std::string& name, AnimatedModel& out);

// BuildTree, and an Animator on the root playing the model's clips when it has a controller. Returns the root.
Node* BuildAnimatedTree(const AnimatedModel& model, const std::string& name);

// Registers a template of that name built from assets/models/NAME.glb, with its animator, on first use; a model that
// cannot be loaded logs its error and builds no template.
void RegisterModelTemplate(const std::string& name);
// Registers a template of that name built from an already loaded model (its meshes and clips are shared).
void RegisterModelTemplate(const std::string& name, std::shared_ptr<const AnimatedModel> model);

} // namespace platform::gltf
