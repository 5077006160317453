// A fresh folder in the system's temporary directory (TMPDIR, else /tmp), removed with all it
// holds when it goes: a headless run's data folder, and the tests' folders.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace eng::headless {

class TempDir {
  public:
    // Throws std::runtime_error, naming the folder and why, when it cannot be made.
    explicit TempDir(const std::string& tag = "ostrel") {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) {
            const char* env = getenv("TMPDIR");
            throw std::runtime_error(std::string("no temporary directory") +
                                     (env ? std::string(" (TMPDIR is ") + env + ")" : "") + ": " +
                                     ec.message());
        }
        std::string t = (base / (tag + "-XXXXXX")).string();
        if (!mkdtemp(t.data()))
            throw std::runtime_error("cannot make a folder in " + base.string() + ": " +
                                     std::generic_category().message(errno));
        path_ = t;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace eng::headless
