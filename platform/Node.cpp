/*
 * Keeps the tree of scene nodes and works out world poses from local ones on demand. The local
 * position, rotation and scale are what is stored; setters for world values convert into the
 * parent's space and go through the local setters. A changed pose marks the node and its subtree
 * stale, and the next matrix read rebuilds the stale ancestors first, then the node. Ownership
 * sits in the parent's child list, or in the scene's root list for a node without a parent, and
 * indexInParent mirrors the slot there. Creating, re-parenting or switching a node ends by handing
 * its activation to Engine.
 */
#include "platform/Node.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"

namespace platform {

Node::Node(std::string name) : nodeName(std::move(name)) {}

// Defaulted here because the header only forward-declares Component, and destroying componentList
// needs the complete type.
Node::~Node() = default;

Node* Node::Create(std::string name, Node* parent)
{
    // make_unique cannot reach the private constructor.
    std::unique_ptr<Node> node(new Node(std::move(name)));
    Node* raw = node.get();
    if (parent) {
        parent->AdoptChild(std::move(node));
    } else {
        Scene& scene = Engine::TargetScene();
        raw->owner = &scene;
        raw->indexInParent = static_cast<int>(scene.roots.size());
        scene.roots.push_back(std::move(node));
    }
    // A root has no ancestor that could hold it inactive, hence true.
    Engine::RefreshActive(raw, parent ? parent->hierarchyActive : true);
    return raw;
}

void Node::SetActive(bool active)
{
    if (selfActive == active || destroyed)
        return;
    selfActive = active;
    Engine::RefreshActive(this, parentNode ? parentNode->hierarchyActive : true);
}

void Node::SetLayer(int layer)
{
    // Clamped before the comparison, so writing 40 to a node already on layer 31 changes nothing.
    layer = std::clamp(layer, 0, 31);
    if (layer == renderLayer)
        return;
    renderLayer = layer;
    for (const auto& c : componentList)
        if (auto* r = dynamic_cast<Renderer*>(c.get()))
            r->FollowLayer();
}

Node* Node::FindChild(std::string_view name) const
{
    for (const auto& c : childNodes)
        if (c->nodeName == name)
            return c.get();
    return nullptr;
}

// A node counts as a child of itself, which SetParent relies on to refuse a node as its own
// parent; a null ancestor gives false.
bool Node::IsChildOf(const Node* ancestor) const
{
    for (const Node* n = this; n; n = n->parentNode)
        if (n == ancestor)
            return true;
    return false;
}

Node* Node::root()
{
    Node* n = this;
    while (n->parentNode)
        n = n->parentNode;
    return n;
}

void Node::Renumber(size_t from)
{
    for (size_t i = from; i < childNodes.size(); ++i)
        childNodes[i]->indexInParent = static_cast<int>(i);
}

void Node::AdoptChild(std::unique_ptr<Node> child)
{
    child->parentNode = this;
    child->indexInParent = static_cast<int>(childNodes.size());
    // Owners are uniform within a subtree, so comparing the top node is enough to skip the walk.
    if (child->owner != owner)
        child->SetOwnerRecursive(owner);
    child->MarkDirty();
    childNodes.push_back(std::move(child));
}

std::unique_ptr<Node> Node::DetachFromOwner()
{
    std::vector<std::unique_ptr<Node>>& list = parentNode ? parentNode->childNodes : owner->roots;
    size_t index = static_cast<size_t>(indexInParent);
    // The stored index is checked before use, with a linear search when it does not match.
    if (index >= list.size() || list[index].get() != this) {
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
        index = static_cast<size_t>(it - list.begin());
    }
    std::unique_ptr<Node> self = std::move(list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    // Closes the gap: taking B out of A, B, C leaves C at index 1.
    for (size_t i = index; i < list.size(); ++i)
        list[i]->indexInParent = static_cast<int>(i);
    parentNode = nullptr;
    return self;
}

void Node::SetOwnerRecursive(Scene* scene)
{
    owner = scene;
    for (auto& c : childNodes)
        c->SetOwnerRecursive(scene);
}

void Node::SetParent(Node* parent, bool worldPositionStays)
{
    if (destroyed || parent == parentNode)
        return;
    if (parent && parent->IsChildOf(this)) {
        Log("SetParent: a node cannot become a child of its own subtree: " + nodeName);
        return;
    }
    Vector3 worldPos{0.0f};
    Quaternion worldRot = kIdentity;
    Vector3 worldScale{1.0f};
    // The world pose must be read while the old parent is still linked, since it is computed
    // through the parent chain.
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    Scene* scene = parent ? parent->owner : owner;
    Engine::NoteSearchOrderChange();
    std::unique_ptr<Node> self = DetachFromOwner();
    if (parent) {
        parent->AdoptChild(std::move(self));
    } else {
        if (scene != owner)
            SetOwnerRecursive(scene);
        indexInParent = static_cast<int>(scene->roots.size());
        scene->roots.push_back(std::move(self));
        MarkDirty();
    }
    // Without worldPositionStays the local pose is kept, so the node moves along with its new
    // parent's frame.
    if (worldPositionStays) {
        Vector3 parentScale = parent ? parent->lossyScale() : Vector3(1.0f);
        // World scale 6 under a parent scale of 2 gives a local 3; an axis the parent scales to
        // zero takes the world value undivided. Writing localScl directly skips SetLocalScale's
        // marking and relies on the stale mark set when the node was attached above.
        for (int i = 0; i < 3; ++i)
            localScl[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
        SetRotation(worldRot);
        SetPosition(worldPos);
    }
    // Comes last, so that whatever reacts to the activation finds the new parent and final pose.
    Engine::RefreshActive(this, parent ? parent->hierarchyActive : true);
}

void Node::MarkDirty()
{
    // Whether or not a device read the matrix since, the picture may change.
    NoteRenderChange();
    // A dirty node's descendants are dirty too (a child's matrix is only rebuilt after its parent's), so the walk
    // can stop at the first dirty node.
    if (matrixDirty)
        return;
    matrixDirty = true;
    if (drawnByCount > 0)
        Renderer::NodeMoved(*this);
    for (auto& c : childNodes)
        c->MarkDirty();
}

void Node::UpdateMatrix()
{
    if (!matrixDirty)
        return;
    // Scale applies first, then rotation, then translation: with scale 2 and position (5, 0, 0),
    // the local point (1, 0, 0) lands on (7, 0, 0).
    Matrix4 local = glm::translate(Matrix4(1.0f), localPos) * glm::mat4_cast(localRot) * glm::scale(Matrix4(1.0f), localScl);
    // Asking the parent through its accessor rebuilds stale ancestors first, which keeps the rule
    // that nothing below a stale node is fresh.
    worldMatrix = parentNode ? parentNode->localToWorldMatrix() * local : local;
    matrixDirty = false;
    ++matrixStamp;
}

const Matrix4& Node::localToWorldMatrix()
{
    UpdateMatrix();
    return worldMatrix;
}

Matrix4 Node::worldToLocalMatrix()
{
    return glm::inverse(localToWorldMatrix());
}

namespace {
// Bit for bit, so that a -0 or a NaN written is kept as written.
template <class T> bool Same(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
} // namespace

// Animations write the same pose frame after frame: a value written again leaves the matrices of the node and its
// children, and the picture, as they are.
void Node::SetLocalPosition(Vector3 p)
{
    if (Same(p, localPos))
        return;
    localPos = p;
    MarkDirty();
}

void Node::SetLocalRotation(Quaternion q)
{
    // Normalized before the comparison, because localRot holds the normalized form; a scaled copy
    // of the current rotation would otherwise look new.
    const Quaternion normalized = glm::normalize(q);
    if (Same(normalized, localRot))
        return;
    localRot = normalized;
    MarkDirty();
}

void Node::SetLocalScale(Vector3 s)
{
    if (Same(s, localScl))
        return;
    localScl = s;
    MarkDirty();
}

Vector3 Node::localEulerAngles() const
{
    return maths::EulerAngles(localRot);
}

void Node::SetLocalEulerAngles(Vector3 degrees)
{
    SetLocalRotation(maths::Euler(degrees));
}

Vector3 Node::position()
{
    return Vector3(localToWorldMatrix()[3]);
}

void Node::SetPosition(Vector3 p)
{
    // Under an unrotated, unscaled parent at (10, 0, 0), the world point (12, 0, 0) is stored as
    // (2, 0, 0).
    SetLocalPosition(parentNode ? Vector3(parentNode->worldToLocalMatrix() * Vector4(p, 1.0f)) : p);
}

// Multiplies quaternions up the parent chain instead of reading the matrix, so scale cannot
// distort the result; nothing is cached, and the cost grows with depth.
Quaternion Node::rotation()
{
    return parentNode ? parentNode->rotation() * localRot : localRot;
}

void Node::SetRotation(Quaternion q)
{
    SetLocalRotation(parentNode ? glm::inverse(parentNode->rotation()) * q : q);
}

void Node::SetPositionAndRotation(Vector3 p, Quaternion q)
{
    SetRotation(q);
    SetPosition(p);
}

Vector3 Node::eulerAngles()
{
    return maths::EulerAngles(rotation());
}

void Node::SetEulerAngles(Vector3 degrees)
{
    SetRotation(maths::Euler(degrees));
}

// Multiplies axis by axis and ignores rotations between the levels, so under a rotated parent with
// uneven scale it only approximates the real stretch.
Vector3 Node::lossyScale()
{
    return parentNode ? parentNode->lossyScale() * localScl : localScl;
}

Vector3 Node::forward()
{
    return rotation() * Vector3(0.0f, 0.0f, 1.0f);
}

Vector3 Node::right()
{
    return rotation() * Vector3(1.0f, 0.0f, 0.0f);
}

Vector3 Node::up()
{
    return rotation() * Vector3(0.0f, 1.0f, 0.0f);
}

void Node::SetForward(Vector3 v)
{
    SetRotation(maths::LookRotation(v));
}

void Node::SetRight(Vector3 v)
{
    SetRotation(maths::FromToRotation(Vector3(1.0f, 0.0f, 0.0f), v));
}

void Node::SetUp(Vector3 v)
{
    SetRotation(maths::FromToRotation(Vector3(0.0f, 1.0f, 0.0f), v));
}

void Node::LookAt(Vector3 worldPoint)
{
    Vector3 d = worldPoint - position();
    // A point exactly at the node gives no direction, so the rotation stays.
    if (maths::SqrMagnitude(d) > 0.0f)
        SetForward(d);
}

void Node::Rotate(Vector3 eulerDegrees, Space space)
{
    Quaternion e = maths::Euler(eulerDegrees);
    // Multiplying on the right turns about the node's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRot * e);
    else
        SetRotation(e * rotation());
}

Vector3 Node::TransformPoint(Vector3 p)
{
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Node::InverseTransformPoint(Vector3 p)
{
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

// Rotation only, so length is kept: on an unrotated node at (5, 0, 0) with scale 2, (1, 0, 0)
// stays as it is here, while TransformVector gives (2, 0, 0) and TransformPoint (7, 0, 0).
Vector3 Node::TransformDirection(Vector3 d)
{
    return rotation() * d;
}

Vector3 Node::InverseTransformDirection(Vector3 d)
{
    return glm::inverse(rotation()) * d;
}

Vector3 Node::TransformVector(Vector3 v)
{
    // w = 0 drops the translation but keeps rotation and scale.
    return Vector3(localToWorldMatrix() * Vector4(v, 0.0f));
}

Vector3 Node::InverseTransformVector(Vector3 v)
{
    return Vector3(worldToLocalMatrix() * Vector4(v, 0.0f));
}

void Node::Attach(std::unique_ptr<Component> component)
{
    Component* c = component.get();
    // The host and the list entry are in place before Engine hears of the component, so it can
    // already be found through its node.
    c->host = this;
    componentList.push_back(std::move(component));
    Engine::OnAttached(c);
    if (hierarchyActive)
        Engine::RefreshComponent(c);
}

// Lets the header's GetComponent templates skip components marked destroyed but still listed; it
// lives here because Component is incomplete there.
bool Node::ComponentAlive(const Component* c)
{
    return !c->destroyed;
}

} // namespace platform
