// What most tests start from: the default detailed settings, the usual page
// names, a layout and an output folder.
#pragma once

#include "pages/Request.h"
#include "settings/SettingsRecord.h"

#include <string>

namespace testing_support {

// The page texts' settings: the defaults, the usual page names, a layout.
inline pages::PageSettings DefaultPageSettings(int layout = 0)
{
    pages::PageSettings p;
    p.detail = settings::DetailedSettings::Defaults();
    p.layout = pages::LayoutOfNumber(layout);
    return p;
}

// A request of a Favorites folder with those settings into `outputFolder`.
inline pages::Request DefaultRequest(int layout = 0, const std::string& outputFolder = "/",
                                     const std::string& favorites = "/")
{
    pages::Request r;
    r.detail = settings::DetailedSettings::Defaults();
    r.layout = pages::LayoutOfNumber(layout);
    r.outputFolder = outputFolder;
    r.source = favorites;
    return r;
}

} // namespace testing_support
