/*
 * Checks a key-value settings store from outside: what is read after sets, deletes and saves, what
 * a commit hands to the backing, what a background save does to play and waiters, and what an
 * opening makes of a damaged, mismatched or unwritable SQLite file. A test typically sets values,
 * saves, then calls SimulateKill or opens the path again, and compares what is read with what was
 * saved. Helpers put a gate, a counter or a failing disk under the store, and the last tests kill
 * or race real child processes. Order matters throughout: a log can be copied only while its store
 * is open, the fault layer must be installed before the store opens and outlive it, and no store
 * may be open across a fork.
 */
#include "platform/SettingsStore.h"

#include "platform/Log.h"
#include "tests/support/GatedBacking.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <signal.h>
#include <thread>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A fresh directory under /tmp, removed with everything in it.
class TempDir
{
public:
    TempDir()
    {
        // mkdtemp writes the name it chose over the six X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/settings-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        path = made ? made : "/tmp";
    }
    ~TempDir()
    {
        // The error_code overload reports a failed removal instead of throwing, and an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Joins a name to the folder without creating anything: for "a/b/settings.db" the result names
    // a file in folders that may not exist, which CreatesTheFolder relies on.
    std::string operator/(const std::string& name) const { return (fs::path(path) / name).string(); }
    std::string path;
};

// A path that cannot be opened gives an empty string, not an error. Tests use this: a database
// without a log yields an empty log, and a store that was not created compares equal before and
// after.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the caller opens it. The trunc mode matters when a shorter content replaces a longer
    // one, as when a database is cut to half its size.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Captures log lines and keeps them off stderr while a test provokes errors on purpose.
class QuietLog
{
public:
    // The earlier setting is not remembered: the destructor turns logging to stderr on whatever it
    // was before. Tests therefore open a block around a QuietLog when only some of their lines are
    // to be captured.
    QuietLog() { SetLogToStderr(false); }
    ~QuietLog() { SetLogToStderr(true); }
    std::vector<std::string> Lines() const { return capture.Lines(); }
    bool Contains(std::string_view fragment) const { return capture.Contains(fragment); }

private:
    LogCapture capture;
};

// Compares floats by representation, because 0.0f == -0.0f is true while their bits are 0x00000000
// and 0x80000000. The copy through memcpy avoids reading a float through a pointer to another
// type, which the language leaves undefined.
uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// --- The semantics table, for the in-memory store and for the SQLite file store ----------------------------------

class StoreFactory
{
public:
    // The fixture deletes factories through this base, so the destructor has to be virtual:
    // otherwise FileFactory's folder would not be removed.
    virtual ~StoreFactory() = default;
    virtual std::unique_ptr<SettingsStore> Open() = 0;
};

class MemoryFactory : public StoreFactory
{
public:
    std::unique_ptr<SettingsStore> Open() override { return SettingsStore::InMemory(); }
};

class FileFactory : public StoreFactory
{
public:
    // Each call opens the same path, so a second Open on one factory would find what the first
    // store saved. The folder lives as long as the factory.
    std::unique_ptr<SettingsStore> Open() override { return SettingsStore::OpenFile(dir / "settings.db"); }

private:
    TempDir dir;
};

class SettingsSemanticsTest : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        // The parameter is a C string, so it is turned into a std::string to compare the text; ==
        // on the pointers would compare addresses. Any value but "memory" selects the file store.
        if (std::string(GetParam()) == "memory")
            factory = std::make_unique<MemoryFactory>();
        else
            factory = std::make_unique<FileFactory>();
        store = factory->Open();
    }

    // Members are destroyed in reverse order, so the store closes its database before the factory
    // removes the folder it lies in. Swapping these two declarations would delete the file under
    // an open connection.
    std::unique_ptr<StoreFactory> factory;
    std::unique_ptr<SettingsStore> store;
};

// Runs each TEST_P of this fixture twice, so a rule stated there has to hold for both backings,
// and a difference between them shows up as a failure of one parameter only.
INSTANTIATE_TEST_SUITE_P(Backings, SettingsSemanticsTest, testing::Values("memory", "file"));

// Asks for each type with and without a default. The last two checks make sure that asking is free
// of side effects: a default handed out is not stored as a key and leaves nothing to save.
TEST_P(SettingsSemanticsTest, MissingKeysGiveTheDefault)
{
    EXPECT_FALSE(store->HasKey("game.zoom"));
    EXPECT_EQ(store->GetInt("game.zoom"), 0);
    EXPECT_EQ(store->GetInt("game.zoom", 5), 5);
    EXPECT_EQ(store->GetFloat("game.zoom"), 0.0f);
    EXPECT_EQ(store->GetFloat("game.zoom", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("game.zoom"), "");
    EXPECT_EQ(store->GetString("game.zoom", "none"), "none");
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_FALSE(store->HasUnsavedChanges());
}

TEST_P(SettingsSemanticsTest, SetIsVisibleAtOnceAndSaveKeepsIt)
{
    store->SetInt("scenario.id", 3);
    store->SetFloat("game.zoom", 0.75f);
    store->SetString("localizator.language", "ru");
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_EQ(store->GetInt("scenario.id"), 3);
    EXPECT_EQ(store->GetFloat("game.zoom"), 0.75f);
    EXPECT_EQ(store->GetString("localizator.language"), "ru");
    // Keys come back sorted by name, not in the order they were set: "game.zoom" was set second
    // and is listed first. Later tests compare whole key lists and depend on this.
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"game.zoom", "localizator.language", "scenario.id"}));

    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->HasUnsavedChanges());
    // SimulateKill stands in for the death of the process: pending changes are dropped and the
    // store shows what its backing holds. What is read after it therefore proves that Save reached
    // the backing and not just memory.
    store->SimulateKill();
    EXPECT_EQ(store->GetInt("scenario.id"), 3);
    EXPECT_EQ(store->GetFloat("game.zoom"), 0.75f);
    EXPECT_EQ(store->GetString("localizator.language"), "ru");
}

// A saved record's text is handed over, not copied: memory and the disk both get it whole, for a new key, in
// place of a longer or a shorter text, and when it changes nothing.
TEST_P(SettingsSemanticsTest, ATextHandedOverIsReadFromMemoryAndSavedWhole)
{
    // The four texts are the four cases in turn: a new key of 300000 bytes, a longer text over it,
    // one of 5 bytes over 700000, and the same 5 bytes again, where Save has nothing to change.
    const std::string texts[] = {std::string(300000, 'a'), std::string(700000, 'b'), std::string(5, 'c'),
                                 std::string(5, 'c')};
    for (const std::string& text : texts) {
        // The store gets a copy to move from, so that the loop's own text stays intact for the two
        // comparisons after it.
        std::string handed = text;
        store->SetString("scenario.1.map.data", std::move(handed));
        EXPECT_EQ(store->GetString("scenario.1.map.data"), text);
        ASSERT_TRUE(store->Save());
        store->SimulateKill();
        EXPECT_EQ(store->GetString("scenario.1.map.data"), text);
    }
}

TEST_P(SettingsSemanticsTest, AKeyHoldsOneTypeAndASetOfAnotherReplacesIt)
{
    store->SetInt("k", 7);
    EXPECT_EQ(store->GetFloat("k", -1.0f), -1.0f); // another type: the default, no conversion
    EXPECT_EQ(store->GetString("k", "d"), "d");
    EXPECT_EQ(store->GetInt("k", -1), 7);

    store->SetString("k", "text");
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "text");
    EXPECT_TRUE(store->HasKey("k")); // whatever the type

    // The text is saved before the float is set, so that the next Save has to change the type of a
    // stored row. Without this Save the float would only replace a pending change in memory.
    ASSERT_TRUE(store->Save());
    store->SetFloat("k", 2.5f);
    ASSERT_TRUE(store->Save());
    store->SimulateKill();
    EXPECT_EQ(store->GetFloat("k"), 2.5f);
    EXPECT_EQ(store->GetString("k", "gone"), "gone");
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->Keys().size(), 1u);
}

// The saved value 1 is covered by a pending 2 and then by a pending delete. The kill has to drop
// both layers and bring back 1, and the key that was never saved has to disappear.
TEST_P(SettingsSemanticsTest, UnsavedChangesAreLostOnAKill)
{
    store->SetInt("kept", 1);
    ASSERT_TRUE(store->Save());
    store->SetInt("kept", 2);
    store->SetString("lost", "x");
    store->DeleteKey("kept");
    store->SimulateKill();
    EXPECT_EQ(store->GetInt("kept"), 1);
    EXPECT_FALSE(store->HasKey("lost"));
    EXPECT_FALSE(store->HasUnsavedChanges());
}

TEST_P(SettingsSemanticsTest, DeleteKey)
{
    // Two keys are saved so that the delete of "a" can be checked in memory, then on the backing,
    // with "b" as the neighbour that must not be touched.
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    ASSERT_TRUE(store->Save());

    store->DeleteKey("a");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", -1), -1);
    EXPECT_TRUE(store->HasUnsavedChanges());
    store->DeleteKey("never.there"); // nothing to do
    ASSERT_TRUE(store->Save());
    store->SimulateKill();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);

    // A pending set, then a delete, then a set again: the last one wins.
    store->SetInt("b", 3);
    store->DeleteKey("b");
    ASSERT_TRUE(store->Save());
    store->SimulateKill();
    EXPECT_FALSE(store->HasKey("b"));
    // This key was never saved, so its set, delete and set all meet in one commit. A store that
    // kept the delete beside the later set could erase the text it had just written.
    store->SetInt("c", 1);
    store->DeleteKey("c");
    store->SetString("c", "back");
    ASSERT_TRUE(store->Save());
    store->SimulateKill();
    EXPECT_EQ(store->GetString("c"), "back");
}

// The delete has to cancel a pending write that the backing has never seen. If it only noted a
// delete and left the write in place, "new" could turn up after the Save.
TEST_P(SettingsSemanticsTest, DeleteKeyOfAnUnsavedKey)
{
    store->SetInt("old", 1);
    ASSERT_TRUE(store->Save());
    store->SetInt("new", 1);
    store->DeleteKey("new");
    EXPECT_FALSE(store->HasKey("new"));
    ASSERT_TRUE(store->Save());
    store->SimulateKill();
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"old"});
}

TEST_P(SettingsSemanticsTest, DeleteAllThenSave)
{
    store->SetInt("a", 1);
    store->SetString("b", "x");
    ASSERT_TRUE(store->Save());

    store->DeleteAll();
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_FALSE(store->HasKey("a"));
    store->SimulateKill(); // not saved: everything is back
    EXPECT_EQ(store->GetInt("a"), 1);

    store->DeleteAll();
    // DeleteAll and this set go out in one commit, so the commit has to clear first and write
    // afterwards, or "after" would be lost too. The DeleteKey that follows names a key the
    // clearing already removed and must do no harm.
    store->SetInt("after", 5); // written after the delete, in the same Save
    store->DeleteKey("b");
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->HasUnsavedChanges());
    store->SimulateKill();
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"after"});
    EXPECT_EQ(store->GetInt("after"), 5);
}

