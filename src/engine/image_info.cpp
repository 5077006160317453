/*
 * Finds a picture's size by checking the first 64 KiB of the file against two signatures, PNG then
 * JPEG, and reading the width and height from the matching header; a file that matches neither
 * gives nullopt.
 */
#include "engine/image_info.h"

#include <fstream>
#include <vector>

namespace eng {

std::optional<std::pair<int, int>> pictureSize(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    if (!f) return std::nullopt;
    std::vector<unsigned char> b(64 * 1024);
    f.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
    size_t n = static_cast<size_t>(f.gcount());
    auto be16 = [&](size_t i) { return (b[i] << 8) | b[i + 1]; };
    auto be32 = [&](size_t i) {
        return static_cast<int>((b[i] << 24) | (b[i + 1] << 16) | (b[i + 2] << 8) | b[i + 3]);
    };
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n >= 24 && std::equal(png, png + 8, b.begin())) return std::make_pair(be32(16), be32(20));
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        size_t i = 2;
        while (i + 9 < n) {
            if (b[i] != 0xFF) return std::nullopt;
            unsigned char m = b[i + 1];
            if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC)
                return std::make_pair(be16(i + 7), be16(i + 5));
            // The length counts its own two bytes but not the marker, so a segment at i = 2 with
            // length 16 puts the next one at 20.
            i += 2 + static_cast<size_t>(be16(i + 2));
        }
    }
    return std::nullopt;
}

}  // namespace eng
