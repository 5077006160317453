// The functions that rooms offer the frame: the follow-ups of their lines, the drug event's
// beats, the turning view. A scene registers its handlers when it is built, tied to its owner
// id; they go when the scene is discarded. The latest registration of a name answers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/tween.h"

namespace ostrel {

class RoomCallbacks {
  public:
    using Fn = std::function<void(const std::string& arg)>;
    using Console = std::function<void(const std::string&)>;

    // The names the frame calls; registering any other name is refused.
    static const std::vector<std::string>& names();
    static bool known(const std::string& name);

    explicit RoomCallbacks(Console console = {}) : console_(std::move(console)) {}

    // `turnEvent` takes "L" or "R"; every other callback takes no argument.
    bool add(eng::OwnerId owner, const std::string& name, Fn fn);
    bool add(eng::OwnerId owner, const std::string& name, std::function<void()> fn);
    void removeOwner(eng::OwnerId owner);
    bool has(const std::string& name) const;
    // Runs the handler of `name`; with none registered says so on the console and returns false.
    bool call(const std::string& name, const std::string& arg = "");
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        eng::OwnerId owner;
        std::string name;
        Fn fn;
    };
    std::vector<Entry> entries_;
    Console console_;
};

}  // namespace ostrel
