// The shared game state: every variable the scenes read and change, with its default, and the
// fixed tables of the frame. Saved pieces go through SaveStore; nothing here touches the store.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/frame/indexed.h"
#include "game/frame/room_table.h"

namespace ostrel {

inline constexpr int item_count = 39;
inline constexpr int key_count = 6;
inline constexpr int notebook_count = 9;
inline constexpr int panel_count = 25;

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

// Story numbers.
inline constexpr int storyID_OP = 0;
inline constexpr int storyID_ED1 = 1;
inline constexpr int storyID_ED2 = 2;
inline constexpr int storyID_ED3 = 3;
inline constexpr int storyID_ED4 = 4;

// Fixed per-item tables.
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
