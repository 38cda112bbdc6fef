#pragma once

// Pins its node to the edges of the visible interface area, or to other nodes: each rule moves the node along one
// axis to sit a given distance inside the left, top, right or bottom edge (or that far from a target's position).
// Rules apply in list order, so a left and a top rule make a corner and the later of two rules on one axis wins.
//
// The rules apply when the component starts and again whenever the screen changes size. A layout applies after the
// layouts it depends on (those on its ancestors, which move it, and those on its targets and theirs), so a node
// pinned to a pinned target lands by the target's new place whatever order they were made in. At start only
// dependencies that never applied go first; on a resize every enabled layout re-applies once.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Node.h"

namespace ui {

class RelativeLayout : public platform::Component
{
    PLATFORM_COMPONENT(RelativeLayout)
public:
    struct Rule
    {
        // The edge, and the axis the rule changes: x for Left and Right, y for Top and Bottom.
        enum class Alignment : int32_t
        {
            Left = 0,
            Top = 1,
            Right = 2,
            Bottom = 3
        };
        enum class OffsetType : int32_t
        {
            // World units of the interface.
            Units = 0,
            // A fraction of the visible width (Left, Right) or height (Top, Bottom).
            Rate = 1
        };

        Alignment alignment = Alignment::Left;
        // Empty: the edge of the visible interface area.
        platform::Ref<platform::Node> target;
        OffsetType offsetType = OffsetType::Units;
        // Inward from the anchor: right of a left edge, below a top edge, and so on.
        float offset = 0.0f;

        // Moves location's world position along the rule's axis; the other two coordinates stay. An alignment
        // outside the four leaves it alone, and so does a missing interface root or camera when the rule needs one.
        void Apply(platform::Node& location) const;

        friend bool operator==(const Rule&, const Rule&) = default;
    };

    std::vector<Rule> rules;

    void ApplyRules();
    void AddRule(Rule rule) { rules.push_back(std::move(rule)); }
    // The first equal rule; nothing when there is none.
    void RemoveRule(const Rule& rule);
    // The last rule; nothing when there is none.
    void RemoveRule();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    static void OnScreenSizeChanged(int width, int height);
    static std::vector<platform::Ref<RelativeLayout>>& Enabled();
    // The layouts on from and its ancestors; with unplacedOnly, only those that never applied.
    static void ReflowAbove(platform::Node* from, uint64_t pass, bool unplacedOnly);
    // This layout's rules once per pass, after the layouts that move its node or its targets.
    void Reflow(uint64_t pass, bool unplacedOnly);

    static inline uint64_t lastPass = 0;
    // 0 until the rules first applied.
    uint64_t appliedPass = 0;
};

} // namespace ui
