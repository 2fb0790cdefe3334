// zelk-convert --watch: the pages made, then kept current as the source
// changes (see watch/Loop.h), each rewrite told on standard error.
#pragma once

#include "pages/Request.h"

namespace cli {

// Watches the source of `request` (a browser's name already resolved) until
// SIGINT or SIGTERM; gives the exit status.
int Watch(pages::Request request, bool quiet);

} // namespace cli
