/*
 * Runs a SaveStore against real SQLite files in a temporary folder and checks both what reaches
 * the file and what ends up in GameState. The usual path is to open and load a store, take a dump
 * of the twelve tables, change the state in memory, call a write, and compare a second dump with
 * the first, so a stray write shows as well as a lost one. The files are read and altered through
 * a separate SQLite connection, so the tests see just what the store has committed. Later tests
 * give the store damaged, foreign, newer or unreachable files, or make a statement fail halfway,
 * and check that play goes on in memory or that the call leaves no trace.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../harness.h"
#include "game/frame/save_store.h"

namespace fs = std::filesystem;
using namespace ostrel;

namespace {

// The names are spelled as in the schema, BRIFHT and PANEL_POSI included, since they go straight
// into SQL text. A table left out here would escape dump() and so the comparisons built on it.
const std::vector<std::string> kTables = {"SOUND",    "STORY",  "GAME_STEP", "KEY",
                                          "NOTEBOOK", "ITEM",   "SAVE",      "STEP",
                                          "STAGE",    "BRIFHT", "HOWTO",     "PANEL_POSI"};

// Rows of a query as "a|b|c" texts, read with SQLite itself.
std::vector<std::string> query(const std::string& path, const std::string& sql) {
    // Opened without the create flag, so asking about a missing file fails the expectation here
    // instead of leaving an empty database behind, which would upset the tests that check that no
    // file was made.
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* err = nullptr;
    // sqlite3_exec runs all the statements of the string in turn, which lets exec() take several
    // at once. On an error it stops there, and the rows collected so far are still returned.
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int n, char** vals, char**) {
            std::string row;
            // A NULL column becomes the text NULL, so it stays distinct from an empty string in
            // the comparisons.
            for (int i = 0; i < n; ++i)
                row += (i ? "|" : "") + std::string(vals[i] ? vals[i] : "NULL");
            static_cast<std::vector<std::string>*>(out)->push_back(row);
            // Any value but 0 would make sqlite3_exec stop with an abort error after this row.
            return 0;
        },
        &rows, &err);
    EXPECT_EQ(err, nullptr) << sql << ": " << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
    return rows;
}

// Errors still count as test failures, because query() checks them; just the rows are dropped.
void exec(const std::string& path, const std::string& sql) { (void)query(path, sql); }

using Dump = std::map<std::string, std::vector<std::string>>;

Dump dump(const std::string& path) {
    Dump d;
    // Ordering by rowid makes the row lists comparable between two dumps and lets the tests index
    // into them, as in d["STEP"][3].
    for (const std::string& t : kTables)
        d[t] = query(path, "SELECT * FROM \"" + t + "\" ORDER BY rowid");
    return d;
}

// Rows of `after` that `before` does not have, as "TABLE:row".
std::set<std::string> changedRows(const Dump& before, const Dump& after) {
    // A row is compared as a whole text, so an update shows as its new content: ITEM 5|0 turned
    // into 5|2 gives "ITEM:5|2". Rows that vanished are not reported, and equal new rows collapse
    // into one entry, so tests that care about deletions or duplicates compare dumps or counts
    // instead.
    std::set<std::string> out;
    for (const auto& [table, rows] : after)
        for (const std::string& r : rows)
            if (std::find(before.at(table).begin(), before.at(table).end(), r) ==
                before.at(table).end())
                out.insert(table + ":" + r);
    return out;
}

// Cuts at the first colon, which is the one changedRows() put after the table name, so colons in
// the row itself do no harm.
std::set<std::string> tablesOf(const std::set<std::string>& rows) {
    std::set<std::string> out;
    for (const std::string& r : rows) out.insert(r.substr(0, r.find(':')));
    return out;
}

// Every stored value changed to something the seeds do not hold.
void changeEverything(GameState& s) {
    // The numbers are picked so that a row written from here can be told from its seed and, for
    // the counters, from its neighbours. Expected rows elsewhere, such as "SAVE:1|9|1|2", depend
    // on them.
    s.stage = 9;
    s.view = 3;
    s.chara_flag = 2;
    s.game_step = 6;
    s.BGM_flag = 0;
    s.SE_flag = 0;
    s.howto_flag = "none";
    s.brifhtLevel_hall[1] = 1;
    s.brifhtLevel_hall[2] = 1;
    // Gives 1, 2 or 3 and never the seeded 0: item 1 gets 2, item 2 gets 3, item 3 gets 1.
    for (int i = 1; i <= item_count; ++i) s.item_flag[i] = 1 + i % 3;
    for (int i = 1; i <= notebook_count; ++i) s.notebook_flag[i] = 1;
    for (int i = 1; i <= key_count; ++i) s.key_flag[i] = 1;
    for (int r = 1; r <= stage_count; ++r) {
        // Adding one modulo 3 moves each level of 0 to 2 to a different one. Room 9 is seeded with
        // 1 and so gets 2, the value the RoomLight case expects.
        s.brifhtLevel_stage[r] = (mas_brifhtLevel_stage[r] + 1) % 3;
        s.stage_flag[r] = 1;
        // Each counter gets a value that names its own room and number, so a mix-up of rows would
        // show: room 16, counter 3 holds 163.
        for (int k = 1; k <= step_count[r]; ++k) s.step[r][k] = 10 * r + k;
    }
    for (int n = storyID_OP; n <= storyID_ED4; ++n) s.story_flag[n] = 1;
}

// Injects a failure: the statement on `table` aborts (when `when` holds).
void failOn(const std::string& db, const std::string& table, const std::string& event,
            const std::string& when = "") {
    // The trigger is stored in the database file, so it acts on the SaveStore's own connection
    // too. Its name is fixed by the table, which allows one per table at a time and lets a test
    // drop it by name. ABORT undoes the failing statement alone; earlier statements of the same
    // transaction stay until the store rolls back, and that rollback is what the callers test.
    exec(db, "CREATE TRIGGER fail_" + table + " BEFORE " + event + " ON " + table +
                 (when.empty() ? "" : " WHEN " + when) +
                 " BEGIN SELECT RAISE(ABORT, 'injected'); END");
}

// Each test gets its own folder, state and store. The member `store` is built but not opened, so a
// test can first put a file of its own at `path`.
class Store : public ::testing::Test {
  protected:
    // The folder may have been made read-only; its removal needs it writable again.
    ~Store() override { chmod(dir.c_str(), 0755); }

    SaveStore makeStore(GameState& s, const std::string& p) {
        // The store works on the caller's GameState for as long as it lives, since later writes
        // pick up changes made to it, so the state has to be declared before the store. The log
        // callback holds the fixture, and all stores of a test share `lines`; tests that count
        // messages clear it first.
        return SaveStore(s, p, [this](const std::string& l) { lines.push_back(l); });
    }
    // A new seeded store at `path`, for one case of a table.
    SaveStore freshStore(GameState& s) {
        // Removing the file makes the cases of a table independent of each other. The store is
        // opened but not loaded, so SAVE still holds the seeded room 0 until the caller runs
        // LOAD_EVENT.
        fs::remove(path);
        SaveStore st = makeStore(s, path);
        st.open();
        return st;
    }
    // A started game: the store opened and loaded, as the frame does it.
    void start() {
        store.open();
        store.LOAD_EVENT();
    }
    int failureLines() const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            // Matches the prefix at position 0 alone. Plain event lines such as "LOAD_EVENT" are
            // logged to the same list and do not count as failures.
            return l.rfind("save store:", 0) == 0;
        }));
    }

    // Declared first and therefore destroyed last, after the stores have gone and after the
    // destructor body has made the folder writable again.
    ostrel::testing::TempDir tmp{"ostrel-store"};
    std::string dir = tmp.path();
    std::string path = dir + "/ostrelDB.db";
    std::vector<std::string> lines;
    GameState state;
    // Must stay below `path`, `lines` and `state`: members are initialised in declaration order,
    // and this one is built from them.
    SaveStore store = makeStore(state, path);
};

TEST_F(Store, FirstStartCreatesAndSeedsTwelveTablesAndResumesInRoomOne) {
    start();

    // Counting all tables of the file, not just the known ones, also catches a table created by
    // mistake.
    EXPECT_EQ(
        query(path, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name").size(),
        12u);
    const std::map<std::string, std::string> columns = {{"SOUND", "ID,ON_OFF"},
                                                        {"STORY", "ID,FLAG"},
                                                        {"GAME_STEP", "ID,FLAG"},
                                                        {"KEY", "ID,FLAG"},
                                                        {"NOTEBOOK", "ID,FLAG"},
                                                        {"ITEM", "ID,FLAG"},
                                                        {"SAVE", "ID,STAGE,VIEW,CHARA"},
                                                        {"STEP", "STAGE,ID,FLAG"},
                                                        {"STAGE", "ID,FLAG"},
                                                        {"BRIFHT", "ID,FLAG"},
                                                        {"HOWTO", "ID,FLAG"},
                                                        {"PANEL_POSI", "ID,POSI"}};
    // The columns are joined in declared order, because the inserts and dumps of these tests
    // depend on position: SAVE must read ID, STAGE, VIEW, CHARA for "1|9|1|2" to mean room 9, view
    // 1, form 2.
    for (const auto& [table, cols] : columns) {
        std::string got;
        for (const std::string& c :
             query(path, "SELECT name FROM pragma_table_info('" + table + "') ORDER BY cid"))
            got += (got.empty() ? "" : ",") + c;
        EXPECT_EQ(got, cols) << table;
    }

    Dump d = dump(path);
    EXPECT_EQ(d["SOUND"], (std::vector<std::string>{"1|1", "2|1"}));
    EXPECT_EQ(d["STORY"], (std::vector<std::string>{"0|0", "1|0", "2|0", "3|0", "4|0"}));
    EXPECT_EQ(d["GAME_STEP"], (std::vector<std::string>{"1|0", "2|0", "3|0"}));
    EXPECT_EQ(d["KEY"].size(), 6u);
    EXPECT_EQ(d["NOTEBOOK"].size(), 9u);
    EXPECT_EQ(d["ITEM"].size(), 39u);
    EXPECT_EQ(d["ITEM"].back(), "39|0");
    EXPECT_EQ(d["SAVE"],
              (std::vector<std::string>{"1|1|1|1"}));  // room 0 moved into room 1 and saved
    EXPECT_EQ(d["STEP"].size(), 52u);
    EXPECT_EQ(d["STEP"][0], "1|1|0");
    // The rows run by room and then by counter. Room 3 starting at index 3 means rooms 1 and 2
    // hold three counters between them, and the last row being 17|1 means the last room has one.
    EXPECT_EQ(d["STEP"][3], "3|1|0");
    EXPECT_EQ(d["STEP"].back(), "17|1|0");
    EXPECT_EQ(d["STAGE"].size(), 17u);
    // One digit for each room in order, so digit 5 is room 5 at level 1 and digit 16 is room 16 at
    // 0. The repair test relies on both.
    EXPECT_EQ(
        query(path, "SELECT group_concat(FLAG, '') FROM (SELECT FLAG FROM BRIFHT ORDER BY rowid)"),
        (std::vector<std::string>{"12111210122101101"}));
    // HOWTO keeps a name where the other FLAG columns hold numbers, so the storage type is checked
    // as well as the value.
    EXPECT_EQ(query(path, "SELECT ID, FLAG, typeof(FLAG) FROM HOWTO"),
              (std::vector<std::string>{"1|hall|text"}));
    // The board row by row, the gap (13) in the centre.
    EXPECT_EQ(
        query(path, "SELECT group_concat(ID, ' ') FROM (SELECT ID FROM PANEL_POSI ORDER BY POSI)"),
        (std::vector<std::string>{
            "2 3 7 4 5 1 8 19 10 15 21 11 13 12 20 6 18 22 9 25 17 16 23 14 24"}));

    EXPECT_EQ(state.stage, 1);
    EXPECT_EQ(state.view, 1);
    EXPECT_EQ(state.game_step, 0);
    EXPECT_EQ(state.chara_flag, 1);
    EXPECT_EQ(state.BGM_flag, 1);
    EXPECT_EQ(state.SE_flag, 1);
    EXPECT_EQ(state.howto_flag, "hall");
    EXPECT_EQ(state.now_loading_flag, 1);
    EXPECT_EQ(state.brifhtLevel_stage, mas_brifhtLevel_stage);
    EXPECT_EQ(state.brifhtLevel_hall, (Indexed<int, 1, 3>{0, 0, 0}));
    EXPECT_EQ(state.item_flag, (Indexed<int, 1, item_count>{}));
    // The load itself logs a SAVE_EVENT, because it stores the move from room 0 into room 1. A
    // load that moves nobody leaves the file as it was.
    EXPECT_EQ(lines, (std::vector<std::string>{"LOAD_EVENT", "SAVE_EVENT"}));
}

TEST_F(Store, ExistingStoreIsLeftAsStoredAndOnlyEmptyTablesAreSeeded) {
    store.open();
    // Three situations at once: a changed row, a table with three of its six rows left, and an
    // empty table. Seeding goes by whether a table is empty, so just the last one is filled again.
    exec(path,
         "UPDATE ITEM SET FLAG = 2 WHERE ID = 5; DELETE FROM KEY WHERE ID > 3; DELETE FROM SOUND;");
    const Dump before = dump(path);
    store.open();
    const Dump after = dump(path);

    EXPECT_EQ(after.at("ITEM"), before.at("ITEM"));
    EXPECT_EQ(after.at("KEY").size(), 3u);  // partly emptied: not reseeded
    EXPECT_EQ(after.at("SOUND"), (std::vector<std::string>{"1|1", "2|1"}));
    EXPECT_EQ(changedRows(before, after), (std::set<std::string>{"SOUND:1|1", "SOUND:2|1"}));
}

TEST_F(Store, StoreCarriesItsFormatAndAnUnnumberedStoreLoadsAsBefore) {
    start();
    EXPECT_EQ(query(path, "PRAGMA user_version"),
              (std::vector<std::string>{std::to_string(SaveStore::kFormat)}));

    // A store written before the format was numbered: the same tables, user_version 0.
    exec(path,
         "PRAGMA user_version = 0; UPDATE SAVE SET STAGE = 9, VIEW = 2, CHARA = 2;"
         " UPDATE ITEM SET FLAG = 2 WHERE ID = 5; UPDATE GAME_STEP SET FLAG = 6 WHERE ID = 3;"
         " UPDATE HOWTO SET FLAG = 'none';");
    // The stored room is 9, so the load has no move out of room 0 to save and the dump must stay
    // equal. The format number is the one thing opening adds to such a file, and it lives outside
    // the tables.
    const Dump before = dump(path);
    GameState s;
    SaveStore old = makeStore(s, path);
    EXPECT_TRUE(old.open());
    old.LOAD_EVENT();

    EXPECT_EQ(dump(path), before);
    EXPECT_EQ(query(path, "PRAGMA user_version"),
              (std::vector<std::string>{std::to_string(SaveStore::kFormat)}));
    EXPECT_EQ(s.stage, 9);
    EXPECT_EQ(s.view, 2);
    EXPECT_EQ(s.chara_flag, 2);
    EXPECT_EQ(s.item_flag[5], 2);
    EXPECT_EQ(s.game_step, 6);
    EXPECT_EQ(s.howto_flag, "none");
    EXPECT_TRUE(old.saving());
}

TEST_F(Store, AStoreOfALaterFormatIsLeftAsItIsAndPlayGoesOnInMemory) {
    start();
    // A later build's store: its own format number, a row this build never writes.
    const std::string later = std::to_string(SaveStore::kFormat + 1);
    exec(path, "PRAGMA user_version = " + later +
                   "; UPDATE SAVE SET STAGE = 9, VIEW = 2; CREATE TABLE LATER (ID INTEGER);");
    const Dump before = dump(path);
    lines.clear();
    GameState s;
    // A value that is neither seeded nor stored, set before the load, so that the load has
    // something to replace.
    s.stage = 4;
    SaveStore older = makeStore(s, path);
    EXPECT_FALSE(older.open());
    older.LOAD_EVENT();
    EXPECT_FALSE(older.saving());
    EXPECT_NE(s.stage, 9);  // a new game, in memory
    EXPECT_EQ(failureLines(), 1);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find("format " + later + " is newer than this build's") != std::string::npos;
    }));
    s.game_step = 3;
    older.SAVE_EVENT({SavePart::HallLightsAndStory});
    EXPECT_EQ(dump(path), before);
    // A number set back to this build's own would make the later file pass for one this build can
    // write.
    EXPECT_EQ(query(path, "PRAGMA user_version"), (std::vector<std::string>{later}));
}

TEST_F(Store, AWriteOfARowTheTableLostInsertsIt) {
    struct Case {
        const char* name;
        const char* lose;  // on a started game's store
        std::function<bool(SaveStore&, GameState&)> write;
        // The checks use group_concat so that duplicates show: one row gives "1", two rows give
        // "1,1", and no row gives NULL.
        const char* check;  // the row the write must leave, once
        const char* want;
    };
    const std::vector<Case> cases = {
        {"a key taken", "DELETE FROM KEY WHERE ID = 1",
         [](SaveStore& st, GameState& s) {
             s.key_flag[1] = 1;
             return st.SAVE_EVENT({SavePart::Keys});
         },
         "SELECT group_concat(FLAG) FROM KEY WHERE ID = 1", "1"},
        {"an item picked up", "DELETE FROM ITEM WHERE ID = 30",
         [](SaveStore& st, GameState& s) {
             s.item_flag[30] = 1;
             return st.saveItemState(30);
         },
         "SELECT group_concat(FLAG) FROM ITEM WHERE ID = 30", "1"},
        {"a counter of the room", "DELETE FROM STEP WHERE STAGE = 12 AND ID = 4",
         [](SaveStore& st, GameState& s) {
             s.stage = 12;
             s.step[12][4] = 1;
             return st.SAVE_STEP(4);
         },
         "SELECT group_concat(FLAG) FROM STEP WHERE STAGE = 12 AND ID = 4", "1"},
        {"the view, with the SAVE row lost", "DELETE FROM SAVE",
         [](SaveStore& st, GameState& s) {
             // On an existing row the View part changes VIEW alone, but a missing row has to be
             // inserted with all its columns, so room and form are set here too and expected as
             // 9|3|2.
             s.stage = 9;
             s.view = 3;
             s.chara_flag = 2;
             return st.SAVE_EVENT({SavePart::View});
         },
         "SELECT group_concat(STAGE || '|' || VIEW || '|' || CHARA) FROM SAVE WHERE ID = 1",
         "9|3|2"},
        {"deleting the game",
         "DELETE FROM STORY WHERE ID = 4; DELETE FROM PANEL_POSI WHERE ID = 13",
         [](SaveStore& st, GameState&) { return st.DELETE_DATA(); },
         "SELECT (SELECT group_concat(FLAG) FROM STORY WHERE ID = 4) || ' ' ||"
         " (SELECT group_concat(POSI) FROM PANEL_POSI WHERE ID = 13)",
         "0 13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState s;
        SaveStore st = freshStore(s);
        // The first load gets the move into room 1 stored before any row is removed, so that the
        // second load below can be held to writing nothing.
        st.LOAD_EVENT();
        exec(path, c.lose);
        // The load keeps the table as stored, the row still missing.
        const Dump lost = dump(path);
        st.LOAD_EVENT();
        EXPECT_EQ(dump(path), lost);
        EXPECT_TRUE(c.write(st, s));
        // Insert and update are both exercised: a write that always inserted would pass once and
        // then leave two rows.
        EXPECT_TRUE(c.write(st, s));  // a second write finds the row: still one row
        EXPECT_EQ(query(path, c.check), std::vector<std::string>{c.want});
    }
}

struct RepairCase {
    const char* name;
    // Runs before the store is loaded, as if the game had been closed with these rows in the file.
    std::string stored;  // statements on a seeded store
    std::function<void(const GameState&)> expect;
};

TEST_F(Store, LoadEventRepairsInterruptedEvents) {
    // The same five rows are used with game steps 2, 3 and 5, so that the step alone decides
    // whether the event is taken back.
    const std::string drug_event =  // closed during the drug event of room 5
        "UPDATE STEP SET FLAG = 12 WHERE STAGE = 5 AND ID = 3; UPDATE NOTEBOOK SET FLAG = 1 WHERE "
        "ID = 8;"
        "UPDATE BRIFHT SET FLAG = 0 WHERE ID = 5; UPDATE ITEM SET FLAG = 3 WHERE ID = 1;"
        "UPDATE SAVE SET STAGE = 5, CHARA = 2;";
    auto drugUntouched = [](const GameState& s) {
        EXPECT_EQ(s.step[5][3], 12);
        EXPECT_EQ(s.notebook_flag[8], 1);
        EXPECT_EQ(s.brifhtLevel_stage[5], 0);
        EXPECT_EQ(s.item_flag[1], 3);
        EXPECT_EQ(s.chara_flag, 2);
    };
    const std::vector<RepairCase> cases = {
        {"step 2 with key 5: both early keys dropped, drug repair not run",
         "UPDATE GAME_STEP SET FLAG = 2 WHERE ID = 3; UPDATE KEY SET FLAG = 1 WHERE ID IN (1, 5, "
         "2);" +
             drug_event,
         [&](const GameState& s) {
             // At step 2 the warehouse and piano keys are dropped while the dining key, taken in
             // the same statement, stays. The drug rows are stored too and must be left alone at
             // this step.
             EXPECT_EQ(s.key_flag[keyID_warehouse], 0);
             EXPECT_EQ(s.key_flag[keyID_piano], 0);
             EXPECT_EQ(s.key_flag[keyID_dining], 1);
             drugUntouched(s);
         }},
        {"step 3 during the drug event: the event starts again",
         "UPDATE GAME_STEP SET FLAG = 3 WHERE ID = 3; UPDATE KEY SET FLAG = 1 WHERE ID = 1;" +
             drug_event,
         [](const GameState& s) {
             // Going back means counter 12 to 0, the memo unfiled, the room's light 0 to its
             // seeded 1, item 1 from 3 to 1 and the form from 2 to 1. The warehouse key stays,
             // since dropping it belongs to step 2.
             EXPECT_EQ(s.step[5][3], 0);
             EXPECT_EQ(s.notebook_flag[8], 0);
             EXPECT_EQ(s.brifhtLevel_stage[5], 1);
             EXPECT_EQ(s.item_flag[1], 1);
             EXPECT_EQ(s.chara_flag, 1);
             EXPECT_EQ(s.key_flag[keyID_warehouse], 1);
         }},
        {"step 5: the drug event is over",
         "UPDATE GAME_STEP SET FLAG = 5 WHERE ID = 3;" + drug_event, drugUntouched},
        {"room 16's fire starts again",
         "UPDATE GAME_STEP SET FLAG = 9 WHERE ID = 3; UPDATE BRIFHT SET FLAG = 2 WHERE ID = 16;"
         "UPDATE STEP SET FLAG = 1 WHERE STAGE = 16 AND ID = 1;"
         "UPDATE STEP SET FLAG = 4 WHERE STAGE = 16 AND ID = 3;",
         [](const GameState& s) {
             // The light goes from 2 to 1 and counter 3 from 4 to 0, while counter 1 keeps its
             // value. The next case has the same game step with the light at its seeded 0, which
             // shows that the repair depends on the light and not on the step alone.
             EXPECT_EQ(s.brifhtLevel_stage[16], 1);
             EXPECT_EQ(s.step[16][3], 0);
             EXPECT_EQ(s.step[16][1], 1);
         }},
        {"room 16 dark stays dark", "UPDATE GAME_STEP SET FLAG = 9 WHERE ID = 3;",
         [](const GameState& s) { EXPECT_EQ(s.brifhtLevel_stage[16], 0); }},
        {"the hall with floor 1 lit stays the hall", "UPDATE GAME_STEP SET FLAG = 1 WHERE ID = 1;",
         [](const GameState& s) {
             // The stored room is still the seeded 0 here. With floor 1 lit the load leaves it,
             // whereas a new game, with the floor dark, is moved into room 1.
             EXPECT_EQ(s.stage, 0);
             EXPECT_EQ(s.now_loading_flag, 1);
         }},
    };
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameState s;
        SaveStore st = freshStore(s);
        exec(path, c.stored);
        Dump stored = dump(path);
        st.LOAD_EVENT();
        c.expect(s);
        Dump after = dump(path);
        stored.erase("SAVE");  // may take the move into room 1
        after.erase("SAVE");
        EXPECT_EQ(after, stored);  // repairs change memory only
    }
}

TEST_F(Store, EachSaveEventPartWritesOnlyItsRows) {
    // Keyed by the numeric value of SavePart. A full row means exactly these rows; a bare table
    // name means that changes appear in that table and no other. Parts 0 and 1 share the SAVE row
    // but write different columns, and part 8 writes the light of the current room alone. The
    // codes 10 and -1 match no part: the call succeeds and writes nothing.
    const std::map<int, std::set<std::string>> expected = {
        {0, {"SAVE:1|9|1|2"}},
        {1, {"SAVE:1|1|3|1"}},
        {2, {"ITEM"}},
        {3, {"NOTEBOOK"}},
        {4, {"KEY"}},
        {5, {"GAME_STEP:1|1", "GAME_STEP:2|1", "GAME_STEP:3|6"}},
        {6, {"SOUND:1|0", "SOUND:2|0"}},
        {7, {"STEP"}},
        {8, {"BRIFHT:9|2"}},
        {9, {"HOWTO:1|none"}},
        {10, {}},
        {-1, {}},
    };
    for (const auto& [code, rows] : expected) {
        SCOPED_TRACE("part " + std::to_string(code));
        GameState s;
        SaveStore st = freshStore(s);
        st.LOAD_EVENT();
        // Taken after the load, so the stored move into room 1 is not counted as a change of the
        // part under test.
        const Dump before = dump(path);
        changeEverything(s);
        EXPECT_TRUE(st.SAVE_EVENT({static_cast<SavePart>(code)}));
        const std::set<std::string> changed = changedRows(before, dump(path));
        if (rows.size() == 1 && rows.begin()->find(':') == std::string::npos)
            EXPECT_EQ(tablesOf(changed), rows);  // a whole table
        else
            EXPECT_EQ(changed, rows);
    }
}

TEST_F(Store, SuspendSaveWritesSoundAndAllStepsInOneCall) {
    start();
    const Dump before = dump(path);
    changeEverything(state);
    lines.clear();
    EXPECT_TRUE(store.SAVE_EVENT({SavePart::SoundSwitches, SavePart::StepCounters}));
    const std::set<std::string> changed = changedRows(before, dump(path));
    EXPECT_EQ(tablesOf(changed), (std::set<std::string>{"SOUND", "STEP"}));
    // All 54 rows must differ from their seeds, which holds because changeEverything() gives no
    // counter the value 0 and turns both switches off.
    EXPECT_EQ(changed.size(), 2u + 52u);
    EXPECT_TRUE(changed.count("STEP:16|3|163"));
    // Two parts in one call log one line, as the call is a single event.
    EXPECT_EQ(lines, std::vector<std::string>{"SAVE_EVENT"});
}

TEST_F(Store, SaveStepWritesOneCounterOfTheCurrentRoom) {
    start();
    const Dump before = dump(path);
    state.stage = 12;
    state.step[12][4] = 3;
    // Changed in memory but not asked for, so it must not reach the file.
    state.step[12][1] = 5;
    EXPECT_TRUE(store.SAVE_STEP(4));
    EXPECT_EQ(changedRows(before, dump(path)), std::set<std::string>{"STEP:12|4|3"});

    state.stage = 0;  // the hall has no counters
    // A counter the room does not have is not an error here: the call returns true and writes
    // nothing. The single-row writers differ and return false for a number out of range.
    EXPECT_TRUE(store.SAVE_STEP(1));
    state.stage = 12;
    EXPECT_TRUE(store.SAVE_STEP(5));  // room 12 has four
    EXPECT_EQ(changedRows(before, dump(path)), std::set<std::string>{"STEP:12|4|3"});
}

TEST_F(Store, DeleteDataThenLoadGivesAFirstStartKeepingTheSwitches) {
    start();
    changeEverything(state);
    state.BGM_flag = 0;
    state.SE_flag = 1;
    state.itemSelect_flag = 7;
    // Every part is written first, along with story, room and tile rows, so that the deletion has
    // something to reset in all twelve tables.
    store.SAVE_EVENT({SavePart::RoomAndForm, SavePart::View, SavePart::Items, SavePart::Notebook,
                      SavePart::Keys, SavePart::HallLightsAndStory, SavePart::SoundSwitches,
                      SavePart::StepCounters, SavePart::RoomLight, SavePart::HowtoPicture});
    for (int n = storyID_OP; n <= storyID_ED4; ++n) store.saveStorySeen(n);
    store.saveStageEntered(3);
    state.panel_posi[12] = 13;
    state.panel_posi[13] = 14;
    store.savePanelMove(12);

    EXPECT_TRUE(store.DELETE_DATA());
    // The selection is cleared by the deletion itself; the check stands before the load so that
    // the load cannot hide it.
    EXPECT_EQ(state.itemSelect_flag, 0);
    store.LOAD_EVENT();

    // A real first start in a second file serves as the yardstick, so new seeds or fields need no
    // change here. The switches are then set by hand, as they are what the deletion keeps: music
    // off, effects on.
    GameState fresh;
    SaveStore ref = makeStore(fresh, dir + "/reference.db");
    ref.open();
    ref.LOAD_EVENT();
    fresh.BGM_flag = 0;
    fresh.SE_flag = 1;
    EXPECT_EQ(state, fresh);
    for (int n = storyID_OP; n <= storyID_ED4; ++n) EXPECT_EQ(state.story_flag[n], 0);

    Dump expected = dump(dir + "/reference.db");
    expected["SOUND"] = {"1|0", "2|1"};
    EXPECT_EQ(dump(path), expected);
}

TEST_F(Store, SingleRowWritesTouchOnlyTheirRows) {
    struct Case {
        const char* name;
        std::function<bool(SaveStore&, GameState&)> write;
        std::set<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"story seen",
         [](SaveStore& st, GameState&) { return st.saveStorySeen(storyID_ED3); },
         {"STORY:3|1"}},
        {"room entered",
         [](SaveStore& st, GameState&) { return st.saveStageEntered(17); },
         {"STAGE:17|1"}},
        {"story seen with its room entered",
         [](SaveStore& st, GameState&) { return st.saveStorySeen(storyID_OP, 1); },
         {"STORY:0|1", "STAGE:1|1"}},
        {"item with a counter of the room",
         [](SaveStore& st, GameState& s) {
             s.stage = 11;
             s.item_flag[20] = 1;
             s.step[11][2] = 1;
             s.step[11][1] = 1;  // not asked for: stays as stored
             return st.saveItemAndStep(20, 2);
         },
         {"ITEM:20|1", "STEP:11|2|1"}},
        {"item state",
         [](SaveStore& st, GameState& s) {
             s.item_flag[25] = 3;
             return st.saveItemState(25);
         },
         {"ITEM:25|3"}},
        {"memo filed",
         [](SaveStore& st, GameState&) { return st.saveMemoFiled(9); },
         {"NOTEBOOK:9|1"}},
        {"gear taken back from slot 2",
         [](SaveStore& st, GameState& s) {
             s.stage = 9;
             s.step[9][5] = 1;
             s.item_flag[12] = 3;
             // The gear is first stored as placed, with counter 5 of room 9 at 1 and item 12 at 3.
             // Taking it back from slot 2 must reset the counter and set the item to 1 in one
             // call. As `before` is the seeded file, a reset counter shows as no change.
             st.SAVE_STEP(5);
             st.saveItemState(12);
             return st.saveGearTakenBack(12, 2);
         },
         {"ITEM:12|1"}},  // STEP 9|5 back at 0 as seeded
        {"tile moved",
         [](SaveStore& st, GameState& s) {
             // Tile 12 and the gap swap places 14 and 13. The call names just the tile, but the
             // gap's row has to be written with it, or two pieces would share position 13 after a
             // reload.
             s.panel_posi[12] = 13;
             s.panel_posi[13] = 14;
             return st.savePanelMove(12);
         },
         {"PANEL_POSI:12|13", "PANEL_POSI:13|14"}},
        {"out of range writes nothing",
         [](SaveStore& st, GameState&) {
             // Most numbers lie just outside their range: stories run 0 to 4, rooms start at 1,
             // items end at 39, memos at 9, tiles at 25. Item 10 exists but is refused as a gear.
             // The result is negated because each call must return false; one true would end the
             // chain and fail the case.
             return !(st.saveStorySeen(5) || st.saveStageEntered(0) || st.saveItemState(40) ||
                      st.saveMemoFiled(10) || st.saveGearTakenBack(10, 1) || st.savePanelMove(26));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState s;
        SaveStore st = freshStore(s);
        const Dump before = dump(path);
        EXPECT_TRUE(c.write(st, s));
        EXPECT_EQ(changedRows(before, dump(path)), c.rows);
    }
}

TEST_F(Store, PanelPositionsSurviveAndReset) {
    start();
    EXPECT_EQ(state.panel_posi, kPanelStartPosi);
    state.panel_posi[12] = 13;
    state.panel_posi[13] = 14;
    store.savePanelMove(12);
    const PanelPositions moved = state.panel_posi;
    GameState again;
    SaveStore st = makeStore(again, path);
    // This second store is never opened by the test, so the load has to reach the file by itself.
    // It also shows that the move was committed, as it comes through another connection.
    st.LOAD_EVENT();
    EXPECT_EQ(again.panel_posi, moved);
    state.panel_posi = kPanelStartPosi;
    store.resetPanelPositions();
    st.LOAD_EVENT();
    EXPECT_EQ(again.panel_posi, kPanelStartPosi);
}

TEST_F(Store, SoundRowsAreRewrittenAsExactlyTwoRows) {
    start();
    // Leaves four rows with ID 1 twice. An update by ID would keep the extra rows, so the result
    // of two shows that the table is replaced.
    exec(path, "INSERT INTO SOUND VALUES (1, 1), (3, 1)");
    state.BGM_flag = 0;
    state.SE_flag = 1;
    EXPECT_TRUE(store.saveSoundRows());
    EXPECT_EQ(query(path, "SELECT * FROM SOUND ORDER BY rowid"),
              (std::vector<std::string>{"1|0", "2|1"}));
}

TEST_F(Store, DamagedFileIsKeptAsideAndAFreshStoreServes) {
    // A block without the SQLite file header, so it cannot be read as a database.
    const std::string garbage(4096, '\x5a');
    // The second round damages the store that replaced the first one. The copy set aside earlier
    // must survive, so the new one takes the next number.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        { std::ofstream(path, std::ios::binary) << garbage; }
        GameState s;
        lines.clear();
        SaveStore st = makeStore(s, path);
        EXPECT_TRUE(st.open());
        st.LOAD_EVENT();

        const std::string aside = path + ".damaged-" + std::to_string(round);
        // An assertion, since the comparison below means nothing without the file.
        ASSERT_TRUE(fs::exists(aside));
        std::ifstream kept(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), garbage);
        EXPECT_EQ(query(path, "SELECT COUNT(*) FROM ITEM"), std::vector<std::string>{"39"});
        EXPECT_EQ(s.stage, 1);
        EXPECT_EQ(s.BGM_flag, 1);
        EXPECT_EQ(std::count_if(
                      lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("damaged") != std::string::npos; }),
                  1);
        // The replacement must be writable too, not just readable.
        EXPECT_TRUE(st.saveStorySeen(0));
    }
    EXPECT_TRUE(fs::exists(path + ".damaged-1"));
}

// With no usable store the game plays on as a new game in memory, saying so once.
void expectPlaysOnInMemory(GameState& s, SaveStore& st, std::vector<std::string>& lines,
                           const std::function<int()>& failures) {
    // The fixture's members are protected, so this free function gets the lines and the failure
    // count passed in. It expects a state still in its first game.
    EXPECT_FALSE(st.open());
    st.LOAD_EVENT();
    EXPECT_EQ(s.now_loading_flag, 1);
    EXPECT_EQ(s.stage, 1);
    EXPECT_EQ(s.BGM_flag, 1);
    EXPECT_EQ(s.howto_flag, "hall");
    EXPECT_EQ(s.brifhtLevel_stage, mas_brifhtLevel_stage);
    s.item_flag[3] = 1;
    // The write reports failure but the change stays in memory, so play continues from it.
    EXPECT_FALSE(st.saveItemState(3));
    EXPECT_FALSE(st.SAVE_EVENT({SavePart::SoundSwitches, SavePart::StepCounters}));
    EXPECT_EQ(s.item_flag[3], 1);
    // The open and both writes failed, yet one message is expected: a store that stays unusable
    // must not fill the log with each save.
    EXPECT_EQ(failures(), 1);
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "SAVE_EVENT"));
}

std::string bytesOf(const std::string& file) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Store, AForeignFileIsLeftByteForByteAndPlayGoesOnInMemory) {
    // Another program's database where the store belongs.
    { std::ofstream(path, std::ios::binary).flush(); }
    // query() does not create files, so the empty file above has to exist first. The table ITEMS
    // is close to the store's ITEM on purpose of the check: the names must match in full for a
    // file to count as the store's.
    exec(path,
         "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"
         " INSERT INTO notes (body) VALUES ('first'), ('second');"
         " CREATE TABLE ITEMS (ID INTEGER, FLAG INTEGER);");
    const std::string foreign = bytesOf(path);
    expectPlaysOnInMemory(state, store, lines, [this] { return failureLines(); });
    EXPECT_FALSE(store.saving());
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("holds other tables and none of the store's") != std::string::npos &&
               l.find("progress is not being saved") != std::string::npos;
    }));
    // Each kind of call is tried, deletion and reload included, because a single one that skipped
    // the check would write into the other program's file.
    changeEverything(state);
    store.SAVE_EVENT({SavePart::RoomAndForm, SavePart::View, SavePart::Items, SavePart::Notebook,
                      SavePart::Keys, SavePart::HallLightsAndStory, SavePart::SoundSwitches,
                      SavePart::StepCounters, SavePart::RoomLight, SavePart::HowtoPicture});
    store.saveStorySeen(storyID_ED1, 3);
    store.saveSoundRows();
    EXPECT_FALSE(store.DELETE_DATA());
    store.LOAD_EVENT();
    EXPECT_TRUE(bytesOf(path) == foreign);
    // A leftover journal would mean that a write had been started next to the foreign file.
    EXPECT_FALSE(fs::exists(path + "-journal"));
    EXPECT_EQ(failureLines(), 1);
}

// Runs in `dir` as the working folder, and back.
struct InFolder {
    // The old folder is saved in the initialiser, before the body changes it. The working folder
    // belongs to the whole process, so the destructor puts it back even when a test ends early,
    // and before the fixture removes the folder.
    explicit InFolder(const std::string& dir) : was(fs::current_path()) { fs::current_path(dir); }
    ~InFolder() { fs::current_path(was); }
    fs::path was;
};

TEST_F(Store, AFolderNamedLikeAUriIsAPlainPath) {
    const InFolder here(dir);
    const std::string elsewhere = dir + "/x";
    // Has to exist, or a path wrongly read as a URI would fail to open instead of creating the
    // file that the end of the test looks for.
    fs::create_directories(elsewhere);
    // Folder names as --data-dir gives them, relative to the working folder, and one absolute.
    for (const std::string& folder :
         {std::string("file:store?mode=ro"), "file:" + elsewhere, std::string("file:x?vfs=none"),
          dir + "/a%41b?mode=memory#c"}) {
        SCOPED_TRACE(folder);
        fs::create_directories(folder);  // as the game makes it
        // The relative names are resolved against `dir` by hand, so the file is looked up by an
        // absolute path, independent of how the store reads the name.
        const std::string at = (folder[0] == '/' ? folder : dir + "/" + folder) + "/ostrelDB.db";
        GameState s;
        lines.clear();
        SaveStore st = makeStore(s, folder + "/ostrelDB.db");
        EXPECT_TRUE(st.open());
        st.LOAD_EVENT();
        s.item_flag[7] = 2;
        EXPECT_TRUE(st.saveItemState(7));
        EXPECT_EQ(failureLines(), 0);
        EXPECT_TRUE(fs::exists(at));
        if (fs::exists(at)) {
            EXPECT_EQ(query(at, "SELECT FLAG FROM ITEM WHERE ID = 7"),
                      std::vector<std::string>{"2"});
        }
    }
    EXPECT_FALSE(fs::exists(elsewhere + "/ostrelDB.db"));
    // The %41 in the last folder name is the URI escape for A, so decoding it would lead to this
    // name.
    EXPECT_FALSE(fs::exists(dir + "/aAb"));
}

TEST_F(Store, ReadOnlyDocumentsFolderLetsPlayGoOn) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root: a read-only folder does not stop writes";
    // Without write permission on the folder the database file cannot be created. The fixture's
    // destructor restores the mode.
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    expectPlaysOnInMemory(state, store, lines, [this] { return failureLines(); });
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(Store, DocumentsFolderThatIsAFileLetsPlayGoOn) {
    { std::ofstream(dir + "/docs") << "not a folder"; }
    // The parent in this path is a regular file, so opening fails for any user, root included,
    // unlike the read-only case.
    SaveStore st = makeStore(state, dir + "/docs/ostrelDB.db");
    expectPlaysOnInMemory(state, st, lines, [this] { return failureLines(); });
}

TEST_F(Store, ReloadWithoutAStoreKeepsTheSwitches) {
    SaveStore st = makeStore(state, dir + "/missing/ostrelDB.db");
    st.LOAD_EVENT();
    // Set after the first load, so that the second one would show if it put the switch back to its
    // default of 1. The room does go back, from 4 to 1.
    state.BGM_flag = 0;
    state.stage = 4;
    st.DELETE_DATA();
    st.LOAD_EVENT();
    EXPECT_EQ(state.BGM_flag, 0);
    EXPECT_EQ(state.SE_flag, 1);
    EXPECT_EQ(state.stage, 1);
}

TEST_F(Store, FailedCallLeavesNoPartialRows) {
    start();
    // The suspend save fails on room 9's counters, after the sound rows and rooms 1 to 8.
    failOn(path, "STEP", "UPDATE", "NEW.STAGE = 9");
    Dump before = dump(path);
    // The counters must really differ from the stored ones, or equal dumps would prove nothing.
    changeEverything(state);
    lines.clear();
    EXPECT_FALSE(store.SAVE_EVENT({SavePart::SoundSwitches, SavePart::StepCounters}));
    EXPECT_EQ(dump(path), before);
    EXPECT_EQ(failureLines(), 1);

    // Deleting fails on the last table it writes.
    exec(path, "DROP TRIGGER fail_STEP");
    store.SAVE_EVENT({SavePart::RoomAndForm, SavePart::View, SavePart::Items, SavePart::Notebook,
                      SavePart::Keys, SavePart::HallLightsAndStory, SavePart::SoundSwitches,
                      SavePart::StepCounters, SavePart::RoomLight, SavePart::HowtoPicture});
    store.saveStorySeen(storyID_ED1);
    failOn(path, "PANEL_POSI", "UPDATE");
    before = dump(path);
    EXPECT_FALSE(store.DELETE_DATA());
    EXPECT_EQ(dump(path), before);

    // Seeding fails on the last table it fills.
    const std::string empty = dir + "/empty.db";
    GameState s;
    SaveStore st = makeStore(s, empty);
    st.open();
    // Emptied but not dropped: the trigger needs its table, and empty tables are what makes the
    // next open seed again.
    for (const std::string& t : kTables) exec(empty, "DELETE FROM \"" + t + "\"");
    failOn(empty, "PANEL_POSI", "INSERT");
    EXPECT_FALSE(st.open());
    // The eleven other tables must be empty as well, which shows that their seeds were rolled back
    // with the failing one. A half-seeded file would otherwise stay that way, as filled tables are
    // not seeded again.
    for (const std::string& t : kTables)
        EXPECT_EQ(query(empty, "SELECT COUNT(*) FROM \"" + t + "\""), std::vector<std::string>{"0"})
            << t;

    // The option scene's rewrite of the sound rows never leaves the table empty.
    failOn(path, "SOUND", "INSERT");
    EXPECT_FALSE(store.saveSoundRows());
    EXPECT_EQ(query(path, "SELECT COUNT(*) FROM SOUND"), std::vector<std::string>{"2"});
}

}  // namespace
