#include "game/frame/save_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <variant>

namespace ostrel {

namespace {

struct StoreError {
    int code;
    std::string message;
};

// A stored value of an integer column that no int holds: text, NULL, a blob, a real, or an
// integer wider than 32 bits. Only loads meet one.
struct Odd {
    std::optional<std::int64_t> integer;  // the value, when it is an integer
    std::string shown;                    // as SQL writes it: 4294967297, 'six', NULL, x'00'
};

using Value = std::variant<int, std::string, Odd>;
using Row = std::vector<Value>;  // key columns first, then value columns

// The fields of a state being loaded that took an odd value, with what was stored.
using Oddities = std::map<const int*, Odd>;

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

// The shared shapes of the bindings below.
template <class Flags>
std::vector<Row> flagRows(const Flags& table, int first, int last) {
    std::vector<Row> rows;
    for (int id = first; id <= last; ++id) rows.push_back({id, table[id]});
    return rows;
}

int asInt(const Value& v) { return std::holds_alternative<int>(v) ? std::get<int>(v) : 0; }

// A row's key: an odd one is no number the game uses, so the row is ignored.
int key(const Value& v) { return std::holds_alternative<int>(v) ? std::get<int>(v) : INT_MIN; }

// A stored value put into a field. An odd one leaves a value outside every range (the end of
// the int range it lies beyond; the bottom for what is no integer), and is noted for the check.
void put(int& field, const Value& v, Oddities& odd) {
    if (const Odd* o = std::get_if<Odd>(&v)) {
        field = o->integer && *o->integer > 0 ? INT_MAX : INT_MIN;
        odd[&field] = *o;
        return;
    }
    field = asInt(v);
    odd.erase(&field);
}

// Rows outside the game's numbering are ignored.
template <class Flags>
void putFlag(Flags& table, const Row& r, Oddities& odd) {
    if (const int id = key(r[0]); table.contains(id)) put(table[id], r[1], odd);
}

// One table and its binding to the state: `rows` gives the rows that hold a state (in seeding
// order), `apply` puts one stored row back into a state. Seeding, loading and writing all go
// through these two.
struct TableSpec {
    Table id;
    const char* name;
    std::vector<const char*> keys;
    std::vector<const char*> values;
    std::vector<Row> (*rows)(const GameState&);
    void (*apply)(GameState&, const Row&, Oddities&);
    bool text_value = false;  // only HOWTO.FLAG holds text
};

// In seeding order.
const std::vector<TableSpec>& tableSpecs() {
    static const std::vector<TableSpec> specs = {
        {Table::SOUND,
         "SOUND",
         {"ID"},
         {"ON_OFF"},
         [](const GameState& s) -> std::vector<Row> {
             return {{1, s.BGM_flag}, {2, s.SE_flag}};
         },
         [](GameState& s, const Row& r, Oddities& o) {
             if (key(r[0]) == 1) put(s.BGM_flag, r[1], o);
             if (key(r[0]) == 2) put(s.SE_flag, r[1], o);
         }},
        {Table::STORY,
         "STORY",
         {"ID"},
         {"FLAG"},
         [](const GameState& s) { return flagRows(s.story_flag, storyID_OP, storyID_ED4); },
         [](GameState& s, const Row& r, Oddities& o) { putFlag(s.story_flag, r, o); }},
        {Table::GAME_STEP,
         "GAME_STEP",
         {"ID"},
         {"FLAG"},
         [](const GameState& s) -> std::vector<Row> {
             return {{1, s.brifhtLevel_hall[1]}, {2, s.brifhtLevel_hall[2]}, {3, s.game_step}};
         },
         [](GameState& s, const Row& r, Oddities& o) {
             if (key(r[0]) == 3)
                 put(s.game_step, r[1], o);
             else
                 putFlag(s.brifhtLevel_hall, r, o);
         }},
        {Table::KEY,
         "KEY",
         {"ID"},
         {"FLAG"},
         [](const GameState& s) { return flagRows(s.key_flag, 1, key_count); },
         [](GameState& s, const Row& r, Oddities& o) { putFlag(s.key_flag, r, o); }},
        {Table::NOTEBOOK,
         "NOTEBOOK",
         {"ID"},
         {"FLAG"},
         [](const GameState& s) { return flagRows(s.notebook_flag, 1, notebook_count); },
         [](GameState& s, const Row& r, Oddities& o) { putFlag(s.notebook_flag, r, o); }},
        {Table::ITEM,
         "ITEM",
         {"ID"},
         {"FLAG"},
         [](const GameState& s) { return flagRows(s.item_flag, 1, item_count); },
         [](GameState& s, const Row& r, Oddities& o) { putFlag(s.item_flag, r, o); }},
        {Table::SAVE,
         "SAVE",
         {"ID"},
         {"STAGE", "VIEW", "CHARA"},
         [](const GameState& s) -> std::vector<Row> {
             return {{1, s.stage, s.view, s.chara_flag}};
         },
         [](GameState& s, const Row& r, Oddities& o) {
             if (key(r[0]) != 1) return;
             put(s.stage, r[1], o);
             put(s.view, r[2], o);
             put(s.chara_flag, r[3], o);
         }},
        {Table::STEP,
         "STEP",
         {"STAGE", "ID"},
         {"FLAG"},
         [](const GameState& s) {
             std::vector<Row> rows;
             for (int room = 1; room <= stage_count; ++room)
                 for (int k = 1; k <= step_count[room]; ++k)
                     rows.push_back({room, k, s.step[room][k]});
             return rows;
         },
         [](GameState& s, const Row& r, Oddities& o) {
             const int room = key(r[0]);
             const int k = key(r[1]);
             if (RoomTable::contains(room) && k >= 1 && k <= step_count[room])
                 put(s.step[room][k], r[2], o);
         }},
        {Table::STAGE,
         "STAGE",
         {"ID"},
         {"FLAG"},
         [](const GameState& s) { return flagRows(s.stage_flag, 1, stage_count); },
         [](GameState& s, const Row& r, Oddities& o) { putFlag(s.stage_flag, r, o); }},
        {Table::BRIFHT,
         "BRIFHT",
         {"ID"},
         {"FLAG"},
         [](const GameState& s) { return flagRows(s.brifhtLevel_stage, 1, stage_count); },
         [](GameState& s, const Row& r, Oddities& o) { putFlag(s.brifhtLevel_stage, r, o); }},
        {Table::HOWTO,
         "HOWTO",
         {"ID"},
         {"FLAG"},
         [](const GameState& s) -> std::vector<Row> {
             return {{1, s.howto_flag}};
         },
         [](GameState& s, const Row& r, Oddities&) {
             s.howto_flag =
                 std::holds_alternative<std::string>(r[1]) ? std::get<std::string>(r[1]) : "";
         },
         true},
        {Table::PANEL_POSI,
         "PANEL_POSI",
         {"ID"},
         {"POSI"},
         [](const GameState& s) { return flagRows(s.panel_posi, 1, panel_count); },
         [](GameState& s, const Row& r, Oddities& o) { putFlag(s.panel_posi, r, o); }},
    };
    return specs;
}

const TableSpec& spec(Table t) {
    for (const TableSpec& s : tableSpecs())
        if (s.id == t) return s;
    throw std::logic_error("save store: unknown table");
}

std::vector<Row> stateRows(Table t, const GameState& s) { return spec(t).rows(s); }

std::string quoted(const char* name) { return std::string("\"") + name + "\""; }

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A state holding the first-start values of every table; the sound switches are on, or taken
// from `sound`.
GameState firstStart(const GameState* sound = nullptr) {
    GameState g;
    g.BGM_flag = sound ? sound->BGM_flag : 1;
    g.SE_flag = sound ? sound->SE_flag : 1;
    g.stage = 0;
    g.view = 1;
    g.chara_flag = 1;
    g.brifhtLevel_stage = mas_brifhtLevel_stage;
    g.howto_flag = "hall";
    g.panel_posi = kPanelStartPosi;
    return g;
}

std::vector<Row> seedRows(Table t, const GameState* sound = nullptr) {
    return stateRows(t, firstStart(sound));
}

// The path as a file: URI with every character but letters, digits and "-._~/" escaped. A
// SQLite built to read names as URIs (as system builds are) would otherwise take a path that
// begins with "file:" as one, with its "?mode=..." options.
std::string fileUri(const std::string& path) {
    std::string uri = path.rfind('/', 0) == 0 ? "file://" : "file:";
    for (const char ch : path) {
        const auto u = static_cast<unsigned char>(ch);
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                           (ch >= '0' && ch <= '9') ||
                           std::string_view("-._~/").find(ch) != std::string_view::npos;
        if (plain) {
            uri += ch;
        } else {
            static const char* digits = "0123456789ABCDEF";
            uri += '%';
            uri += digits[u >> 4];
            uri += digits[u & 15];
        }
    }
    return uri;
}

}  // namespace

// One open connection; closing it rolls back whatever was not committed.
class SaveStore::Db {
  public:
    Db(const std::string& path, const FaultHook* fault) : fault_(fault) {
        const int rc =
            sqlite3_open_v2(fileUri(path).c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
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
        check(sql);
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail();
    }
    // An injected fault stands for the statement failing.
    void check(const std::string& sql) {
        if (!fault_ || !*fault_) return;
        if (const int rc = (*fault_)(sql); rc != SQLITE_OK)
            throw StoreError{rc, sqlite3_errstr(rc)};
    }
    [[noreturn]] void fail() {
        throw StoreError{sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)};
    }
    sqlite3* handle() { return db_; }