// Runs through the ways a Save can have nothing to do: a new store, a second Save in a row, a set
// to the value already held, and a DeleteAll on an empty store. Each returns true, and no log line
// may come of it.
TEST_P(SettingsSemanticsTest, SaveOfNothing)
{
    QuietLog log;
    EXPECT_TRUE(store->Save());
    store->SetInt("a", 1);
    EXPECT_TRUE(store->Save());
    EXPECT_TRUE(store->Save());
    store->SetInt("a", 1); // the same value: nothing changes
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_TRUE(store->Save());
    store->DeleteAll();
    EXPECT_TRUE(store->Save());
    store->DeleteAll(); // an empty store has nothing to delete
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_P(SettingsSemanticsTest, ValuesSurviveExactly)
{
    // Values chosen because a detour through text, double or a C string could change them: the
    // limits of int32, a NaN, a negative zero, the smallest denormal, and a third, which has no
    // exact binary form.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    store->SetInt("int.max", std::numeric_limits<int32_t>::max());
    store->SetInt("int.min", std::numeric_limits<int32_t>::min());
    store->SetFloat("float.nan", nan);
    store->SetFloat("float.negzero", -0.0f);
    store->SetFloat("float.inf", -inf);
    store->SetFloat("float.tiny", std::numeric_limits<float>::denorm_min());
    store->SetFloat("float.third", 1.0f / 3.0f);
    store->SetString("string.empty", "");
    // The length 5 is given because the text holds a zero byte: the bytes are a, 0, b, 0xFF and
    // 0xC3, and without the length the string would end after "a". The last two are not valid
    // UTF-8, so they show that text is kept as bytes.
    store->SetString("string.bytes", std::string("a\0b\xFF\xC3", 5));
    store->SetString("string.utf8", "Привет 😀");
    std::string big(1 << 20, '\0');
    // Fills a megabyte with a pattern that shows shifted or swapped parts: i = 0, 1, 2, 3, 4 gives
    // a, h, o, v, c. Since 7 and 26 share no factor, all 26 letters come up before the pattern
    // repeats.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>('a' + i * 7 % 26);
    store->SetString("scenario.1.map.data", big);
    store->SetString("", "empty key");
    store->SetInt("ключ", 9);
    ASSERT_TRUE(store->Save());
    store->SimulateKill();

    EXPECT_EQ(store->GetInt("int.max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store->GetInt("int.min"), std::numeric_limits<int32_t>::min());
    // A NaN is unequal to itself, so EXPECT_EQ could not pass here even if the value came back
    // exactly.
    EXPECT_TRUE(std::isnan(store->GetFloat("float.nan")));
    EXPECT_EQ(Bits(store->GetFloat("float.negzero")), Bits(-0.0f));
    EXPECT_EQ(store->GetFloat("float.inf"), -inf);
    EXPECT_EQ(store->GetFloat("float.tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetFloat("float.third"), 1.0f / 3.0f);
    EXPECT_TRUE(store->HasKey("string.empty"));
    // A stored empty text is a value. Returning "default" here would mean that the store takes
    // empty for absent.
    EXPECT_EQ(store->GetString("string.empty", "default"), "");
    EXPECT_EQ(store->GetString("string.bytes"), std::string("a\0b\xFF\xC3", 5));
    EXPECT_EQ(store->GetString("string.utf8"), "Привет 😀");
    EXPECT_EQ(store->GetString("scenario.1.map.data"), big);
    EXPECT_EQ(store->GetString(""), "empty key");
    EXPECT_EQ(store->GetInt("ключ"), 9);
}

TEST_P(SettingsSemanticsTest, NegativeZeroReplacesZero)
{
    store->SetFloat("z", 0.0f);
    ASSERT_TRUE(store->Save());
    store->SetFloat("z", -0.0f);
    // The shortcut that skips a set of an equal value must not compare floats with ==, which calls
    // 0.0f and -0.0f equal: this change would then be dropped and the saved sign would stay
    // positive.
    EXPECT_TRUE(store->HasUnsavedChanges());
    ASSERT_TRUE(store->Save());
    store->SimulateKill();
    EXPECT_EQ(Bits(store->GetFloat("z")), Bits(-0.0f));
}

// --- Store logic against a backing we control -------------------------------------------------------------------

class CountingBacking : public SettingsBacking
{
public:
    // Hands over a copy of the map, so later changes of the store's values leave `disk` alone
    // until a Commit. The count shows that the store reads its backing once and then answers from
    // memory.
    bool Load(std::map<std::string, SettingValue, std::less<>>& values) override
    {
        ++loads;
        values = disk;
        return true;
    }
    // Notes the arguments first, so that a failing commit can be inspected too, then either leaves
    // `disk` untouched or applies everything. The order is clear, erase, write: with deleteAll and
    // one written key, the map ends with that key alone.
    bool Commit(bool deleteAll, const std::map<std::string, SettingValue, std::less<>>& written,
                const std::vector<std::string>& deleted) override
    {
        ++commits;
        lastWritten = written.size();
        lastDeleted = deleted;
        lastDeleteAll = deleteAll;
        if (fail)
            return false;
        if (deleteAll)
            disk.clear();
        for (const auto& key : deleted)
            disk.erase(key);
        for (const auto& [key, value] : written)
            disk.insert_or_assign(key, value);
        return true;
    }
    // The text is what the store puts in its log line. Changing `failure` between two saves makes
    // the second failure one with a new reason.
    std::string LastError() const override { return fail ? failure : ""; }

    // Tests fill this before the store is made, as a file left by an earlier run, and read it
    // afterwards to see what really was committed.
    std::map<std::string, SettingValue, std::less<>> disk;
    int loads = 0;
    int commits = 0;
    size_t lastWritten = 0;
    std::vector<std::string> lastDeleted;
    bool lastDeleteAll = false;
    bool fail = false;
    std::string failure = "disk full";
};

TEST(SettingsStoreTest, WritesCostMemoryOnlyUntilSave)
{
    auto owned = std::make_unique<CountingBacking>();
    // The reference is taken before ownership moves into the store. Moving a unique_ptr leaves the
    // object where it is, so the reference stays good as long as the store lives.
    CountingBacking& backing = *owned;
    SettingsStore store(std::move(owned));
    for (int frame = 0; frame < 10000; ++frame)
        store.SetFloat("game.zoom", 1.0f + frame * 0.001f); // every pinch frame
    // Ten thousand sets have made no commit. The last one was for frame 9999, so the value on the
    // disk has to be 1 + 9999 * 0.001, computed below by the same float expression to allow an
    // exact comparison.
    EXPECT_EQ(backing.commits, 0);
    EXPECT_EQ(backing.loads, 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(backing.commits, 1);
    EXPECT_EQ(backing.lastWritten, 1u); // one pending change, however many sets
    EXPECT_EQ(std::get<float>(backing.disk["game.zoom"]), 1.0f + 9999 * 0.001f);
}

TEST(SettingsStoreTest, CommitGetsDisjointWritesAndDeletes)
{
    auto owned = std::make_unique<CountingBacking>();
    CountingBacking& backing = *owned;
    backing.disk["a"] = 1;
    backing.disk["b"] = 2;
    SettingsStore store(std::move(owned));
    // Both keys exist on the disk and get both operations in opposite order. For "a" the delete
    // came last, so it goes out as a delete only; for "b" the set came last, so it goes out as a
    // write only. The backing can then apply the two lists without caring which came first.
    store.SetInt("a", 5);
    store.DeleteKey("a");
    store.DeleteKey("b");
    store.SetInt("b", 6);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(backing.lastDeleted, std::vector<std::string>{"a"});
    EXPECT_EQ(backing.lastWritten, 1u);
    EXPECT_FALSE(backing.lastDeleteAll);
    EXPECT_EQ(backing.disk.count("a"), 0u);
    EXPECT_EQ(std::get<int32_t>(backing.disk["b"]), 6);

    store.DeleteAll();
    store.DeleteKey("x");
    store.SetInt("c", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(backing.lastDeleteAll);
    // With everything deleted, a delete of one key adds nothing, so the list stays empty although
    // DeleteKey("x") was called. The disk ends with "c" alone.
    EXPECT_TRUE(backing.lastDeleted.empty());
    EXPECT_EQ(backing.disk.size(), 1u);
}

// Records every status the store announces.
struct StatusLog
{
    // The callback keeps this object's address and is not removed again, so the store must
    // announce nothing once the log is gone. Tests declare the log after its store, and a log must
    // not be copied or moved.
    explicit StatusLog(SettingsStore& store)
    {
        store.onStatusChanged.Add([this](SettingsStatus s) { seen.push_back(s); });
    }
    std::vector<SettingsStatus> seen;
};

TEST(SettingsStoreTest, FailedSaveKeepsChangesPendingAndAnnouncesItOnce)
{
    auto owned = std::make_unique<CountingBacking>();
    CountingBacking& backing = *owned;
    SettingsStore store(std::move(owned));
    StatusLog statuses(store);
    EXPECT_EQ(store.status(), SettingsStatus::Ok);
    store.SetInt("a", 1);
    store.SetString("b", "x");
    // The backing fails three times: first with a new reason, which is logged and announced; then
    // with the same one, which is neither; then with another reason, which is logged but leaves
    // the status at SaveFailed, so that listeners hear nothing.
    backing.fail = true;
    {
        QuietLog log;
        EXPECT_FALSE(store.Save());
        store.SetInt("c", 1);
        EXPECT_FALSE(store.Save()); // the same reason again: neither logged nor announced twice
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("disk full"), std::string::npos) << lines[0];

        backing.failure = "I/O error";
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(log.Lines().size(), 2u) << "a new reason is logged";
    }
    EXPECT_EQ(store.status(), SettingsStatus::SaveFailed);
    EXPECT_EQ(statuses.seen, std::vector<SettingsStatus>{SettingsStatus::SaveFailed});
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetInt("a"), 1); // still visible

    backing.fail = false;
    ASSERT_TRUE(store.Save());
    // The two keys set before the first failure and the one set between failures all go out
    // together: a failed commit gives up none of its changes.
    EXPECT_EQ(backing.lastWritten, 3u);
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(store.status(), SettingsStatus::Ok);
    EXPECT_EQ(statuses.seen, (std::vector<SettingsStatus>{SettingsStatus::SaveFailed, SettingsStatus::Ok}));
    store.SimulateKill();
    EXPECT_EQ(store.GetString("b"), "x");
}

TEST(SettingsStoreTest, GlobalStoreIsNeverNull)
{
    // Setting null puts an empty store in place, which is why "global" can be written at once. The
    // second null near the end also drops the test's own store, so that later tests do not inherit
    // it.
    SetSettings(nullptr);
    Settings().SetInt("global", 1);
    EXPECT_EQ(Settings().GetInt("global"), 1);
    auto mine = SettingsStore::InMemory();
    SettingsStore* raw = mine.get();
    SetSettings(std::move(mine));
    EXPECT_EQ(&Settings(), raw);
    EXPECT_FALSE(Settings().HasKey("global"));
    SetSettings(nullptr);
    EXPECT_FALSE(Settings().HasKey("global"));
}

// --- Background saves: the commit on the store's writer thread ----------------------------------------------------

using testing_support::GatedBacking;
using Values = GatedBacking::Values;

// A store whose commits wait at the backing's gate.
class GatedStore
{
public:
    GatedStore()
    {
        auto owned = std::make_unique<GatedBacking>();
        // The store takes ownership on the next line, so the pointer is kept here for the tests.
        // It is valid only until the store is reset.
        gate = owned.get();
        store = std::make_unique<SettingsStore>(std::move(owned));
    }
    // The writer finishes what it was handed before the store is gone.
    ~GatedStore()
    {
        // Passes are added before the store goes, because a commit still held at the gate would
        // keep the writer, and with it the store's destruction, waiting. A thousand is far more
        // than a test here leaves waiting.
        gate->Let(1000);
        store.reset();
    }
    // Lets the commit under way through and takes its outcome back, as the next frame would.
    void Land()
    {
        // The three steps need this order. Without a pass the wait would not end, and until Update
        // runs on the store's own thread the outcome is not taken back, so waiters and status stay
        // as they were.
        gate->Let();
        store->WaitForWriter();
        store->Update();
    }
    // "a" = 1 held at the gate, "b" = 2 asked to be saved behind it, and `ran` counted up once both have landed.
    void HoldASaveWithAnotherBehindIt(int& ran)
    {
        store->SetInt("a", 1);
        // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(store->SaveInBackground());
        // Once the commit has arrived at the gate it is surely under way, so the save of "b" has
        // to queue behind it.
        gate->WaitForArrival(1);
        store->SetInt("b", 2);
        ASSERT_TRUE(store->SaveInBackground());
        store->WhenSaved([&ran] { ++ran; });
    }

    GatedBacking* gate = nullptr;
    std::unique_ptr<SettingsStore> store;
};

TEST(SettingsBackgroundTest, PlayGoesOnWhileACommitIsUnderWayAndItLandsInTheNextUpdate)
{
    GatedStore gated;
    SettingsStore& store = *gated.store;
    StatusLog statuses(store);
    store.SetInt("a", 1);
    store.SetString("b", "first");
    ASSERT_TRUE(store.SaveInBackground());
    // Waiting for the arrival makes the rest of the test certain: the commit has left the store
    // and stands at the gate, so the checks that follow do not depend on how fast the writer
    // thread starts.
    gated.gate->WaitForArrival(1);
    EXPECT_TRUE(store.saving());
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetString("b"), "first");
    // The frames go on: newer values and a delete, while the disk holds nothing yet.
    store.SetInt("a", 2);
    store.DeleteKey("b");
    store.SetInt("c", 3);
    int landed = 0;
    store.WhenSaved([&] { ++landed; });
    store.Update();
    EXPECT_EQ(landed, 0) << "still under way";
    EXPECT_TRUE(gated.gate->Disk().empty());

    gated.gate->Let();
    store.WaitForWriter();
    EXPECT_EQ(landed, 0) << "told from Update, on the store's own thread";
    store.Update();
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(store.saving());
    // The disk gets the values as they were at the hand-over, "a" as 1 and "b" as "first",
    // although memory already shows 2 and no "b". The newer values are still pending and need the
    // second save.
    EXPECT_EQ(gated.gate->Disk(), (Values{{"a", 1}, {"b", std::string("first")}}));
    EXPECT_TRUE(store.HasUnsavedChanges()) << "what was set while it was under way";
    EXPECT_EQ(store.GetInt("a"), 2);
    EXPECT_FALSE(store.HasKey("b"));

    ASSERT_TRUE(store.SaveInBackground());
    gated.Land();
    EXPECT_EQ(gated.gate->Disk(), (Values{{"a", 2}, {"c", 3}}));
    EXPECT_FALSE(store.HasUnsavedChanges());
    // A waiter runs once: the second save must not call it again.
    EXPECT_EQ(landed, 1);
    EXPECT_TRUE(statuses.seen.empty());
    // The gate counts how many commits were inside it together. More than one would mean that two
    // commits ran side by side and could reach the disk in the wrong order.
    EXPECT_EQ(gated.gate->MostAtOnce(), 1);
}

TEST(SettingsBackgroundTest, AFailedCommitPutsItsChangesBackUnderTheNewerOnes)
{
    using Change = std::function<void(SettingsStore&)>;
    // Each case starts from "old", "gone" and "revived" saved as 0, hands over some changes, makes
    // newer ones while the commit is held, and then lets it fail. The failed changes have to slide
    // back under the newer ones, and the expected disk shows the merged result.
    const struct
    {
        const char* name;
        Change handed;    // set before the background save
        Change meanwhile; // set while its commit is under way, before it fails
        Values disk;      // after a later Save on a healthy disk
    } cases[] = {
        {"a key left alone since comes back, one set since keeps the newer value, one deleted since stays deleted",
         [](SettingsStore& s) {
             s.SetInt("kept", 1);
             s.SetInt("renewed", 1);
             s.SetInt("dropped", 1);
         },
         [](SettingsStore& s) {
             s.SetInt("renewed", 2);
             s.DeleteKey("dropped");
         },
         {{"kept", 1}, {"renewed", 2}, {"old", 0}, {"gone", 0}, {"revived", 0}}},
        {"a delete left alone comes back, one whose key was set since gives way",
         [](SettingsStore& s) {
             // Both deletes fail with the commit. "gone" was left alone, so its delete is tried
             // again; "revived" was set to 2 meanwhile, so its delete must not return and take the
             // new value along. That leaves "old" at 0 and "revived" at 2.
             s.DeleteKey("gone");
             s.DeleteKey("revived");
         },
         [](SettingsStore& s) { s.SetInt("revived", 2); },
         {{"old", 0}, {"revived", 2}}},
        {"a failed delete of everything comes back before what was set since",
         [](SettingsStore& s) {
             // The failed DeleteAll has to come back as the earliest step: applied after "later"
             // was set, it would wipe it. The three starting keys go, and "kept" and "later"
             // remain.
             s.DeleteAll();
             s.SetInt("kept", 1);
         },
         [](SettingsStore& s) { s.SetInt("later", 2); },
         {{"kept", 1}, {"later", 2}}},
        {"a delete of everything since leaves nothing of the failed commit",
         [](SettingsStore& s) { s.SetInt("kept", 1); },
         [](SettingsStore& s) {
             // A newer DeleteAll covers everything the failed commit carried, so "kept" must not
             // be put back, neither in memory nor on the disk.
             s.DeleteAll();
             s.SetInt("later", 2);
         },
         {{"later", 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GatedStore gated;
        SettingsStore& store = *gated.store;
        for (const char* key : {"old", "gone", "revived"})
            store.SetInt(key, 0);
        // Save blocks until its commit is done, so the pass has to be at the gate before the call.
        gated.gate->Let();
        ASSERT_TRUE(store.Save());
        StatusLog statuses(store);

        c.handed(store);
        ASSERT_TRUE(store.SaveInBackground());
        // The gate counts arrivals from the start, and the Save of the three starting keys was the
        // first, so the commit under test is the second.
        gated.gate->WaitForArrival(2);
        c.meanwhile(store);
        const std::vector<std::string> shown = store.Keys();
        // Failure is switched on while the commit is held, so it is this commit that fails and not
        // the one before it.
        gated.gate->SetFailing(true);
        {
            QuietLog log;
            gated.Land();
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.Contains("Save failed (disk full)")) << log.Lines()[0];
        }
        EXPECT_EQ(statuses.seen, std::vector<SettingsStatus>{SettingsStatus::SaveFailed});
        // Reading already showed the newest values while the commit was under way, so its failure
        // may change what is pending but must not make a key appear or vanish.
        EXPECT_EQ(store.Keys(), shown) << "a failure changes nothing that is read";
        EXPECT_TRUE(store.HasUnsavedChanges());

        gated.gate->SetFailing(false);
        gated.gate->Let();
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(gated.gate->Disk(), c.disk);
        EXPECT_EQ(statuses.seen, (std::vector<SettingsStatus>{SettingsStatus::SaveFailed, SettingsStatus::Ok}));
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
}

// Save's true means everything set so far is on the disk: it waits for the commit under way, and when that one
// failed, commits its changes again with the rest.
TEST(SettingsBackgroundTest, SaveWaitsForTheCommitUnderWayAndThenCommitsTheRest)
{
    // With a landing commit the gate ends with two, the second carrying "b" alone. With a failing
    // one it ends with a single successful commit that carries both keys.
    for (const bool backgroundFails : {false, true}) {
        SCOPED_TRACE(backgroundFails ? "the background commit fails" : "the background commit lands");
        GatedStore gated;
        SettingsStore& store = *gated.store;
        QuietLog log;
        store.SetInt("a", 1);
        ASSERT_TRUE(store.SaveInBackground());
        gated.gate->WaitForArrival(1);
        store.SetInt("b", 2);
        gated.gate->SetFailing(backgroundFails);
        // Another thread opens the gate: the background commit first, then Save's own.
        std::thread opener([&] {
            gated.gate->Let();
            // The second arrival proves that the first commit has already left the gate with its
            // outcome. Only then may the failure be switched off, or the first one could land in
            // the case meant to fail.
            gated.gate->WaitForArrival(2);
            gated.gate->SetFailing(false);
            gated.gate->Let();
        });
        const bool saved = store.Save();
        // The thread is joined before any check that can leave the test: destroying a std::thread
        // that was not joined ends the program.
        opener.join();
        EXPECT_TRUE(saved);
        EXPECT_FALSE(store.HasUnsavedChanges());
        EXPECT_EQ(store.status(), SettingsStatus::Ok);
        EXPECT_EQ(gated.gate->Disk(), (Values{{"a", 1}, {"b", 2}}));
        const auto commits = gated.gate->Commits();
        ASSERT_EQ(commits.size(), backgroundFails ? 1u : 2u);
        EXPECT_EQ(commits.back().written,
                  backgroundFails ? (std::vector<std::string>{"a", "b"}) : (std::vector<std::string>{"b"}));
        EXPECT_EQ(gated.gate->MostAtOnce(), 1);
    }
}

TEST(SettingsBackgroundTest, SavesAskedForDuringACommitFollowItAndWhatWaitsForThemRunsInOrder)
{
    GatedStore gated;
    SettingsStore& store = *gated.store;
    store.SetInt("a", 1);
    ASSERT_TRUE(store.SaveInBackground());
    gated.gate->WaitForArrival(1);
    store.SetInt("b", 2);
    ASSERT_TRUE(store.SaveInBackground());
    // The second save has been asked for but cannot start while the first is held. Its changes are
    // collected when it starts, so "c" travels with "b" in the second commit.
    store.SetInt("c", 3); // before the hand-over: it goes with it
    std::vector<std::string> order;
    store.WhenSaved([&] { order.push_back("first"); });
    // This callback adds another while the waiting ones are being run. The store has to cope with
    // its list growing at that moment, and since nothing is under way any more, the new one runs
    // in the same Land.
    store.WhenSaved([&] {
        order.push_back("second");
        store.WhenSaved([&] { order.push_back("asked by the second"); });
    });
    // Lands the first commit only. The save waiting behind it is then handed over, which is why
    // the store still reports saving and the callbacks stay silent until the second Land.
    gated.Land();
    EXPECT_TRUE(order.empty()) << "the second save has not landed";
    EXPECT_TRUE(store.saving());
    gated.gate->WaitForArrival(2);
    gated.Land();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "asked by the second"}));
    const auto commits = gated.gate->Commits();
    ASSERT_EQ(commits.size(), 2u);
    EXPECT_EQ(commits[0].written, std::vector<std::string>{"a"});
    EXPECT_EQ(commits[1].written, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(gated.gate->MostAtOnce(), 1);
    EXPECT_FALSE(store.HasUnsavedChanges());
}

// What a scene switch waits for: every save under way lands, one asked for behind it too (a failed one's changes go
// again with it, and the failure is told), and what waited for them runs before the wait returns.
TEST(SettingsBackgroundTest, WaitForSavesLandsEverySaveUnderWayAndRunsWhatWaited)
{
    for (const bool firstFails : {false, true}) {
        SCOPED_TRACE(firstFails ? "the first commit fails" : "the first commit lands");
        GatedStore gated;
        SettingsStore& store = *gated.store;
        StatusLog statuses(store);
        QuietLog log;
        int ran = 0;
        ASSERT_NO_FATAL_FAILURE(gated.HoldASaveWithAnotherBehindIt(ran));
        gated.gate->SetFailing(firstFails);
        // WaitForSaves blocks this thread, so another one has to open the gate. It lets the first
        // commit through with the chosen outcome, and turns the failure off once the second has
        // arrived.
        std::thread opener([&] {
            gated.gate->Let();
            gated.gate->WaitForArrival(2);
            gated.gate->SetFailing(false);
            gated.gate->Let();
        });
        store.WaitForSaves();
        opener.join();
        // No Update is called here: the wait itself takes the outcomes back and runs what was
        // waiting for them.
        EXPECT_EQ(ran, 1);
        EXPECT_FALSE(store.saving());
        EXPECT_FALSE(store.HasUnsavedChanges());
        EXPECT_EQ(gated.gate->Disk(), (Values{{"a", 1}, {"b", 2}}));
        EXPECT_EQ(statuses.seen, firstFails
                                     ? (std::vector<SettingsStatus>{SettingsStatus::SaveFailed, SettingsStatus::Ok})
                                     : std::vector<SettingsStatus>{});
        EXPECT_EQ(log.Contains("Save failed"), firstFails);
        EXPECT_EQ(gated.gate->MostAtOnce(), 1);
    }
}

// The window's bounded wait: a commit still held at the deadline leaves the save under way and what waits for it
// waiting; once the gate opens, a later wait lands it with the one asked for behind it, and runs what waited.
TEST(SettingsBackgroundTest, ABoundedWaitGivesUpAtItsDeadlineAndALaterOneLandsEverySave)
{
    GatedStore gated;
    SettingsStore& store = *gated.store;
    std::vector<bool> hook;
    // The hook is told false as a wait begins and true once it has ended. A call that finds
    // nothing under way must not reach it, so the list stays empty after the first call and holds
    // one pair after the second.
    const testing_support::WaitHook told([&](bool waited) { hook.push_back(waited); });
    EXPECT_TRUE(store.WaitForSavesFor(std::chrono::milliseconds(1))) << "nothing is under way";
    EXPECT_TRUE(hook.empty()) << "nothing to wait for is not a wait";
    int ran = 0;
    ASSERT_NO_FATAL_FAILURE(gated.HoldASaveWithAnotherBehindIt(ran));
    // The gate is shut and no other thread opens it, so this wait can only end by its deadline. It
    // must leave the saves going and the callback waiting, ready for the next try.
    EXPECT_FALSE(store.WaitForSavesFor(std::chrono::milliseconds(5)));
    EXPECT_TRUE(store.saving());
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(hook, (std::vector<bool>{false, true}));
    gated.gate->Let(2);
    // The 30 seconds are a ceiling, not a delay: both passes are there, so the wait ends as soon
    // as both commits have landed. One call has to see the second save through as well as the
    // first.
    EXPECT_TRUE(store.WaitForSavesFor(std::chrono::seconds(30)));
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(gated.gate->Disk(), (Values{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(gated.gate->Commits().size(), 2u);
}

// A backing that cannot commit off its thread (the in-memory store of every engine test) commits at once, with
// Save's result.
TEST(SettingsBackgroundTest, WithoutAWriterABackgroundSaveCommitsAtOnce)
{
    auto memory = SettingsStore::InMemory();
    memory->SetInt("a", 1);
    EXPECT_TRUE(memory->SaveInBackground());
    EXPECT_FALSE(memory->saving());
    EXPECT_FALSE(memory->HasUnsavedChanges());
    bool ran = false;
    // With nothing under way the callback runs inside this call. It must not be kept for an Update
    // that has no commit to take back.
    memory->WhenSaved([&] { ran = true; });
    EXPECT_TRUE(ran) << "nothing is under way";
    memory->SimulateKill();
    EXPECT_EQ(memory->GetInt("a"), 1);

    // The counting backing has no writer either, so the failure has to come out of
    // SaveInBackground itself, with the status and the one log line of a failed Save.
    auto owned = std::make_unique<CountingBacking>();
    owned->fail = true;
    SettingsStore failing(std::move(owned));
    failing.SetInt("a", 1);
    QuietLog log;
    EXPECT_FALSE(failing.SaveInBackground());
    EXPECT_EQ(failing.status(), SettingsStatus::SaveFailed);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// --- The SQLite file ------------------------------------------------------------------------------------------------

TEST(SettingsFileTest, RestartReadsBackWhatWasSaved)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    {
        auto store = SettingsStore::OpenFile(path);
        store->SetInt("scenario.id", 12);
        store->SetFloat("game.zoom", 1.25f);
        store->SetString("scenario.12.data", std::string(300000, 'x'));
        ASSERT_TRUE(store->Save());
        // These two changes are made after the last Save and must be gone at the next opening:
        // destroying a store does not save, so the id reads 12 and not 13.
        store->SetInt("unsaved", 1); // the store is destroyed without a Save
        store->SetInt("scenario.id", 13);
    }
    {
        QuietLog log;
        auto store = SettingsStore::OpenFile(path);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(store->GetInt("scenario.id"), 12);
        EXPECT_EQ(store->GetFloat("game.zoom"), 1.25f);
        EXPECT_EQ(store->GetString("scenario.12.data"), std::string(300000, 'x'));
        EXPECT_FALSE(store->HasKey("unsaved"));
        store->DeleteKey("game.zoom");
        ASSERT_TRUE(store->Save());
    }
    auto store = SettingsStore::OpenFile(path);
    EXPECT_FALSE(store->HasKey("game.zoom"));
    // The id and the long text are left: "game.zoom" was deleted and saved in the second run, and
    // "unsaved" never got to the file.
    EXPECT_EQ(store->Keys().size(), 2u);
}

TEST(SettingsFileTest, CreatesTheFolder)
{
    TempDir dir;
    const std::string path = dir / "a/b/settings.db";
    {
        QuietLog log;
        auto store = SettingsStore::OpenFile(path);
        store->SetInt("x", 1);
        ASSERT_TRUE(store->Save());
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_TRUE(fs::exists(path));
    // The store of the block above is closed before this opening, so the value has to come from
    // the file and not from anything the first store still holds.
    EXPECT_EQ(SettingsStore::OpenFile(path)->GetInt("x"), 1);
}

// Lists the files in the path's folder whose names begin with its file name plus ".unreadable";
// rfind with position 0 tests for exactly that beginning. A log moved along also matches. The list
// is sorted because a directory is walked in no fixed order.
std::vector<std::string> MovedAside(const std::string& path)
{
    std::vector<std::string> names;
    const fs::path p(path);
    for (const auto& entry : fs::directory_iterator(p.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(p.filename().string() + ".unreadable", 0) == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Opens a corrupt file and checks what happens: empty store, one log line naming the moved file, the original bytes
// intact under that name, and a working fresh database in its place.
void ExpectMovedAside(const std::string& path, const std::string& expectedName)
{
    // The bytes are read before the opening, which moves this file away and puts a fresh database
    // in its place.
    const std::string original = ReadBytes(path);
    std::unique_ptr<SettingsStore> store;
    {
        QuietLog log;
        store = SettingsStore::OpenFile(path);
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path + expectedName), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("unreadable"), std::string::npos) << lines[0];
    }
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_EQ(ReadBytes(path + expectedName), original);

    store->SetInt("fresh", 1);
    ASSERT_TRUE(store->Save());
    // The store is closed before the path is opened again, and the second opening must be silent:
    // the moved file is told once, not at every start.
    store.reset();
    QuietLog log;
    EXPECT_EQ(SettingsStore::OpenFile(path)->GetInt("fresh"), 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SettingsFileTest, GarbageFileIsMovedAsideAndTheStoreStartsEmpty)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    // A fixed seed gives the same 8192 bytes on every run, so a failure can be repeated.
    std::mt19937 rng(99);
    std::string garbage(8192, '\0');
    for (char& c : garbage)
        c = static_cast<char>(rng());
    WriteBytes(path, garbage);
    ExpectMovedAside(path, ".unreadable.1");

    // A second unreadable file never overwrites the first.
    WriteBytes(path, "this is not a database, it is a short text file");
    ExpectMovedAside(path, ".unreadable.2");
    EXPECT_EQ(ReadBytes(path + ".unreadable.1"), garbage);
    EXPECT_EQ(MovedAside(path), (std::vector<std::string>{"settings.db.unreadable.1", "settings.db.unreadable.2"}));
}

TEST(SettingsFileTest, JournalFilesGoAlongWithTheUnreadableFile)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    WriteBytes(path, std::string(4096, '\x7f'));
    WriteBytes(path + "-wal", "a write-ahead log of an unreadable database");
    ExpectMovedAside(path, ".unreadable.1");
    // The log takes the new database name with "-wal" at its end, the name under which SQLite
    // looks for a log. The two moved files thus still belong together for anyone who opens them
    // later.
    EXPECT_EQ(ReadBytes(path + ".unreadable.1-wal"), "a write-ahead log of an unreadable database");
}

TEST(SettingsFileTest, DamagedDatabaseIsMovedAside)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    {
        auto store = SettingsStore::OpenFile(path);
        // Twenty texts of 50000 bytes make about a million bytes, so that there are many blocks to
        // damage. The size check below would catch a format that packs them smaller, with which
        // the loop might hit too little.
        for (int i = 0; i < 20; ++i)
            store->SetString("key." + std::to_string(i), std::string(50000, static_cast<char>('a' + i)));
        ASSERT_TRUE(store->Save());
    }
    // Scribble over the middle of the file, keeping the header.
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 600000u);
    // Overwrites 64 bytes at each multiple of 4096 from the second block on, and leaves the first
    // and last 4096 bytes alone. With the header whole the file still looks like a database, so
    // only a check of its content can find the damage.
    for (size_t i = 4096; i < bytes.size() - 4096; i += 4096)
        std::memset(&bytes[i], 0x5A, 64);
    WriteBytes(path, bytes);
    ExpectMovedAside(path, ".unreadable.1");
}

TEST(SettingsFileTest, TruncatedDatabaseIsMovedAside)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    {
        auto store = SettingsStore::OpenFile(path);
        store->SetString("big", std::string(400000, 'q'));
        ASSERT_TRUE(store->Save());
    }
    // The store above is closed by now, so the file is complete. Half of it keeps a valid header
    // that promises more pages than the file has.
    const std::string bytes = ReadBytes(path);
    WriteBytes(path, bytes.substr(0, bytes.size() / 2));
    ExpectMovedAside(path, ".unreadable.1");
}

// Runs statements on the file directly, past the store, and creates the file if there is none.
// SQLite sets the message only on failure, and freeing a null one does nothing. Closing here
// leaves the path free for the store to open.
void RunSql(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST(SettingsFileTest, ForeignOrNewerDatabasesAreMovedAside)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    // A healthy database of another program has to be refused for its content, not for damage, and
    // its bytes must stay as they are.
    RunSql(path, "CREATE TABLE photos(id INTEGER PRIMARY KEY, data BLOB); INSERT INTO photos VALUES(1, x'00');");
    ExpectMovedAside(path, ".unreadable.1");

    { // one of ours, written by a later version
        auto store = SettingsStore::OpenFile(path);
        store->SetInt("x", 1);
        ASSERT_TRUE(store->Save());
    }
    // user_version is a number in the database header that SQLite leaves to the application. The
    // rows are unchanged, so this number alone has to make the store turn the file away.
    RunSql(path, "PRAGMA user_version=2;");
    ExpectMovedAside(path, ".unreadable.2");

    // Starts from the fresh database the previous step left, so the version is the store's own and
    // only the columns are wrong. The third move also shows the number in the name counting on.
    RunSql(path, "DROP TABLE settings; CREATE TABLE settings(name TEXT);");
    ExpectMovedAside(path, ".unreadable.3");
}

TEST(SettingsFileTest, MalformedRowsAreSkippedAndEveryOtherKeyIsRead)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    {
        auto store = SettingsStore::OpenFile(path);
        for (int i = 0; i < 12; ++i)
            store->SetInt("good." + std::to_string(i), i);
        ASSERT_TRUE(store->Save());
    }
    // Four ways for a row to hold no value: a type the store has not got, an integer of 2 to the
    // power 32 that does not fit an int32, a text that is null, and a type stored as text, which
    // SQLite keeps because 'abc' cannot be made a number.
    RunSql(path, "INSERT INTO settings(key, type, value) VALUES('bad.type', 9, 1);"
                 "INSERT INTO settings(key, type, value) VALUES('bad.int', 0, 4294967296);"
                 "INSERT INTO settings(key, type, value) VALUES('bad.string', 2, NULL);"
                 "INSERT INTO settings(key, type, value) VALUES('bad.typetext', 'abc', 1);");
    QuietLog log;
    auto store = SettingsStore::OpenFile(path);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(log.Contains("4 rows hold no value of ours")) << lines[0];
    // The line names three rows and counts the rest, so "bad.typetext" is not looked for here,
    // although it is one of the four.
    for (const char* key : {"\"bad.int\"", "\"bad.string\"", "\"bad.type\""})
        EXPECT_TRUE(log.Contains(key)) << key;
    // Bad rows are no reason to give up the file: the store stays writable, and the twelve good
    // keys are all there.
    EXPECT_EQ(store->status(), SettingsStatus::Ok);
    EXPECT_EQ(store->Keys().size(), 12u);
    EXPECT_EQ(store->GetInt("good.11"), 11);
    EXPECT_TRUE(MovedAside(path).empty());

    // The store goes on working, and a key written anew replaces its bad row.
    store->SetString("bad.int", "mended");
    ASSERT_TRUE(store->Save());
    store.reset();
    store = SettingsStore::OpenFile(path);
    EXPECT_EQ(store->GetString("bad.int"), "mended");
    // Twelve good keys and the mended one. The other three bad rows are still not counted as keys.
    EXPECT_EQ(store->Keys().size(), 13u);
}

// --- What stands beside the file, and damage the pages do not show ----------------------------------------------

void CopyFile(const std::string& from, const std::string& to)
{
    // Without overwrite_existing, fs::copy_file reports an error when the target is there already.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// The first line of a check on path's database, run on copies of it and its log, so that nothing of path changes.
std::string CheckOfCopy(const std::string& path, const char* check = "integrity_check")
{
    const std::string probe = path + ".probe";
    CopyFile(path, probe);
    // Pages saved last may be in the log only, so it is copied under the probe's name, where
    // SQLite finds and replays it. Checking the main file alone would test an older state.
    if (fs::exists(path + "-wal"))
        CopyFile(path + "-wal", probe + "-wal");
    sqlite3* db = nullptr;
    // This text stays if the copy cannot be opened or the check yields no row, so such a file
    // compares unequal to "ok" just as a damaged one does.
    std::string result = "cannot open";
    if (sqlite3_open(probe.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        const std::string sql = std::string("PRAGMA ") + check;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    // Closed even when opening failed, since SQLite usually hands out a handle in that case as
    // well. The probe's files can be removed only after this.
    sqlite3_close(db);
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(probe + suffix);
    return result;
}

// A game killed with its last save still in the log leaves that log (and its index) beside its file.
struct LeftLog
{
    std::string wal;
    std::string shm;
};

// Has to be called while the store or connection is still open: a clean close of the last one
// folds the log into the file and removes it. A missing index file is noted as empty.
LeftLog KeepLogOf(const std::string& path)
{
    return {ReadBytes(path + "-wal"), fs::exists(path + "-shm") ? ReadBytes(path + "-shm") : std::string()};
}

// The counterpart of KeepLogOf, to be called once the path is closed, or the open connection would
// find its log changed underneath. With an empty index no index file is written, and SQLite builds
// one from the log.
void PutLogBeside(const std::string& path, const LeftLog& log)
{
    WriteBytes(path + "-wal", log.wal);
    if (!log.shm.empty())
        WriteBytes(path + "-shm", log.shm);
}

// Writes `count` numbers and one text of 20000 bytes, so a store made with a count of 13 holds 14
// keys. The store is closed on return, which leaves the saves in the file itself.
void SaveKeys(const std::string& path, const std::string& prefix, int count)
{
    auto store = SettingsStore::OpenFile(path);
    for (int i = 0; i < count; ++i)
        store->SetInt(prefix + std::to_string(i), i);
    store->SetString(prefix + "save", std::string(20000, 's'));
    ASSERT_TRUE(store->Save());
}

TEST(SettingsFileTest, ALogWrittenOnAnotherDatabaseIsMovedAsideAndNoKeyIsLost)
{
    struct Case
    {
        const char* name;
        bool oursBeside;                                // our saved file stands beside the log
        std::function<LeftLog(const std::string&)> log; // makes the stray log, given a scratch path
        const char* why;
        // Another store's log is told from an older log of this one by nothing: both are kept with the file.
        bool outOfStep = false;
    };
    const Case cases[] = {
        {"another store's log", true,
         [](const std::string& scratch) {
             SaveKeys(scratch, "theirs.", 3);
             // The first store is closed, so its keys are in the file. Opening it again and saving
             // one more key leaves a log that carries that last save and belongs to this scratch
             // database.
             auto other = SettingsStore::OpenFile(scratch);
             other->SetInt("scenario.id", 99);
             EXPECT_TRUE(other->Save());
             // The log is read while `other` is still open; the return value is built before the
             // store is destroyed.
             return KeepLogOf(scratch);
         },
         "none of its saves follows the last one in the file", true},
        {"a log whose database was deleted", false,
         [](const std::string& scratch) {
             SaveKeys(scratch, "gone.", 3);
             auto other = SettingsStore::OpenFile(scratch);
             other->SetInt("gone.last", 1);
             EXPECT_TRUE(other->Save());
             return KeepLogOf(scratch);
         },
         "there is no database beside it", true},
        {"another program's log", true,
         [](const std::string& scratch) {
             sqlite3* db = nullptr;
             EXPECT_EQ(sqlite3_open(scratch.c_str(), &db), SQLITE_OK);
             sqlite3_exec(db,
                          "PRAGMA journal_mode=WAL; CREATE TABLE photos(id INTEGER PRIMARY KEY, data BLOB);"
                          "INSERT INTO photos VALUES(1, x'00');",
                          nullptr, nullptr, nullptr);
             // Taken before sqlite3_close, which would fold the log into the scratch file and
             // delete it.
             const LeftLog log = KeepLogOf(scratch);
             sqlite3_close(db);
             return log;
         },
         "no mark"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        TempDir dir;
        const std::string path = dir / "settings.db";
        if (tc.oursBeside)
            SaveKeys(path, "ours.", 13);
        // The scratch database lies in the same folder under another name, so that making the log
        // does not touch the file under test.
        const LeftLog stray = tc.log(dir / "elsewhere.db");
        ASSERT_FALSE(stray.wal.empty());
        PutLogBeside(path, stray);

        std::unique_ptr<SettingsStore> store;
        {
            QuietLog log;
            store = SettingsStore::OpenFile(path);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.Contains(tc.outOfStep ? path + "-wal does not continue the saves in"
                                                  : path + "-wal belongs to another database"))
                << log.Lines()[0];
            EXPECT_TRUE(log.Contains(tc.why)) << log.Lines()[0];
        }
        // The name tells the two outcomes apart: a log that may be an older one of this store goes
        // with its file as ".stale", while one that is surely another database's goes alone as
        // ".foreign", and the opening then counts as clean.
        const std::string aside = path + (tc.outOfStep ? ".stale.1" : ".foreign.1");
        EXPECT_EQ(store->opening().kind,
                  tc.outOfStep ? SettingsOpening::Kind::OutOfStep : SettingsOpening::Kind::Clean);
        EXPECT_EQ(store->Keys().size(), tc.oursBeside ? 14u : 0u);
        if (tc.oursBeside) {
            EXPECT_EQ(store->GetInt("ours.12", -1), 12);
            EXPECT_EQ(store->GetString("ours.save"), std::string(20000, 's'));
        }
        // The first stray log holds this key with 99. Finding it would mean that the log was
        // replayed into a database it was not written for.
        EXPECT_FALSE(store->HasKey("scenario.id"));
        EXPECT_EQ(ReadBytes(aside + "-wal"), stray.wal) << "the log is kept as it was";
        EXPECT_TRUE(MovedAside(path).empty());

        store->SetInt("after", 1);
        ASSERT_TRUE(store->Save());
        store.reset();
        QuietLog log;
        EXPECT_EQ(SettingsStore::OpenFile(path)->GetInt("after"), 1);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(SettingsFileTest, ItsOwnLogIsReplayedWithoutAWord)
{
    struct Case
    {
        const char* name;
        std::function<void(const std::string&)> make; // leaves a file and its log at the path, as a kill would
    };
    const Case cases[] = {
        {"a store killed after a save",
         [](const std::string& path) {
             SaveKeys(path, "k.", 5);
             auto store = SettingsStore::OpenFile(path);
             store->SetInt("k.last", 7);
             EXPECT_TRUE(store->Save());
             // File and log are copied while the store is open, because closing it folds the log.
             // Writing both copies back afterwards restores the moment of the kill.
             const std::string db = ReadBytes(path);
             const LeftLog log = KeepLogOf(path);
             store.reset();
             WriteBytes(path, db);
             PutLogBeside(path, log);
         }},
        // Made before files carried a mark: nothing tells its log from another's, so it is taken as it is.
        {"a file without a mark",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
             // The checkpoint puts the empty table into the file and cuts the log to nothing; the
             // rows come after it and are in the log only. An opening that ignored the log would
             // thus find a valid store without keys. The byte 0x73 is the text "s".
             sqlite3_exec(db,
                          "PRAGMA journal_mode=WAL; CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER "
                          "NOT NULL, value); PRAGMA user_version=1; PRAGMA wal_checkpoint(TRUNCATE);"
                          "INSERT INTO settings VALUES('k.0', 0, 0), ('k.1', 0, 1), ('k.2', 0, 2), ('k.3', 0, 3),"
                          "('k.4', 0, 4), ('k.save', 2, x'73'), ('k.last', 0, 7);",
                          nullptr, nullptr, nullptr);
             const std::string bytes = ReadBytes(path);
             const LeftLog log = KeepLogOf(path);
             sqlite3_close(db);
             WriteBytes(path, bytes);
             PutLogBeside(path, log);
         }},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        TempDir dir;
        const std::string path = dir / "settings.db";
        tc.make(path);
        ASSERT_TRUE(fs::exists(path + "-wal"));
        QuietLog log;
        auto store = SettingsStore::OpenFile(path);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
        EXPECT_EQ(store->GetInt("k.last"), 7) << "the save in the log is read";
        // Both cases give the same seven keys: "k.0" to "k.4", "k.save" and "k.last".
        EXPECT_EQ(store->Keys().size(), 7u);
        EXPECT_FALSE(fs::exists(path + ".foreign.1-wal"));
    }
}

// --- Backups restored in part: a file and a log of different moments --------------------------------------------

// Saves as the game does, the store open across rounds: a few small keys and a large record each round, so that
// commits pile up in the log and it is folded into the file on the way. Every key of a round holds that round.
void SaveRound(SettingsStore& store, int round)
{
    // Round 3 sets "k.0" to 3000 and "k.19" to 3019, with a record of 30003 times "d". The letter
    // comes round again after 26 rounds, but the length does not, so every round's record is
    // different.
    for (int i = 0; i < 20; ++i)
        store.SetInt("k." + std::to_string(i), round * 1000 + i);
    store.SetString("scenario.1.map.data", std::string(30000 + round, static_cast<char>('a' + round % 26)));
    ASSERT_TRUE(store.Save());
}

// The round every key holds, or -1 when they hold a mix of rounds (or nothing).
int RoundOf(const SettingsStore& store)
{
    // Takes the round from the first key and holds all others to it: 3007 in "k.7" fits a 3000 in
    // "k.0", a 2007 does not. With no keys the division gives -1, and the first comparison sets -1
    // against -1000, so an empty store also gives -1.
    const int round = store.GetInt("k.0", -1000) / 1000;
    for (int i = 0; i < 20; ++i)
        if (store.GetInt("k." + std::to_string(i), -1) != round * 1000 + i)
            return -1;
    if (store.GetString("scenario.1.map.data") != std::string(30000 + round, static_cast<char>('a' + round % 26)))
        return -1;
    return round;
}

TEST(SettingsBackupTest, AnOlderLogBesideTheFileIsKeptAsideWithItAndEverySaveInTheFileStays)
{
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "the game quit" : "the game was killed, its newest log replaced");
        TempDir dir;
        const std::string path = dir / "settings.db";
        auto store = SettingsStore::OpenFile(path);
        SaveRound(*store, 1);
        SaveRound(*store, 2);
        // Copied after the second round with the store open. This is the older log that comes back
        // beside the file after 22 more saves.
        const LeftLog early = KeepLogOf(path);
        ASSERT_FALSE(early.wal.empty());
        for (int round = 3; round <= 24; ++round)
            SaveRound(*store, round);
        if (quit)
            store.reset(); // a quit folds the log into the file
        // After a quit the file holds round 24. With the store still open it holds only what was
        // folded so far, as after a kill, and the newest rounds are in the log that the old one is
        // about to replace.
        const std::string file = ReadBytes(path);
        store.reset();
        WriteBytes(path, file);
        PutLogBeside(path, early);

        QuietLog log;
        store = SettingsStore::OpenFile(path);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(path + "-wal does not continue the saves in " + path)) << log.Lines()[0];
        EXPECT_TRUE(log.Contains("kept as " + path + ".stale.1 and " + path + ".stale.1-wal")) << log.Lines()[0];
        EXPECT_EQ(store->opening().kind, SettingsOpening::Kind::OutOfStep);
        EXPECT_EQ(store->opening().keptAs, path + ".stale.1");
        if (quit)
            EXPECT_EQ(RoundOf(*store), 24) << "every save the file holds";
        else
            EXPECT_GT(RoundOf(*store), 2) << "the file's last fold, whole";
        EXPECT_EQ(ReadBytes(path + ".stale.1"), file) << "the file as it was";
        EXPECT_EQ(ReadBytes(path + ".stale.1-wal"), early.wal) << "the log as it was";
        EXPECT_TRUE(MovedAside(path).empty());
        EXPECT_EQ(CheckOfCopy(path), "ok");
        store->SetInt("after", 1);
        ASSERT_TRUE(store->Save());
    }
}

TEST(SettingsBackupTest, AnOlderFileBesideANewerLogIsKeptAsideWithItAndReadAsItWas)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    auto store = SettingsStore::OpenFile(path);
    for (int round = 1; round <= 3; ++round)
        SaveRound(*store, round);
    store.reset();
    // Closed after round 3, so this copy is complete on its own. Rounds 4 to 13 then go into the
    // same database, and their log is what gets put beside the old copy.
    const std::string older = ReadBytes(path);
    store = SettingsStore::OpenFile(path);
    for (int round = 4; round <= 13; ++round)
        SaveRound(*store, round);
    const LeftLog newer = KeepLogOf(path); // as a kill leaves it
    ASSERT_FALSE(newer.wal.empty());
    store.reset();
    WriteBytes(path, older);
    PutLogBeside(path, newer);

    QuietLog log;
    store = SettingsStore::OpenFile(path);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(path + "-wal does not continue the saves in " + path)) << log.Lines()[0];
    EXPECT_EQ(store->opening().kind, SettingsOpening::Kind::OutOfStep);
    // A mix would give -1, and 13 would mean that a log starting from another state was replayed.
    // Only the older file's own round is whole.
    EXPECT_EQ(RoundOf(*store), 3) << "the older file's own saves, not a mix";
    EXPECT_EQ(ReadBytes(path + ".stale.1"), older);
    EXPECT_EQ(ReadBytes(path + ".stale.1-wal"), newer.wal);
    EXPECT_EQ(CheckOfCopy(path), "ok");
}

// A log taken with its own file, at any moment, is replayed: what a kill leaves, and what a whole backup holds.
TEST(SettingsBackupTest, AFileAndTheLogTakenWithItResumeTheirLastSave)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    auto store = SettingsStore::OpenFile(path);
    for (int round = 1; round <= 30; ++round) {
        SaveRound(*store, round);
        // Takes a copy after rounds 7, 14, 21 and 28, which fall at different fillings of the log.
        // The store is not writing at that moment, so file and log belong to the same save.
        if (round % 7 != 0)
            continue;
        TempDir copy;
        const std::string restored = copy / "settings.db";
        WriteBytes(restored, ReadBytes(path));
        PutLogBeside(restored, KeepLogOf(path));
        QuietLog log;
        auto reader = SettingsStore::OpenFile(restored);
        EXPECT_TRUE(log.Lines().empty()) << "round " << round << ": " << log.Lines()[0];
        EXPECT_EQ(reader->opening().kind, SettingsOpening::Kind::Clean);
        // The copy has to reach the very round it was taken in, not the last one that was folded
        // into the file.
        EXPECT_EQ(RoundOf(*reader), round);
    }
}

TEST(SettingsBackupTest, AnEmptyFileIsToldAndBesideALogBothAreKeptAside)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    {
        auto store = SettingsStore::OpenFile(path);
        SaveRound(*store, 1);
        SaveRound(*store, 2);
        const LeftLog log = KeepLogOf(path);
        store.reset();
        // The file is cut to nothing while its log comes back, so the log has no database to
        // continue. It must be kept aside and not taken for the log of a new store.
        WriteBytes(path, "");
        PutLogBeside(path, log);
    }
    const std::string wal = ReadBytes(path + "-wal");
    {
        QuietLog log;
        auto store = SettingsStore::OpenFile(path);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("there is no database beside it")) << log.Lines()[0];
        EXPECT_EQ(store->opening().kind, SettingsOpening::Kind::OutOfStep);
        EXPECT_EQ(ReadBytes(path + ".stale.1-wal"), wal);
        EXPECT_TRUE(store->Keys().empty());
    }
    // The same empty file, now without a log: there is nothing to keep, but a settings file of 0
    // bytes has lost its content, so the opening has to say so and report its own kind.
    fs::remove(path);
    WriteBytes(path, "");
    QuietLog log;
    auto store = SettingsStore::OpenFile(path);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "Settings: " + path + " is empty (0 bytes): whatever it held is lost; starting empty");
    EXPECT_EQ(store->opening().kind, SettingsOpening::Kind::Empty);
    store->SetInt("x", 1);
    EXPECT_TRUE(store->Save());
}

