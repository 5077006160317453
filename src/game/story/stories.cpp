// The story scenes of the game: each one the story player with its own script.
#include "game/story/story_player.h"

namespace ostrel::story {

void registerStories(Game& g) {
    g.registerScene("first_event", [](Game& game) {
        return std::make_unique<StoryPlayer>(game, firstEventScript());
    });
}

}  // namespace ostrel::story
