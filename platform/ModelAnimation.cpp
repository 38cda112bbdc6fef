/*
 * Turns an animator table in JSON and a model's own animations into a controller that plays on the
 * model's node tree. LoadAnimatedModel drives the load: it loads the model, reads the table beside
 * it, has ReadAnimatorTable check the table on its own terms, then has BuildController match it to
 * the model and fill in the tracks. BuildAnimatedTree puts the result to work on a new tree, and
 * the two RegisterModelTemplate overloads wrap that in a factory. CheckRequirement stands apart
 * from the load and compares a table with what the game expects of it. Problems are gathered in a
 * LoadResult with the field they concern, so one run can report several.
 */
#include "platform/ModelAnimation.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Numbers.h"
#include "platform/Resources.h"

namespace platform::json {

template <> struct Codec<gltf::ParameterType>
{
    static void Write(Writer& w, gltf::ParameterType type)
    {
        // Any type other than Bool and Float is written as "trigger", so a new type needs its own
        // word here, in Read and in TypeName.
        w.String(type == gltf::ParameterType::Bool ? "bool" : type == gltf::ParameterType::Float ? "float" : "trigger");
    }
    static bool Read(Reader& r, const Value& j, gltf::ParameterType& type)
    {
        // A value that is not a string becomes an empty view, which matches none of the words and
        // ends in the same failure as an unknown word. The type is then left as it was.
        const std::string_view text = j.IsString() ? j.GetString() : std::string_view();
        if (text == "bool")
            type = gltf::ParameterType::Bool;
        else if (text == "float")
            type = gltf::ParameterType::Float;
        else if (text == "trigger")
            type = gltf::ParameterType::Trigger;
        else
            return r.Fail("expected \"bool\", \"float\" or \"trigger\"");
        return true;
    }
};

template <> struct Codec<gltf::AnimatorParameter> : FieldsCodec<gltf::AnimatorParameter, Codec<gltf::AnimatorParameter>>
{
    // The strings are the keys of the file format, so renaming one changes which files can be
    // read. The member names are free to change.
    template <class V> static void fields(V& v, gltf::AnimatorParameter& p)
    {
        v("name", p.name);
        v("type", p.type);
    }
};

template <> struct Codec<AnimationEvent> : FieldsCodec<AnimationEvent, Codec<AnimationEvent>>
{
    template <class V> static void fields(V& v, AnimationEvent& e)
    {
        v("time", e.time);
        v("method", e.method);
    }
};

// The clip's tracks are not listed, because they do not come from the table: BuildController fills
// them from the model's animation.
template <> struct Codec<AnimationClip> : FieldsCodec<AnimationClip, Codec<AnimationClip>>
{
    template <class V> static void fields(V& v, AnimationClip& c)
    {
        v("name", c.name);
        v("length", c.length);
        v("loop", c.loop);
        v("hold", c.hold);
        v("trigger", c.trigger);
        v("whileBool", c.whileBool);
        v("events", c.events);
    }
};

template <> struct Codec<gltf::AnimatorTable> : FieldsCodec<gltf::AnimatorTable, Codec<gltf::AnimatorTable>>
{
    template <class V> static void fields(V& v, gltf::AnimatorTable& t)
    {
        v("name", t.name);
        v("defaultClip", t.defaultClip);
        v("parameters", t.parameters);
        v("clips", t.clips);
    }
};

} // namespace platform::json

