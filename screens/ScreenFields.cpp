/*
 * Resolves the names in a layout's "bind" object to nodes, checks what the layout gives against
 * what the class lists, and records each mismatch as a problem instead of stopping. A field goes
 * through Given, which notes it as listed and finds its value, then through One or Many, which use
 * Named and Bind to pick nodes. Finish must come after all the fields are listed, because it
 * reports the keys that were never asked for.
 */
#include "screens/ScreenFields.h"

#include <utility>

namespace screens {

using platform::LoadError;
using platform::Node;

FieldFiller::FieldFiller(const LayoutNames& names, Node* self, Value bind, Value values, std::string owner,
                         std::string source, platform::LoadResult& result)
    : names(names), self(self), bind(std::move(bind)), values(std::move(values)), owner(std::move(owner)),
      source(std::move(source)), result(result)
{}

void FieldFiller::Problem(std::string field, std::string message)
{
    result.Add(LoadError{owner, std::move(field), source + ": " + std::move(message)});
}

// Notes the field as listed even when the layout leaves it out. The result also stays in given,
// which the fixed-size array overload reads to tell an optional field left out from one that
// yielded no nodes.
bool FieldFiller::Given(std::string_view field, const Value& from, const char* list, Value& out)
{
    listed.emplace(field);
    given = from.IsObject() && from.Find(field, out);
    if (!given && !optional)
        Problem(std::string(field), std::string("gives it nothing in its \"") + list + "\"");
    return given;
}

// The key is the name together with the component kind, so one node can serve a label field and a
// button field, but not two label fields.
bool FieldFiller::Bind(std::string_view field, std::string_view name, std::type_index kind)
{
    const auto [at, fresh] = bound.emplace(std::pair(std::string(name), kind), std::string(field));
    if (!fresh)
        Problem(std::string(field), "'" + std::string(name) + "' is bound to " + at->second + " already");
    return fresh;
}

Node* FieldFiller::Named(std::string_view field, std::string_view name, std::type_index kind)
{
    // "Page/Left": the node named Left under the node named Page.
    const size_t cut = name.rfind('/');
    // "Page/Left" splits into leaf "Left" and under "Page"; a plain "Left" leaves under empty.
    const std::string_view leaf = cut == std::string_view::npos ? name : name.substr(cut + 1);
    const std::string_view under = cut == std::string_view::npos ? std::string_view() : name.substr(0, cut);
    std::vector<Node*> found;
    if (const auto it = names.nodes.find(leaf); it != names.nodes.end())
        for (Node* n : it->second) {
            // With nothing before the slash the node counts at once; otherwise an ancestor at any
            // depth may match, not just the direct parent.
            bool inside = under.empty();
            for (const Node* p = n->parent(); p && !inside; p = p->parent())
                inside = p->name() == under;
            if (inside)
                found.push_back(n);
        }
    // A part may bind the node it stands in.
    for (Node* p = self ? self->parent() : nullptr; p && found.empty() && under.empty(); p = p->parent())
        if (p->name() == name)
            found.push_back(p);
    // Ancestors were tried only for a plain name that no declared node has, and the nearest match
    // ended that search, so more than one result can come only from declared nodes.
    if (found.empty()) {
        Problem(std::string(field), "no node named '" + std::string(name) + "'");
        return nullptr;
    }
    if (found.size() > 1) {
        Problem(std::string(field), std::to_string(found.size()) + " nodes are named '" + std::string(name) + "'");
        return nullptr;
    }
    return Bind(field, name, kind) ? found.front() : nullptr;
}

Node* FieldFiller::One(std::string_view field, std::type_index kind)
{
    Value j;
    if (!Given(field, bind, "bind", j))
        return nullptr;
    if (!j.IsString()) {
        Problem(std::string(field), "expected a node's name");
        return nullptr;
    }
    return Named(field, j.GetString(), kind);
}

// A single string can yield many nodes, while an array resolves each entry to exactly one. An
// array is all or nothing: one bad entry empties the result, so positions never shift.
std::vector<Node*> FieldFiller::Many(std::string_view field, std::type_index kind)
{
    std::vector<Node*> found;
    Value j;
    if (!Given(field, bind, "bind", j))
        return found;
    if (j.IsString()) {
        // A container's name: its children, in order; else every node of that name, in order.
        const std::string_view name = j.GetString();
        const auto group = names.groups.find(name);
        const auto nodes = names.nodes.find(name);
        if (group == names.groups.end() && nodes == names.nodes.end()) {
            Problem(std::string(field), "no node or container named '" + std::string(name) + "'");
            return found;
        }
        if (!Bind(field, name, kind))
            return found;
        // A container's children win over nodes that bear the same name themselves.
        return group != names.groups.end() ? group->second : nodes->second;
    }
    if (!j.IsArray()) {
        Problem(std::string(field), "expected a container's name or a list of names");
        return found;
    }
    for (const Value name : j) {
        if (!name.IsString()) {
            Problem(std::string(field), "expected a list of names");
            return {};
        }
        if (Node* n = Named(field, name.GetString(), kind))
            found.push_back(n);
        else
            return {};
    }
    return found;
}

void FieldFiller::Finish()
{
    for (const auto& [list, name] : {std::pair{bind, "bind"}, std::pair{values, "values"}}) {
        // A layout may leave out either object; fields that needed it were reported when they were
        // read.
        if (list.IsNull())
            continue;
        if (!list.IsObject()) {
            Problem({}, std::string("\"") + name + "\" is an object");
            continue;
        }
        for (const auto& [key, v] : list.members())
            if (!listed.contains(key))
                Problem(std::string(key), "no such field");
    }
}

// Reports keys as, for example, "looks[1].foo" for an unknown "foo" in the second record of
// "looks".
void FieldFiller::RecordReader::Finish()
{
    // A record that is no object was already reported by each key its fields asked for.
    if (!j.IsObject())
        return;
    for (const auto& [key, v] : j.members())
        if (!read.contains(key))
            filler.Problem(at + "." + std::string(key), "no such field");
}

} // namespace screens