  private:
    sqlite3* db_ = nullptr;
    const FaultHook* fault_;
};

namespace {

// A value that is no integer, as SQL would write it (long ones cut short).
std::string literal(sqlite3_stmt* st, int i) {
    constexpr std::size_t kShown = 24;
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_NULL:
            return "NULL";
        case SQLITE_BLOB: {
            const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(st, i));
            const std::size_t n = static_cast<std::size_t>(sqlite3_column_bytes(st, i));
            std::string hex;
            for (std::size_t k = 0; k < n && k < kShown / 2; ++k) {
                static const char* digits = "0123456789abcdef";
                hex += digits[b[k] >> 4];
                hex += digits[b[k] & 15];
            }
            return "x'" + hex + (n > kShown / 2 ? "...'" : "'");
        }
        case SQLITE_FLOAT:
            return reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        default: {
            std::string t(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                          static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
            const bool cut = t.size() > kShown;
            if (cut) t.resize(kShown);
            std::string q;
            for (char ch : t) q += ch == '\'' ? "''" : std::string(1, ch);
            return "'" + q + (cut ? "...'" : "'");
        }
    }
}

class Stmt {
  public:
    Stmt(SaveStore::Db& db, const std::string& sql) : db_(db), sql_(sql) {
        if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &s_, nullptr) != SQLITE_OK) db.fail();
    }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    // Runs the statement once with these values bound in order.
    void run(const Row& values) {
        db_.check(sql_);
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
        if (text) {
            const unsigned char* t = sqlite3_column_text(s_, i);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        }
        if (sqlite3_column_type(s_, i) == SQLITE_INTEGER) {
            const std::int64_t v = sqlite3_column_int64(s_, i);
            if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
            return Odd{v, std::to_string(v)};
        }
        return Odd{std::nullopt, literal(s_, i)};
    }

  private:
    SaveStore::Db& db_;
    std::string sql_;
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

