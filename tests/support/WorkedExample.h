// The worked example of the page assembly: a Favorites folder with Top.url,
// Links/News.url, Tools/Editor.url and Tools/Web/Mail.url, converted with the
// default settings and the file names link.html, linkidx.html and frame.html.
// The expected pages, byte for byte, as Shift-JIS with CR LF line breaks.
#pragma once

#include <string>

namespace testing_support {

// Creates the example's Favorites tree below `root`.
void WriteWorkedExampleTree(const std::string& root);

// The link list page (the same in every layout).
std::string ExpectedListPage();
// The index page of layout 1 or 2.
std::string ExpectedIndexPage(int layout);
// The frame page of layout 1 or 2.
std::string ExpectedFramePage(int layout);

// An Internet shortcut file that holds `url`.
std::string ShortcutFile(const std::string& url);

} // namespace testing_support