// The writes rely on the table being exactly the store's: each of these made every save fail, or succeed while the
// rows vanished.
TEST(SettingsFileTest, ATableOfAnotherShapeIsMovedAsideAsItWas)
{
    // Each case is one table definition and the piece of it that the log line must name, so a
    // person reading the log can see what made the store refuse the file.
    struct Case
    {
        const char* name;
        const char* sql;
        const char* told;
    };
    const Case cases[] = {
        {"another NOT NULL column",
         "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, extra NOT NULL);"
         "INSERT INTO settings VALUES('a', 0, 1, 0);",
         "extra NOT NULL"},
        {"an INTEGER key",
         "CREATE TABLE settings(key INTEGER PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
         "INSERT INTO settings VALUES(1, 0, 1);",
         "key INTEGER"},
        {"a key of another collation",
         "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, value);"
         "INSERT INTO settings VALUES('a', 0, 1);",
         "NOCASE"},
        {"a trigger that deletes the rows written",
         "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
         "INSERT INTO settings VALUES('a', 0, 1);"
         "CREATE TRIGGER vanish AFTER UPDATE ON settings BEGIN DELETE FROM settings WHERE key = new.key; END;"
         "CREATE TRIGGER vanishNew AFTER INSERT ON settings BEGIN DELETE FROM settings WHERE key = new.key; END;",
         "trigger vanish"},
        {"a view",
         "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
         "INSERT INTO settings VALUES('a', 0, 1); CREATE VIEW everything AS SELECT * FROM settings;",
         "view everything"},
        {"another table beside it",
         "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
         "INSERT INTO settings VALUES('a', 0, 1); CREATE TABLE notes(x);",
         "table notes"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        TempDir dir;
        const std::string path = dir / "settings.db";
        RunSql(path, (std::string(tc.sql) + "PRAGMA user_version=1;").c_str());
        const std::string original = ReadBytes(path);
        std::unique_ptr<SettingsStore> store;
        {
            QuietLog log;
            store = SettingsStore::OpenFile(path);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.Contains("is unreadable (not a settings database")) << log.Lines()[0];
            EXPECT_TRUE(log.Contains(tc.told)) << log.Lines()[0];
            EXPECT_TRUE(log.Contains(path + ".unreadable.1")) << log.Lines()[0];
        }
        EXPECT_EQ(store->opening().kind, SettingsOpening::Kind::Unreadable);
        EXPECT_EQ(store->opening().keptAs, path + ".unreadable.1");
        EXPECT_EQ(ReadBytes(path + ".unreadable.1"), original);
        store->SetInt("scenario.id", 4);
        ASSERT_TRUE(store->Save());
        store.reset();
        // The last opening reads from the fresh database. It shows that the save went into a table
        // that really keeps it, which is what the refused ones did not ensure.
        EXPECT_EQ(SettingsStore::OpenFile(path)->GetInt("scenario.id"), 4) << "the save is kept";
    }
}

