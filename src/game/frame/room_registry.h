// What the rooms answer to. The frame knows rooms only through this registry: each room puts its
// own entries here from its folder, and the frame asks it at the moments it owns (a line or the
// mask closed with a follow-up key, the view buttons, the form button and the end of a change).
//
// Two kinds of entry:
// - a room's rules, registered once at start-up and asked whenever the player is in that room;
// - a view's answers, registered when the view is built under its owner id and gone when it is
//   discarded.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/tween.h"

namespace ostrel {

struct GameState;

// The moments a view can answer.
enum class Answer {
    Line,         // a line closed with this follow-up key
    Mask,         // the mask touched with this follow-up key
    Turn,         // the view buttons, while the view is on screen (arg -1 left, +1 right)
    FormButton,   // the form button, while the view is on screen
    FormChanged,  // a form change ended, while the view is on screen
};

// A room's rules for the frame's own parts.
struct RoomRules {
    // The line that refuses a form change in this room, or null; asked after the light rules.
    const char* (*refuseFormChange)(const GameState&) = nullptr;
    // The line that ends a change into form 2 here, and where it opens.
    const char* form2_line = "word_trans_2";
    int form2_pos = 1;
    // Touching the character says one of its lines.
    bool chara_talks = true;
};

class RoomRegistry {
  public:
    // `arg` is the turn's direction; the result says whether the view took the moment (the
    // frame's own handling of the form button and of a change's end runs only when it did not).
    using Fn = std::function<bool(int arg)>;

    void setRules(int room, RoomRules r) { rules_[room] = r; }
    // The rules of `room`; the defaults for a room that set none and outside the rooms.
    const RoomRules& rules(int room) const;

    // `key` names the follow-up for Line and Mask and is empty for the others.
    void add(eng::OwnerId owner, Answer kind, const std::string& key, Fn fn);
    void removeOwner(eng::OwnerId owner);

    // Runs the answer of `owner`; false when it has none or it did not take the moment.
    bool run(eng::OwnerId owner, Answer kind, const std::string& key = "", int arg = 0);
    // Runs the latest answer of any view; false when there is none.
    bool runLatest(Answer kind, const std::string& key);

  private:
    struct Entry {
        eng::OwnerId owner;
        Answer kind;
        std::string key;
        Fn fn;
    };
    static bool call(const Entry& e, int arg);
    std::vector<Entry> entries_;
    std::map<int, RoomRules> rules_;
};

}  // namespace ostrel
