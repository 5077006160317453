// The save store under the faults a player's machine meets: a statement that fails (the N-th of
// an event, or every other one of a full disk), a lock held by another connection, a table of the
// wrong shape, a file damaged between two calls; and stored values out of their range.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../harness.h"

namespace fs = std::filesystem;
using namespace ostrel;
using ostrel::testing::Harness;
using ostrel::testing::HarnessOptions;
using ostrel::testing::StoreFile;
using ostrel::testing::TempDir;

namespace {

bool isWrite(const std::string& sql) {
    return sql.rfind("UPDATE", 0) == 0 || sql.rfind("INSERT", 0) == 0 ||
           sql.rfind("DELETE", 0) == 0;
}

// Counts the writing statements the store runs and fails those that `fails` picks.
struct Faults {
    // Raised before `fails` is asked, so the first write after install() is number 1. Failed
    // writes count too.
    int writes = 0;
    // Left empty or set to nullptr, it lets every write through while the count goes on. Tests use
    // that to end a run of faults without removing the hook.
    std::function<bool(int n, const std::string& sql)> fails;
    // The SQLite result a picked write reports in place of running.
    int code = SQLITE_IOERR;
    void install(SaveStore& s) {
        // The hook keeps a pointer to this object, so a test can change `fails` and `code` after
        // install() and the next statement sees it. For the same reason the object must not be
        // copied or moved elsewhere once installed.
        s.setFaultHook([this](const std::string& sql) {
            if (!isWrite(sql)) return SQLITE_OK;
            ++writes;
            return fails && fails(writes, sql) ? code : SQLITE_OK;
        });
    }
};

// Every row of every table, as text, in a fixed order.
std::vector<std::vector<std::string>> dumpAll(const StoreFile& f) {
    std::vector<std::vector<std::string>> out;
    for (const char* t : {"SOUND", "STORY", "GAME_STEP", "KEY", "NOTEBOOK", "ITEM", "SAVE", "STEP",
                          "STAGE", "BRIFHT", "HOWTO", "PANEL_POSI"}) {
        for (auto& r : f.rows(std::string("SELECT * FROM \"") + t + "\" ORDER BY rowid")) {
            // The table's name goes in front of its row, so that equal rows of two tables stay
            // distinct and a mismatch shows where it is.
            r.insert(r.begin(), t);
            out.push_back(r);
        }
    }
    return out;
}

int linesWith(const Harness& h, const std::string& part) {
    // Takes only the store's own lines, known by their prefix, that also contain `part`. An empty
    // `part` is found in any string, so it counts all of the store's lines.
    return static_cast<int>(
        std::count_if(h.trace.begin(), h.trace.end(), [&](const std::string& l) {
            return l.rfind("console save store:", 0) == 0 && l.find(part) != std::string::npos;
        }));
}

// A game in progress: the state and what the store holds of it.
void makeProgress(Harness& h) {
    GameState& s = h.st();
    s.game_step = 6;
    s.stage = 9;
    s.view = 3;
    s.chara_flag = 2;
    s.brifhtLevel_hall[1] = s.brifhtLevel_hall[2] = 1;
    s.notebook_flag[1] = s.notebook_flag[4] = 1;
    s.story_flag[storyID_OP] = 1;
    s.stage_flag[1] = s.stage_flag[9] = 1;
    s.key_flag[keyID_warehouse] = 1;
    s.item_flag[13] = 2;
    s.item_flag[14] = 1;
    s.step[1][1] = 3;
    s.step[9][3] = 2;
    s.howto_flag = "none";
    // Odd rooms get 2 and even rooms 1, so room 9 holds 2 and room 4 holds 1. Neither is the 0 of
    // an unlit room, and a load that mixed up neighbouring rooms would show.
    for (int room = 1; room <= stage_count; ++room) s.brifhtLevel_stage[room] = 1 + room % 2;
    // Tile 12 and the gap, number 13, trade cells 14 and 13. The board stays a permutation, which
    // the load insists on: any other arrangement is replaced by the starting one.
    s.panel_posi[12] = 13;
    s.panel_posi[13] = 14;
    // Open until the function returns, so all the saves below belong to one event.
    StoreEvent ev(*h.g().store);
    SaveStore& st = *h.g().store;
    st.SAVE_EVENT({SavePart::RoomAndForm, SavePart::View, SavePart::Items, SavePart::Notebook,
                   SavePart::Keys, SavePart::HallLightsAndStory, SavePart::SoundSwitches,
                   SavePart::StepCounters, SavePart::HowtoPicture});
    // RoomLight stores the light of the room in s.stage, so the loop walks stage through all the
    // rooms to store each light.
    for (int room = 1; room <= stage_count; ++room) {
        s.stage = room;
        st.SAVE_EVENT({SavePart::RoomLight});
    }
    // Back to the room already stored by RoomAndForm. Callers copy this state and compare it with
    // a relaunch, so memory and store have to agree on the stage.
    s.stage = 9;
    st.saveStorySeen(storyID_OP);
    st.saveStageEntered(1);
    st.saveStageEntered(9);
    // One call for the moved tile has to store the gap's new cell as well, since expectLoads
    // compares the whole board.
    st.savePanelMove(12);
}

// What a relaunch on `dir` loads equals what `want` holds, table by table.
void expectLoads(const std::string& dir, const GameState& want) {
    // A second launch on the same folder, so what it holds can only come from the file. Callers
    // end their own session first. The fields are compared one by one, so that a failure names the
    // table; langSetting is not among them.
    Harness again(HarnessOptions{.data_dir = dir});
    const GameState& got = again.st();
    EXPECT_EQ(got.stage, want.stage);
    EXPECT_EQ(got.view, want.view);
    EXPECT_EQ(got.chara_flag, want.chara_flag);
    EXPECT_EQ(got.game_step, want.game_step);
    EXPECT_EQ(got.item_flag, want.item_flag);
    EXPECT_EQ(got.key_flag, want.key_flag);
    EXPECT_EQ(got.notebook_flag, want.notebook_flag);
    EXPECT_EQ(got.story_flag, want.story_flag);
    EXPECT_EQ(got.stage_flag, want.stage_flag);
    EXPECT_EQ(got.brifhtLevel_stage, want.brifhtLevel_stage);
    EXPECT_EQ(got.brifhtLevel_hall, want.brifhtLevel_hall);
    EXPECT_EQ(got.step, want.step);
    EXPECT_EQ(got.howto_flag, want.howto_flag);
    EXPECT_EQ(got.panel_posi, want.panel_posi);
    EXPECT_EQ(got.BGM_flag, want.BGM_flag);
    EXPECT_EQ(got.SE_flag, want.SE_flag);
}

// Room 9's socket with crystal 13 selected: the touch uses it up, lights hall floor 2 and
// raises game_step to 6, three writes of one touch.
struct Socket : Harness {
    Socket() {
        st().game_step = 5;
        st().stage = 9;
        st().brifhtLevel_stage[9] = 1;
        st().brifhtLevel_hall[1] = 1;
        st().item_flag[13] = 1;
        // Stored before the touch, so that the tests can tell old from new: item 13 goes from 1 to
        // 2, hall floor 2 from 0 to 1 and game_step from 5 to 6.
        g().store->SAVE_EVENT(
            {SavePart::RoomAndForm, SavePart::Items, SavePart::HallLightsAndStory});
        enterRoom(9, 3, "hall");
        st().itemSelect_flag = 13;
    }
    void placeCrystal() { tap(90, 220); }
};

}  // namespace

