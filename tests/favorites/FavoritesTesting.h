// Helpers shared by the tests of the Favorites scan and the entry decoding.
#pragma once

#include "favorites/ScanList.h"
#include "platform/FileAttributes.h"
#include "support/Environment.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace favorites_testing {

// The text of an Internet shortcut file that points at `url`.
inline std::string Shortcut(const std::string& url)
{
    return "[InternetShortcut]\r\nURL=" + url + "\r\n";
}

// The texts of a scan list, in list order.
inline std::vector<std::string> Texts(const favorites::ScanList& list)
{
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < list.Count(); ++i)
        texts.push_back(list.At(i).text);
    return texts;
}

using testing_support::ScopedEnv;

// The user's collation for one test: `locale` as LC_ALL.
class ScopedCollation {
public:
    explicit ScopedCollation(const std::string& locale) : m_all("LC_ALL", locale) {}

private:
    ScopedEnv m_all;
};

// Gives chosen paths chosen attributes; every other path keeps the system's.
class ScopedAttributes {
public:
    ScopedAttributes() { m_previous = fileattr::SetAttributeReader(&Read); }
    ~ScopedAttributes()
    {
        fileattr::SetAttributeReader(m_previous);
        Answers().clear();
    }
    ScopedAttributes(const ScopedAttributes&) = delete;
    ScopedAttributes& operator=(const ScopedAttributes&) = delete;

    void Set(const std::string& path, std::uint32_t attrs) { Answers()[path] = attrs; }

private:
    static std::map<std::string, std::uint32_t>& Answers()
    {
        static std::map<std::string, std::uint32_t> answers;
        return answers;
    }
    static std::uint32_t Read(const std::string& path)
    {
        const auto it = Answers().find(path);
        return it != Answers().end() ? it->second : fileattr::SystemAttributes(path);
    }

    fileattr::AttributeReader m_previous = nullptr;
};

} // namespace favorites_testing