// With its log replayed, a file can fail its check; what goes aside is what was found, not the two folded together.
TEST(SettingsFileTest, AFileThatFailsItsCheckGoesAsideWithItsLogUntouched)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    auto store = SettingsStore::OpenFile(path);
    SaveRound(*store, 1);
    store.reset();
    // The first store was closed, so the big record is in the file. The new one saves a single
    // number, whose log holds the few pages that changed and not those of the record.
    store = SettingsStore::OpenFile(path);
    store->SetInt("k.0", 5);
    ASSERT_TRUE(store->Save());
    const std::string file = ReadBytes(path);
    const LeftLog log = KeepLogOf(path);
    store.reset();
    // The record's overflow chain, which the small save's log does not carry, points past the file's end.
    std::string damaged = file;
    ASSERT_GT(damaged.size(), 6u * 4096);
    // Writes four bytes of 0xFF at offset 20480, the start of the sixth page of 4096 bytes. An
    // overflow page begins with the number of the page after it, and this number lies far beyond
    // the end of the file.
    std::fill_n(damaged.begin() + 5 * 4096, 4, '\xFF');
    WriteBytes(path, damaged);
    PutLogBeside(path, log);
    const std::string walBefore = ReadBytes(path + "-wal");
    std::unique_ptr<SettingsStore> reopened;
    {
        QuietLog quiet;
        reopened = SettingsStore::OpenFile(path);
    }
    ASSERT_EQ(reopened->opening().kind, SettingsOpening::Kind::Unreadable);
    EXPECT_EQ(ReadBytes(reopened->opening().keptAs), damaged) << "the file as it was found";
    // Comparing with the bytes as they were put down shows that neither file was changed by the
    // replay that came before the check.
    EXPECT_EQ(ReadBytes(reopened->opening().keptAs + "-wal"), walBefore) << "its log as it was found";
}

