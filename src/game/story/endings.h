// What the four endings share: the run of pages they all open with (the fight in the last
// room), the title-line page, the hint page, and ending 3's middle, which ending 4 repeats.
#pragma once

#include <string>
#include <vector>

#include "game/story/story_player.h"

namespace ostrel::story {

// A text page: the key filled with the name `fill` times, shown after `delay` ms.
Page textPage(std::string key, double delay = 0, PageAction action = {}, int fill = 1);
// The last page of endings 1 to 3: the hint below the title line, as it stands.
Page hintPage(std::string key);
// A page with no text whose action starts its own events.
Page silentPage(PageAction action);

// The title line and the overlay fade in over 1000 after `delay`; the ending is marked seen.
void showTitle(StoryPlayer& p, double delay);

// The ending's base: its story number, title line, pictures and the white ground.
StoryScript endingBase(int story_id, std::vector<Picture> pictures);
// Pictures 1 to 3 (ending 1 adds its own fourth); pictures 1 to 5 of endings 2 to 4.
std::vector<Picture> trunkPictures(bool knife);

// Pages 1 to 6 of every ending; ending 1 has its own page 5.
std::vector<Page> trunkOpening(int story_id);
// Page 7's fade of pictures 2 and 3 (the form goes back to 1); `done` when it has ended.
void trunkFadeOut(StoryPlayer& p, std::function<void()> done);
// Pages 7 to 10 of endings 2 to 4.
std::vector<Page> trunkKnife();
// Page 11 of endings 2 to 4: pictures 4 and 5 go, picture 6 falls into place.
void pictureSixFalls(StoryPlayer& p);
// Endings 2 to 4 up to page 10: pictures 1 to 5 and `more`, the trunk with the knife.
StoryScript knifeEnding(int story_id, const std::vector<Picture>& more, PageAction build);
// Pages 11 to 18 of endings 3 and 4.
std::vector<Page> boundPages();

void append(std::vector<Page>& to, std::vector<Page> pages);

StoryScript ending1Script();
StoryScript ending2Script();
StoryScript ending3Script();
StoryScript ending4Script();

}  // namespace ostrel::story
