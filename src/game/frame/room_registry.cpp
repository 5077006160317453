#include "game/frame/room_registry.h"

#include <algorithm>

namespace ostrel {

const RoomRules& RoomRegistry::rules(int room) const {
    static const RoomRules kDefaults;
    auto it = rules_.find(room);
    return it == rules_.end() ? kDefaults : it->second;
}

void RoomRegistry::add(eng::OwnerId owner, Answer kind, const std::string& key, Fn fn) {
    if (!fn) return;
    // A view answers each moment once: building it again replaces its answer.
    std::erase_if(entries_, [&](const Entry& e) {
        return e.owner == owner && e.kind == kind && e.key == key;
    });
    entries_.push_back({owner, kind, key, std::move(fn)});
}

void RoomRegistry::removeOwner(eng::OwnerId owner) {
    std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
}

bool RoomRegistry::call(const Entry& e, int arg) {
    // A copy: the answer may discard its own view, and with it this entry.
    Fn fn = e.fn;
    return fn(arg);
}

bool RoomRegistry::run(eng::OwnerId owner, Answer kind, const std::string& key, int arg) {
    if (owner == eng::kNoOwner) return false;
    for (const Entry& e : entries_)
        if (e.owner == owner && e.kind == kind && e.key == key) return call(e, arg);
    return false;
}

bool RoomRegistry::runLatest(Answer kind, const std::string& key) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->kind == kind && it->key == key) {
            call(*it, 0);
            return true;
        }
    return false;
}

}  // namespace ostrel
