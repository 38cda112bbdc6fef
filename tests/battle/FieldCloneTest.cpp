/*
 * Checks that copies of field objects work on their own parts instead of those of the object they
 * were copied from. A case is a name with three functions: the first builds a node, the second
 * changes its clone, the third checks the clone. What the clone points to must belong to its own
 * node or hang below it, while meshes stay shared and are compared by identity.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/BattlefieldCell.h"
#include "battle/CastleWall.h"
#include "battle/SquadLabel.h"
#include "platform/Node.h"
#include "tests/support/CloneCheck.h"
#include "tests/support/EngineFixture.h"

using platform::Node;
using testing_support::CloneCase;

namespace {

// Finds a component on a node; a null node and a missing component both give null and a recorded
// failure. EXPECT is used because ASSERT can only stand in functions that return nothing.
template <class T> T* Get(Node* n)
{
    T* c = n ? n->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr);
    return c;
}

// Gives the same mesh for the same number on every call, so a check can name the mesh that the
// building function set. The list grows as far as needed: asking for 10 first creates eleven
// meshes. It is static, which keeps them alive between the functions of a case.
std::shared_ptr<platform::Mesh> Shared(int i)
{
    static std::vector<std::shared_ptr<platform::Mesh>> meshes;
    while (meshes.size() <= static_cast<size_t>(i))
        meshes.push_back(std::make_shared<platform::Mesh>());
    return meshes[static_cast<size_t>(i)];
}

// Built on the first call and kept, so the returned reference stays valid for the whole run.
const std::vector<CloneCase>& Cases()
{
    static const std::vector<CloneCase> cases = {
        {"BattlefieldCell",
         [] {
             Node* n = Node::Create("Cell");
             auto* cell = n->AddComponent<battle::BattlefieldCell>();
             cell->meshFilter = n->AddComponent<platform::MeshFilter>();
             cell->cellRenderer = n->AddComponent<platform::MeshRenderer>();
             for (int i = 0; i < 5; ++i)
                 cell->schemes.push_back(Shared(i));
             // The original starts without a highlight, so the mesh expected on the clone can come
             // from the clone's own change alone.
             cell->SetHighlight(battle::BattlefieldCell::Highlight::None);
             return n;
         },
         [](Node* clone) {
             // Target shows the fourth mesh, index 3. The cell is disabled after that and must
             // keep this mesh.
             Get<battle::BattlefieldCell>(clone)->SetHighlight(battle::BattlefieldCell::Highlight::Target);
             Get<battle::BattlefieldCell>(clone)->SetDisabled(true);
         },
         [](Node*, Node* clone) {
             auto* cell = Get<battle::BattlefieldCell>(clone);
             EXPECT_EQ(cell->meshFilter->sharedMesh(), Shared(3));
             EXPECT_EQ(cell->meshFilter->node(), clone) << "the clone's own mesh holder";
             EXPECT_TRUE(cell->disabled());
         }},
        {"CastleWall",
         [] {
             Node* n = Node::Create("Wall");
             auto* wall = n->AddComponent<battle::CastleWall>();
             wall->meshFilter = n->AddComponent<platform::MeshFilter>();
             wall->meshFilter->SetSharedMesh(Shared(10));
             // Makes the wall one that a hit can bring down: a single Hit on the clone marks it
             // destroyed and swaps mesh 10 for mesh 11.
             wall->destructible = true;
             wall->destructedMesh = Shared(11);
             return n;
         },
         [](Node* clone) { Get<battle::CastleWall>(clone)->Hit(); },
         [](Node*, Node* clone) {
             auto* wall = Get<battle::CastleWall>(clone);
             EXPECT_TRUE(wall->destroyed());
             EXPECT_EQ(wall->meshFilter->node(), clone);
             EXPECT_EQ(wall->meshFilter->sharedMesh(), Shared(11));
         }},
        // The plate's planes and the text mesh are written in place: a clone must write its own.
        {"SquadLabel",
         [] {
             Node* n = Node::Create("Label");
             auto* label = n->AddComponent<battle::SquadLabel>();
             label->textMesh = Node::Create("Text", n)->AddComponent<platform::TextMesh>();
             // The text mesh serves as its own renderer, so both fields refer to one component and
             // have to lead to the same one in the clone.
             label->textRenderer = label->textMesh.get();
             // Two themes, so that the clone can be switched to the second, index 1, and its plate
             // checked.
             for (int i = 0; i < 2; ++i) {
                 Node* plate = Node::Create("Plate", n);
                 plate->AddComponent<platform::MeshFilter>();
                 auto* editor = plate->AddComponent<foundation::PlaneThreeEditor>();
                 label->themes.push_back({plate->AddComponent<platform::MeshRenderer>(), editor});
             }
             for (int i = 0; i < 5; ++i) {
                 Node* icon = Node::Create("Icon", n);
                 battle::SquadLabel::BuffIcon b;
                 b.renderer = icon->AddComponent<platform::MeshRenderer>();
                 // The icon's node hangs below the label, so the clone's entry must point to the
                 // copied child.
                 b.transfrom = icon;
                 label->buffIcons.push_back(b);
             }
             label->iconOffset = {10.0f, 0.0f, 0.0f};
             label->backgroundBorder = 20.5f;
             // The label is set up and shows 3 before it is cloned; the clone therefore starts
             // from a label in use and has to replace the copied text with 42.
             label->Init();
             label->SetAmount(3);
             return n;
         },
         [](Node* clone) {
             auto* label = Get<battle::SquadLabel>(clone);
             label->SetTheme(1);
             label->SetAmount(42);
             // Shown out of index order, so the icon checked below is the first one shown and must
             // stay visible after a second joins it.
             label->ShowBuffIcon(2);
             label->ShowBuffIcon(0);
         },
         [](Node*, Node* clone) {
             auto* label = Get<battle::SquadLabel>(clone);
             EXPECT_EQ(label->textMesh->text(), "42");
             EXPECT_TRUE(label->textMesh->node()->IsChildOf(clone));
             EXPECT_TRUE(label->themes[1].enabled());
             EXPECT_TRUE(label->themes[1].editor->node()->IsChildOf(clone));
             EXPECT_TRUE(label->buffIcons[2].visible());
             EXPECT_TRUE(label->buffIcons[2].transfrom->IsChildOf(clone));
         }},
    };
    return cases;
}

// Turns the list into a parameterised suite, so a new kind of field object needs just another
// entry in Cases.
CLONE_CASE_SUITE(FieldCloneTest, FieldKinds, Cases);

} // namespace
