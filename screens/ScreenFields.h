#pragma once

// What a screen class takes from its layout: the references its nodes fill, each bound by the path the layout's
// "bind" gives it, and the values it is tuned with, from the layout's "values".
//
//     ScreenFields<MessageDialog>()
//         .Ref("headerText", &MessageDialog::headerText)
//         .Ref("doneButton", &MessageDialog::doneButton)
//         .Value("backgroundBorder", &MessageDialog::backgroundBorder);
//
// Every field listed must be given by the layout and every name the layout gives must be listed: a path that reaches
// no node, or a node without the component the field holds, is a problem naming the screen, the field and the path.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/LoadResult.h"
#include "platform/Maths.h"
#include "platform/Node.h"
#include "ui/UIBuilder.h"

namespace screens {

// How one field is filled: from a path (or a list of paths), or from a value.
struct ScreenField
{
    enum class From
    {
        Path,
        Paths,
        Value
    };
    std::string name;
    From from = From::Path;
    // Binds on the screen's element; for values, reads j into the screen and says what is wrong with it, if anything.
    std::function<void(const ui::UIBuilder::Element& screen, const platform::json::Value& j, std::string& problem)>
        fill;
    // An optional field keeps its default where the layout leaves it out.
    bool optional = false;
};

// Reads a number, a flag, a vector ([x, y] or [x, y, z]) or a colour ([r, g, b, a]) from a layout value; false when
// the value has another shape.
bool ReadLayoutValue(const platform::json::Value& j, float& out);
bool ReadLayoutValue(const platform::json::Value& j, bool& out);
bool ReadLayoutValue(const platform::json::Value& j, int32_t& out);
bool ReadLayoutValue(const platform::json::Value& j, platform::Vector2& out);
bool ReadLayoutValue(const platform::json::Value& j, platform::Vector3& out);
bool ReadLayoutValue(const platform::json::Value& j, platform::Color& out);

template <class S> class ScreenFields
{
public:
    template <class C> ScreenFields& Ref(std::string name, platform::Ref<C> S::*field)
    {
        entries.push_back({name, ScreenField::From::Path,
                           [field, name](const ui::UIBuilder::Element& e, const platform::json::Value& j,
                                         std::string& problem) {
                               if (!j.IsString()) {
                                   problem = "expected a path";
                                   return;
                               }
                               e.Link(field, name, std::string(j.GetString()));
                           }});
        return *this;
    }
    template <class C> ScreenFields& List(std::string name, std::vector<platform::Ref<C>> S::*field)
    {
        entries.push_back({name, ScreenField::From::Paths,
                           [field, name](const ui::UIBuilder::Element& e, const platform::json::Value& j,
                                         std::string& problem) {
                               std::vector<std::string> paths;
                               if (j.IsArray())
                                   for (const platform::json::Value p : j)
                                       if (p.IsString())
                                           paths.emplace_back(p.GetString());
                               if (!j.IsArray() || paths.size() != j.size()) {
                                   problem = "expected a list of paths";
                                   return;
                               }
                               e.LinkList(field, name, std::move(paths));
                           }});
        return *this;
    }
    // A fixed-size array of references: one path per entry, in order.
    template <class C, size_t N> ScreenFields& Array(std::string name, std::array<platform::Ref<C>, N> S::*field)
    {
        for (size_t i = 0; i < N; ++i) {
            const std::string entry = name + "[" + std::to_string(i) + "]";
            entries.push_back({entry, ScreenField::From::Path,
                               [field, i, entry](const ui::UIBuilder::Element& e, const platform::json::Value& j,
                                                 std::string& problem) {
                                   if (!j.IsString()) {
                                       problem = "expected a path";
                                       return;
                                   }
                                   e.LinkWith<S, C>(entry, std::string(j.GetString()),
                                                    [field, i](S& s, C* found) { (s.*field)[i] = found; });
                               }});
        }
        return *this;
    }
    // A reference set through set, for one that is no plain member of the screen (a member of a member).
    template <class C> ScreenFields& Set(std::string name, std::function<void(S&, C*)> set)
    {
        entries.push_back({name, ScreenField::From::Path,
                           [set = std::move(set), name](const ui::UIBuilder::Element& e, const platform::json::Value& j,
                                                        std::string& problem) {
                               if (!j.IsString()) {
                                   problem = "expected a path";
                                   return;
                               }
                               e.LinkWith<S, C>(name, std::string(j.GetString()), set);
                           }});
        return *this;
    }
    template <class V> ScreenFields& Value(std::string name, V S::*field)
    {
        entries.push_back({std::move(name), ScreenField::From::Value,
                           [field](const ui::UIBuilder::Element& e, const platform::json::Value& j,
                                   std::string& problem) {
                               V value{};
                               if (!ReadLayoutValue(j, value)) {
                                   problem = "a value of the wrong shape";
                                   return;
                               }
                               if (S* s = e.Get<S>())
                                   s->*field = value;
                           }});
        return *this;
    }

    // A value of a shape of the screen's own (a table of layouts), read by read; false for the wrong shape.
    ScreenFields& Read(std::string name, std::function<bool(const platform::json::Value&, S&)> read)
    {
        entries.push_back({std::move(name), ScreenField::From::Value,
                           [read = std::move(read)](const ui::UIBuilder::Element& e, const platform::json::Value& j,
                                                    std::string& problem) {
                               if (S* s = e.Get<S>(); s && !read(j, *s))
                                   problem = "a value of the wrong shape";
                           }});
        return *this;
    }

    // The field listed last keeps its default where the layout leaves it out.
    ScreenFields& Optional()
    {
        if (!entries.empty())
            entries.back().optional = true;
        return *this;
    }

    const std::vector<ScreenField>& all() const { return entries; }

private:
    std::vector<ScreenField> entries;
};

} // namespace screens
