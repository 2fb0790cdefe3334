// zelk-convert --watch: the pages made, then kept current as the source
// changes (see watch/Loop.h), each rewrite told on standard error.
#pragma once

#include "pages/Request.h"
#include "platform/Error.h"

#include <functional>
#include <string>

namespace cli {

// Makes the request anew from the settings file (and the options), a
// browser's name resolved; what went wrong when it cannot.
using RequestMaker = std::function<errors::Error(pages::Request&)>;

// Watches the source of `request` (a browser's name already resolved) until
// SIGINT or SIGTERM; gives the exit status. When `settingsFile` changes, the
// request is made again by `remake` and its source watched.
int Watch(pages::Request request, bool quiet, const std::string& settingsFile, const RequestMaker& remake);

} // namespace cli
