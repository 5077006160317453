#include "game/frame/save_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <utility>
#include <variant>

namespace ostrel {

namespace {

struct StoreError {
    int code;
    std::string message;
};

using Value = std::variant<int, std::string>;
using Row = std::vector<Value>;  // key columns first, then value columns

enum class Table {
    SOUND,
    STORY,
    GAME_STEP,
    KEY,
    NOTEBOOK,
    ITEM,
    SAVE,
    STEP,
    STAGE,
    BRIFHT,
    HOWTO,
    PANEL_POSI
};

struct TableSpec {
    Table id;
    const char* name;
    std::vector<const char*> keys;
    std::vector<const char*> values;
    bool text_value = false;  // only HOWTO.FLAG holds text
};

// In seeding order.
const std::vector<TableSpec>& tableSpecs() {
    static const std::vector<TableSpec> specs = {
        {Table::SOUND, "SOUND", {"ID"}, {"ON_OFF"}},
        {Table::STORY, "STORY", {"ID"}, {"FLAG"}},
        {Table::GAME_STEP, "GAME_STEP", {"ID"}, {"FLAG"}},
        {Table::KEY, "KEY", {"ID"}, {"FLAG"}},
        {Table::NOTEBOOK, "NOTEBOOK", {"ID"}, {"FLAG"}},
        {Table::ITEM, "ITEM", {"ID"}, {"FLAG"}},
        {Table::SAVE, "SAVE", {"ID"}, {"STAGE", "VIEW", "CHARA"}},
        {Table::STEP, "STEP", {"STAGE", "ID"}, {"FLAG"}},
        {Table::STAGE, "STAGE", {"ID"}, {"FLAG"}},
        {Table::BRIFHT, "BRIFHT", {"ID"}, {"FLAG"}},
        {Table::HOWTO, "HOWTO", {"ID"}, {"FLAG"}, true},
        {Table::PANEL_POSI, "PANEL_POSI", {"ID"}, {"POSI"}},
    };
    return specs;
}

const TableSpec& spec(Table t) {
    for (const TableSpec& s : tableSpecs())
        if (s.id == t) return s;
    throw std::logic_error("save store: unknown table");
}

std::string quoted(const char* name) { return std::string("\"") + name + "\""; }

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The rows a table holds after seeding. The sound switches are seeded on, or taken from `sound`.
std::vector<Row> seedRows(Table t, const GameState* sound = nullptr) {
    std::vector<Row> rows;
    auto zeros = [&rows](int first, int last) {
        for (int id = first; id <= last; ++id) rows.push_back({id, 0});
    };
    switch (t) {
        case Table::SOUND:
            rows = {{1, sound ? sound->BGM_flag : 1}, {2, sound ? sound->SE_flag : 1}};
            break;
        case Table::STORY:
            zeros(storyID_OP, storyID_ED4);
            break;
        case Table::GAME_STEP:
            zeros(1, 3);
            break;
        case Table::KEY:
            zeros(1, key_count);
            break;
        case Table::NOTEBOOK:
            zeros(1, notebook_count);
            break;
        case Table::ITEM:
            zeros(1, item_count);
            break;
        case Table::SAVE:
            rows = {{1, 0, 1, 1}};
            break;
        case Table::STEP:
            for (int room = 1; room <= stage_count; ++room)
                for (int k = 1; k <= step_count[room]; ++k) rows.push_back({room, k, 0});
            break;
        case Table::STAGE:
            zeros(1, stage_count);
            break;
        case Table::BRIFHT:
            for (int room = 1; room <= stage_count; ++room)
                rows.push_back({room, mas_brifhtLevel_stage[room]});
            break;
        case Table::HOWTO:
            rows = {{1, std::string("hall")}};
            break;
        case Table::PANEL_POSI:
            for (int tile = 1; tile <= panel_count; ++tile)
                rows.push_back({tile, kPanelStartPosi[tile]});
            break;
    }
    return rows;
}

int asInt(const Value& v) { return std::holds_alternative<int>(v) ? std::get<int>(v) : 0; }

// Puts one stored row into the state; rows outside the game's numbering are ignored.
void applyRow(GameState& s, Table t, const Row& r) {
    const int id = asInt(r[0]);
    auto put = [&](auto& table, int i, int v) {
        if (table.contains(i)) table[i] = v;
    };
    switch (t) {
        case Table::SOUND:
            if (id == 1) s.BGM_flag = asInt(r[1]);
            if (id == 2) s.SE_flag = asInt(r[1]);
            break;
        case Table::STORY:
            put(s.story_flag, id, asInt(r[1]));
            break;
        case Table::GAME_STEP:
            if (id == 3)
                s.game_step = asInt(r[1]);
            else
                put(s.brifhtLevel_hall, id, asInt(r[1]));
            break;
        case Table::KEY:
            put(s.key_flag, id, asInt(r[1]));
            break;
        case Table::NOTEBOOK:
            put(s.notebook_flag, id, asInt(r[1]));
            break;
        case Table::ITEM:
            put(s.item_flag, id, asInt(r[1]));
            break;
        case Table::SAVE:
            if (id == 1) {
                s.stage = asInt(r[1]);
                s.view = asInt(r[2]);
                s.chara_flag = asInt(r[3]);
            }
            break;
        case Table::STEP: {
            const int k = asInt(r[1]);
            if (RoomTable::contains(id) && k >= 1 && k <= step_count[id])
                s.step[id][k] = asInt(r[2]);
            break;
        }
        case Table::STAGE:
            put(s.stage_flag, id, asInt(r[1]));
            break;
        case Table::BRIFHT:
            put(s.brifhtLevel_stage, id, asInt(r[1]));
            break;
        case Table::HOWTO:
            s.howto_flag =
                std::holds_alternative<std::string>(r[1]) ? std::get<std::string>(r[1]) : "";
            break;
        case Table::PANEL_POSI:
            break;  // read by room 16 itself
    }
}

}  // namespace

// One open connection; closing it rolls back whatever was not committed.
class SaveStore::Db {
  public:
    explicit Db(const std::string& path) {
        const int rc = sqlite3_open_v2(path.c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            StoreError e{rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)};
            sqlite3_close_v2(db_);
            throw e;
        }
    }
    ~Db() {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Only for statements without values (the schema, transaction control).
    void exec(const std::string& sql) {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail();
    }
    [[noreturn]] void fail() { throw StoreError{sqlite3_errcode(db_), sqlite3_errmsg(db_)}; }
    sqlite3* handle() { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

namespace {

class Stmt {
  public:
    Stmt(SaveStore::Db& db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &s_, nullptr) != SQLITE_OK) db.fail();
    }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    // Runs the statement once with these values bound in order.
    void run(const Row& values) {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int at = static_cast<int>(i) + 1;
            const int rc = std::holds_alternative<int>(values[i])
                               ? sqlite3_bind_int(s_, at, std::get<int>(values[i]))
                               : sqlite3_bind_text(s_, at, std::get<std::string>(values[i]).c_str(),
                                                   -1, SQLITE_TRANSIENT);
            if (rc != SQLITE_OK) db_.fail();
        }
        while (step()) {
        }
    }
    // Advances to the next result row; false when done.
    bool step() {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        db_.fail();
    }
    Value column(int i, bool text) {
        if (!text) return sqlite3_column_int(s_, i);
        const unsigned char* t = sqlite3_column_text(s_, i);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    }

  private:
    SaveStore::Db& db_;
    sqlite3_stmt* s_ = nullptr;
};

std::string join(const std::vector<const char*>& cols, const char* sep, const char* suffix = "") {
    std::string out;
    for (std::size_t i = 0; i < cols.size(); ++i)
        out += (i ? sep : "") + std::string(cols[i]) + suffix;
    return out;
}

// UPDATE "T" SET v1 = ?, ... WHERE k1 = ? AND ...; bound with the values first, then the keys.
std::string updateSql(const char* table, const std::vector<const char*>& set,
                      const std::vector<const char*>& where) {
    return "UPDATE " + quoted(table) + " SET " + join(set, ", ", " = ?") + " WHERE " +
           join(where, " AND ", " = ?");
}

// Writes rows in the shape the table is seeded with (keys first) as updates of existing rows.
void updateRows(SaveStore::Db& db, Table t, const std::vector<Row>& rows) {
    const TableSpec& s = spec(t);
    Stmt st(db, updateSql(s.name, s.values, s.keys));
    for (const Row& r : rows) {
        Row bound(r.begin() + static_cast<std::ptrdiff_t>(s.keys.size()), r.end());
        bound.insert(bound.end(), r.begin(),
                     r.begin() + static_cast<std::ptrdiff_t>(s.keys.size()));
        st.run(bound);
    }
}

void updateOne(SaveStore::Db& db, Table t, const Row& row) { updateRows(db, t, {row}); }

void insertRows(SaveStore::Db& db, const TableSpec& s, const std::vector<Row>& rows) {
    std::vector<const char*> cols = s.keys;
    cols.insert(cols.end(), s.values.begin(), s.values.end());
    std::string marks;
    for (std::size_t i = 0; i < cols.size(); ++i) marks += i ? ", ?" : "?";
    Stmt st(db,
            "INSERT INTO " + quoted(s.name) + " (" + join(cols, ", ") + ") VALUES (" + marks + ")");
    for (const Row& r : rows) st.run(r);
}

std::vector<Row> readRows(SaveStore::Db& db, const TableSpec& s) {
    std::vector<const char*> cols = s.keys;
    cols.insert(cols.end(), s.values.begin(), s.values.end());
    Stmt st(db, "SELECT " + join(cols, ", ") + " FROM " + quoted(s.name));
    std::vector<Row> rows;
    while (st.step()) {
        Row r;
        for (std::size_t i = 0; i < cols.size(); ++i)
            r.push_back(st.column(static_cast<int>(i), s.text_value && i >= s.keys.size()));
        rows.push_back(std::move(r));
    }
    return rows;
}

// Creates the missing tables and seeds every table that has no row at all.
void createAndSeed(SaveStore::Db& db) {
    std::string schema;
    for (const TableSpec& s : tableSpecs()) {
        schema +=
            "CREATE TABLE IF NOT EXISTS " + quoted(s.name) + " (" + join(s.keys, ", ", " INTEGER");
        for (const char* v : s.values)
            schema += std::string(", ") + v + (s.text_value ? " TEXT" : " INTEGER");
        schema += ");";
    }
    db.exec(schema);
    for (const TableSpec& s : tableSpecs()) {
        Stmt count(db, "SELECT COUNT(*) FROM " + quoted(s.name));
        if (count.step() && asInt(count.column(0, false)) == 0) insertRows(db, s, seedRows(s.id));
    }
}

}  // namespace

