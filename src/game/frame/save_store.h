// The save store: one SQLite file of twelve tables, opened and closed by every call.
//
// Every call runs its statements in one transaction, so its rows land together or not at all.
// No call throws. When the file cannot be opened, created or written, the call writes one console
// line (repeats are held back until a call succeeds again) and play goes on with the state in
// memory. A file that is not a database, or is malformed, is kept beside it as
// "<file>.damaged-<n>" and a fresh seeded store takes its place.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/frame/state.h"

namespace ostrel {

class SaveStore {
  public:
    using Console = std::function<void(const std::string&)>;
    class Db;  // one open connection, private to save_store.cpp

    // db_path: the documents folder + "/ostrelDB.db".
    SaveStore(GameState& state, std::string db_path, Console console);

    // Opens or creates the file, creates the missing tables and seeds the empty ones.
    bool open();

    // Writes the listed parts (codes 0 to 9) in list order; other codes write nothing.
    bool SAVE_EVENT(std::initializer_list<int> parts) {
        return SAVE_EVENT(std::vector<int>(parts));
    }
    bool SAVE_EVENT(const std::vector<int>& parts);
    // Writes counter k of the current room.
    bool SAVE_STEP(int k);
    // Reads the whole store into the state, repairs interrupted events, sets now_loading_flag,
    // and moves a game whose first floor is still dark into room 1.
    void LOAD_EVENT();
    // Writes the first-start values into every table, keeping the current sound switches.
    bool DELETE_DATA();

    // Single rows that scenes write as things happen.
    bool saveItemState(int item);     // ITEM row from item_flag (getItem, lostItem)
    bool saveMemoFiled(int memo);     // NOTEBOOK row gets 1 (getNotebook)
    // STORY row gets 1 (the opening, the endings); with a room, its STAGE row too, in the same call.
    bool saveStorySeen(int story, int room_entered = 0);
    bool saveStageEntered(int room);  // STAGE row gets 1 (first entry of a room)
    // An item's row and counter k of the current room, together: a touch that settles both.
    bool saveItemAndStep(int item, int k);
    // Room 9: gear 11 or 12 taken back out of clockwork slot 1 or 2: the gear is carried again
    // and the slot's counter (4 or 5) is 0.
    bool saveGearTakenBack(int gear, int slot);
    // Option scene: the SOUND table rewritten as (1, BGM_flag), (2, SE_flag).
    bool saveSoundRows();

    // Room 16's sliding puzzle. A tile missing from the store keeps its start cell.
    PanelPositions loadPanelPositions();
    // A tile moved into the gap: the tile's row and the gap's row (tile 13) together.
    bool savePanelMove(int tile, int tile_cell, int gap_cell);
    bool resetPanelPositions();

    const std::string& path() const { return path_; }

  private:
    using Body = std::function<void(Db&)>;
    bool call(const char* what, const Body& body);
    bool setAside(std::string& aside);
    void report(const std::string& line);
    void writePart(Db& db, int code);

    GameState& state_;
    std::string path_;
    Console console_;
    bool failure_reported_ = false;
};

}  // namespace ostrel