TEST(SettingsFileTest, ManyRowsOfNoValueOfOursAreToldInOneLine)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    // Makes "odd.1" to "odd.5000" in one statement, each with a type the store has not got, beside
    // one good row.
    RunSql(path, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                 "PRAGMA user_version=1; INSERT INTO settings VALUES('kept', 0, 5);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
                 " INSERT INTO settings SELECT 'odd.' || i, 9, i FROM n;");
    QuietLog log;
    auto store = SettingsStore::OpenFile(path);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(": 5000 rows hold no value of ours (the value of \"")) << log.Lines()[0];
    // Three rows are named, which leaves 5000 - 3 = 4997 for the count.
    EXPECT_TRUE(log.Contains("and 4997 more) and are skipped and left in the file")) << log.Lines()[0];
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"kept"});
}

// Two data folders whose stores are one file through a link are one game's, whichever starts first.
TEST(SettingsFileTest, TheLockCoversAStoreLinkedFromAnotherFolder)
{
    TempDir dir;
    const std::string first = dir / "first";
    const std::string second = dir / "second";
    // The result is not kept, yet the second call below finds the store held, so the lock does not
    // end with the returned value. The call also has to create the folder, since the next line
    // writes into it.
    ASSERT_EQ(LockDataFolder(first, "settings.db").status, FolderLockStatus::Taken);
    // The file is made before the link to it, so that the link leads to an existing store when the
    // second folder is locked.
    WriteBytes(first + "/settings.db", "");
    fs::create_directories(second);
    fs::create_symlink(first + "/settings.db", second + "/settings.db");
    EXPECT_EQ(LockDataFolder(second, "settings.db").status, FolderLockStatus::HeldByAnotherGame);
    // A link that stays in its own folder guards nothing more.
    const std::string third = dir / "third";
    fs::create_directories(third);
    WriteBytes(third + "/real.db", "");
    fs::create_symlink(third + "/real.db", third + "/settings.db");
    EXPECT_EQ(LockDataFolder(third, "settings.db").status, FolderLockStatus::Taken);
}

// Saves in rounds that delete keys and write them anew, so rows move between pages; the file is copied after the
// first round, and the log of the last round is kept as a killed game leaves it. Restoring the old copy, without its
// mark, beside that log mixes pages of both, which the pages alone do not show. Values are round * 1000 + i.
struct Restored
{
    bool damaged = false; // the mix fails the whole check (not every mix does)
    std::string quickCheck;
};

Restored RestoreOlderFileBesideNewerLog(const std::string& path, unsigned seed)
{
    constexpr int kKeys = 400;
    // Adding 1000 makes all names equally long, "key.1000" to "key.1399", so their sorted order is
    // their numeric order and the index can be read back from the name.
    const auto key = [](int i) { return "key." + std::to_string(1000 + i); };
    std::mt19937 rng(seed);
    {
        auto store = SettingsStore::OpenFile(path);
        for (int i = 0; i < kKeys; ++i)
            store->SetInt(key(i), i);
        EXPECT_TRUE(store->Save());
    }
    // The copy of the file before any round, taken after the store was closed, so it needs no log.
    const std::string older = ReadBytes(path);
    LeftLog newer;
    for (int round = 1; round <= 4; ++round) {
        auto store = SettingsStore::OpenFile(path);
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int> picked;
            // Picks 80 times among 400 keys and may pick a key twice. Deleting or setting it again
            // changes nothing, because the values depend only on the round and the key.
            for (int n = 0; n < 80; ++n)
                picked.push_back(static_cast<int>(rng() % kKeys));
            for (int i : picked)
                store->DeleteKey(key(i));
            // The deletes are saved on their own, so that the space of those rows is really freed
            // before the keys are inserted again and land elsewhere. Saved together, delete and
            // set would join into one write of the same row.
            EXPECT_TRUE(store->Save());
            for (int i : picked)
                store->SetInt(key(i), round * 1000 + i);
            EXPECT_TRUE(store->Save());
        }
        if (round == 4)
            newer = KeepLogOf(path);
    }
    // As a file made before files carried marks: nothing tells that the log does not continue it.
    std::string unmarked = older;
    // Four bytes at offset 68 of the header are SQLite's application id, and zero is what a
    // database has that never set one.
    std::fill_n(unmarked.begin() + 68, 4, '\0');
    WriteBytes(path, unmarked);
    PutLogBeside(path, newer);
    // The full check compares the index with the table and quick_check leaves that out. A file
    // that fails the first and passes the second has sound pages whose index no longer matches.
    return {CheckOfCopy(path) != "ok", CheckOfCopy(path, "quick_check")};
}

TEST(SettingsFileTest, AnOlderFileRestoredBesideANewerLogIsRepairedInPlace)
{
    int repaired = 0;
    // Not every seed gives usable damage, so up to twelve are tried until three files have been
    // repaired. Mixes that came out whole, or whose pages themselves are broken, are skipped.
    for (unsigned seed = 1; seed <= 12 && repaired < 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TempDir dir;
        const std::string path = dir / "settings.db";
        const Restored restored = RestoreOlderFileBesideNewerLog(path, seed);
        if (!restored.damaged || restored.quickCheck != "ok")
            continue;
        ++repaired;
        std::unique_ptr<SettingsStore> store;
        {
            QuietLog log;
            store = SettingsStore::OpenFile(path);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.Contains(path + " fails its integrity check (")) << log.Lines()[0];
            EXPECT_TRUE(log.Contains("; rebuilt in place, keeping " + std::to_string(store->Keys().size()) + " keys"))
                << log.Lines()[0];
        }
        EXPECT_EQ(CheckOfCopy(path), "ok");
        EXPECT_TRUE(MovedAside(path).empty());
        EXPECT_GT(store->Keys().size(), 300u) << "the rows stay";
        for (const std::string& k : store->Keys()) {
            // "key.1025" without its first four characters is 1025, so i is 25. A value of 25,
            // 3025 or 4025 leaves 25 as remainder; the default -1 leaves -1 and fails, and so does
            // a value that belongs to another key.
            const int i = std::stoi(k.substr(4)) - 1000;
            EXPECT_EQ(store->GetInt(k, -1) % 1000, i) << k << " holds a value some save gave it";
        }
        // Writes and deletes go through the rebuilt index.
        const std::vector<std::string> keys = store->Keys();
        store->DeleteKey(keys.front());
        store->SetInt(keys.back(), 5000);
        store->SetInt("key.new", 1);
        ASSERT_TRUE(store->Save());
        store.reset();
        QuietLog log;
        store = SettingsStore::OpenFile(path);
        EXPECT_TRUE(log.Lines().empty());
        // One key was deleted and one added, so the count is the same. A broken index could have
        // missed the deleted row or inserted a second one for the key that was set.
        EXPECT_EQ(store->Keys().size(), keys.size());
        EXPECT_FALSE(store->HasKey(keys.front()));
        EXPECT_EQ(store->GetInt(keys.back()), 5000);
        EXPECT_EQ(CheckOfCopy(path), "ok");
    }
    // If every seed had been skipped, the loop would have passed without checking anything.
    EXPECT_GT(repaired, 0) << "no restored mix failed the check: the fixture no longer damages the index";
}