SaveStore::SaveStore(GameState& state, std::string db_path, Console console)
    : state_(state), path_(std::move(db_path)), console_(std::move(console)) {}

void SaveStore::report(const std::string& line) {
    if (failure_reported_) return;
    failure_reported_ = true;
    if (console_) console_(line);
}

bool SaveStore::setAside(std::string& aside) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int n = 1;; ++n) {
        aside = path_ + ".damaged-" + std::to_string(n);
        if (!fs::exists(aside, ec) && !fs::exists(aside + "-journal", ec)) break;
    }
    fs::rename(path_, aside, ec);
    if (ec) return false;
    // A journal left by the damaged file must not be played back into the fresh one.
    if (fs::exists(path_ + "-journal", ec)) fs::rename(path_ + "-journal", aside + "-journal", ec);
    return true;
}

bool SaveStore::call(const char* what, const Body& body) {
    auto attempt = [this](const Body& b) -> std::optional<StoreError> {
        try {
            Db db(path_);
            db.exec("BEGIN");
            b(db);
            db.exec("COMMIT");
            return std::nullopt;
        } catch (const StoreError& e) {
            return e;
        }
    };
    std::optional<StoreError> err = attempt(body);
    if (err && isDamage(err->code)) {
        std::string aside;
        if (!setAside(aside)) {
            report("save store: " + path_ + " is damaged (" + err->message +
                   ") and cannot be moved aside; " + "play goes on with the state in memory");
            return false;
        }
        if (console_)
            console_("save store: " + path_ + " is damaged (" + err->message + "); kept as " +
                     aside + ", a fresh store takes its place");
        err = attempt([&body](Db& db) {
            createAndSeed(db);
            body(db);
        });
    }
    if (err) {
        report("save store: " + std::string(what) + " failed: " + err->message + " (" + path_ +
               "); " + "play goes on with the state in memory");
        return false;
    }
    failure_reported_ = false;
    return true;
}