void insertRows(SaveStore::Db& db, const TableSpec& s, const std::vector<Row>& rows) {
    std::vector<const char*> cols = s.keys;
    cols.insert(cols.end(), s.values.begin(), s.values.end());
    std::string marks;
    for (std::size_t i = 0; i < cols.size(); ++i) marks += i ? ", ?" : "?";
    Stmt st(db,
            "INSERT INTO " + quoted(s.name) + " (" + join(cols, ", ") + ") VALUES (" + marks + ")");
    for (const Row& r : rows) st.run(r);
}

// Writes rows in the shape the table is seeded with (keys first) as updates of existing rows;
// a row the table lost is inserted, so that a write always lands.
void updateRows(SaveStore::Db& db, Table t, const std::vector<Row>& rows) {
    const TableSpec& s = spec(t);
    Stmt st(db, updateSql(s.name, s.values, s.keys));
    std::vector<Row> lost;
    for (const Row& r : rows) {
        Row bound(r.begin() + static_cast<std::ptrdiff_t>(s.keys.size()), r.end());
        bound.insert(bound.end(), r.begin(),
                     r.begin() + static_cast<std::ptrdiff_t>(s.keys.size()));
        st.run(bound);
        if (sqlite3_changes(db.handle()) == 0) lost.push_back(r);
    }
    if (!lost.empty()) insertRows(db, s, lost);
}