TEST(SettingsFileTest, ATableWithoutItsPrimaryKeyIsRebuiltInPlaceKeepingItsRows)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    // A table without constraints can hold what the store's own cannot: a row with a null key and
    // three rows for "twice". The bytes 0x68 and 0x69 are the text "hi".
    RunSql(path, "CREATE TABLE settings(key TEXT, type INTEGER, value); PRAGMA user_version=1;"
                 "INSERT INTO settings VALUES('a', 0, 1), ('b', 1, 2.5), ('c', 2, x'6869'), ('twice', 0, 1),"
                 "(NULL, 0, 3), ('twice', 0, 2), ('twice', 9, 3), ('bad', 'abc', 1);");
    const std::string keyless = ReadBytes(path);
    std::unique_ptr<SettingsStore> store;
    {
        QuietLog log;
        store = SettingsStore::OpenFile(path);
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 2u);
        // Four keys stay: "a", "b", "c" and "twice". Three rows are left out, one for its null key
        // and two for repeating "twice". The row "bad" is kept in the table but holds no value, so
        // it is told in a line of its own.
        EXPECT_EQ(lines[0], "Settings: " + path +
                                " has a settings table without its primary key; rebuilt in place, keeping 4 keys; a "
                                "row without a key; a second row of \"twice\"; a second row of \"twice\" left out "
                                "(the file as it was is kept as " +
                                path + ".repaired.1)");
        EXPECT_TRUE(log.Contains("the type of \"bad\" is stored as text")) << lines[1];
    }
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "b", "c", "twice"}));
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(store->GetFloat("b"), 2.5f);
    EXPECT_EQ(store->GetString("c"), "hi");
    // The rows of this key hold 1, then 2, then a 3 of unknown type. The last one has no value to
    // give, so 2 wins as the latest that has.
    EXPECT_EQ(store->GetInt("twice"), 2) << "the last row of the key that holds a value";
    EXPECT_TRUE(MovedAside(path).empty());
    EXPECT_EQ(ReadBytes(path + ".repaired.1"), keyless) << "copied aside before it was rebuilt";

    store->SetInt("a", 10);
    store->SetInt("d", 4);
    ASSERT_TRUE(store->Save());
    store.reset();
    QuietLog log;
    store = SettingsStore::OpenFile(path);
    // The rebuilt table needs no more repair, so the first of the two lines must not come again.
    ASSERT_EQ(log.Lines().size(), 1u) << "only the bad row, which stays in the file";
    EXPECT_EQ(store->GetInt("a"), 10);
    EXPECT_EQ(store->GetInt("d"), 4);
    // The four keys kept and "d".
    EXPECT_EQ(store->Keys().size(), 5u);
}

TEST(SettingsFileTest, TheLogStaysWithinAFewHundredKilobytes)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    auto store = SettingsStore::OpenFile(path);
    // A log that is not there counts as 0 bytes, as after a fold that removed it.
    const auto logSize = [&] { return fs::exists(path + "-wal") ? fs::file_size(path + "-wal") : 0u; };
    std::uintmax_t largest = 0;
    // The saves of a game: some small, some with a whole world's records.
    for (int save = 0; save < 60; ++save) {
        store->SetInt("scenario.turn", save);
        store->SetString("scenario.data", std::string(30000 + 997 * save, static_cast<char>('a' + save % 26)));
        // Saves 19, 39 and 59 also carry 1200000 bytes, about four times the limit of 307200. The
        // log has to grow past the limit while such a save is made and be cut back before Save
        // returns.
        if (save % 20 == 19)
            store->SetString("scenario.map.data", std::string(1200000, static_cast<char>('A' + save % 26)));
        ASSERT_TRUE(store->Save());
        largest = std::max(largest, logSize());
        EXPECT_LE(logSize(), 300u * 1024) << "after save " << save;
    }
    std::printf("[ log size ] at most %ju KB after a save\n", largest / 1024);
    store.reset();
    EXPECT_EQ(SettingsStore::OpenFile(path)->GetInt("scenario.turn"), 59);
}

// The last save before the game exits leaves its log for the next opening to fold: nothing of it is lost, and the
// saves after that opening fold their logs again.
TEST(SettingsFileTest, TheSaveBeforeExitLeavesItsLogForTheNextOpening)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    const auto logSize = [&] { return fs::exists(path + "-wal") ? fs::file_size(path + "-wal") : 0u; };
    // 600000 bytes are almost twice the limit checked below, so a log that carries this text
    // cannot pass the check unless it was folded.
    const std::string world(600000, 'w');
    {
        auto store = SettingsStore::OpenFile(path);
        store->SetString("scenario.map.data", world);
        ASSERT_TRUE(store->Save());
        EXPECT_LE(logSize(), 300u * 1024) << "a save folds its log";
        // The added character makes this a change, since setting the same text would leave nothing
        // to save, and it tells the two saves apart after the reopening.
        store->SetString("scenario.map.data", world + "!");
        ASSERT_TRUE(store->SaveBeforeExit());
        EXPECT_GT(logSize(), 300u * 1024) << "the last save's log is left as it is";
    }
    QuietLog log;
    auto store = SettingsStore::OpenFile(path);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
    EXPECT_EQ(store->GetString("scenario.map.data"), world + "!");
    EXPECT_LE(logSize(), 300u * 1024) << "the opening folds it";
    store->SetString("scenario.map.data", world);
    ASSERT_TRUE(store->Save());
    EXPECT_LE(logSize(), 300u * 1024) << "and the saves after it fold theirs";
}

TEST(SettingsFileTest, UncreatableFileGivesAMemoryOnlyStoreThatLogsOnce)
{
    TempDir dir;
    WriteBytes(dir / "file", "a regular file");
    // The parent of this path is a regular file, so neither the folder nor the database can be
    // made, even by root, whom permissions would not stop.
    const std::string path = dir / "file/settings.db"; // a folder that cannot exist
    QuietLog log;
    auto store = SettingsStore::OpenFile(path);
    EXPECT_EQ(store->status(), SettingsStatus::MemoryOnly);
    store->SetInt("x", 1);
    // False although the value can be read: Save's result speaks of the disk only. The second call
    // stays as quiet as the first, because the opening has already told it.
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(store->GetInt("x"), 1);
    EXPECT_FALSE(store->Save());
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("memory"), std::string::npos) << lines[0];
    EXPECT_EQ(ReadBytes(dir / "file"), "a regular file");
    store->SimulateKill();
    EXPECT_FALSE(store->HasKey("x")) << "nothing was ever written anywhere";
}

TEST(SettingsFileTest, DirectoryAtThePathIsLeftAlone)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    // A directory could be renamed just as a bad file is, but it may hold someone's files. The
    // store has to leave it in place and run from memory.
    fs::create_directory(path);
    QuietLog log;
    auto store = SettingsStore::OpenFile(path);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(MovedAside(path).empty());
    EXPECT_EQ(store->status(), SettingsStatus::MemoryOnly);
    store->SetInt("x", 1);
    EXPECT_FALSE(store->Save());
}

// --- A disk that misbehaves on request ------------------------------------------------------------------------------
//
// Tests run as root, where permissions do not stop writes, so a read-only medium and a full disk are simulated one
// level down, in SQLite's file layer: FaultyDisk installs itself as the default VFS around the real one, and
// everything the store does to its files passes through it.
//   ReadOnlyMedium: as on a read-only mount, an existing database opens for reading only (SQLite is told so, as the
//     real layer tells it on EROFS), and no file can be created: no journal, no log, no shared-memory index.
//   FullDisk: every write fails with SQLITE_FULL.

class FaultyDisk
{
public:
    enum class Fault
    {
        None,
        ReadOnlyMedium,
        FullDisk,
    };

    // Starts from a copy of the default VFS and replaces its functions by ones that pass the call
    // on to the real one. They have to hand over the real VFS, not this one, since the real
    // functions expect their own data behind the pointer.
    FaultyDisk()
    {
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        // Interface 2 includes xCurrentTimeInt64 but not the system call functions added in 3, so
        // SQLite does not use the pointers for those that came along with the copy.
        vfs.iVersion = 2;
        // SQLite allocates this many bytes for every open file. Our part comes first and the real
        // layer's file right behind it, so both sizes are needed; too small a number would let the
        // real layer write past the block.
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.zName = "faulty-disk";
        // The functions are plain C callbacks without captures. Self gets the object back from
        // this pointer.
        vfs.pAppData = this;
        vfs.xOpen = &Open;
        vfs.xDelete = [](sqlite3_vfs* v, const char* name, int syncDir) {
            // On a read-only mount a file cannot be removed either, so a leftover journal or log
            // has to stay.
            if (Self(v).fault == Fault::ReadOnlyMedium)
                return SQLITE_IOERR_DELETE;
            return Self(v).real->xDelete(Self(v).real, name, syncDir);
        };
        vfs.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
            return Self(v).real->xAccess(Self(v).real, name, flags, out);
        };
        vfs.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
            return Self(v).real->xFullPathname(Self(v).real, name, n, out);
        };
        vfs.xDlOpen = [](sqlite3_vfs* v, const char* name) { return Self(v).real->xDlOpen(Self(v).real, name); };
        vfs.xDlError = [](sqlite3_vfs* v, int n, char* out) { Self(v).real->xDlError(Self(v).real, n, out); };
        vfs.xDlSym = [](sqlite3_vfs* v, void* h, const char* sym) {
            return Self(v).real->xDlSym(Self(v).real, h, sym);
        };
        vfs.xDlClose = [](sqlite3_vfs* v, void* h) { Self(v).real->xDlClose(Self(v).real, h); };
        vfs.xRandomness = [](sqlite3_vfs* v, int n, char* out) {
            return Self(v).real->xRandomness(Self(v).real, n, out);
        };
        vfs.xSleep = [](sqlite3_vfs* v, int us) { return Self(v).real->xSleep(Self(v).real, us); };
        vfs.xCurrentTime = [](sqlite3_vfs* v, double* t) { return Self(v).real->xCurrentTime(Self(v).real, t); };
        vfs.xGetLastError = [](sqlite3_vfs* v, int n, char* out) {
            return Self(v).real->xGetLastError(Self(v).real, n, out);
        };
        vfs.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* t) {
            return Self(v).real->xCurrentTimeInt64(Self(v).real, t);
        };
        // The 1 makes this the default VFS, so that stores opened from now on go through it
        // without being told.
        EXPECT_EQ(sqlite3_vfs_register(&vfs, 1), SQLITE_OK);
    }
    ~FaultyDisk()
    {
        // Stores opened through this layer must be closed by now, because their files still point
        // here. The tests declare the disk before the store or reset the store first. Afterwards
        // the real layer is made the default again for the tests that follow.
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(real, 1);
    }
    // SQLite keeps the address of `vfs`, and `vfs` keeps the address of this object, so neither
    // may change.
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // Looked up at every call and not when a file is opened, so a test can let a disk fail or
    // recover under a store that is already open.
    Fault fault = Fault::None;
    // Runs before every sync, on the thread that syncs.
    std::function<void()> beforeSync;