// ---- one event, one transaction ----------------------------------------------------------

TEST(StoreFaults, AFailureAtTheSecondWriteOfATouchLeavesNeitherWrite) {
    Socket h;
    const auto before = dumpAll(h.store());
    Faults f;
    // The first write succeeds and the second reports an I/O error. That makes the test one of
    // rollback: the write that went well has to disappear too.
    f.fails = [](int n, const std::string&) { return n == 2; };
    f.install(*h.g().store);
    h.placeCrystal();
    // With fewer than two writes the fault would never strike and the checks below would say
    // nothing about it.
    ASSERT_GE(f.writes, 2);
    // Play goes on: the crystal is in the socket and the floor is lit, in memory.
    EXPECT_EQ(h.st().item_flag[13], 2);
    // Memory runs ahead of the store from here on: game_step is 6 in play and still 5 in the file.
    EXPECT_EQ(h.st().game_step, 6);
    EXPECT_EQ(dumpAll(h.store()), before);
    EXPECT_EQ(linesWith(h, "failed"), 1);

    // The next event that writes brings the store up to memory, both changes together.
    f.fails = nullptr;
    // Neither part named here covers items or game_step. Their rows can change only because the
    // store remembers that it fell behind and writes what it missed along with this event.
    h.g().store->SAVE_EVENT(
        {SavePart::SoundSwitches, SavePart::StepCounters});  // as the suspend save does
    EXPECT_EQ(h.row("ITEM", "FLAG", 13), 2);
    // In GAME_STEP, row 3 holds game_step and rows 1 and 2 the lights of the hall floors.
    EXPECT_EQ(h.row("GAME_STEP", "FLAG", 3), 6);
    EXPECT_EQ(h.row("GAME_STEP", "FLAG", 2), 1);
    EXPECT_EQ(linesWith(h, "is written again"), 1);
}

