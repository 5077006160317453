// The shared game state: every variable the scenes read and change, with its default, and the
// fixed tables of the frame. Saved pieces go through SaveStore; nothing here touches the store.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ostrel {

// A table indexed the way the game numbers it (rooms 1..17, items 1..39, stories 0..4, ...).
// Any other index is a programming error and throws std::out_of_range.
template <typename T, int First, int Last>
class Indexed {
  public:
    static constexpr int kFirst = First;
    static constexpr int kLast = Last;

    constexpr Indexed() : v_{} {}
    constexpr Indexed(std::initializer_list<T> values) : v_{} {
        if (values.size() != v_.size()) throw std::length_error("Indexed: wrong number of values");
        std::size_t i = 0;
        for (const T& x : values) v_[i++] = x;
    }

    static constexpr bool contains(int i) { return i >= First && i <= Last; }
    constexpr T& operator[](int i) { return v_[slot(i)]; }
    constexpr const T& operator[](int i) const { return v_[slot(i)]; }
    constexpr void fill(const T& x) { v_.fill(x); }
    constexpr bool operator==(const Indexed&) const = default;

  private:
    static constexpr std::size_t slot(int i) {
        if (!contains(i)) throw std::out_of_range("Indexed: index " + std::to_string(i));
        return static_cast<std::size_t>(i - First);
    }
    std::array<T, Last - First + 1> v_;
};

inline constexpr int stage_count = 17;
inline constexpr int item_count = 39;
inline constexpr int key_count = 6;
inline constexpr int notebook_count = 9;
inline constexpr int panel_count = 25;

using RoomTable = Indexed<int, 1, stage_count>;

// Number of step counters of each room (52 in all).
inline const RoomTable step_count{1, 2, 5, 5, 3, 1, 2, 2, 5, 3, 5, 4, 2, 5, 3, 3, 1};
inline constexpr int step_total = 52;
inline constexpr int step_max_per_room = 5;

// The highest value each counter takes, room by room and counter 1 upward (0 is always the
// lowest). Room 4's counters 2 to 4 are grams of water; room 17's beat is set afresh whenever
// the room is built.
inline const Indexed<std::array<int, step_max_per_room>, 1, stage_count> step_max{
    {{3}},
    {{1, 1}},
    {{1, 1, 1, 1, 3}},
    {{4, 1100, 500, 800, 1}},
    {{2, 1, 24}},
    {{2}},
    {{1, 2}},
    {{2, 2}},
    {{1, 1, 2, 1, 1}},
    {{1, 2, 3}},
    {{1, 1, 2, 1, 1}},
    {{1, 3, 2, 1}},
    {{1, 2}},
    {{3, 7, 2, 1, 1}},
    {{1, 2, 1}},
    {{1, 0, 6}},
    {{99}}};

// step[room][counter]: room 1..17, counter 1..step_count[room].
class StepTable {
  public:
    template <typename Cells>
    class Row {
      public:
        Row(Cells& cells, int room) : cells_(cells), room_(room) {}
        auto& operator[](int k) const {
            if (k < 1 || k > step_count[room_])
                throw std::out_of_range("step[" + std::to_string(room_) + "][" + std::to_string(k) +
                                        "]");
            return cells_[static_cast<std::size_t>(k - 1)];
        }
        int size() const { return step_count[room_]; }

      private:
        Cells& cells_;
        int room_;
    };
    using Cells = std::array<int, step_max_per_room>;

    Row<Cells> operator[](int room) { return Row<Cells>(rooms_[room], room); }
    Row<const Cells> operator[](int room) const { return Row<const Cells>(rooms_[room], room); }
    void clear() { rooms_.fill(Cells{}); }
    bool operator==(const StepTable&) const = default;

  private:
    Indexed<Cells, 1, stage_count> rooms_;
};

struct LangPair {
    const char* ja;
    const char* en;
    const char* of(const std::string& lang) const { return lang == "ja" ? ja : en; }
    bool operator==(const LangPair& o) const {
        return std::string_view(ja) == o.ja && std::string_view(en) == o.en;
    }
};

