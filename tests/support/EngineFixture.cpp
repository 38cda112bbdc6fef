/*
 * Resets the engine around each test, leaving an empty journal, and builds recorders that write to
 * that one shared journal.
 */
#include "tests/support/EngineFixture.h"

#include "platform/EngineContext.h"

namespace testing_support {

std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

std::string JournalText()
{
    std::string out;
    for (const auto& line : Journal()) {
        if (!out.empty())
            out += ' ';
        out += line;
    }
    return out;
}

void EngineTest::SetUp()
{
    platform::SetLogToStderr(false);
    Restart();
}

void EngineTest::TearDown()
{
    platform::EngineContext::Reset();
    Journal().clear();
}

void EngineTest::Restart()
{
    platform::EngineContext::Reset();
    platform::SceneManager::Register("Test", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Test");
    platform::Engine::Step(0.0f);
    platform::Random::Seed(1);
    // Cleared last, so that nothing recorded during the reset or the first step reaches the test.
    Journal().clear();
}

Recorder* MakeRecorder(const std::string& tag, platform::Node* parent)
{
    platform::Node* node = platform::Node::Create(tag, parent);
    // Inactive until the tag is set, so that notifications raised on activation don't carry the
    // default "r".
    node->SetActive(false);
    auto* r = node->AddComponent<Recorder>();
    r->tag = tag;
    node->SetActive(true);
    return r;
}

} // namespace testing_support
