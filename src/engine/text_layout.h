// Line breaking shared by every backend, so that a headless test sees the lines a window shows.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

// The smallest text size, in canvas points, that stays readable on a phone: 9 points are
// 18 pixels in the 640 x 960 window and on a 2x phone, where kanji still keep their strokes
// apart. Texts are fitted by wording and layout, never by shrinking below this.
inline constexpr double kMinReadableSize = 9;

std::u32string utf8Decode(const std::string& s);
std::string utf8Encode(const std::u32string& s);
bool isWide(char32_t c);  // CJK and full-width: a line may break before or after it

// Breaks at spaces in Latin text and between any two wide characters, keeps closing
// punctuation off the start of a line, honours '\n'. A Latin word wider than the box keeps
// its own line and overflows it.
std::vector<std::string> layoutText(const std::string& text, double box_w,
                                    const std::function<double(const std::string&)>& measure);

}  // namespace eng