TEST(StoreFaults, AKillInsideATouchLeavesTheStoreAsBeforeTheTouch) {
    Socket h;
    TempDir killed("ostrel-kill");
    // At the touch's last write, the files are copied as a kill at that instant leaves them.
    h.g().store->setFaultHook([&](const std::string& sql) {
        // A touch can write GAME_STEP more than once, so each copy replaces the one before and the
        // last stays. The journal is copied with the database because SQLite uses it on the next
        // open to undo a half-finished transaction.
        if (sql.find("GAME_STEP") != std::string::npos && isWrite(sql))
            for (const char* tail : {"", "-journal"})
                if (fs::exists(h.db() + tail))
                    fs::copy_file(h.db() + tail, killed.path() + "/ostrelDB.db" + tail,
                                  fs::copy_options::overwrite_existing);
        // The statement then runs as usual, so the session in h finishes its touch; only the copy
        // is cut short.
        return SQLITE_OK;
    });
    h.placeCrystal();
    // The hook refers to `killed`, which is destroyed before h, so it is taken out while both
    // still exist.
    h.g().store->setFaultHook(nullptr);
    ASSERT_TRUE(fs::exists(killed.path() + "/ostrelDB.db"));
    Harness after(HarnessOptions{.data_dir = killed.path()});
    // The copy holds the crystal still carried, the floor dark and game_step at 5: none of the
    // touch's writes, not just the lack of the last one.
    EXPECT_EQ(after.st().item_flag[13], 1);
    EXPECT_EQ(after.st().game_step, 5);
    EXPECT_EQ(after.st().brifhtLevel_hall[2], 0);
    // Without the kill both landed.
    EXPECT_EQ(h.row("ITEM", "FLAG", 13), 2);
    EXPECT_EQ(h.row("GAME_STEP", "FLAG", 3), 6);
}

// ---- a failed load -------------------------------------------------------------------------