void updateOne(SaveStore::Db& db, Table t, const Row& row) { updateRows(db, t, {row}); }

std::vector<Row> readRows(SaveStore::Db& db, const TableSpec& s) {
    std::vector<const char*> cols = s.keys;
    cols.insert(cols.end(), s.values.begin(), s.values.end());
    const std::string sql = "SELECT " + join(cols, ", ") + " FROM " + quoted(s.name);
    db.check(sql);
    Stmt st(db, sql);
    std::vector<Row> rows;
    while (st.step()) {
        Row r;
        for (std::size_t i = 0; i < cols.size(); ++i)
            r.push_back(st.column(static_cast<int>(i), s.text_value && i >= s.keys.size()));
        rows.push_back(std::move(r));
    }
    return rows;
}

// The store's format number, kept in PRAGMA user_version.
int formatOf(SaveStore::Db& db) {
    Stmt version(db, "PRAGMA user_version");
    return version.step() ? asInt(version.column(0, false)) : 0;
}

// The names of the tables the file holds (SQLite's own left out).
std::vector<std::string> tablesIn(SaveStore::Db& db) {
    Stmt st(db,
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
            "ESCAPE '\\'");
    std::vector<std::string> names;
    while (st.step()) names.push_back(std::get<std::string>(st.column(0, true)));
    return names;
}

bool ours(const std::string& name) {
    const auto& specs = tableSpecs();
    return std::any_of(specs.begin(), specs.end(),
                       [&](const TableSpec& s) { return name == s.name; });
}

// Whether the store is one this build may read and write, before anything is read or written:
// - a file with tables but none of the store's belongs to something else and is left as it is;
// - a store of a later format is left as it is: this build would write rows a later one reads
//   differently (a store without a number, 0, was written in format 1 before it was numbered);
// - a file that fails SQLite's quick check is damage: rows from a malformed page may read as
//   plausible values.
void checkStore(SaveStore::Db& db) {
    const std::vector<std::string> tables = tablesIn(db);
    if (!tables.empty() && std::none_of(tables.begin(), tables.end(), ours))
        throw StoreError{SQLITE_ERROR, "the file holds other tables and none of the store's"};
    if (const int format = formatOf(db); format > SaveStore::kFormat)
        throw StoreError{SQLITE_ERROR, "the store's format " + std::to_string(format) +
                                           " is newer than this build's (" +
                                           std::to_string(SaveStore::kFormat) + ")"};
    Stmt check(db, "PRAGMA quick_check");
    std::string found;
    while (check.step()) {
        std::istringstream lines(std::get<std::string>(check.column(0, true)));
        for (std::string line; std::getline(lines, line);)
            if (line != "ok" && line.rfind("*** ", 0) != 0)
                found += (found.empty() ? "" : "; ") + line;
    }
    if (found.size() > 160) found = found.substr(0, 160) + "...";
    if (!found.empty()) throw StoreError{SQLITE_CORRUPT, "the file is malformed: " + found};
}

// Creates the missing tables and seeds every table that has no row at all.
void createAndSeed(SaveStore::Db& db) {
    checkStore(db);
    const int format = formatOf(db);
    std::string schema;
    for (const TableSpec& s : tableSpecs()) {
        schema +=
            "CREATE TABLE IF NOT EXISTS " + quoted(s.name) + " (" + join(s.keys, ", ", " INTEGER");
        for (const char* v : s.values)
            schema += std::string(", ") + v + (s.text_value ? " TEXT" : " INTEGER");
        schema += ");";
    }
    db.exec(schema);
    if (format < SaveStore::kFormat)
        db.exec("PRAGMA user_version = " + std::to_string(SaveStore::kFormat));
    for (const TableSpec& s : tableSpecs()) {
        Stmt count(db, "SELECT COUNT(*) FROM " + quoted(s.name));
        if (count.step() && asInt(count.column(0, false)) == 0) insertRows(db, s, seedRows(s.id));
    }
}

}  // namespace

struct SaveStore::Failure {
    std::string what;
    StoreError error;
    bool from_memory = true;  // the failed call wrote only what the state in memory holds
};