bool SaveStore::open() { return call("open", createAndSeed); }

void SaveStore::writePart(Db& db, int code) {
    GameState& s = state_;
    auto flags = [&db](Table t, const auto& table, int first, int last) {
        std::vector<Row> rows;
        for (int i = first; i <= last; ++i) rows.push_back({i, table[i]});
        updateRows(db, t, rows);
    };
    switch (code) {
        case 0:
            Stmt(db, updateSql("SAVE", {"STAGE", "CHARA"}, {"ID"})).run({s.stage, s.chara_flag, 1});
            break;
        case 1:
            Stmt(db, updateSql("SAVE", {"VIEW"}, {"ID"})).run({s.view, 1});
            break;
        case 2:
            flags(Table::ITEM, s.item_flag, 1, item_count);
            break;
        case 3:
            flags(Table::NOTEBOOK, s.notebook_flag, 1, notebook_count);
            break;
        case 4:
            flags(Table::KEY, s.key_flag, 1, key_count);
            break;
        case 5:
            updateRows(db, Table::GAME_STEP,
                       {{1, s.brifhtLevel_hall[1]}, {2, s.brifhtLevel_hall[2]}, {3, s.game_step}});
            break;
        case 6:
            updateRows(db, Table::SOUND, {{1, s.BGM_flag}, {2, s.SE_flag}});
            break;
        case 7: {
            std::vector<Row> rows;
            for (int room = 1; room <= stage_count; ++room)
                for (int k = 1; k <= step_count[room]; ++k)
                    rows.push_back({room, k, s.step[room][k]});
            updateRows(db, Table::STEP, rows);
            break;
        }
        case 8:
            if (RoomTable::contains(s.stage))
                updateOne(db, Table::BRIFHT, {s.stage, s.brifhtLevel_stage[s.stage]});
            break;
        case 9:
            updateOne(db, Table::HOWTO, {1, s.howto_flag});
            break;
        default:
            break;
    }
}

