// The save store: one SQLite file of twelve tables.
//
// What one event of the game writes (a touch, a frame's timers and tweens, an alert's answer, a
// lifecycle event) lands in one transaction: the frame opens a scope around each event with
// beginEvent/endEvent, and every call inside it joins the scope's transaction. A call outside any
// scope is its own transaction. No call throws.
//
// Failures, and what the store does about them:
// - a failed load (locked file, a table of the wrong shape, ...): the store writes nothing for the
//   rest of the session, so that the progress it holds is found intact at the next launch;
// - a failed write: the event's rows are rolled back, and the next event that writes also writes
//   the whole state held in memory, so that the store catches up;
// - a file that is not a database, or is malformed (found by the load's quick check, or by any
//   call): it is kept beside it as "<file>.damaged-<n>", a fresh seeded store takes its place
//   and, once a game is loaded, the whole state in memory is written into it;
// - a file that lost the store's tables in play (removed, emptied): they are made and seeded
//   again and take the whole state in memory;
// - a file that holds other tables and none of the store's, or a store of a later format: it is
//   refused as a failed load is, without a write.
// One console line tells when a run of failures begins, and one when it ends.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/frame/state.h"

namespace ostrel {

// The parts that SAVE_EVENT writes, by what each holds; the value is the part's code.
enum class SavePart : int {
    RoomAndForm = 0,         // SAVE row: STAGE from stage, then CHARA from chara_flag
    View = 1,                // SAVE row: VIEW from view
    Items = 2,               // every ITEM row
    Notebook = 3,            // every NOTEBOOK row
    Keys = 4,                // every KEY row
    HallLightsAndStory = 5,  // GAME_STEP: the hall floors' lights and game_step
    SoundSwitches = 6,       // SOUND: BGM_flag and SE_flag
    StepCounters = 7,        // every STEP row
    RoomLight = 8,           // the current room's BRIFHT row (nothing outside a room)
    HowtoPicture = 9,        // HOWTO: the pending how-to picture
};
using SaveParts = std::vector<SavePart>;

class SaveStore {
  public:
    using Console = std::function<void(const std::string&)>;
    // Asked before every statement is run; a result other than 0 (an SQLite result code) makes
    // the statement fail with that code, as a failing disk or file would. For tests.
    using FaultHook = std::function<int(const std::string& sql)>;
    class Db;  // one open connection, private to save_store.cpp

    // db_path: the documents folder + "/ostrelDB.db".
    SaveStore(GameState& state, std::string db_path, Console console);
    ~SaveStore();
    SaveStore(SaveStore&&) noexcept;
    SaveStore& operator=(SaveStore&&) = delete;

    // Opens or creates the file, creates the missing tables and seeds the empty ones.
    bool open();

    // The store's format, kept in PRAGMA user_version; a store without it (0) is this format.
    // A build refuses a store of a later format, so raise this for whatever an existing store
    // cannot simply gain (a new column, a table or column renamed or dropped, a value that
    // changes meaning), and bring each older format up in createAndSeed, where it reads the
    // number, before the new one is written. A new table or a new row needs no new format: a
    // missing table is created and seeded, and the first write of a missing row inserts it.
    static constexpr int kFormat = 1;

    // Writes the listed parts in list order; a value that names no part writes nothing.
    bool SAVE_EVENT(const SaveParts& parts);
    // Writes counter k of the current room.
    bool SAVE_STEP(int k);
    // Reads the whole store into the state, checks every value against its range, repairs
    // interrupted events, sets now_loading_flag, and moves a game whose first floor is still dark
    // into room 1. When the store cannot be read, play goes on as a new game that is not saved.
    void LOAD_EVENT();
    // Writes the first-start values into every table, keeping the current sound switches.
    // Committed at once, whatever event it is part of: true only when it landed.
    bool DELETE_DATA();

    // Single rows that scenes write as things happen.
    bool saveItemState(int item);  // ITEM row from item_flag (getItem, lostItem)
    bool saveMemoFiled(int memo);  // NOTEBOOK row gets 1 (getNotebook)
    // STORY row gets 1 (the opening, the endings); with a room, its STAGE row too, in the same
    // call.
    bool saveStorySeen(int story, int room_entered = 0);
    bool saveStageEntered(int room);  // STAGE row gets 1 (first entry of a room)
    // An item's row and counter k of the current room, together: a touch that settles both.
    bool saveItemAndStep(int item, int k);
    // Room 9: gear 11 or 12 taken back out of clockwork slot 1 or 2: the gear is carried again
    // and the slot's counter (4 or 5) is 0.
    bool saveGearTakenBack(int gear, int slot);
    // Option scene: the SOUND table rewritten as (1, BGM_flag), (2, SE_flag).
    bool saveSoundRows();

    // Room 16's sliding puzzle, from panel_posi: a tile moved into the gap writes the tile's row
    // and the gap's row (tile 13) together; a reset writes all 25.
    bool savePanelMove(int tile);
    bool resetPanelPositions();

    // The scope of one event. Scopes nest; the outermost one commits.
    void beginEvent();
    void endEvent();
    // Commits what the current event has written so far; true when it landed or nothing was
    // pending. Later writes of the event open a new transaction.
    bool commitNow();

    // False after a failed load, until a load succeeds: nothing is written meanwhile.
    bool saving() const { return !writes_off_; }
    void setFaultHook(FaultHook hook);
    const std::string& path() const { return path_; }

  private:
    struct Failure;
    using Body = std::function<void(Db&)>;
    bool write(const char* what, const Body& body, bool from_memory = true);
    std::optional<std::string> read(const char* what, const Body& body);
    bool finishTransaction();
    bool recover(const Failure& f);
    bool lostTables();
    void failureRunBegins(const std::string& line);
    void failureRunEnds();
    void writePart(Db& db, SavePart part);
    void writeWhole(Db& db);
    std::unique_ptr<Db> connect();

    GameState& state_;
    std::string path_;
    Console console_;
    FaultHook fault_;
    std::unique_ptr<Db> tx_;           // the open transaction of the current event
    std::unique_ptr<Failure> failed_;  // the current event's failure, once one happened
    int depth_ = 0;
    bool loaded_ = false;      // a load succeeded: the state in memory is a game to keep
    bool writes_off_ = false;  // a load failed
    bool behind_ = false;      // writes failed: the store lacks some of what memory holds
    bool failing_ = false;     // inside a run of failures (its line has been written)
    bool quiet_ = false;       // failures are told by a later call
};

// Opens the store's event scope for as long as it lives (for calls outside the engine's events).
class StoreEvent {
  public:
    explicit StoreEvent(SaveStore& s) : s_(s) { s_.beginEvent(); }
    ~StoreEvent() { s_.endEvent(); }
    StoreEvent(const StoreEvent&) = delete;
    StoreEvent& operator=(const StoreEvent&) = delete;

  private:
    SaveStore& s_;
};

}  // namespace ostrel