SaveStore::SaveStore(GameState& state, std::string db_path, Console console)
    : state_(state), path_(std::move(db_path)), console_(std::move(console)) {}
SaveStore::~SaveStore() = default;
SaveStore::SaveStore(SaveStore&&) noexcept = default;

void SaveStore::setFaultHook(FaultHook hook) { fault_ = std::move(hook); }

std::unique_ptr<SaveStore::Db> SaveStore::connect() { return std::make_unique<Db>(path_, &fault_); }

void SaveStore::failureRunBegins(const std::string& line) {
    if (failing_ || quiet_) return;
    failing_ = true;
    if (console_) console_(line);
}

void SaveStore::failureRunEnds() {
    if (!failing_) return;
    failing_ = false;
    if (console_) console_("save store: " + path_ + " is written again; progress is saved");
}

namespace {
bool setAside(const std::string& path, std::string& aside) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int n = 1;; ++n) {
        aside = path + ".damaged-" + std::to_string(n);
        if (!fs::exists(aside, ec) && !fs::exists(aside + "-journal", ec)) break;
    }
    fs::rename(path, aside, ec);
    if (ec) return false;
    // A journal left by the damaged file must not be played back into the fresh one.
    if (fs::exists(path + "-journal", ec)) fs::rename(path + "-journal", aside + "-journal", ec);
    return true;
}
}  // namespace

// Whether the file has lost some of the store's tables since they were made (removed, emptied
// or replaced while the game runs); false when that cannot be told.
bool SaveStore::lostTables() {
    try {
        std::unique_ptr<Db> db = connect();
        const std::vector<std::string> tables = tablesIn(*db);
        const auto& specs = tableSpecs();
        return std::any_of(specs.begin(), specs.end(), [&](const TableSpec& s) {
            return std::find(tables.begin(), tables.end(), s.name) == tables.end();
        });
    } catch (const StoreError&) {
        return false;
    }
}

// A damaged file goes aside; a file that lost tables is kept in place. Either way the store is
// made and seeded afresh and, once a game is loaded, takes the whole state in memory.
bool SaveStore::recover(const Failure& f) {
    if (isDamage(f.error.code)) {
        std::string aside;
        if (!setAside(path_, aside)) {
            failureRunBegins("save store: " + path_ + " is damaged (" + f.error.message +
                             ") and cannot be moved aside; play goes on with the state in memory");
            return false;
        }
        if (console_)
            console_("save store: " + path_ + " is damaged (" + f.error.message + "); kept as " +
                     aside + ", a fresh store takes its place");
    } else if (console_) {
        console_("save store: " + path_ + " has lost its tables (" + f.error.message +
                 "); a fresh store takes their place");
    }
    try {
        std::unique_ptr<Db> db = connect();
        db->exec("BEGIN");
        createAndSeed(*db);
        if (loaded_) writeWhole(*db);
        db->exec("COMMIT");
    } catch (const StoreError& e) {
        failureRunBegins("save store: " + f.what + " failed: " + e.message + " (" + path_ +
                         "); play goes on with the state in memory");
        return false;
    }
    return true;
}

void SaveStore::beginEvent() { ++depth_; }

void SaveStore::endEvent() {
    if (depth_ == 0) return;
    if (--depth_ == 0) finishTransaction();
}

bool SaveStore::commitNow() { return finishTransaction(); }

// Ends the current event's transaction: commits it, or deals with the failure it met.
bool SaveStore::finishTransaction() {
    if (!failed_ && tx_) {
        try {
            if (behind_) writeWhole(*tx_);
            tx_->exec("COMMIT");
        } catch (const StoreError& e) {
            failed_ = std::make_unique<Failure>(Failure{"COMMIT", e});
        }
    }
    const bool wrote = tx_ != nullptr;
    tx_.reset();  // rolls back what was not committed
    std::unique_ptr<Failure> f = std::move(failed_);
    if (!f) {
        if (wrote) {
            behind_ = false;
            failureRunEnds();
        }
        return true;
    }
    // Tables lost in play (the file removed or emptied) are damage found in play too.
    const bool lost = (f->error.code & 0xff) == SQLITE_ERROR && loaded_ && lostTables();
    if (isDamage(f->error.code) || lost) {
        if (recover(*f)) {
            behind_ = false;
            failureRunEnds();
            // The fresh store holds what memory holds, which includes the call's change unless
            // the call wrote something memory does not hold.
            return f->from_memory;
        }
    } else {
        failureRunBegins("save store: " + f->what + " failed: " + f->error.message + " (" + path_ +
                         "); play goes on with the state in memory");
    }
    behind_ = true;
    return false;
}