private:
    struct File
    {
        // Has to be the first member: SQLite passes a pointer to this part, and Of casts it back
        // to the whole File.
        sqlite3_file base;
        FaultyDisk* disk;
        sqlite3_file* real; // the real layer's file, in the bytes right after this one
    };

    static FaultyDisk& Self(sqlite3_vfs* v) { return *static_cast<FaultyDisk*>(v->pAppData); }
    static File& Of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static sqlite3_file* Real(sqlite3_file* f) { return Of(f).real; }
    static Fault FaultOf(sqlite3_file* f) { return Of(f).disk->fault; }

    static int Open(sqlite3_vfs* v, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        FaultyDisk& disk = Self(v);
        File& f = Of(file);
        // SQLite closes a file only when its methods are set. Clearing them first means that an
        // open refused below is not followed by a close of a real file that was never opened.
        f.base.pMethods = nullptr;
        f.disk = &disk;
        // The address just past our part, where the bytes reserved through szOsFile begin.
        f.real = reinterpret_cast<sqlite3_file*>(&f + 1);
        // SQLite passes no name for temporary files. They and other helper files are left out of
        // the read-only rule, which covers the database, its journal and its log.
        const bool onMedium = name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL));
        if (disk.fault == Fault::ReadOnlyMedium && onMedium) {
            int exists = 0;
            disk.real->xAccess(disk.real, name, SQLITE_ACCESS_EXISTS, &exists);
            // Only a database that exists may be opened. A journal or log is refused even if it is
            // there, and a missing database cannot be created.
            if (!exists || !(flags & SQLITE_OPEN_MAIN_DB))
                return SQLITE_CANTOPEN;
            // Asks the real layer for reading only. It reports the flags it used through outFlags,
            // and that is how SQLite learns that it must not write.
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int rc = disk.real->xOpen(disk.real, name, f.real, flags, outFlags);
        // Follows the real layer and not the result: SQLite closes whatever has its methods set,
        // even after a failed open, and only then does the real file need closing.
        if (f.real->pMethods)
            f.base.pMethods = &kMethods;
        return rc;
    }

    // The entries are matched by position, so their order has to be that of sqlite3_io_methods.
    // The leading 3 is the interface number that includes the last two, xFetch and xUnfetch.
    static constexpr sqlite3_io_methods kMethods = {
        3,
        [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
        [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), p, n, at); },
        [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
            // Only writes fail. Reading, locking and syncing go on, so a store on a full disk can
            // still load what it saved before.
            if (FaultOf(f) == Fault::FullDisk)
                return SQLITE_FULL;
            return Real(f)->pMethods->xWrite(Real(f), p, n, at);
        },
        [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
        [](sqlite3_file* f, int flags) {
            // Called before the real sync, so a hook that blocks holds a commit at the point where
            // its bytes are written but not yet made durable.
            if (Of(f).disk->beforeSync)
                Of(f).disk->beforeSync();
            return Real(f)->pMethods->xSync(Real(f), flags);
        },
        [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
        [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
        [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
        [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
        // The shared-memory index is a file beside the database: a read-only medium has none and cannot make one.
        [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            if (FaultOf(f) == Fault::ReadOnlyMedium)
                return SQLITE_CANTOPEN;
            return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
        },
        [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
        [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
        [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            return Real(f)->pMethods->xFetch(Real(f), at, n, out);
        },
        [](sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); },
    };

    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
};

// A store saved with one value, on a healthy disk.
void SaveOneValue(const std::string& path)
{
    // The store is closed on return, so the whole value is in the database file and can be read
    // without a log, as a read-only medium requires.
    auto store = SettingsStore::OpenFile(path);
    store->SetString("scenario.3.data", "the saved game");
    ASSERT_TRUE(store->Save());
}

TEST(SettingsFaultTest, AFileThatCannotBeWrittenIsStillRead)
{
    struct Case
    {
        const char* name;
        FaultyDisk::Fault fault;
        std::function<void(const std::string&)> prepare;
        SettingsStatus expected;
        const char* logged;
        SaveProblem problem;
        // The long name holds characters that mean something in an SQLite URI: a # begins a
        // fragment, a ? the parameters and %20 a space. Put into a URI as it is, the path would
        // lead to another file, so the store has to escape it.
        const char* file = "settings.db";
    };
    const Case cases[] = {
        {"read-only medium with a saved store", FaultyDisk::Fault::ReadOnlyMedium, SaveOneValue,
         SettingsStatus::ReadOnly, "nothing is saved", SaveProblem::ReadOnly},
        {"read-only medium, a path that needs escaping", FaultyDisk::Fault::ReadOnlyMedium, SaveOneValue,
         SettingsStatus::ReadOnly, "nothing is saved", SaveProblem::ReadOnly, "saves #1?mode=rw%20/settings.db"},
        {"read-only medium without a store", FaultyDisk::Fault::ReadOnlyMedium, [](const std::string&) {},
         SettingsStatus::MemoryOnly, "memory only", SaveProblem::ReadOnly},
        {"full disk without a store", FaultyDisk::Fault::FullDisk, [](const std::string&) {},
         SettingsStatus::MemoryOnly, "memory only", SaveProblem::DiskFull},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        TempDir dir;
        const std::string path = dir / tc.file;
        tc.prepare(path);
        // Empty when there is no file yet, and then the comparison at the end shows that none was
        // left behind.
        const std::string before = ReadBytes(path);

        // Installed after the file was prepared on the healthy disk and before the store is
        // opened, because a connection keeps the VFS it was opened with.
        FaultyDisk disk;
        disk.fault = tc.fault;
        QuietLog log;
        auto store = SettingsStore::OpenFile(path);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(tc.logged)) << log.Lines()[0];
        EXPECT_TRUE(log.Contains(path)) << log.Lines()[0];
        EXPECT_EQ(store->status(), tc.expected);
        EXPECT_EQ(store->problem(), tc.problem);
        // Only the cases with a saved store can read the value. The others start empty and are
        // told as memory only, though the reason they cannot save is the same.
        EXPECT_EQ(store->HasKey("scenario.3.data"), tc.expected == SettingsStatus::ReadOnly);
        if (tc.expected == SettingsStatus::ReadOnly) {
            EXPECT_EQ(store->GetString("scenario.3.data"), "the saved game");
        }

        StatusLog statuses(*store);
        store->SetString("scenario.3.data", "a newer game");
        EXPECT_FALSE(store->Save()) << "nothing was committed";
        EXPECT_EQ(store->GetString("scenario.3.data"), "a newer game");
        EXPECT_TRUE(store->HasUnsavedChanges());
        // The status was set at the opening and a failed Save does not turn it into SaveFailed, so
        // listeners hear nothing and no second line is logged.
        EXPECT_EQ(store->status(), tc.expected);
        EXPECT_TRUE(statuses.seen.empty());
        EXPECT_EQ(log.Lines().size(), 1u);
        store.reset();
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_TRUE(MovedAside(path).empty());
    }
}

// A store that could not write when it opened tries again at every save point, quietly, and saves once it can.
TEST(SettingsFaultTest, AStoreThatCouldNotWriteOpensItsFileAgainAtASavePoint)
{
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "a saved store" : "no store yet");
        TempDir dir;
        const std::string path = dir / "settings.db";
        if (saved)
            SaveOneValue(path);
        FaultyDisk disk;
        disk.fault = FaultyDisk::Fault::ReadOnlyMedium;
        std::unique_ptr<SettingsStore> store;
        {
            QuietLog log;
            store = SettingsStore::OpenFile(path);
            EXPECT_EQ(log.Lines().size(), 1u);
        }
        ASSERT_NE(store->status(), SettingsStatus::Ok);
        EXPECT_EQ(store->problem(), SaveProblem::ReadOnly);
        StatusLog statuses(*store);
        store->SetInt("scenario.id", 5);
        {
            QuietLog log;
            // Both ways of saving try the file again and fail. Neither may log, since a game on
            // such a medium comes to many save points.
            EXPECT_FALSE(store->Save());
            EXPECT_FALSE(store->SaveInBackground());
            EXPECT_TRUE(log.Lines().empty()) << "told once, when it opened";
        }
        disk.fault = FaultyDisk::Fault::None;
        {
            QuietLog log;
            // The medium can be written now, and the store has to notice at this save point by
            // itself. The change made while nothing could be saved goes out with it.
            EXPECT_TRUE(store->Save());
            EXPECT_TRUE(log.Contains(path + " can be written again"));
        }
        EXPECT_EQ(store->status(), SettingsStatus::Ok);
        EXPECT_EQ(statuses.seen, std::vector<SettingsStatus>{SettingsStatus::Ok});
        store.reset();
        store = SettingsStore::OpenFile(path);
        EXPECT_EQ(store->GetInt("scenario.id"), 5);
        // A store that was saved before must not be replaced by the pending change alone: its old
        // key has to be there beside the new one.
        EXPECT_EQ(store->HasKey("scenario.3.data"), saved) << "what it read stays";
    }
}

TEST(SettingsFaultTest, AFullDiskFailsTheSaveKeepsThePreviousOneAndRecovers)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    SaveOneValue(path);
    FaultyDisk disk;
    auto store = SettingsStore::OpenFile(path);
    StatusLog statuses(*store);
    ASSERT_EQ(store->status(), SettingsStatus::Ok);

    disk.fault = FaultyDisk::Fault::FullDisk;
    store->SetString("scenario.3.data", "a newer game");
    store->SetInt("scenario.id", 3);
    {
        QuietLog log;
        EXPECT_FALSE(store->Save());
        // The same reason twice in a row gives one line, as with the backing that fails on
        // request.
        EXPECT_FALSE(store->Save());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("(database or disk is full (code 13)")) << log.Lines()[0];
    }
    EXPECT_EQ(store->status(), SettingsStatus::SaveFailed);
    EXPECT_EQ(store->problem(), SaveProblem::DiskFull);
    EXPECT_EQ(statuses.seen, std::vector<SettingsStatus>{SettingsStatus::SaveFailed});
    EXPECT_EQ(store->GetString("scenario.3.data"), "a newer game");
    {
        // A second store on the same path, opened while the first holds unsaved values, shows what
        // a restart at this moment would find: the save before, whole, with nothing of the failed
        // one.
        auto reader = SettingsStore::OpenFile(path);
        EXPECT_EQ(reader->GetString("scenario.3.data"), "the saved game");
        EXPECT_FALSE(reader->HasKey("scenario.id"));
    }

    disk.fault = FaultyDisk::Fault::None;
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(store->status(), SettingsStatus::Ok);
    EXPECT_EQ(statuses.seen, (std::vector<SettingsStatus>{SettingsStatus::SaveFailed, SettingsStatus::Ok}));
    store.reset();
    store = SettingsStore::OpenFile(path);
    EXPECT_EQ(store->GetString("scenario.3.data"), "a newer game");
    EXPECT_EQ(store->GetInt("scenario.id"), 3);
}

// Held in its sync, a commit on the writer has written its log but not made it the database's: the game reads its
// own newer values from memory, another reader of the file reads the last commit whole, and nothing is lost once
// it lands.
TEST(SettingsFaultTest, ACommitUnderWayIsNotSeenHalfDoneAndLandsWhole)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    SaveOneValue(path);
    FaultyDisk disk;
    auto store = SettingsStore::OpenFile(path);
    ASSERT_EQ(store->status(), SettingsStatus::Ok);
    std::mutex mutex;
    std::condition_variable changed;
    bool syncing = false;
    bool release = false;
    // Runs on the writer's thread. It reports that the sync was reached and then sleeps, which
    // releases the mutex. Later syncs run it too, but by then `release` is true and they pass at
    // once.
    disk.beforeSync = [&] {
        std::unique_lock lock(mutex);
        syncing = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
    };
    store->SetString("scenario.3.data", "a newer game");
    store->SetInt("scenario.id", 3);
    ASSERT_TRUE(store->SaveInBackground());
    {
        std::unique_lock lock(mutex);
        // Until this returns the writer may not have got as far as the sync, and the reads below
        // would prove nothing.
        changed.wait(lock, [&] { return syncing; });
    }
    EXPECT_EQ(store->GetString("scenario.3.data"), "a newer game");
    // Reads one key over a connection of its own, past the store's memory, as another program
    // would. The cast lets one function read both text and numbers, so the id 3 comes back as "3".
    const auto read = [&](const char* key) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM settings WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
        std::string value = "(absent)";
        if (sqlite3_step(stmt) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return value;
    };
    EXPECT_EQ(read("scenario.3.data"), "the saved game");
    EXPECT_EQ(read("scenario.id"), "(absent)");
    {
        // The flag is changed under the mutex, so the change cannot fall between the writer's look
        // at it and its going to sleep, in which case the notification would be missed.
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    store->WaitForWriter();
    store->Update();
    EXPECT_EQ(store->status(), SettingsStatus::Ok);
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_EQ(read("scenario.3.data"), "a newer game");
    EXPECT_EQ(read("scenario.id"), "3");
    store.reset();
    // Cleared only after the store is gone, when no writer thread can be reading the hook. The
    // hook refers to this test's locals.
    disk.beforeSync = nullptr;
    store = SettingsStore::OpenFile(path);
    EXPECT_EQ(store->GetString("scenario.3.data"), "a newer game");
}

class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : name(name)
    {
        const char* old = std::getenv(name);
        // Noted apart from the text, because a variable that was unset and one that was set to
        // nothing have to be restored differently.
        had = old != nullptr;
        if (had)
            previous = old;
        // A null value means that the variable is to be absent for the time of the scope.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had)
            setenv(name, previous.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name has to outlive the object; the tests pass literals.
    const char* name;
    bool had = false;
    std::string previous;
};

TEST(SettingsFileTest, DefaultDataDirectoryFollowsXdg)
{
    TempDir dir;
    {
        ScopedEnv xdg("XDG_DATA_HOME", (dir / "xdg").c_str());
        const std::string folder = DefaultDataDirectory("Tideholm");
        EXPECT_EQ(folder, dir / "xdg/Tideholm");
        EXPECT_TRUE(fs::is_directory(folder));
    }
    // Unset, empty and relative values all have to lead to the home folder, because the variable
    // counts only as an absolute path. The cast gives the list one element type, which a bare
    // nullptr beside literals would not allow.
    for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/path"}) {
        ScopedEnv xdg("XDG_DATA_HOME", xdgValue);
        ScopedEnv home("HOME", (dir / "home").c_str());
        const std::string folder = DefaultDataDirectory("Tideholm");
        EXPECT_EQ(folder, dir / "home/.local/share/Tideholm");
        EXPECT_TRUE(fs::is_directory(folder));
    }
}

// --- Kill test: a child process saving in a burst is SIGKILLed at random moments ------------------------------------

constexpr int kBigStrings = 4;
// Together with "gen" and the four big strings these make 1 + 4 + 40 + 10 + 10 = 65 keys, and 66
// in even generations, which also have "toggle".
constexpr int kInts = 40;
constexpr int kFloats = 10;
constexpr int kSmallStrings = 10;

// About 1 MB whose header and content both depend on the generation and the key, and whose length varies too, so
// that a value of another generation, or a torn one, can never compare equal.
std::string BigValue(int generation, int index)
{
    // Generation 1, index 0 gives 7919 % 4096 = 3823, so a length of 1003823 bytes. Neighbouring
    // generations differ in length, so a value put together from two of them cannot pass.
    const size_t size = 1000000 + static_cast<size_t>(generation * 7919 + index * 131) % 4096;
    std::string block(251, ' ');
    // A small generator started from both numbers, in unsigned arithmetic, where overflow simply
    // wraps. The top byte taken modulo 58 gives a character from "A" to "z".
    uint32_t x = static_cast<uint32_t>(generation) * 2654435761u + static_cast<uint32_t>(index) * 40503u + 1;
    for (char& c : block) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>('A' + (x >> 24) % 58);
    }
    std::string s = "generation=" + std::to_string(generation) + ";index=" + std::to_string(index) + ";";
    // The loop appends whole blocks and can overshoot by less than one, so this reserve covers it
    // and the string grows without moving. The resize cuts it to the exact length.
    s.reserve(size + block.size());
    while (s.size() < size)
        s += block;
    s.resize(size);
    return s;
}

// Sets every key to the values of one generation. "toggle" exists in even generations only, so deletes are part of
// the transactions too.
void WriteGeneration(SettingsStore& store, int g)
{
    store.SetInt("gen", g);
    for (int i = 0; i < kBigStrings; ++i)
        store.SetString("big." + std::to_string(i), BigValue(g, i));
    for (int i = 0; i < kInts; ++i)
        store.SetInt("int." + std::to_string(i), g * 1000 + i);
    // Sixteenths are exact in binary, so generation 3 with i = 5 is exactly 3.3125 and can be
    // compared without a tolerance.
    for (int i = 0; i < kFloats; ++i)
        store.SetFloat("float." + std::to_string(i), static_cast<float>(g) + static_cast<float>(i) / 16.0f);
    for (int i = 0; i < kSmallStrings; ++i)
        store.SetString("str." + std::to_string(i), "g" + std::to_string(g) + "-" + std::to_string(i));
    if (g % 2 == 0)
        store.SetInt("toggle", g);
    else
        store.DeleteKey("toggle");
}

