// A save that cannot reach the disk is told over the map in the player's words, in both languages; play goes on,
// each save point tries again, and once a save lands a short notice says so.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "foundation/Localizator.h"
#include "gamedata/RulesTables.h"
#include "interfaces/HUD.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "screens/SaveNotice.h"
#include "tests/content/gl/WorldWindowFixture.h"
#include "ui/UIButton.h"
#include "ui/UIMessageDialog.h"
#include "worldmap/WorldMap.h"

namespace {

// A disk that fills up and is freed again.
class FillingDisk final : public platform::SettingsBacking
{
public:
    bool full = false;
    int commits = 0;

    bool Load(std::map<std::string, platform::SettingValue, std::less<>>& values) override
    {
        values.clear();
        return true;
    }
    bool Commit(bool, const std::map<std::string, platform::SettingValue, std::less<>>&,
                const std::vector<std::string>&) override
    {
        ++commits;
        return !full;
    }
    std::string LastError() const override { return "database or disk is full (code 13)"; }
    platform::SaveProblem LastProblem() const override { return platform::SaveProblem::DiskFull; }
};

// A label's text as the table gives it, before it was broken into lines to fit.
std::string Unwrapped(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

class SaveNoticeWindowTest : public world_window::WorldWindowTest
{
protected:
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(SaveNoticeWindowTest, AFailedSaveIsToldOverTheMapAndSavingAgainToo)
{
    const struct
    {
        int language;
        const char* name;
    } cases[] = {{0, "en"}, {1, "ru"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!RestartIn(c.language))
            return;
        auto owned = std::make_unique<FillingDisk>();
        FillingDisk* disk = owned.get();
        platform::SetSettings(std::make_unique<platform::SettingsStore>(std::move(owned)));
        platform::Settings().SetInt(foundation::Localizator::LANGUAGE_KEY, c.language);
        ASSERT_TRUE(gamedata::RulesTables::Load());
        StartSmallWorld(5);
        LiftFog(*worldmap::WorldMap::Find());
        interfaces::HUD* hud = platform::FindFirst<interfaces::HUD>();
        ASSERT_TRUE(hud);
        if (hud->capitalScreen->show()) {
            ui::UIButton* ok = hud->capitalScreen->doneButton.get();
            ok->onClicked.Raise(ok);
        }
        Frames(30);
        ASSERT_FALSE(hud->messageDialog->show()) << "nothing to tell while saves land";

        disk->full = true;
        platform::Settings().SetInt("scenario.id", 1);
        EXPECT_FALSE(platform::Settings().Save());
        for (int i = 0; i < 600 && !hud->messageDialog->show(); ++i)
            Frames(1);
        ASSERT_TRUE(hud->messageDialog->show()) << "the failure is told over the map";
        EXPECT_EQ(Unwrapped(hud->messageDialog->dialogText->text()),
                  foundation::Localizator::GetTextByTag("CannotSaveDiskFull"));
        EXPECT_EQ(hud->messageDialog->headerText->text(), foundation::Localizator::GetTextByTag("CannotSaveTitle"));
        Frames(40);
        Picture().WritePng(::testing::TempDir() + "save_failed_" + c.name + ".png");

        // Ok, and play goes on; a second failure tells nothing new.
        ui::UIButton* ok = hud->messageDialog->doneButton.get();
        ok->onClicked.Raise(ok);
        Frames(30);
        EXPECT_FALSE(hud->messageDialog->show());
        EXPECT_TRUE(hud->show()) << "back over the map";
        EXPECT_FALSE(platform::Settings().Save());
        Frames(30);
        EXPECT_FALSE(hud->messageDialog->show()) << "told once";

        // The disk is freed: the next save point lands what waited, and says so.
        disk->full = false;
        const int before = disk->commits;
        EXPECT_TRUE(platform::Settings().Save());
        EXPECT_GT(disk->commits, before);
        Frames(40);
        ui::UIMessageDialog* notice = hud->messageView.get();
        ASSERT_FALSE(notice->hidden) << "saving again is told";
        EXPECT_EQ(Unwrapped(notice->textView->text()), foundation::Localizator::GetTextByTag("SavesAgain"));
        Picture().WritePng(::testing::TempDir() + "save_again_" + c.name + ".png");
        platform::Resources::ClearRegistrations();
    }
}

} // namespace