bool SaveStore::SAVE_EVENT(const std::vector<int>& parts) {
    if (console_) console_("SAVE_EVENT");
    return call("SAVE_EVENT", [&](Db& db) {
        for (int code : parts) writePart(db, code);
    });
}

bool SaveStore::SAVE_STEP(int k) {
    if (console_) console_("SAVE_STEP");
    const int room = state_.stage;
    // Only a room's own counters have rows; anything else matches no row and writes nothing.
    if (!RoomTable::contains(room) || k < 1 || k > step_count[room]) return true;
    return call("SAVE_STEP", [&](Db& db) {
        updateOne(db, Table::STEP, {room, k, state_.step[room][k]});
    });
}

void SaveStore::LOAD_EVENT() {
    if (console_) console_("LOAD_EVENT");
    const bool reload = state_.now_loading_flag == 1;
    state_.now_loading_flag = 0;
    GameState s = state_;
    const bool read = call("LOAD_EVENT", [&s](Db& db) {
        for (const TableSpec& t : tableSpecs())
            for (const Row& r : readRows(db, t)) applyRow(s, t.id, r);
    });
    if (!read) {
        // Nothing could be read: play on as a new game; a reload keeps the switches the player set.
        s = state_;
        for (const TableSpec& t : tableSpecs())
            for (const Row& r : seedRows(t.id, reload ? &state_ : nullptr)) applyRow(s, t.id, r);
    }
    state_ = s;

    // Repairs of events that a restart cannot resume half-way (memory only).
    if (s.game_step < 3 && (s.key_flag[keyID_warehouse] == 1 || s.key_flag[keyID_piano] == 1)) {
        state_.key_flag[keyID_warehouse] = 0;
        state_.key_flag[keyID_piano] = 0;
    } else if (s.game_step <= 4) {
        state_.brifhtLevel_stage[5] = 1;
        state_.chara_flag = 1;
        state_.notebook_flag[8] = 0;
        if (state_.item_flag[1] == 3) state_.item_flag[1] = 1;
        state_.step[5][3] = 0;
    }
    state_.step[16][3] = 0;
    if (state_.brifhtLevel_stage[16] == 2) state_.brifhtLevel_stage[16] = 1;

    state_.now_loading_flag = 1;

    if (state_.brifhtLevel_hall[1] == 0 && state_.stage == 0) {
        state_.stage = 1;
        SAVE_EVENT({0});
    }
}

