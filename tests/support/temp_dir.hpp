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

}  // namespace test_support