bool SaveStore::write(const char* what, const Body& body, bool from_memory) {
    if (writes_off_) return false;
    if (depth_ == 0) {  // a call of its own: its own transaction
        ++depth_;
        write(what, body, from_memory);
        --depth_;
        return finishTransaction();
    }
    if (failed_) return false;  // the rest of a failed event writes nothing
    try {
        if (!tx_) {
            tx_ = connect();
            tx_->exec("BEGIN");
        }
        body(*tx_);
        return true;
    } catch (const StoreError& e) {
        tx_.reset();
        failed_ = std::make_unique<Failure>(Failure{what, e, from_memory});
        return false;
    }
}

// Reads in a connection of its own, after what the event wrote so far has been committed.
// Gives the failure's text, or nothing when the read succeeded.
std::optional<std::string> SaveStore::read(const char* what, const Body& body) {
    commitNow();
    auto attempt = [&]() -> std::optional<StoreError> {
        try {
            std::unique_ptr<Db> db = connect();
            db->exec("BEGIN");
            body(*db);
            return std::nullopt;
        } catch (const StoreError& e) {
            return e;
        }
    };
    std::optional<StoreError> err = attempt();
    if (err && isDamage(err->code) && recover(Failure{what, *err})) err = attempt();
    if (err) return what + std::string(" failed: ") + err->message;
    return std::nullopt;
}

bool SaveStore::open() {
    // A failure here is told by the load that follows, which reads the same file.
    quiet_ = true;
    const bool ok = write("open", createAndSeed);
    quiet_ = false;
    return ok;
}

namespace {
// The parts that write every row of one table from the state.
std::optional<Table> wholeTable(SavePart part) {
    switch (part) {
        case SavePart::Items:
            return Table::ITEM;
        case SavePart::Notebook:
            return Table::NOTEBOOK;
        case SavePart::Keys:
            return Table::KEY;
        case SavePart::HallLightsAndStory:
            return Table::GAME_STEP;
        case SavePart::SoundSwitches:
            return Table::SOUND;
        case SavePart::StepCounters:
            return Table::STEP;
        case SavePart::HowtoPicture:
            return Table::HOWTO;
        default:
            return std::nullopt;
    }
}
}  // namespace

void SaveStore::writePart(Db& db, SavePart part) {
    GameState& s = state_;
    if (const std::optional<Table> t = wholeTable(part)) {
        updateRows(db, *t, stateRows(*t, s));
        return;
    }
    // Some columns of the SAVE row; a lost row is inserted whole, from memory.
    auto saveRow = [&](const std::vector<const char*>& cols, Row values) {
        values.push_back(1);
        Stmt(db, updateSql("SAVE", cols, {"ID"})).run(values);
        if (sqlite3_changes(db.handle()) == 0)
            insertRows(db, spec(Table::SAVE), stateRows(Table::SAVE, s));
    };
    switch (part) {
        case SavePart::RoomAndForm:
            saveRow({"STAGE", "CHARA"}, {s.stage, s.chara_flag});
            break;
        case SavePart::View:
            saveRow({"VIEW"}, {s.view});
            break;
        case SavePart::RoomLight:
            if (RoomTable::contains(s.stage))
                updateOne(db, Table::BRIFHT, {s.stage, s.brifhtLevel_stage[s.stage]});
            break;
        default:  // a value that names no part
            break;
    }
}

// Every table rewritten from memory, missing rows included.
void SaveStore::writeWhole(Db& db) {
    for (const TableSpec& t : tableSpecs()) {
        db.exec("DELETE FROM " + quoted(t.name));
        insertRows(db, t, stateRows(t.id, state_));
    }
}

bool SaveStore::SAVE_EVENT(const SaveParts& parts) {
    if (console_) console_("SAVE_EVENT");
    return write("SAVE_EVENT", [&](Db& db) {
        for (SavePart part : parts) writePart(db, part);
    });
}