bool SaveStore::DELETE_DATA() {
    state_.itemSelect_flag = 0;
    return call("DELETE_DATA", [this](Db& db) {
        for (const TableSpec& t : tableSpecs()) updateRows(db, t.id, seedRows(t.id, &state_));
    });
}

bool SaveStore::saveItemState(int item) {
    if (!state_.item_flag.contains(item)) return false;
    return call("ITEM", [&](Db& db) {
        updateOne(db, Table::ITEM, {item, state_.item_flag[item]});
    });
}

bool SaveStore::saveMemoFiled(int memo) {
    if (!state_.notebook_flag.contains(memo)) return false;
    return call("NOTEBOOK", [&](Db& db) { updateOne(db, Table::NOTEBOOK, {memo, 1}); });
}

bool SaveStore::saveStorySeen(int story, int room_entered) {
    if (!state_.story_flag.contains(story)) return false;
    if (room_entered != 0 && !RoomTable::contains(room_entered)) return false;
    return call("STORY", [&](Db& db) {
        updateOne(db, Table::STORY, {story, 1});
        if (room_entered != 0) updateOne(db, Table::STAGE, {room_entered, 1});
    });
}

bool SaveStore::saveStageEntered(int room) {
    if (!RoomTable::contains(room)) return false;
    return call("STAGE", [&](Db& db) { updateOne(db, Table::STAGE, {room, 1}); });
}

bool SaveStore::saveItemAndStep(int item, int k) {
    const int room = state_.stage;
    if (!state_.item_flag.contains(item) || !RoomTable::contains(room) || k < 1 ||
        k > step_count[room])
        return false;
    return call("ITEM and STEP", [&](Db& db) {
        updateOne(db, Table::ITEM, {item, state_.item_flag[item]});
        updateOne(db, Table::STEP, {room, k, state_.step[room][k]});
    });
}

bool SaveStore::saveGearTakenBack(int gear, int slot) {
    if ((gear != 11 && gear != 12) || (slot != 1 && slot != 2)) return false;
    return call("gear taken back", [&](Db& db) {
        updateOne(db, Table::ITEM, {gear, 1});
        updateOne(db, Table::STEP, {9, 3 + slot, 0});
    });
}

bool SaveStore::saveSoundRows() {
    return call("SOUND", [this](Db& db) {
        db.exec("DELETE FROM \"SOUND\"");
        insertRows(db, spec(Table::SOUND), seedRows(Table::SOUND, &state_));
    });
}

PanelPositions SaveStore::loadPanelPositions() {
    PanelPositions read = kPanelStartPosi;
    const bool ok = call("PANEL_POSI", [&read](Db& db) {
        for (const Row& r : readRows(db, spec(Table::PANEL_POSI)))
            if (read.contains(asInt(r[0]))) read[asInt(r[0])] = asInt(r[1]);
    });
    return ok ? read : kPanelStartPosi;
}

bool SaveStore::savePanelMove(int tile, int tile_cell, int gap_cell) {
    if (!PanelPositions::contains(tile) || !PanelPositions::contains(tile_cell) ||
        !PanelPositions::contains(gap_cell))
        return false;
    return call("PANEL_POSI", [&](Db& db) {
        updateRows(db, Table::PANEL_POSI, {{tile, tile_cell}, {13, gap_cell}});
    });
}

bool SaveStore::resetPanelPositions() {
    return call("PANEL_POSI",
                [](Db& db) { updateRows(db, Table::PANEL_POSI, seedRows(Table::PANEL_POSI)); });
}

}  // namespace ostrel
