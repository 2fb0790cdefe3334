/*
 * Gives a test a fresh folder of its own under the system's temporary directory and deletes it
 * when the object goes. The writing members resolve their argument against that folder and return
 * the full path, ready to pass on. The free functions take any path and answer failure with an
 * empty, false or zero result instead of throwing.
 */
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>

namespace testing_support {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zelk-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs a writable, NUL-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = buf.data();
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Give back write permission that a test took away, so everything goes.
    for (auto it = std::filesystem::recursive_directory_iterator(
             m_path, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // chmod follows links, so a link is skipped to leave its target's mode alone. The mode is
        // set before the iterator advances, which lets it enter a folder that had been closed to
        // reading.
        if (!it->is_symlink(ec))
            ::chmod(it->path().c_str(), 0755);
    }
    ::chmod(m_path.c_str(), 0755);
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::operator/(std::string_view relative) const
{
    // Plain joining keeps even a "/x" inside the folder, where std::filesystem's own "/" would
    // jump to the root.
    return m_path + "/" + std::string(relative);
}

std::string TempDir::writeFile(std::string_view relative, std::string_view content) const
{
    const std::string full = *this / relative;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return full;
}

std::string TempDir::makeDir(std::string_view relative) const
{
    const std::string full = *this / relative;
    std::filesystem::create_directories(full);
    return full;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FileExists(const std::string& path)
{
    // stat follows links, so a dangling link counts as missing.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::size_t EntryCount(const std::string& folder)
{
    std::size_t n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

} // namespace testing_support
