#include "tests/support/EngineFixture.h"

#include "platform/Audio.h"
#include "platform/Devices.h"
#include "platform/SettingsStore.h"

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
    platform::Devices::UseHeadless();
    platform::SetSettings(platform::SettingsStore::InMemory());
    platform::Engine::Reset();
    platform::SceneManager::ClearRegistrations();
    platform::SceneManager::Register("Test", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Test");
    platform::Engine::Step(0.0f);
    platform::Random::SetSource(nullptr);
    platform::Random::Seed(1);
    Journal().clear();
}

void EngineTest::TearDown()
{
    platform::Engine::Reset();
    platform::SceneManager::ClearRegistrations();
    Journal().clear();
}

Recorder* MakeRecorder(const std::string& tag, platform::Node* parent)
{
    platform::Node* node = platform::Node::Create(tag, parent);
    node->SetActive(false);
    auto* r = node->AddComponent<Recorder>();
    r->tag = tag;
    node->SetActive(true);
    return r;
}

} // namespace testing_support
