// Reads a picture's pixel size from its header (PNG or JPEG) without decoding it.
#pragma once
#include <optional>
#include <string>
#include <utility>

namespace eng {
std::optional<std::pair<int, int>> pictureSize(const std::string& file);
}
