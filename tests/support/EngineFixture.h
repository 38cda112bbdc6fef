#pragma once

// A fresh engine context for every test (headless devices, an empty in-memory settings store, no registrations but
// the empty "Test" scene), stepped frame by frame, with a recording component for lifecycle checks.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Maths.h"
#include "platform/Node.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace testing_support {

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // What SetUp does, again: for a test that needs a fresh start part-way.
    void Restart();

    // A scene named "Test" is loaded and current when the test body starts.
    platform::Scene& scene() { return *platform::SceneManager::activeScene(); }
};

// The shared journal of lifecycle notifications, "tag.Event" per line.
std::vector<std::string>& Journal();
std::string JournalText(); // lines joined with spaces

class Recorder : public platform::Component
{
    PLATFORM_COMPONENT(Recorder)
public:
    std::string tag = "r";
    int updates = 0;
    int lateUpdates = 0;
    int fixedUpdates = 0;

    void Say(const std::string& what) { Journal().push_back(tag + "." + what); }

protected:
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void OnDisable() override { Say("OnDisable"); }
    void Start() override { Say("Start"); }
    void Update() override
    {
        ++updates;
        Say("Update");
    }
    void LateUpdate() override
    {
        ++lateUpdates;
        Say("LateUpdate");
    }
    void FixedUpdate() override
    {
        ++fixedUpdates;
        Say("FixedUpdate");
    }
    void OnDestroy() override { Say("OnDestroy"); }
};

// A component of type T on a new node under parent at a local position, its scene data set before the node becomes
// active, as a scene build would.
template <class T>
T* MakeComponent(const std::string& name, platform::Node* parent, platform::Vector3 local,
                 const std::function<void(T&)>& data = {})
{
    platform::Node* node = platform::Node::Create(name, parent);
    node->SetActive(false);
    node->SetLocalPosition(local);
    T* component = node->AddComponent<T>();
    if (data)
        data(*component);
    node->SetActive(true);
    return component;
}

// A node with one Recorder.
Recorder* MakeRecorder(const std::string& tag, platform::Node* parent = nullptr);

} // namespace testing_support