TEST(StoreFaults, AStoreThatCannotBeReadAtLaunchIsLeftForTheNextLaunch) {
    // Each case runs three sessions on one folder: one that makes progress, one that cannot read
    // it, and one after the mending that must find all of it.
    struct Case {
        const char* name;
        const char* console;  // what the one line says of the cause
        // Breaks the store before the launch; returns what mends it after the session.
        std::function<std::function<void()>(const std::string& db)> breakIt;
    };
    const Case cases[] = {
        {"a write lock held by another connection", "database is locked",
         [](const std::string& db) -> std::function<void()> {
             // The handle lives on the heap because the returned function uses it after this one
             // has ended. That function also closes the connection and frees the handle, so it
             // must run exactly once.
             auto* other = new sqlite3*(nullptr);
             sqlite3_open(db.c_str(), other);
             // An exclusive transaction keeps other connections from reading as well as writing,
             // so the launch fails at the load and not merely at its first save.
             sqlite3_exec(*other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
             return [other] {
                 sqlite3_exec(*other, "ROLLBACK", nullptr, nullptr, nullptr);
                 sqlite3_close(*other);
                 delete other;
             };
         }},
        {"a table of the wrong shape", "no such column",
         [](const std::string& db) -> std::function<void()> {
             StoreFile f(db);
             // Renaming a column keeps its values. Queries that name FLAG fail, and renaming it
             // back restores the progress untouched.
             f.exec("ALTER TABLE \"KEY\" RENAME COLUMN FLAG TO CARRIED");
             return [f] { f.exec("ALTER TABLE \"KEY\" RENAME COLUMN CARRIED TO FLAG"); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("ostrel-locked");
        GameState progress;
        {
            Harness first(HarnessOptions{.data_dir = dir.path()});
            // The session ends with this block, so the progress is on disk and the file is closed
            // before breakIt touches it.
            makeProgress(first);
            progress = first.st();
        }
        const std::string db = dir.path() + "/ostrelDB.db";
        std::function<void()> mend = c.breakIt(db);
        std::vector<std::vector<std::string>> before;
        {
            Harness h(HarnessOptions{.data_dir = dir.path()});
            // The launch played a new game in memory.
            EXPECT_EQ(h.st().game_step, 0);
            EXPECT_FALSE(h.g().store->saving());
            // Whatever the session does, the file is not touched, also once the cause is gone.
            if (std::string(c.name).find("lock") != std::string::npos) {
                // The lock goes while the session is still running. The dumps below could not read
                // the file otherwise, and the store now could write but must still refrain.
                mend();
                // The mending at the end of the case would otherwise close the connection and free
                // its handle a second time.
                mend = [] {};
            }
            before = dumpAll(StoreFile(db));
            // Differs from the stored 6, so that a save slipping through would change the dump.
            h.st().game_step = 2;
            h.enter("hall", {{"old_scene_ID", "title"}});
            h.g().store->SAVE_EVENT(
                {SavePart::RoomAndForm, SavePart::View, SavePart::Items, SavePart::Notebook,
                 SavePart::Keys, SavePart::HallLightsAndStory, SavePart::SoundSwitches,
                 SavePart::StepCounters, SavePart::RoomLight, SavePart::HowtoPicture});
            h.g().store->saveStorySeen(storyID_ED1);
            // The renamed column does not hinder the dump, which selects all columns without
            // naming them.
            EXPECT_EQ(dumpAll(StoreFile(db)), before);
        }
        mend();
        // The third session loads the first one's progress in full, so the new game played in
        // between has left no mark.
        expectLoads(dir.path(), progress);
    }
}

TEST(StoreFaults, AFailedLoadSaysOnceThatProgressIsNotSaved) {
    TempDir dir("ostrel-locked");
    { Harness first(HarnessOptions{.data_dir = dir.path()}); }
    StoreFile(dir.path() + "/ostrelDB.db").exec("ALTER TABLE ITEM RENAME COLUMN FLAG TO X");
    GameState s;
    std::vector<std::string> lines;
    // Built without a Harness, so `lines` receives what the store says from open() on, and without
    // the word "console" that the harness trace puts in front.
    SaveStore st(s, dir.path() + "/ostrelDB.db", [&](const std::string& l) { lines.push_back(l); });
    st.open();
    st.LOAD_EVENT();
    // Everything after the failed load has to stay silent, including the second LOAD_EVENT, which
    // meets the same missing column.
    st.SAVE_EVENT({SavePart::RoomAndForm, SavePart::View, SavePart::Items, SavePart::Notebook,
                   SavePart::Keys, SavePart::HallLightsAndStory, SavePart::SoundSwitches,
                   SavePart::StepCounters, SavePart::RoomLight, SavePart::HowtoPicture});
    st.saveItemState(3);
    st.LOAD_EVENT();
    const auto said = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("save store:", 0) == 0;
    });
    EXPECT_EQ(said, 1);
    // The single line must carry both the cause and what follows from it for the player, so both
    // parts are looked for in the same string.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) {
                               return l.find("LOAD_EVENT failed: no such column") !=
                                          std::string::npos &&
                                      l.find("progress is not being saved") != std::string::npos;
                           }),
              lines.end());
}

// ---- damage found in play --------------------------------------------------------------

TEST(StoreFaults, ADamagedFileFoundInPlayGetsTheWholeStateInMemory) {
    TempDir dir("ostrel-damaged");
    GameState progress;
    {
        Harness h(HarnessOptions{.data_dir = dir.path()});
        makeProgress(h);
        // Damaged between two calls: the header and the first pages overwritten.
        {
            // Opening for input and output keeps the file's contents, so just its first 8192 bytes
            // are replaced and the rest stays. The store still has the file open at this point.
            std::fstream f(h.db(), std::ios::in | std::ios::out | std::ios::binary);
            const std::string junk(8192, '\x5a');
            f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
        }
        // Set in memory with no save call. It can reach the file only if the store writes the
        // whole state, not just the item that getItem saves next.
        h.st().item_flag[15] = 1;
        h.g().getItem(16);  // the next call meets the damage
        EXPECT_TRUE(fs::exists(h.db() + ".damaged-1"));
        EXPECT_EQ(linesWith(h, "is damaged"), 1);
        // Copied after the recovery, so it includes items 15 and 16.
        progress = h.st();
    }
    // Makes sure that getItem took effect; otherwise the relaunch could match a state in which
    // item 16 was never picked up.
    ASSERT_EQ(progress.item_flag[16], 1);
    expectLoads(dir.path(), progress);
}

