// One row of fixed facts per room: its counters, views and light, where the hall draws it and
// what opens it, and the rule of its exit door. A room's facts are read here and nowhere else;
// the columns below keep the names the rest of the game uses (`step_count[room]`, ...).
#pragma once

#include <array>

#include "game/frame/indexed.h"

namespace ostrel {

inline constexpr int stage_count = 17;
inline constexpr int step_max_per_room = 5;

// Key numbers, named after where the game first used them.
inline constexpr int keyID_warehouse = 1;
inline constexpr int keyID_dining = 2;
// Key 3 is found in room 3 and opens room 7; the name is the game's own.
inline constexpr int keyID_room2 = 3;
inline constexpr int keyID_central = 4;
inline constexpr int keyID_piano = 5;
inline constexpr int keyID_statue = 6;

// The room's button on the hall map and its door icon's centre, in canvas points.
struct HallPlace {
    double left, top, w, h;
    double door_x, door_y;
    int door_floor = 0;  // the floor the door icon shows on, when not the room's own
    constexpr bool operator==(const HallPlace&) const = default;
};

// The exit door of a room's view.
struct DoorRule {
    int view = 0;                     // the view with the door; 0: no exit
    int dark_floor_blocks_form1 = 0;  // hall floor whose darkness turns form 1 back (0: none)
    int item_out = 0;                 // an item that must be in its place (state 0) ...
    const char* item_out_line = nullptr;
    const char* form1_always_line = nullptr;  // form 1 is always turned back with this line
    bool ignore_during_change = false;        // a running form change ignores the touch
    bool ignore_at_game_step_4 = false;
    int lit_floor_required = 0;  // the door answers `lit_floor_line` until this floor is lit
    const char* lit_floor_line = nullptr;
    int raise_game_step_to = 0;        // OK raises game_step to this when below, and saves part 5
    const char* passage_to = nullptr;  // leads into this view instead of the hall
    constexpr bool operator==(const DoorRule&) const = default;
};

struct RoomFacts {
    int room = 0;
    int step_count = 0;                             // its counters, step[room][1..step_count]
    std::array<int, step_max_per_room> step_max{};  // each counter's highest value (0 the lowest)
    int view_count = 0;  // the views on its ring, turned through by the view buttons
    // Every view it has, its ring and the close-ups and passages beyond it: views 1 to this
    // number are scenes ("stage<room>.view<n>") and so places a game can resume in.
    int room_view_total = 0;
    int mas_brifhtLevel_stage = 0;    // its light in a new game
    int floor = 0;                    // the hall floor it lies on
    int key = 0;                      // the key that opens its door, 0 for never locked
    const char* hall_line = nullptr;  // the hall answers its button with this line, always
    HallPlace hall{};
    DoorRule door{};
    constexpr bool operator==(const RoomFacts&) const = default;
};

// Room 4's counters 2 to 4 are grams of water; room 17's beat is set afresh whenever the room is
// built. Rooms 8 and 12 are larger on the map than first drawn, with their cells on the maps,
// so that their names read at the smallest legible size. Rooms 16 and 17 stand apart, each door
// on its own wall, and room 16 is taller, so that neither box touches the other nor a door the
// other's box.
inline constexpr Indexed<RoomFacts, 1, stage_count> room_table{
    {.room = 1,  // the start room
     .step_count = 1,
     .step_max = {3},
     .view_count = 2,
     .room_view_total = 2,
     .mas_brifhtLevel_stage = 1,
     .floor = 1,
     .hall = {62, 278, 55, 30, 117, 293},
     .door = {.view = 2,
              .lit_floor_required = 1,
              .lit_floor_line = "word_stage1_1",
              .raise_game_step_to = 2}},
    {.room = 2,  // the library
     .step_count = 2,
     .step_max = {1, 1},
     .view_count = 3,
     .room_view_total = 3,
     .mas_brifhtLevel_stage = 2,
     .floor = 1,
     .hall = {204, 198, 80, 34, 204, 215},
     .door = {.view = 3}},
    {.room = 3,  // the dining room
     .step_count = 5,
     .step_max = {1, 1, 1, 1, 3},
     .view_count = 2,
     .room_view_total = 7,
     .mas_brifhtLevel_stage = 1,
     .floor = 1,
     .key = keyID_dining,
     .hall = {36, 198, 80, 40, 116, 218},
     .door = {.view = 2}},
    {.room = 4,  // the kitchen, reached only from room 3
     .step_count = 5,
     .step_max = {4, 1100, 500, 800, 1},
     .view_count = 2,
     .room_view_total = 7,
     .mas_brifhtLevel_stage = 1,
     .floor = 1,
     .hall_line = "word_kitchen",
     .hall = {36, 246, 80, 24, 100, 246},
     .door = {.view = 2, .passage_to = "stage3.view1"}},
    {.room = 5,  // the storeroom
     .step_count = 3,
     .step_max = {2, 1, 24},
     .view_count = 4,
     .room_view_total = 4,
     .mas_brifhtLevel_stage = 1,
     .floor = 1,
     .key = keyID_warehouse,
     .hall = {43, 150, 64, 28, 112, 164},
     .door = {.view = 3, .ignore_at_game_step_4 = true}},
    {.room = 6,  // the study
     .step_count = 1,
     .step_max = {2},
     .view_count = 3,
     .room_view_total = 3,
     .mas_brifhtLevel_stage = 2,
     .floor = 1,
     .hall = {204, 240, 80, 30, 204, 255},
     .door = {.view = 3}},
    {.room = 7,  // the parlour
     .step_count = 2,
     .step_max = {1, 2},
     .view_count = 3,
     .room_view_total = 3,
     .mas_brifhtLevel_stage = 1,
     .floor = 1,
     .key = keyID_room2,
     .hall = {204, 278, 80, 30, 204, 293},
     .door = {.view = 3, .dark_floor_blocks_form1 = 1}},
    {.room = 8,  // the secret room: its door icon stands among the rooms of floor 2
     .step_count = 2,
     .step_max = {2, 2},
     .view_count = 3,
     .room_view_total = 4,
     .mas_brifhtLevel_stage = 0,
     .floor = 1,
     .hall = {31, 278, 26, 54, 116, 255, 2},
     .door = {.view = 3, .passage_to = "stage10.view1"}},
    {.room = 9,  // the clock room
     .step_count = 5,
     .step_max = {1, 1, 2, 1, 1},
     .view_count = 4,
     .room_view_total = 5,
     .mas_brifhtLevel_stage = 1,
     .floor = 2,
     .key = keyID_central,
     .hall = {137, 274, 46, 49, 160, 274},
     .door = {.view = 3, .dark_floor_blocks_form1 = 2}},
    {.room = 10,  // the fireplace room
     .step_count = 3,
     .step_max = {1, 2, 3},
     .view_count = 4,
     .room_view_total = 4,
     .mas_brifhtLevel_stage = 2,
     .floor = 2,
     .hall = {36, 278, 80, 30, 116, 293},
     .door = {.view = 3, .dark_floor_blocks_form1 = 2}},
    {.room = 11,  // the piano room
     .step_count = 5,
     .step_max = {1, 1, 2, 1, 1},
     .view_count = 3,
     .room_view_total = 3,
     .mas_brifhtLevel_stage = 2,
     .floor = 2,
     .key = keyID_piano,
     .hall = {204, 198, 80, 34, 204, 215},
     .door = {.view = 3, .dark_floor_blocks_form1 = 2}},
    {.room = 12,  // the bathroom
     .step_count = 4,
     .step_max = {1, 3, 2, 1},
     .view_count = 4,
     .room_view_total = 4,
     .mas_brifhtLevel_stage = 1,
     .floor = 2,
     .hall = {31, 240, 61, 30, 92, 255},
     .door = {.view = 2, .dark_floor_blocks_form1 = 2}},
    {.room = 13,  // the music-box room
     .step_count = 2,
     .step_max = {1, 2},
     .view_count = 4,
     .room_view_total = 4,
     .mas_brifhtLevel_stage = 0,
     .floor = 2,
     .hall = {204, 241, 80, 30, 204, 255},
     .door = {.view = 3}},
    {.room = 14,  // the candle room
     .step_count = 5,
     .step_max = {3, 7, 2, 1, 1},
     .view_count = 4,
     .room_view_total = 4,
     .mas_brifhtLevel_stage = 1,
     .floor = 2,
     .hall = {204, 278, 80, 30, 204, 293},
     .door = {.view = 3, .dark_floor_blocks_form1 = 2}},
    {.room = 15,  // the knife room
     .step_count = 3,
     .step_max = {1, 2, 1},
     .view_count = 4,
     .room_view_total = 4,
     .mas_brifhtLevel_stage = 1,
     .floor = 2,
     .key = keyID_statue,
     .hall = {36, 198, 80, 34, 116, 215},
     .door = {.view = 3,
              .dark_floor_blocks_form1 = 2,
              .item_out = 21,
              .item_out_line = "word_stage15_2"}},
    {.room = 16,  // the coffin room
     .step_count = 3,
     .step_max = {1, 0, 6},
     .view_count = 4,
     .room_view_total = 4,
     .mas_brifhtLevel_stage = 0,
     .floor = 3,
     .hall = {105, 224, 110, 32, 160, 256},
     .door = {.view = 3,
              .form1_always_line = "word_danger_hall_3_2",
              .ignore_during_change = true}},
    {.room = 17,  // the last room: no way back
     .step_count = 1,
     .step_max = {99},
     .view_count = 1,
     .room_view_total = 1,
     .mas_brifhtLevel_stage = 1,
     .floor = 3,
     .hall_line = "word_lastRoom",
     .hall = {105, 166, 110, 42, 160, 208}},
};

constexpr const RoomFacts& roomFacts(int room) { return room_table[room]; }

// One column of the table, indexed by room.
template <typename T>
constexpr Indexed<T, 1, stage_count> roomColumn(T RoomFacts::*field) {
    Indexed<T, 1, stage_count> c;
    for (int r = 1; r <= stage_count; ++r) c[r] = room_table[r].*field;
    return c;
}

using RoomTable = Indexed<int, 1, stage_count>;
inline constexpr RoomTable step_count = roomColumn(&RoomFacts::step_count);
inline constexpr int step_total = 52;  // the step counters of all rooms, one stored row each
static_assert([] {
    int n = 0;
    for (int r = 1; r <= stage_count; ++r) n += step_count[r];
    return n == step_total;
}());
static_assert(
    [] {
        for (int r = 1; r <= stage_count; ++r)
            if (room_table[r].room != r || step_count[r] > step_max_per_room) return false;
        return true;
    }(),
    "rows in room order");
inline constexpr Indexed<std::array<int, step_max_per_room>, 1, stage_count> step_max =
    roomColumn(&RoomFacts::step_max);
inline constexpr RoomTable view_count = roomColumn(&RoomFacts::view_count);
inline constexpr RoomTable room_view_total = roomColumn(&RoomFacts::room_view_total);
inline constexpr RoomTable mas_brifhtLevel_stage = roomColumn(&RoomFacts::mas_brifhtLevel_stage);

}  // namespace ostrel