// Checks that every key holds the value of generation g (0: nothing was ever saved).
void ExpectGeneration(SettingsStore& store, int g)
{
    // A kill before the first commit leaves an empty store, which is a valid outcome and has no
    // values to compare.
    if (g == 0) {
        EXPECT_TRUE(store.Keys().empty());
        return;
    }
    // The count catches keys left over from another generation, which the checks by name below
    // would not see.
    EXPECT_EQ(store.Keys().size(), 1u + kBigStrings + kInts + kFloats + kSmallStrings + (g % 2 == 0 ? 1 : 0));
    for (int i = 0; i < kBigStrings; ++i) {
        const std::string value = store.GetString("big." + std::to_string(i));
        // Compared inside EXPECT_TRUE so that a failure prints the first 40 characters and the
        // length, not two texts of a megabyte each.
        EXPECT_TRUE(value == BigValue(g, i)) << "big." << i << " of generation " << g << " starts "
                                             << value.substr(0, 40) << " and has " << value.size() << " bytes";
    }
    for (int i = 0; i < kInts; ++i)
        EXPECT_EQ(store.GetInt("int." + std::to_string(i), -1), g * 1000 + i);
    for (int i = 0; i < kFloats; ++i)
        EXPECT_EQ(store.GetFloat("float." + std::to_string(i), -1.0f),
                  static_cast<float>(g) + static_cast<float>(i) / 16.0f);
    for (int i = 0; i < kSmallStrings; ++i)
        EXPECT_EQ(store.GetString("str." + std::to_string(i)), "g" + std::to_string(g) + "-" + std::to_string(i));
    EXPECT_EQ(store.HasKey("toggle"), g % 2 == 0);
    if (g % 2 == 0) {
        EXPECT_EQ(store.GetInt("toggle"), g);
    }
}

void WriteLine(int fd, char tag, int generation)
{
    // Gives lines such as "B12". They go straight to the pipe in one write, without a buffer in
    // the child, so whatever was reported before the kill can still be read by the parent.
    const std::string line = tag + std::to_string(generation) + "\n";
    [[maybe_unused]] ssize_t written = ::write(fd, line.data(), line.size());
}

// The child: continues from what the database holds and saves generation after generation until killed. It reports
// "R<g>" once the store is open, "B<g>" before each Save and "C<g>" once the Save returned.
[[noreturn]] void RunSavingChild(const std::string& path, int fd)
{
    SetLogToStderr(false);
    auto store = SettingsStore::OpenFile(path);
    // A fresh file has no "gen" and starts at 0. Otherwise the child goes on from the last
    // generation that survived, so the file grows older over all rounds.
    int g = store->GetInt("gen", 0);
    WriteLine(fd, 'R', g);
    for (int n = 0; n < 1000; ++n) {
        ++g;
        WriteGeneration(*store, g);
        // Reported before the Save, since a commit can reach the disk and the child be killed
        // before it says so. The parent has to know that this generation is possible.
        WriteLine(fd, 'B', g);
        if (!store->Save())
            _exit(3);
        WriteLine(fd, 'C', g);
    }
    _exit(0);
}

// How long one WriteGeneration + Save takes here (sanitizer builds are many times slower), on a scratch file.
double MeasureSaveCycleMs(const std::string& path)
{
    auto store = SettingsStore::OpenFile(path);
    const auto start = std::chrono::steady_clock::now();
    // Averages two cycles, one that writes all keys for the first time and one that replaces them
    // and adds "toggle".
    for (int g = 1; g <= 2; ++g) {
        WriteGeneration(*store, g);
        EXPECT_TRUE(store->Save());
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 2;
}

TEST(SettingsKillTest, KilledDuringSavesLeavesWholeGenerations)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    // A new seed every run spreads the kills over more moments. It is put in the trace so that a
    // failing run can be tried again with the same delays.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const double cycleMs = MeasureSaveCycleMs(dir / "calibration.db");

    constexpr int kIterations = 10;
    int previous = 0;
    int killedMidSave = 0;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        // No connection may be open across fork: the store of the previous round is gone by now.
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipeFds[0]);
            RunSavingChild(path, pipeFds[1]);
        }
        // The parent has to give up its own write end, or the read loops below would wait for an
        // end of data that never comes.
        close(pipeFds[1]);
        std::string reports;
        char buffer[4096];
        // Round 0 kills at once, possibly while the child still opens the database; the others wait until it has
        // opened it, then for a random time of up to one to four save cycles, so the kill lands anywhere: while
        // values are set, inside a Save, between Saves.
        double delayMs = 0;
        if (iteration > 0) {
            while (reports.find('\n') == std::string::npos) {
                const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
                // The end of the pipe means that the child is gone already. The checks after the
                // kill then tell how it ended.
                if (n <= 0)
                    break;
                reports.append(buffer, static_cast<size_t>(n));
            }
            // Round 1 waits up to two cycles, round 2 up to three, round 3 up to four and round 4
            // up to one again.
            delayMs = std::uniform_real_distribution<double>(0.0, cycleMs * (1 + iteration % 4))(rng);
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delayMs));
        }
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child that ended by itself was not interrupted, so the round would prove nothing. Its
        // Save may have failed, or it ran through all its generations.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself with status " << status << " after " << delayMs << " ms";

        // What the child wrote stays in the pipe after its death. Reading goes on until the end,
        // which comes because the dead child held the last write end.
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            reports.append(buffer, static_cast<size_t>(n));
        close(pipeFds[0]);
        // Both start from the generation found last time, for a round in which the child was
        // killed before it reported anything new.
        int begun = previous;
        int committed = previous;
        for (size_t pos = 0; pos < reports.size();) {
            // "R4", "B5", "C5", "B6" gives 5 committed and 6 begun: the kill came in the sixth
            // Save or just after it. An R line is read over, and a line without its end is
            // ignored.
            const size_t end = reports.find('\n', pos);
            if (end == std::string::npos)
                break;
            const int g = std::stoi(reports.substr(pos + 1, end - pos - 1));
            if (reports[pos] == 'B')
                begun = g;
            else if (reports[pos] == 'C')
                committed = g;
            pos = end + 1;
        }
        if (begun > committed)
            ++killedMidSave;

        QuietLog log;
        auto store = SettingsStore::OpenFile(path);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
        const int g = store->GetInt("gen", 0);
        SCOPED_TRACE("round " + std::to_string(iteration) + ", killed after " + std::to_string(delayMs) +
                     " ms; committed " + std::to_string(committed) + ", begun " + std::to_string(begun) + ", found " +
                     std::to_string(g));
        // The last Save that returned is there, or the one in flight if its commit got through.
        EXPECT_TRUE(g == committed || g == begun);
        // A save that was read back once must not be lost by a later kill, even one that comes
        // while the file is being opened.
        EXPECT_GE(g, previous);
        ExpectGeneration(*store, g);
        EXPECT_TRUE(MovedAside(path).empty());
        // Later rounds go on from this file, so after a failure they would only repeat it.
        if (testing::Test::HasFailure())
            return;
        previous = g;
    }
    std::printf("[ kill test ] save cycle %.1f ms; %d rounds, %d killed in the middle of a Save, last generation %d\n",
                cycleMs, kIterations, killedMidSave, previous);
    EXPECT_GT(previous, 0) << "no Save completed at all in " << kIterations << " rounds";
}

// The same kill with the commits on the store's writer, as the game saves while it plays: the frames go on setting
// the next generation while the disk takes one. The child reports "B<g>" as it hands generation g over and "C<g>"
// once it landed; a save told landed is on the disk, and nothing in the file is ever half a save.
[[noreturn]] void RunBackgroundSavingChild(const std::string& path, int fd)
{
    SetLogToStderr(false);
    auto store = SettingsStore::OpenFile(path);
    int g = store->GetInt("gen", 0);
    WriteLine(fd, 'R', g);
    // The first generation is set before the loop, because each pass begins by handing over values
    // that the pass before has set.
    WriteGeneration(*store, g + 1);
    for (int n = 0; n < 1000; ++n) {
        ++g;
        WriteLine(fd, 'B', g);
        if (!store->SaveInBackground())
            _exit(3);
        // Sets the next generation while the commit of this one is under way. If the writer looked
        // at the live values and not at what it was handed, the file would get a mix of two
        // generations.
        WriteGeneration(*store, g + 1);
        while (store->saving()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            // Update takes the finished commit back on this thread, so it has to be called between
            // looks at saving(), as a game calls it every frame.
            store->Update();
        }
        // A failed commit also ends the wait. Without this check it would be reported as landed,
        // and the parent would look for a generation that is not on the disk.
        if (store->status() != SettingsStatus::Ok)
            _exit(4);
        WriteLine(fd, 'C', g);
    }
    _exit(0);
}

TEST(SettingsKillTest, KilledDuringBackgroundSavesLeavesWholeGenerations)
{
    TempDir dir;
    const std::string path = dir / "settings.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const double cycleMs = MeasureSaveCycleMs(dir / "calibration.db");
    int previous = 0;
    for (int round = 0; round < 8; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipeFds[0]);
            RunBackgroundSavingChild(path, pipeFds[1]);
        }
        close(pipeFds[1]);
        std::string reports;
        char buffer[4096];
        // Every round waits for the child's first line, so the database is open before the random
        // delay of up to one, two or three cycles begins.
        while (reports.find('\n') == std::string::npos) {
            const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            reports.append(buffer, static_cast<size_t>(n));
        }
        const double delayMs = std::uniform_real_distribution<double>(0.0, cycleMs * (1 + round % 3))(rng);
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delayMs));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with status " << status;
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            reports.append(buffer, static_cast<size_t>(n));
        close(pipeFds[0]);
        int begun = previous;
        int landed = previous;
        // The loop stops at the last complete line, so half a report cut off by the kill is not
        // read as a number.
        for (size_t pos = 0, end; (end = reports.find('\n', pos)) != std::string::npos; pos = end + 1) {
            const int g = std::stoi(reports.substr(pos + 1, end - pos - 1));
            if (reports[pos] == 'B')
                begun = g;
            else if (reports[pos] == 'C')
                landed = g;
        }

        QuietLog log;
        auto store = SettingsStore::OpenFile(path);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
        const int g = store->GetInt("gen", 0);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delayMs) + " ms; landed " +
                     std::to_string(landed) + ", handed " + std::to_string(begun) + ", found " + std::to_string(g));
        // A save reported as landed has to be there. The one handed over after it may be there
        // too, if its commit got through before the report did.
        EXPECT_TRUE(g == landed || g == begun);
        EXPECT_GE(g, previous);
        ExpectGeneration(*store, g);
        EXPECT_TRUE(MovedAside(path).empty());
        if (testing::Test::HasFailure())
            return;
        previous = g;
    }
    EXPECT_GT(previous, 0) << "no background save landed at all";
}

// A game killed while it makes its settings file for the first time has lost nothing: the next opening must not tell
// the player that something was.
TEST(SettingsKillTest, KilledWhileMakingAFreshFileLeavesNothingToTell)
{
    TempDir dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const auto start = std::chrono::steady_clock::now();
    // The temporary store is closed in the same statement, so the time covers making a fresh file,
    // opening it and closing it again.
    SettingsStore::OpenFile(dir / "calibration.db");
    const double openMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // What a game killed between writing its new file and linking it would leave, under a process that is gone.
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        _exit(0);
    // Waiting for the child makes sure that its process is gone, so the number used in the next
    // name belongs to no running one.
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    // The name fits the path of round 0, so the opening in that round meets a leftover that no
    // living process will finish and has to clear it away.
    WriteBytes(dir / ("settings.0.db.making-" + std::to_string(gone) + "-0"), "SQLite format 3");
    for (int round = 0; round < 40; ++round) {
        const std::string path = dir / ("settings." + std::to_string(round) + ".db");
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            SetLogToStderr(false);
            close(pipeFds[0]);
            // Sent just before the opening, so that the delay counted by the parent covers the
            // making of the file and not the start of the process.
            WriteLine(pipeFds[1], 'S', 0);
            auto store = SettingsStore::OpenFile(path);
            // Keeps the child and its open store alive until the kill, so that a child that was
            // quick to open does not end by itself.
            for (;;)
                pause();
        }
        close(pipeFds[1]);
        char c;
        ASSERT_EQ(::read(pipeFds[0], &c, 1), 1);
        close(pipeFds[0]);
        // The delay is at most the time measured for one opening, so the forty kills spread over
        // the steps of making the file.
        const double delayMs = std::uniform_real_distribution<double>(0.0, openMs)(rng);
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delayMs));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);

        QuietLog log;
        auto store = SettingsStore::OpenFile(path);
        EXPECT_TRUE(log.Lines().empty()) << "round " << round << ", killed after " << delayMs
                                         << " ms: " << log.Lines()[0];
        // A half-made file must never stand under the real name: it would be told as empty or
        // unreadable, though the player had nothing to lose.
        EXPECT_EQ(store->opening().kind, SettingsOpening::Kind::Clean);
        EXPECT_TRUE(store->Keys().empty());
        // Looks through the whole folder, which all rounds share, so a leftover of an earlier
        // round would be found as well.
        for (const auto& entry : fs::directory_iterator(dir.path))
            EXPECT_EQ(entry.path().filename().string().find(".making-"), std::string::npos)
                << "left behind: " << entry.path();
        if (testing::Test::HasFailure())
            return;
    }
}

// --- Two games creating one fresh store at the same moment ----------------------------------------------------------

TEST(SettingsRaceTest, TwoStoresOpeningOneFreshFileBothSave)
{
    constexpr int kRounds = 30;
    constexpr int kStores = 2;
    for (int round = 0; round < kRounds; ++round) {
        TempDir dir;
        const std::string path = dir / "settings.db";
        // Both children wait on the pipe, so that they open the file together once the parent closes it.
        int gate[2];
        // Nothing is ever written to this pipe. A read on it returns only when every write end is
        // closed, and that is what sets the children off.
        ASSERT_EQ(pipe(gate), 0);
        pid_t children[kStores];
        for (int k = 0; k < kStores; ++k) {
            children[k] = fork();
            ASSERT_GE(children[k], 0);
            if (children[k] == 0) {
                SetLogToStderr(false);
                // Each child closes its own copy of the write end, or its read would wait for
                // itself.
                close(gate[1]);
                char c;
                [[maybe_unused]] ssize_t n = ::read(gate[0], &c, 1);
                auto store = SettingsStore::OpenFile(path);
                // The status goes into the exit code, the only thing the parent gets back.
                // Starting at 10 keeps it apart from the 2 of a failed Save.
                if (store->status() != SettingsStatus::Ok)
                    _exit(10 + static_cast<int>(store->status()));
                store->SetInt("store." + std::to_string(k), k + 1);
                // The child leaves without destroying its store, so the parent's opening may still
                // find a log to replay, and has to do so without a word.
                _exit(store->Save() ? 0 : 2);
            }
        }
        close(gate[0]);
        close(gate[1]);
        for (int k = 0; k < kStores; ++k) {
            int status = 0;
            ASSERT_EQ(waitpid(children[k], &status, 0), children[k]);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "store " << k << " in round " << round
                                              << " (10 + status: it did not open for writing; 2: its Save failed)";
        }
        QuietLog log;
        auto store = SettingsStore::OpenFile(path);
        EXPECT_TRUE(log.Lines().empty());
        // Each child wrote a key of its own, 1 under "store.0" and 2 under "store.1". Both have to
        // be there: if one child had replaced the file the other was using, that one's Save would
        // have returned true and its key would be gone.
        for (int k = 0; k < kStores; ++k)
            EXPECT_EQ(store->GetInt("store." + std::to_string(k)), k + 1) << "round " << round;
        EXPECT_TRUE(MovedAside(path).empty()) << "round " << round;
        if (testing::Test::HasFailure())
            return;
    }
}

} // namespace
} // namespace platform
