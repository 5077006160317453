/*
 * Turns a UTF-8 string into the lines that fit a box. layoutText decodes the text to code points,
 * splits it at newlines and fills each line greedily, asking the caller's measure function for the
 * width of each longer trial; finished lines are encoded back to UTF-8. avoidOrphan then evens out
 * the last two lines of a paragraph where needed. No state is kept between calls.
 */
#include "engine/text_layout.h"

#include <algorithm>

namespace eng {

// The first byte gives the length and the top bits, and each later byte adds six: E3 81 82 goes
// 0x3, 0xC1, 0x3042. A sequence cut off by the end of the string gives one U+FFFD and ends the
// decoding.
std::u32string utf8Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c >> 5) == 6) {
            cp = c & 0x1f;
            n = 2;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0f;
            n = 3;
        } else if ((c >> 3) == 30) {
            cp = c & 0x07;
            n = 4;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (i + static_cast<size_t>(n) > s.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Steps one byte, not n, so the byte that broke the sequence is decoded on its own: E3
            // 41 42 gives U+FFFD, A, B.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

std::string utf8Encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    }
    return out;
}

bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

namespace {
// Besides closing punctuation this holds small kana and the long vowel mark, which Japanese
// typesetting also keeps off the start of a line.
bool noLineStart(char32_t c) {
    static const std::u32string k =
        U"、。，．・：；？！ー」』）］｝〕〉》】…‥ぁぃぅぇぉっゃゅょァィゥェォッャュョ,.;:!?)]}";
    return k.find(c) != std::u32string::npos;
}
// A Japanese paragraph should not end on a line of one character, or of one and its closing
// mark ("う。"): the line above hands down characters until the last holds two that are not
// marks and starts where a line may start. The line above stays the longer, so both still fit.
void avoidOrphan(std::vector<std::string>& lines, size_t para_start) {
    // Counts only this paragraph's lines, so characters are never pulled out of the paragraph
    // above.
    if (lines.size() < para_start + 2) return;
    std::u32string p = utf8Decode(lines[lines.size() - 2]), l = utf8Decode(lines.back());
    auto weight = [](const std::u32string& s) {
        return std::count_if(s.begin(), s.end(), [](char32_t c) { return !noLineStart(c); });
    };
    if (l.empty() || !isWide(l.front()) || weight(l) >= 2) return;
    // p and l are copies, so the lines stay as they were unless the loop reaches a good split.
    // Lines of 6 and 1 kanji become 5 and 2; 3 and 1 stay, since 3 is not above 1 + 2.
    while (p.size() > l.size() + 2 && isWide(p.back())) {
        l.insert(l.begin(), p.back());
        p.pop_back();
        if (weight(l) >= 2 && !noLineStart(l.front())) {
            lines[lines.size() - 2] = utf8Encode(p);
            lines.back() = utf8Encode(l);
            return;
        }
    }
}
}  // namespace

std::vector<std::string> layoutText(const std::string& text, double box_w,
                                    const std::function<double(const std::string&)>& measure) {
    std::vector<std::string> lines;
    std::u32string all = utf8Decode(text);
    size_t start = 0;
    // The `<=` gives a text that is empty or ends in a newline its last, empty line: "a\n" yields
    // "a" and "".
    while (start <= all.size()) {
        size_t nl = all.find(U'\n', start);
        std::u32string para =
            all.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        if (box_w <= 0) {
            lines.push_back(utf8Encode(para));
        } else {
            const size_t para_start = lines.size();
            // Greedy fill; remember the last place a break is allowed.
            size_t pos = 0;
            while (pos < para.size() || (pos == 0 && para.empty())) {
                if (para.empty()) {
                    lines.emplace_back();
                    break;
                }
                size_t end = pos, last_break = std::u32string::npos;
                while (end < para.size()) {
                    std::string trial = utf8Encode(para.substr(pos, end - pos + 1));
                    // The first character is taken even when it is too wide, so every line moves
                    // forward.
                    if (measure(trial) > box_w && end > pos) break;
                    ++end;
                    if (end < para.size()) {
                        // A break at `end` falls between a and b, and everything before it has
                        // already been accepted.
                        char32_t a = para[end - 1], b = para[end];
                        bool can =
                            b == U' ' || a == U' ' || ((isWide(a) || isWide(b)) && !noLineStart(b));
                        if (can) last_break = end;
                    }
                }
                size_t cut = end;
                // With room for four letters, "ab cd" stops at end 4 with last_break 3, giving
                // "ab" and "cd".
                if (end < para.size() && last_break != std::u32string::npos && last_break > pos) {
                    cut = last_break;
                } else {
                    // A Latin word wider than the box stays whole and overflows; splitting it
                    // ("Sec / ret") reads worse than running past a narrow button's edge.
                    auto latin = [&](size_t i) { return para[i] != U' ' && !isWide(para[i]); };
                    while (cut < para.size() && cut > pos && latin(cut) && latin(cut - 1)) ++cut;
                }
                // Spaces at the cut belong to neither line: they are trimmed from this one and
                // skipped before the next. Spaces that open a paragraph stay.
                std::u32string ln = para.substr(pos, cut - pos);
                while (!ln.empty() && ln.back() == U' ') ln.pop_back();
                lines.push_back(utf8Encode(ln));
                pos = cut;
                while (pos < para.size() && para[pos] == U' ') ++pos;
            }
            avoidOrphan(lines, para_start);
        }
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace eng
