// The scene table: every scene name of the game and what builds it.
#include "game/main_module.h"
#include "game/rooms/rooms.h"
#include "game/scenes/game_over.h"
#include "game/scenes/hall.h"
#include "game/scenes/nav_scenes.h"
#include "game/story/story_player.h"

namespace ostrel {

void registerScenes(Game& g) {
    g.registerScene("title", makeTitleScene);
    g.registerScene("option", makeOptionScene);
    g.registerScene("hint", makeHintScene);
    rooms::registerRooms(g);
    story::registerStories(g);
    registerHall(g);
    registerGameOver(g);
}

}  // namespace ostrel