TEST(StoreFaults, AStoreThatLostItsTablesInPlayGetsTheWholeStateInMemory) {
    struct Case {
        const char* name;
        // Runs while the harness has the store open, so the loss happens behind the store's back
        // and shows up at its next call.
        std::function<void(const std::string& db)> lose;
    };
    const Case cases[] = {
        {"the file removed", [](const std::string& db) { fs::remove(db); }},
        {"the file emptied", [](const std::string& db) { fs::resize_file(db, 0); }},
        {"the table written next dropped",
         [](const std::string& db) { StoreFile(db).exec("DROP TABLE ITEM"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("ostrel-lost");
        GameState progress;
        {
            Harness h(HarnessOptions{.data_dir = dir.path()});
            makeProgress(h);
            c.lose(h.db());
            h.g().getItem(16);  // the next call finds the tables gone
            // Lost tables are told apart from damage: there is one line of their own, no failure
            // line, and no file set aside, since nothing is left worth keeping apart.
            EXPECT_EQ(linesWith(h, "has lost its tables"), 1);
            EXPECT_EQ(linesWith(h, "failed"), 0);
            EXPECT_FALSE(fs::exists(h.db() + ".damaged-1"));
            EXPECT_EQ(h.row("ITEM", "FLAG", 16), 1);
            // Picking up an item gives no reason to write a key. Where the whole file was lost,
            // this row can be back only through a full rewrite from memory.
            EXPECT_EQ(h.row("KEY", "FLAG", keyID_warehouse), 1);
            // Play goes on saved, with no further line.
            h.st().step[9][1] = 1;
            // Stores counter 1 of the current room, 9, which is the row with ID 1 and STAGE 9.
            h.g().store->SAVE_STEP(1);
            EXPECT_EQ(h.row("STEP", "FLAG", 1, 9), 1);
            // The empty part counts all store lines, so the one about the lost tables is still the
            // only one.
            EXPECT_EQ(linesWith(h, ""), 1);
            progress = h.st();
        }
        // A state fallen back to a new game would have 0 here, and comparing that with a relaunch
        // would prove little.
        ASSERT_EQ(progress.game_step, 6);
        expectLoads(dir.path(), progress);
    }
}

// The last bytes of a table's page zeroed: SQLite reads its rows without an error, as empty ones.
void zeroTheEndOfAPage(const std::string& db, const std::string& table, int bytes) {
    const StoreFile f(db);
    // The page where the table's tree starts. A table as small as these fits on it, and SQLite
    // fills a page with rows from its end, so zeroing the end hits rows rather than the page
    // header.
    const int page = std::stoi(
        f.cell("SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'").value_or("0"));
    const int size = std::stoi(f.cell("PRAGMA page_size").value_or("0"));
    // A missing table gives 0 and stops here, before anything is written. ASSERT returns from this
    // helper alone, not from the test that called it.
    ASSERT_GT(page, 0);
    std::fstream out(db, std::ios::in | std::ios::out | std::ios::binary);
    // Pages count from 1, so page p ends at p times the size. With page 3 of 4096 bytes and 390
    // bytes to clear, writing starts at 12288 - 390 = 11898 and stops exactly at the page's end.
    out.seekp(static_cast<std::streamoff>(page) * size - bytes);
    const std::string zeros(static_cast<std::size_t>(bytes), '\0');
    out.write(zeros.data(), bytes);
}

std::string bytesOf(const std::string& path) {
    // Binary mode keeps the bytes as they are, so two files can be compared exactly. A file that
    // cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StoreFaults, AMalformedPageIsFoundAtTheLoadAndTheFileKeptAside) {
    TempDir dir("ostrel-malformed");
    {
        Harness first(HarnessOptions{.data_dir = dir.path()});
        makeProgress(first);
    }
    const std::string db = dir.path() + "/ostrelDB.db";
    zeroTheEndOfAPage(db, "GAME_STEP", 390);
    // Confirms that the zeros did harm. SQLite answers "ok" for a sound file, and on such a file
    // the rest of the test would pass over nothing.
    ASSERT_NE(StoreFile(db).cell("PRAGMA integrity_check"), std::optional<std::string>("ok"));
    // Taken before the launch, which moves the file aside and puts a new one in its place.
    const std::string damaged = bytesOf(db);

    Harness h(HarnessOptions{.data_dir = dir.path()});
    // Kept aside as it was; the console names the damage.
    EXPECT_EQ(bytesOf(db + ".damaged-1"), damaged);
    // The damage is found while the harness is being built, so the line is in launch_trace and not
    // in the trace of later play.
    const auto said =
        std::count_if(h.launch_trace.begin(), h.launch_trace.end(), [&](const std::string& l) {
            return l.rfind("console save store: " + db + " is damaged (the file is malformed", 0) ==
                   0;
        });
    EXPECT_EQ(said, 1);
    // Play goes on over a sound store, which keeps what is played.
    EXPECT_EQ(StoreFile(db).cell("PRAGMA integrity_check"), std::optional<std::string>("ok"));
    EXPECT_TRUE(h.g().store->saving());
    // The progress held game_step 6. Rows from a malformed file are not trusted, so play starts as
    // a new game.
    EXPECT_EQ(h.st().game_step, 0);
    h.st().game_step = 1;
    h.g().store->SAVE_EVENT({SavePart::HallLightsAndStory});
    EXPECT_EQ(h.row("GAME_STEP", "FLAG", 3), 1);
}

// ---- a run of failures ----------------------------------------------------------------

TEST(StoreFaults, AFullDiskGivesOneLineWhenFailuresBeginAndOneWhenTheyEnd) {
    Socket h;
    Faults f;
    f.code = SQLITE_FULL;
    // The count runs on across events. Two writes in a row contain an even number, so each event
    // in the loop loses one and is undone as a whole.
    f.fails = [](int n, const std::string&) { return n % 2 == 0; };  // every other write fails
    f.install(*h.g().store);
    for (int i = 0; i < 30; ++i) {
        // Alternates between 0 and 1 and ends at 1, as the last i is 29.
        h.st().step[9][1] = i % 2;
        // Ends with each pass of the loop, which makes thirty separate failing events and not one
        // long one.
        StoreEvent ev(*h.g().store);
        h.g().store->SAVE_STEP(1);
        h.g().store->saveItemState(14);
    }
    EXPECT_EQ(linesWith(h, "failed"), 1);
    EXPECT_EQ(linesWith(h, "is written again"), 0);
    f.fails = nullptr;
    h.st().step[9][2] = 1;
    // The first save without faults catches up and says so; the second has nothing to make good
    // and must add no line.
    h.g().store->SAVE_STEP(2);
    h.g().store->SAVE_STEP(2);
    EXPECT_EQ(linesWith(h, "failed"), 1);
    EXPECT_EQ(linesWith(h, "is written again"), 1);
    // The saves after the faults name counter 2 only. Counter 1 is in the file because the
    // catching up wrote it too.
    EXPECT_EQ(h.row("STEP", "FLAG", 1, 9), h.st().step[9][1]);
}

// ---- stored values out of range ------------------------------------------------------------

TEST(StoreFaults, StoredValuesOutOfRangeAreRepairedAndTold) {
    struct Case {
        const char* name;
        // May hold several statements separated by semicolons, which sqlite3_exec runs in order.
        std::string sql;  // on a store whose hall floor 1 is lit
        std::function<void(const GameState&)> expect;
        const char* told;  // a part of the repair's console line; empty: no repair
    };
    // The repairs follow a few rules. A whole number outside its range goes to the nearer end:
    // item state 7 becomes 3 and -1 becomes 0. A value of another type becomes the lowest one. A
    // room or view that does not exist leads to the hall, forms 3 and 4 settle to 1 and 2 and
    // other unknown forms to 1, and a bad board gets the starting arrangement. The numbers past
    // 2^32 would look valid if cut to 32 bits: form 4294967298 would pass for 2, yet must settle
    // to 1.
    const Case cases[] = {
        {"room 18", "UPDATE SAVE SET STAGE = 18, VIEW = 1",
         [](const GameState& s) { EXPECT_EQ(s.stage, 0); }, "resuming in the hall"},
        {"room 99", "UPDATE SAVE SET STAGE = 99, VIEW = 2",
         [](const GameState& s) { EXPECT_EQ(s.stage, 0); }, "resuming in the hall"},
        {"view 0", "UPDATE SAVE SET STAGE = 5, VIEW = 0",
         [](const GameState& s) { EXPECT_EQ(s.stage, 0); }, "resuming in the hall"},
        {"view 99", "UPDATE SAVE SET STAGE = 5, VIEW = 99",
         [](const GameState& s) { EXPECT_EQ(s.stage, 0); }, "resuming in the hall"},
        {"a close-up past the room's views", "UPDATE SAVE SET STAGE = 9, VIEW = 6",
         [](const GameState& s) { EXPECT_EQ(s.stage, 0); }, "resuming in the hall"},
        {"form 3 settles to 1", "UPDATE SAVE SET CHARA = 3",
         [](const GameState& s) { EXPECT_EQ(s.chara_flag, 1); }, "form 3"},
        {"form 4 settles to 2", "UPDATE SAVE SET CHARA = 4",
         [](const GameState& s) { EXPECT_EQ(s.chara_flag, 2); }, "form 4"},
        {"form 9", "UPDATE SAVE SET CHARA = 9",
         [](const GameState& s) { EXPECT_EQ(s.chara_flag, 1); }, "form 9"},
        {"form 0", "UPDATE SAVE SET CHARA = 0",
         [](const GameState& s) { EXPECT_EQ(s.chara_flag, 1); }, "form 0"},
        {"item state 7", "UPDATE ITEM SET FLAG = 7 WHERE ID = 20",
         [](const GameState& s) { EXPECT_EQ(s.item_flag[20], 3); }, "item 20"},
        {"item state -1", "UPDATE ITEM SET FLAG = -1 WHERE ID = 20",
         [](const GameState& s) { EXPECT_EQ(s.item_flag[20], 0); }, "item 20"},
        {"key 2", "UPDATE KEY SET FLAG = 2 WHERE ID = 3",
         [](const GameState& s) { EXPECT_EQ(s.key_flag[3], 1); }, "key 3"},
        {"room light 5", "UPDATE BRIFHT SET FLAG = 5 WHERE ID = 7",
         [](const GameState& s) { EXPECT_EQ(s.brifhtLevel_stage[7], 2); }, "light of room 7"},
        {"hall light -2", "UPDATE GAME_STEP SET FLAG = -2 WHERE ID = 2",
         [](const GameState& s) { EXPECT_EQ(s.brifhtLevel_hall[2], 0); }, "hall floor 2"},
        {"game_step 12", "UPDATE GAME_STEP SET FLAG = 12 WHERE ID = 3",
         [](const GameState& s) { EXPECT_EQ(s.game_step, 9); }, "game_step"},
        {"a counter past its top", "UPDATE STEP SET FLAG = 9 WHERE STAGE = 5 AND ID = 1",
         [](const GameState& s) { EXPECT_EQ(s.step[5][1], 2); }, "step[5][1]"},
        {"a counter below 0", "UPDATE STEP SET FLAG = -4 WHERE STAGE = 12 AND ID = 2",
         [](const GameState& s) { EXPECT_EQ(s.step[12][2], 0); }, "step[12][2]"},
        {"tiles that are no arrangement", "UPDATE PANEL_POSI SET POSI = 1 WHERE ID = 5",
         [](const GameState& s) { EXPECT_EQ(s.panel_posi, kPanelStartPosi); }, "tiles"},
        {"a tile off the board", "UPDATE PANEL_POSI SET POSI = 26 WHERE ID = 25",
         [](const GameState& s) { EXPECT_EQ(s.panel_posi, kPanelStartPosi); }, "tiles"},
        // Values no 32-bit integer holds, and values of another type, named as stored.
        {"game_step 2^32 + 1", "UPDATE GAME_STEP SET FLAG = 4294967297 WHERE ID = 3",
         [](const GameState& s) { EXPECT_EQ(s.game_step, 9); },
         "game_step 4294967297 is out of range, set to 9"},
        {"game_step 2^31", "UPDATE GAME_STEP SET FLAG = 2147483648 WHERE ID = 3",
         [](const GameState& s) { EXPECT_EQ(s.game_step, 9); },
         "game_step 2147483648 is out of range, set to 9"},
        {"game_step -2^32", "UPDATE GAME_STEP SET FLAG = -4294967296 WHERE ID = 3",
         [](const GameState& s) { EXPECT_EQ(s.game_step, 0); },
         "game_step -4294967296 is out of range, set to 0"},
        {"game_step as text", "UPDATE GAME_STEP SET FLAG = 'six' WHERE ID = 3",
         [](const GameState& s) { EXPECT_EQ(s.game_step, 0); },
         "game_step 'six' is out of range, set to 0"},
        {"a key NULL", "UPDATE KEY SET FLAG = NULL WHERE ID = 3",
         [](const GameState& s) { EXPECT_EQ(s.key_flag[3], 0); },
         "key 3 NULL is out of range, set to 0"},
        {"an item as a blob", "UPDATE ITEM SET FLAG = x'02' WHERE ID = 20",
         [](const GameState& s) { EXPECT_EQ(s.item_flag[20], 0); },
         "item 20 x'02' is out of range, set to 0"},
        {"a room light as a real", "UPDATE BRIFHT SET FLAG = 1.5 WHERE ID = 7",
         [](const GameState& s) { EXPECT_EQ(s.brifhtLevel_stage[7], 0); },
         "light of room 7 1.5 is out of range, set to 0"},
        {"grams of water past 2^32", "UPDATE STEP SET FLAG = 4294967396 WHERE STAGE = 4 AND ID = 2",
         [](const GameState& s) { EXPECT_EQ(s.step[4][2], 1100); },
         "step[4][2] 4294967396 is out of range, set to 1100"},
        {"the room as text", "UPDATE SAVE SET STAGE = 'nine', VIEW = 2",
         [](const GameState& s) { EXPECT_EQ(s.stage, 0); }, "stage 'nine' view 2 is no room view"},
        {"the form past 2^32", "UPDATE SAVE SET CHARA = 4294967298",
         [](const GameState& s) { EXPECT_EQ(s.chara_flag, 1); }, "form 4294967298 settled to 1"},
        {"the hall's view as NULL", "UPDATE SAVE SET STAGE = 0, VIEW = NULL",
         [](const GameState& s) {
             EXPECT_EQ(s.stage, 0);
             // Stage 0 is the hall and a valid place, so just the view is repaired, to the hall's
             // first.
             EXPECT_EQ(s.view, 1);
         },
         "view NULL is out of range, set to 1"},
        {"a tile as text", "UPDATE PANEL_POSI SET POSI = '13' || 'x' WHERE ID = 13",
         [](const GameState& s) { EXPECT_EQ(s.panel_posi, kPanelStartPosi); }, "tiles"},
        // A row whose number no 32-bit integer holds names no item: item 1 is not touched.
        {"an item numbered 2^32 + 1", "UPDATE ITEM SET ID = 4294967297, FLAG = 2 WHERE ID = 20",
         [](const GameState& s) {
             EXPECT_EQ(s.item_flag[1], 0);
             // Renumbering took away item 20's row, so the item keeps the default of a new game.
             EXPECT_EQ(s.item_flag[20], 0);
         },
         ""},
        {"a story numbered NULL", "UPDATE STORY SET ID = NULL, FLAG = 1 WHERE ID = 3",
         [](const GameState& s) { EXPECT_EQ(s.story_flag[storyID_OP], 0); }, ""},
        {"the edges of every range load as stored",
         "UPDATE SAVE SET STAGE = 9, VIEW = 5, CHARA = 2; UPDATE ITEM SET FLAG = 3 WHERE ID = 20;"
         "UPDATE STEP SET FLAG = 1100 WHERE STAGE = 4 AND ID = 2;"
         "UPDATE GAME_STEP SET FLAG = 9 WHERE ID = 3; UPDATE BRIFHT SET FLAG = 2 WHERE ID = 7;"
         "UPDATE PANEL_POSI SET POSI = 13 WHERE ID = 12; UPDATE PANEL_POSI SET POSI = 14 WHERE ID "
         "= 13",
         [](const GameState& s) {
             EXPECT_EQ(s.stage, 9);
             // View 5 is the last of room 9, as view 6 is refused in a case above.
             EXPECT_EQ(s.view, 5);
             EXPECT_EQ(s.chara_flag, 2);
             EXPECT_EQ(s.item_flag[20], 3);
             EXPECT_EQ(s.step[4][2], 1100);
             EXPECT_EQ(s.game_step, 9);
             EXPECT_EQ(s.brifhtLevel_stage[7], 2);
             EXPECT_EQ(s.panel_posi[12], 13);
             EXPECT_EQ(s.panel_posi[13], 14);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("ostrel-range");
        { Harness first(HarnessOptions{.data_dir = dir.path()}); }
        StoreFile f(dir.path() + "/ostrelDB.db");
        // Row 1 is hall floor 1, lit as the cases expect.
        f.exec("UPDATE GAME_STEP SET FLAG = 1 WHERE ID = 1");
        f.exec("UPDATE GAME_STEP SET FLAG = 5 WHERE ID = 3");  // past the repairs of early play
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(f.path().c_str(), &db), SQLITE_OK);
        // Run on a connection of its own so that the result can be asserted: a statement that
        // failed would leave the store as it was, and a case expecting no repair might pass for
        // that reason.
        ASSERT_EQ(sqlite3_exec(db, c.sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << c.sql;
        // Closed before the store opens the file, so no second connection is around during the
        // load.
        sqlite3_close(db);

        GameState s;
        std::vector<std::string> lines;
        SaveStore st(s, f.path(), [&](const std::string& l) { lines.push_back(l); });
        st.open();
        st.LOAD_EVENT();
        c.expect(s);
        std::vector<std::string> repairs;
        // Repairs are told apart from other console lines by this prefix.
        for (const auto& l : lines)
            if (l.rfind("LOAD_EVENT: ", 0) == 0) repairs.push_back(l);
        if (*c.told) {
            // One line for each case, also where a statement changes two columns, such as STAGE
            // and VIEW. The loop below it, unlike an index, is harmless when there is no line at
            // all.
            EXPECT_EQ(repairs.size(), 1u);
            for (const auto& l : repairs) EXPECT_NE(l.find(c.told), std::string::npos) << l;
        } else {
            // The message is evaluated only when the check fails, so front() is not called on an
            // empty vector.
            EXPECT_TRUE(repairs.empty()) << repairs.front();
        }
    }
}