bool SaveStore::SAVE_STEP(int k) {
    if (console_) console_("SAVE_STEP");
    const int room = state_.stage;
    // Only a room's own counters have rows; anything else matches no row and writes nothing.
    if (!RoomTable::contains(room) || k < 1 || k > step_count[room]) return true;
    return write("SAVE_STEP", [&](Db& db) {
        updateOne(db, Table::STEP, {room, k, state_.step[room][k]});
    });
}

namespace {
int nearest(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

bool isPermutation(const PanelPositions& p) {
    std::array<bool, panel_count + 1> seen{};
    for (int tile = 1; tile <= panel_count; ++tile) {
        const int cell = p[tile];
        if (!PanelPositions::contains(cell) || seen[static_cast<std::size_t>(cell)]) return false;
        seen[static_cast<std::size_t>(cell)] = true;
    }
    return true;
}

// Every stored value brought into its range; each repair is told on the console, naming the
// value as stored. A value that is no integer goes to the bottom of its range.
void checkRanges(GameState& s, const Oddities& odd, const SaveStore::Console& console) {
    auto told = [&console](const std::string& what) {
        if (console) console("LOAD_EVENT: " + what);
    };
    auto shown = [&odd](const int& v) {
        const auto o = odd.find(&v);
        return o != odd.end() ? o->second.shown : std::to_string(v);
    };
    auto clamp = [&](int& v, int lo, int hi, const std::string& name) {
        const auto o = odd.find(&v);
        const int to = o == odd.end() ? nearest(v, lo, hi) : v == INT_MAX ? hi : lo;
        if (to == v) return;
        told(name + " " + shown(v) + " is out of range, set to " + std::to_string(to));
        v = to;
    };
    const bool hall = s.stage == 0;
    const bool room_view =
        RoomTable::contains(s.stage) && s.view >= 1 && s.view <= room_view_total[s.stage];
    if (!hall && !room_view) {
        told("stage " + shown(s.stage) + " view " + shown(s.view) +
             " is no room view; resuming in the hall");
        s.stage = 0;
        s.view = 1;
    }
    if (odd.count(&s.view)) clamp(s.view, 1, 1, "view");  // the hall's, when it is no number
    if (s.chara_flag != 1 && s.chara_flag != 2) {
        const int to = s.chara_flag == 3 || s.chara_flag == 4 ? settledForm(s.chara_flag) : 1;
        told("form " + shown(s.chara_flag) + " settled to " + std::to_string(to));
        s.chara_flag = to;
    }
    clamp(s.game_step, 0, 9, "game_step");
    clamp(s.BGM_flag, 0, 1, "music switch");
    clamp(s.SE_flag, 0, 1, "effect switch");
    for (int i = 1; i <= item_count; ++i) clamp(s.item_flag[i], 0, 3, "item " + std::to_string(i));
    for (int i = 1; i <= key_count; ++i) clamp(s.key_flag[i], 0, 1, "key " + std::to_string(i));
    for (int i = 1; i <= notebook_count; ++i)
        clamp(s.notebook_flag[i], 0, 1, "memo " + std::to_string(i));
    for (int i = storyID_OP; i <= storyID_ED4; ++i)
        clamp(s.story_flag[i], 0, 1, "story " + std::to_string(i));
    for (int i = 1; i <= 3; ++i)
        clamp(s.brifhtLevel_hall[i], 0, 2, "light of hall floor " + std::to_string(i));
    for (int room = 1; room <= stage_count; ++room) {
        const std::string r = std::to_string(room);
        clamp(s.stage_flag[room], 0, 1, "room " + r + " entered");
        clamp(s.brifhtLevel_stage[room], 0, 2, "light of room " + r);
        for (int k = 1; k <= step_count[room]; ++k)
            clamp(s.step[room][k], 0, step_max[room][k - 1],
                  "step[" + r + "][" + std::to_string(k) + "]");
    }
    if (!isPermutation(s.panel_posi)) {
        told("the puzzle's tiles are no arrangement; back to the start");
        s.panel_posi = kPanelStartPosi;
    }
}
}  // namespace

void SaveStore::LOAD_EVENT() {
    if (console_) console_("LOAD_EVENT");
    const bool reload = state_.now_loading_flag == 1;
    state_.now_loading_flag = 0;
    GameState s = state_;
    Oddities odd;
    const std::optional<std::string> err = read("LOAD_EVENT", [&](Db& db) {
        checkStore(db);
        s = state_;
        odd.clear();
        for (const TableSpec& t : tableSpecs())
            for (const Row& r : readRows(db, t)) t.apply(s, r, odd);
    });
    if (err) {
        // Play goes on as a new game held in memory only; the store keeps what it holds for the
        // next launch. A reload keeps the switches the player set.
        s = state_;
        for (const TableSpec& t : tableSpecs())
            for (const Row& r : seedRows(t.id, reload ? &state_ : nullptr)) t.apply(s, r, odd);
        if (!writes_off_ && console_)
            console_("save store: " + *err + " (" + path_ +
                     "); progress is not being saved until the next launch");
        writes_off_ = true;
        failing_ = false;
    } else {
        writes_off_ = false;
        loaded_ = true;
        checkRanges(s, odd, console_);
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
        // The hall's view 0 is no view of room 1: the place must name a scene.
        if (state_.view < 1 || state_.view > room_view_total[1]) {
            state_.view = 1;
            SAVE_EVENT({SavePart::RoomAndForm, SavePart::View});
        } else {
            SAVE_EVENT({SavePart::RoomAndForm});
        }
    }
}

bool SaveStore::DELETE_DATA() {
    state_.itemSelect_flag = 0;
    const bool wrote = write(
        "DELETE_DATA",
        [this](Db& db) {
            for (const TableSpec& t : tableSpecs()) updateRows(db, t.id, seedRows(t.id, &state_));
        },
        false);
    return commitNow() && wrote;
}

bool SaveStore::saveItemState(int item) {
    if (!state_.item_flag.contains(item)) return false;
    return write("ITEM", [&](Db& db) {
        updateOne(db, Table::ITEM, {item, state_.item_flag[item]});
    });
}

bool SaveStore::saveMemoFiled(int memo) {
    if (!state_.notebook_flag.contains(memo)) return false;
    return write("NOTEBOOK", [&](Db& db) { updateOne(db, Table::NOTEBOOK, {memo, 1}); });
}

bool SaveStore::saveStorySeen(int story, int room_entered) {
    if (!state_.story_flag.contains(story)) return false;
    if (room_entered != 0 && !RoomTable::contains(room_entered)) return false;
    return write("STORY", [&](Db& db) {
        updateOne(db, Table::STORY, {story, 1});
        if (room_entered != 0) updateOne(db, Table::STAGE, {room_entered, 1});
    });
}

bool SaveStore::saveStageEntered(int room) {
    if (!RoomTable::contains(room)) return false;
    return write("STAGE", [&](Db& db) { updateOne(db, Table::STAGE, {room, 1}); });
}

bool SaveStore::saveItemAndStep(int item, int k) {
    const int room = state_.stage;
    if (!state_.item_flag.contains(item) || !RoomTable::contains(room) || k < 1 ||
        k > step_count[room])
        return false;
    return write("ITEM and STEP", [&](Db& db) {
        updateOne(db, Table::ITEM, {item, state_.item_flag[item]});
        updateOne(db, Table::STEP, {room, k, state_.step[room][k]});
    });
}

bool SaveStore::saveGearTakenBack(int gear, int slot) {
    if ((gear != 11 && gear != 12) || (slot != 1 && slot != 2)) return false;
    return write("gear taken back", [&](Db& db) {
        updateOne(db, Table::ITEM, {gear, 1});
        updateOne(db, Table::STEP, {9, 3 + slot, 0});
    });
}

bool SaveStore::saveSoundRows() {
    return write("SOUND", [this](Db& db) {
        db.exec("DELETE FROM \"SOUND\"");
        insertRows(db, spec(Table::SOUND), stateRows(Table::SOUND, state_));
    });
}

bool SaveStore::savePanelMove(int tile) {
    if (!PanelPositions::contains(tile)) return false;
    return write("PANEL_POSI", [&](Db& db) {
        updateRows(db, Table::PANEL_POSI,
                   {{tile, state_.panel_posi[tile]}, {13, state_.panel_posi[13]}});
    });
}

bool SaveStore::resetPanelPositions() {
    return write("PANEL_POSI", [this](Db& db) {
        updateRows(db, Table::PANEL_POSI, stateRows(Table::PANEL_POSI, state_));
    });
}

}  // namespace ostrel
