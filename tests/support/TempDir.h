// A temporary folder on the real file system, removed with everything in it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's path, without a trailing "/".
    const std::string& path() const { return m_path; }
    // path() + "/" + relative.
    std::string operator/(std::string_view relative) const;

    // Creates the folders of `relative` and a file with `content` in it.
    std::string writeFile(std::string_view relative, std::string_view content) const;
    // Creates the folder `relative` (and its parents).
    std::string makeDir(std::string_view relative) const;

private:
    std::string m_path;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// How many entries a folder holds ("." and ".." not counted).
std::size_t EntryCount(const std::string& folder);

} // namespace testing_support