// Text settings.
inline constexpr LangPair NAME_FONT{"Noto Serif CJK JP", "DejaVu Serif"};
inline constexpr const char* NOTE_FONT = "Noto Sans CJK JP";
// The same five sizes serve both languages.
inline const Indexed<int, 1, 5> SIZE_FONT{15, 16, 24, 22, 20};
inline const Indexed<LangPair, 1, 9> CHARA_NAME{
    {"アレン", "Allen"},     {"クライブ", "Clive"}, {"クラウン", "Crown"},
    {"デイビット", "David"}, {"ドラコ", "Draco"},   {"グライド", "Glide"},
    {"レオル", "Reoru"},     {"シバ", "Shiva"},     {"シュタイン", "Stein"}};

// The form a value of `chara_flag` stands for: a running change counts as the form it leads to
// (3 as form 1, 4 as form 2). Entry, exit and form rules judge by this.
constexpr int settledForm(int chara_flag) {
    return chara_flag == 3 ? 1 : chara_flag == 4 ? 2 : chara_flag;
}

// The name filled into texts that hold "%s" (entry 1 of CHARA_NAME for the language).
std::string charaNameFor(const std::string& lang);

// Story and key numbers.
inline constexpr int storyID_OP = 0;
inline constexpr int storyID_ED1 = 1;
inline constexpr int storyID_ED2 = 2;
inline constexpr int storyID_ED3 = 3;
inline constexpr int storyID_ED4 = 4;

inline constexpr int keyID_warehouse = 1;
inline constexpr int keyID_dining = 2;
inline constexpr int keyID_room2 = 3;  // found in room 3, opens room 7
inline constexpr int keyID_central = 4;
inline constexpr int keyID_piano = 5;
inline constexpr int keyID_statue = 6;

// Fixed per-room and per-item tables.
inline const RoomTable view_count{2, 3, 2, 2, 4, 3, 3, 3, 4, 4, 3, 4, 4, 4, 4, 4, 1};
// Every view a room has, its ring and the close-ups and passages beyond it: views 1 to this
// number are scenes ("stage<room>.view<n>") and so places a game can resume in.
inline const RoomTable room_view_total{2, 3, 7, 7, 4, 3, 3, 4, 5, 4, 3, 4, 4, 4, 4, 4, 1};
inline const RoomTable mas_brifhtLevel_stage{1, 2, 1, 1, 1, 2, 1, 0, 1, 2, 2, 1, 0, 1, 1, 0, 1};
inline const Indexed<int, 1, item_count> item_notuse = [] {
    Indexed<int, 1, item_count> t;
    for (int n : {1, 8, 23, 27}) t[n] = 2;
    return t;
}();

// Room 16's sliding puzzle: the cell (1..25) of each tile (1..25) at the start; tile 13 is the gap.
using PanelPositions = Indexed<int, 1, panel_count>;
inline const PanelPositions kPanelStartPosi{6,  1,  2,  4,  5,  16, 3,  7,  19, 9,  12, 14, 13,
                                            24, 10, 22, 21, 17, 8,  15, 11, 18, 23, 25, 20};

struct GameState {
    // Every variable back to the value it has before the store is first read.
    void resetToDefaults() { *this = GameState(); }

    // Scene bookkeeping and sound switches.
    std::string langSetting = "en";
    std::string old_scene_ID;
    std::string now_scene_ID;
    int BGM_flag = 0;
    int SE_flag = 0;
    int now_loading_flag = 0;  // 0 unset, 1 once LOAD_EVENT has run to its end

    // Position, progress and form.
    int stage = 0;
    int view = 1;
    int game_step = 0;
    int chara_flag = 1;
    int floor_flag = 1;
    StepTable step;
    RoomTable stage_flag;
    Indexed<int, storyID_OP, storyID_ED4> story_flag;
    std::string howto_flag;

    // Items, keys and memos.
    Indexed<int, 1, item_count> item_flag;
    int itemSelect_flag = 0;
    int itemHave_count = 0;
    int howto_item_flag = 0;
    Indexed<int, 1, key_count> key_flag;
    Indexed<int, 1, notebook_count> notebook_flag;

    // Light.
    RoomTable brifhtLevel_stage;
    Indexed<int, 1, 3> brifhtLevel_hall;

    // Room 16's sliding puzzle: the cell of each tile, as PANEL_POSI holds it.
    PanelPositions panel_posi = kPanelStartPosi;

    bool operator==(const GameState&) const = default;
};

}  // namespace ostrel
