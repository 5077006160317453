// The story scenes of the game: each one the story player with its own script.
#include "game/story/endings.h"

namespace ostrel::story {

void registerStories(Game& g) {
    const std::pair<const char*, StoryScript (*)()> stories[] = {
        {"first_event", firstEventScript}, {"ED.ed_1", ending1Script}, {"ED.ed_2", ending2Script},
        {"ED.ed_3", ending3Script},        {"ED.ed_4", ending4Script},
    };
    for (auto [name, script] : stories)
        g.registerScene(
            name, [script](Game& game) { return std::make_unique<StoryPlayer>(game, script()); });
}

}  // namespace ostrel::story
