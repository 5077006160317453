/*
 * Keeps the rooms' handlers in one list in registration order and lets the frame run them by name.
 * add appends at the end, call searches from the back, and removeOwner drops an owner's entries,
 * which lets an earlier registration of the same name answer again.
 */
#include "game/frame/callbacks.h"

#include <algorithm>

namespace ostrel {

const std::vector<std::string>& RoomCallbacks::names() {
    static const std::vector<std::string> n = {
        "first_notebook", "get_memo_2",        "get_memo_3",       "get_memo_4",
        "get_memo_5",     "get_memo_6",        "get_memo_7",       "get_memo_9",
        "getTransDrug_1", "getTransDrug_2",    "stage4_cageEvent", "turnEvent",
        "stage10_book",   "stage11_trapEvent", "last_stage_open",  "stage17Event"};
    return n;
}

bool RoomCallbacks::known(const std::string& name) {
    const auto& n = names();
    return std::find(n.begin(), n.end(), name) != n.end();
}

bool RoomCallbacks::add(eng::OwnerId owner, const std::string& name, Fn fn) {
    if (!known(name) || !fn) {
        if (console_) console_("no room callback named " + name);
        return false;
    }
    entries_.push_back({owner, name, std::move(fn)});
    return true;
}

bool RoomCallbacks::add(eng::OwnerId owner, const std::string& name, std::function<void()> fn) {
    // An empty function is passed on as an empty Fn to be refused; wrapped in the lambda below it
    // would look valid and throw when called.
    if (!fn) return add(owner, name, Fn{});
    return add(owner, name, Fn([f = std::move(fn)](const std::string&) { f(); }));
}

void RoomCallbacks::removeOwner(eng::OwnerId owner) {
    std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
}

bool RoomCallbacks::has(const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.name == name; });
}

bool RoomCallbacks::call(const std::string& name, const std::string& arg) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->name != name) continue;
        // A copy: the handler may discard its own scene, and with it this entry.
        Fn fn = it->fn;
        fn(arg);
        // Leave at once: the handler may have changed entries_, which can invalidate the iterator.
        return true;
    }
    if (console_) console_("no room has registered " + name);
    return false;
}

}  // namespace ostrel
