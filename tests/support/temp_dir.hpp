#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace test_support {

// A new, empty folder under the system's temporary folder, unique across processes, so
// test runs of several builds at once never share a save folder.
inline std::filesystem::path uniqueTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) return pattern;
    return std::filesystem::temp_directory_path() / prefix;
}

// A folder from uniqueTempDir that goes, with everything in it, when the test is done.
class ScopedTempDir {
  public:
    explicit ScopedTempDir(const std::string& prefix) : path_(uniqueTempDir(prefix)) {}
    ~ScopedTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace test_support
