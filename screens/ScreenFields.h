#pragma once

// What a screen class takes from its layout: it lists its fields once, beside their members, as the saved records
// do, and the kind of each follows from the member's type:
//
//     template <class V> void fields(V& v)
//     {
//         v("headerText", headerText);        // a reference: bound to the node the layout's "bind" names
//         v("tabsButtons", tabsButtons);      // a list: a container's children in order, or a list of names
//         v("backgroundBorder", backgroundBorder); // a value: from the layout's "values"
//         v.Optional("label", label);         // keeps its default where the layout leaves it out
//     }
//
// The layout binds by the nodes' names: {"bind": {"headerText": "Header"}} takes the node whose "name" is "Header".
// Every field listed must be given and every name given must be a field; a name that no node has, a name that
// several nodes have, a node bound to two fields, or a node without the component the field holds is a problem naming
// the screen, the field and the layout.

#include <array>
#include <concepts>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/Json.h"
#include "platform/LoadResult.h"
#include "platform/Maths.h"
#include "platform/Node.h"

namespace screens {

// Reads a number, a flag, a vector ([x, y] or [x, y, z]) or a colour ([r, g, b, a] or an ink's name) from a layout
// value; false when the value has another shape.
bool ReadLayoutValue(const platform::json::Value& j, float& out);
bool ReadLayoutValue(const platform::json::Value& j, bool& out);
bool ReadLayoutValue(const platform::json::Value& j, int32_t& out);
bool ReadLayoutValue(const platform::json::Value& j, platform::Vector2& out);
bool ReadLayoutValue(const platform::json::Value& j, platform::Vector3& out);
bool ReadLayoutValue(const platform::json::Value& j, platform::Color& out);

template <class V>
concept LayoutValue = requires(const platform::json::Value& j, V& v)
{
    {
        ReadLayoutValue(j, v)
        } -> std::same_as<bool>;
};

// The nodes a layout declared by name, as far as one binder sees: a node's own, and a container's children in order
// under the container's name.
struct LayoutNames
{
    std::map<std::string, std::vector<platform::Node*>, std::less<>> nodes;
    std::map<std::string, std::vector<platform::Node*>, std::less<>> groups;
};

// Fills one screen's (or one component's) fields from its layout, as its fields(v) lists them.
class FieldFiller
{
public:
    using Value = platform::json::Value;

    // owner names the screen in the problems, source the layout; self is the node whose fields are filled, whose
    // ancestors may be bound by name too.
    FieldFiller(const LayoutNames& names, platform::Node* self, Value bind, Value values, std::string owner,
                std::string source, platform::LoadResult& result);

    template <class C> void operator()(std::string_view field, platform::Ref<C>& ref)
    {
        if (platform::Node* n = One(field, typeid(C)))
            Take(std::string(field), n, ref);
    }
    template <class C> void operator()(std::string_view field, std::vector<platform::Ref<C>>& list)
    {
        const std::vector<platform::Node*> nodes = Many(field, typeid(C));
        list.clear();
        for (size_t i = 0; i < nodes.size(); ++i) {
            list.emplace_back();
            Take(std::string(field) + "[" + std::to_string(i) + "]", nodes[i], list.back());
        }
    }
    template <class C, size_t N> void operator()(std::string_view field, std::array<platform::Ref<C>, N>& refs)
    {
        const std::vector<platform::Node*> nodes = Many(field, typeid(C));
        if (nodes.empty() && !given)
            return;
        if (nodes.size() != N) {
            Problem(std::string(field), "names " + std::to_string(nodes.size()) + " nodes for " + std::to_string(N));
            return;
        }
        for (size_t i = 0; i < N; ++i)
            Take(std::string(field) + "[" + std::to_string(i) + "]", nodes[i], refs[i]);
    }
    template <class V>
    requires LayoutValue<V>
    void operator()(std::string_view field, V& value)
    {
        Value j;
        if (Given(field, values, "values", j) && !ReadLayoutValue(j, value))
            Problem(std::string(field), "a value of the wrong shape");
    }
    // A table of records of the screen's own (one layout per look), each an object read by the record's fields.
    template <class R, size_t N>
    requires(!LayoutValue<R>) void operator()(std::string_view field, std::array<R, N>& table)
    {
        Value j;
        if (!Given(field, values, "values", j))
            return;
        if (!j.IsArray() || j.size() != N) {
            Problem(std::string(field), "expected a list of " + std::to_string(N));
            return;
        }
        size_t i = 0;
        for (const Value one : j) {
            RecordReader reader{*this, one, std::string(field) + "[" + std::to_string(i) + "]", {}};
            table[i++].fields(reader);
            reader.Finish();
        }
    }
    // The field keeps its default where the layout leaves it out.
    template <class T> void Optional(std::string_view field, T& member)
    {
        optional = true;
        (*this)(field, member);
        optional = false;
    }

    // Every name the layout gives that is no field.
    void Finish();

private:
    // Reads one record of a table: every field it lists, none it does not.
    struct RecordReader
    {
        FieldFiller& filler;
        Value j;
        std::string at;
        std::set<std::string, std::less<>> read;
        template <class V> void operator()(std::string_view key, V& value)
        {
            read.emplace(key);
            Value v;
            if (!j.IsObject() || !j.Find(key, v))
                filler.Problem(at, "gives no \"" + std::string(key) + "\"");
            else if (!ReadLayoutValue(v, value))
                filler.Problem(at + "." + std::string(key), "a value of the wrong shape");
        }
        void Finish();
    };

    bool Given(std::string_view field, const Value& from, const char* list, Value& out);
    // The node the field's name picks, and the nodes a list's picks; kind is what the field holds, for the check
    // that no name is bound twice to one kind.
    platform::Node* One(std::string_view field, std::type_index kind);
    std::vector<platform::Node*> Many(std::string_view field, std::type_index kind);
    platform::Node* Named(std::string_view field, std::string_view name, std::type_index kind);
    bool Bind(std::string_view field, std::string_view name, std::type_index kind);
    template <class C> void Take(const std::string& field, platform::Node* n, platform::Ref<C>& ref)
    {
        if (C* found = n->GetComponent<C>())
            ref = found;
        else
            Problem(field, "'" + n->name() + "' has no component of the kind this field holds");
    }
    void Problem(std::string field, std::string message);

    const LayoutNames& names;
    platform::Node* self;
    Value bind;
    Value values;
    std::string owner;
    std::string source;
    platform::LoadResult& result;
    std::set<std::string, std::less<>> listed;
    // The names bound so far with the kind each was bound to, and the field that took it.
    std::map<std::pair<std::string, std::type_index>, std::string> bound;
    bool optional = false;
    bool given = false;
};

} // namespace screens
