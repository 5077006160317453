// Where a build keeps the game's resources: beside the program, in assets/ (the string files and
// hint pages, copied there by the build) and resources/ (the rendered art and sound). Found from
// the program's own path, so that a build folder can be moved whole.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace eng {

inline std::vector<std::string> defaultResourceRoots() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::filesystem::path dir = exe.parent_path();
    return {(dir / "assets").string(), (dir / "resources").string()};
}

}  // namespace eng