namespace platform::gltf {

namespace {

// Key times are whole frames of 60 per second; a table rounds them to 0.1 ms.
constexpr float kTimeTolerance = 1e-3f;

// Builds the place named in a message: ClipField(2, "length") gives "clips[2].length", and without
// a member it gives "clips[2]". The index counts from 0 in the table's own order.
std::string ClipField(size_t clip, std::string_view member = {})
{
    std::string field = "clips[" + std::to_string(clip) + "]";
    if (!member.empty())
        field += "." + std::string(member);
    return field;
}

std::string Seconds(float seconds)
{
    return FormatFloat(seconds) + " s";
}

// Uses the same words as the JSON, so a message names a type as the table's author has to spell
// it.
const char* TypeName(ParameterType type)
{
    return type == ParameterType::Bool ? "bool" : type == ParameterType::Float ? "float" : "trigger";
}

// The clip's events in the order the animator raises them: by time, equal times as authored.
std::vector<const AnimationEvent*> InTimeOrder(const AnimationClip& clip)
{
    // The pointers refer into clip.events, so the clip must outlive the result and its events must
    // not be added to or removed meanwhile. CheckRequirement also relies on this to get back to an
    // event's authored index.
    std::vector<const AnimationEvent*> events;
    for (const AnimationEvent& e : clip.events)
        events.push_back(&e);
    std::stable_sort(events.begin(), events.end(), [](const auto* a, const auto* b) { return a->time < b->time; });
    return events;
}

// Child names from the tree's root down to the node, as BuildTree names them.
std::string NodePath(const Model& model, int node)
{
    // Walks up through the parents until the index goes negative, then joins the names in reverse.
    // For Body > Arm > Hand with Body as the only scene root, Hand gives "Arm/Hand" and Body
    // itself gives an empty path. With a second scene root, Hand gives "Body/Arm/Hand". The node
    // must be a valid index, since dropping the root needs at least one name.
    std::vector<const std::string*> names;
    for (int at = node; at >= 0; at = model.nodes[static_cast<size_t>(at)].parent)
        names.push_back(&model.nodes[static_cast<size_t>(at)].name);
    // With one scene root, that root is the tree's root; with several, they hang under it by their names.
    if (model.roots.size() == 1)
        names.pop_back();
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        path += (path.empty() ? "" : "/") + **it;
    return path;
}

} // namespace

// The pointer refers into parameters and is void once that vector changes. It is null when no name
// matches.
const AnimatorParameter* AnimatorTable::FindParameter(std::string_view parameter) const
{
    for (const AnimatorParameter& p : parameters)
        if (p.name == parameter)
            return &p;
    return nullptr;
}

LoadResult ReadAnimatorTable(std::string_view text, const std::string& file, AnimatorTable& table)
{
    const json::ReadOptions options = json::ReadOptions::Authored({"clips.trigger", "clips.whileBool", "clips.hold"});
    // The checks below need a fully parsed table, so a parse failure returns at once. After that
    // each check adds its problem and carries on.
    LoadResult result = json::Read(text, table, file, options);
    if (!result)
        return result;
    auto fail = [&](std::string field, std::string message) {
        result.Add({file, std::move(field), std::move(message)});
    };
    if (table.clips.empty())
        fail("clips", "an animator needs at least one clip");
    // Each name is compared with the earlier ones only, so the later entry is blamed. A name used
    // three times gives three messages: one at the second entry and two at the third.
    for (size_t p = 0; p < table.parameters.size(); ++p)
        for (size_t q = 0; q < p; ++q)
            if (table.parameters[q].name == table.parameters[p].name)
                fail("parameters[" + std::to_string(p) + "].name", "\"" + table.parameters[p].name + "\" twice");
    for (size_t c = 0; c < table.clips.size(); ++c) {
        const AnimationClip& clip = table.clips[c];
        for (size_t d = 0; d < c; ++d)
            if (table.clips[d].name == clip.name)
                fail(ClipField(c, "name"), "\"" + clip.name + "\" twice");
        // Written as a negated comparison so that NaN is refused too.
        if (!(clip.length > 0.0f))
            fail(ClipField(c, "length"), "must be above 0");
        if (clip.loop && clip.hold)
            fail(ClipField(c, "hold"), "a looping clip never ends, so it cannot hold its end");
        // An empty name means the clip is not entered that way. An undeclared parameter and one of
        // the wrong type give the same message.
        auto entered = [&](const std::string& by, std::string_view member, ParameterType type) {
            if (by.empty())
                return;
            const AnimatorParameter* p = table.FindParameter(by);
            if (!p || p->type != type)
                fail(ClipField(c, member), "\"" + by + "\" is not a " + TypeName(type) + " parameter of the animator");
        };
        entered(clip.trigger, "trigger", ParameterType::Trigger);
        entered(clip.whileBool, "whileBool", ParameterType::Bool);
        for (size_t e = 0; e < clip.events.size(); ++e) {
            const AnimationEvent& event = clip.events[e];
            const std::string field = ClipField(c, "events[" + std::to_string(e) + "]");
            if (event.method.empty())
                fail(field + ".method", "names no method");
            // Only the upper end has a tolerance, since rounding can push an event at the very end
            // slightly past the length. In a clip of 0.5 s, an event at 0.5005 passes and one at
            // 0.502 does not.
            if (event.time < 0.0f || event.time > clip.length + kTimeTolerance)
                fail(field + ".time",
                     Seconds(event.time) + " lies outside the clip (0 to " + Seconds(clip.length) + ")");
        }
    }
    // A table without clips fails here as well, so it reports both "clips" and "defaultClip".
    bool hasDefault = false;
    for (const AnimationClip& clip : table.clips)
        hasDefault = hasDefault || clip.name == table.defaultClip;
    if (!hasDefault)
        fail("defaultClip", "\"" + table.defaultClip + "\" is not one of the clips");
    if (!result)
        table = AnimatorTable{};
    return result;
}

// Gives one track per channel, in channel order. A node that is both moved and turned therefore
// has two tracks with the same path.
std::vector<AnimationTrack> Tracks(const Model& model, const Clip& clip)
{
    std::vector<AnimationTrack> tracks;
    tracks.reserve(clip.channels.size());
    for (const Channel& channel : clip.channels) {
        AnimationTrack track;
        track.path = NodePath(model, channel.node);
        // Whatever is neither translation nor rotation is taken as scale, and below, any
        // interpolation other than Step becomes Linear. A new kind in the model format would need
        // its own case here.
        track.property = channel.path == Path::Translation ? AnimatedProperty::LocalPosition
                         : channel.path == Path::Rotation  ? AnimatedProperty::LocalRotation
                                                           : AnimatedProperty::LocalScale;
        track.interpolation = channel.interpolation == gltf::Interpolation::Step ? platform::Interpolation::Step
                                                                                 : platform::Interpolation::Linear;
        track.times = channel.times;
        track.values = channel.values;
        tracks.push_back(std::move(track));
    }
    return tracks;
}

LoadResult BuildController(const Model& model, const AnimatorTable& table, const std::string& file,
                           std::shared_ptr<const AnimatorController>& controller)
{
    // Cleared first, so that after a failure the caller holds no controller, not even the one it
    // passed in.
    controller.reset();
    LoadResult result;
    auto out = std::make_shared<AnimatorController>();
    out->name = table.name;
    out->defaultClip = table.defaultClip;
    for (size_t c = 0; c < table.clips.size(); ++c) {
        // A copy, because the tracks are added to it and the table must stay as read.
        AnimationClip clip = table.clips[c];
        const Clip* animation = model.FindClip(clip.name);
        // Without an animation there is no length to compare and there are no tracks to take, so
        // the next clip is tried.
        if (!animation) {
            result.Add({file, ClipField(c, "name"),
                        "\"" + clip.name + "\" is not an animation of " +
                            std::filesystem::path(model.file).filename().string()});
            continue;
        }
        // The tolerance absorbs the table's rounding but not a wrong frame count. For 74 frames,
        // 1.2333 differs from 1.23333 by about 0.00003 and passes, while 75 frames differ by about
        // 0.0167 and fail.
        if (std::abs(animation->length - clip.length) > kTimeTolerance)
            result.Add({file, ClipField(c, "length"),
                        Seconds(clip.length) + ", but the animation runs " + Seconds(animation->length)});
        clip.tracks = Tracks(model, *animation);
        out->clips.push_back(std::move(clip));
    }
    if (result)
        controller = std::move(out);
    return result;
}

LoadResult CheckRequirement(const AnimatorTable& table, const AnimatorRequirement& requirement, const std::string& file)
{
    LoadResult result;
    auto fail = [&](std::string field, std::string message) {
        result.Add({file, std::move(field), std::move(message)});
    };
    for (const AnimatorParameter& needed : requirement.parameters) {
        const AnimatorParameter* p = table.FindParameter(needed.name);
        if (!p)
            fail("parameters", "the game sets the " + std::string(TypeName(needed.type)) + " \"" + needed.name +
                                   "\", which is not declared");
        else if (p->type != needed.type)
            fail("parameters",
                 "\"" + needed.name + "\" must be a " + TypeName(needed.type) + ", not a " + TypeName(p->type));
    }
    for (const AnimatorRequirement::Clip& needed : requirement.clips) {
        // Finds the first clip whose trigger or whileBool is the wanted name. Later clips entered
        // by the same name are not looked at.
        size_t c = 0;
        while (c < table.clips.size() && table.clips[c].trigger != needed.enteredBy &&
               table.clips[c].whileBool != needed.enteredBy)
            ++c;
        if (c == table.clips.size()) {
            fail("clips", "no clip is entered by \"" + needed.enteredBy + "\"");
            continue;
        }
        const AnimationClip& clip = table.clips[c];
        if (clip.loop != needed.loop)
            fail(ClipField(c, "loop"), needed.loop ? "the clip must loop" : "the clip must end");
        // One-sided, unlike the loop check: a clip that holds its end without being asked to is
        // accepted.
        if (needed.hold && !clip.hold)
            fail(ClipField(c, "hold"), "the clip must hold its last pose");
        const std::vector<const AnimationEvent*> events = InTimeOrder(clip);
        std::string raised, wanted;
        for (const AnimationEvent* e : events)
            raised += (raised.empty() ? "" : ", ") + e->method;
        for (const AnimatorRequirement::Event& e : needed.events)
            wanted += (wanted.empty() ? "" : ", ") + e.method;
        // Comparing the joined names checks methods, count and order at once. Events authored as b
        // at 0.4 and a at 0.1 are raised as "a, b". The loop below pairs both lists by index, so
        // it may run only when they match.
        if (raised != wanted) {
            fail(ClipField(c, "events"),
                 "raises [" + raised + "], but the game waits for [" + wanted + "], each once and in this order");
            continue;
        }
        for (size_t k = 0; k < events.size(); ++k) {
            if (!needed.events[k].atEnd || std::abs(events[k]->time - clip.length) <= kTimeTolerance)
                continue;
            // k counts in time order, but the message must point at the place in the file. In the
            // example above, b has k = 1 and authored index 0.
            const size_t authored = static_cast<size_t>(events[k] - clip.events.data());
            fail(ClipField(c, "events[" + std::to_string(authored) + "].time"),
                 events[k]->method + " at " + Seconds(events[k]->time) + " must come at the clip's end (" +
                     Seconds(clip.length) + ")");
        }
    }
    return result;
}

LoadResult LoadAnimatedModel(const std::string& name, AnimatedModel& out)
{
    out = AnimatedModel{};
    LoadResult result = LoadModel(name, out.model);
    if (!result)
        return result;
    const std::string path = Resources::AssetPath("models/" + name + ".events.json");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Only a file that does not exist means a model without an animator. One that exists but
        // cannot be opened is an error, as otherwise the model would silently stand still.
        if (std::filesystem::exists(path))
            return LoadResult::Fail(path, "", "cannot read");
        return result; // a model without an animator
    }
    std::ostringstream text;
    text << in.rdbuf();
    result.Add(ReadAnimatorTable(text.str(), path, out.table));
    // Runs only on a table that passed its own checks, because a failed one has been emptied and
    // would build a controller without clips.
    if (result)
        result.Add(BuildController(out.model, out.table, path, out.controller));
    // A bad table, or one that does not fit the model, discards the model as well.
    if (!result)
        out = AnimatedModel{};
    return result;
}

Node* BuildAnimatedTree(const AnimatedModel& model, const std::string& name)
{
    Node* root = BuildTree(model.model, name);
    // The animator sits on the root because track paths start below it. Trees built from the same
    // AnimatedModel are given the same controller, and a model without one gets no Animator.
    if (model.controller)
        root->AddComponent<Animator>()->controller = model.controller;
    return root;
}

void RegisterModelTemplate(const std::string& name, std::shared_ptr<const AnimatedModel> model)
{
    // The factory holds its own share of the model, which keeps it alive for as long as the
    // factory exists, even after the caller lets go.
    Resources::RegisterTemplate(name, [name, model]() { return BuildAnimatedTree(*model, name); });
}

void RegisterModelTemplate(const std::string& name)
{
    // Loading waits until the factory runs and is repeated on each run. A missing or faulty file
    // therefore shows up then, as a log entry and a null node, and not at registration.
    Resources::RegisterTemplate(name, [name]() -> Node* {
        AnimatedModel model;
        if (const LoadResult loaded = LoadAnimatedModel(name, model); !loaded) {
            Log(loaded.ToString());
            return nullptr;
        }
        return BuildAnimatedTree(model, name);
    });
}

} // namespace platform::gltf
