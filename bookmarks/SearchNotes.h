// What a search of the browsers' folders met on its way without stopping:
// profiles passed over because their profiles.ini gives them wrongly
// (ProfilePassedOver, each told as a warning), and the first small file that
// there was no memory to parse (OutOfMemory, told after what was found).
#pragma once

#include "platform/Error.h"

#include <utility>
#include <vector>

namespace bookmarks {

struct SearchNotes {
    errors::Error failure;
    std::vector<errors::Error> passedOver;

    // Keeps the first failure met.
    void Fail(errors::Error met)
    {
        if (!failure)
            failure = std::move(met);
    }
    // Takes in what a part of the search met.
    void Add(SearchNotes part)
    {
        Fail(std::move(part.failure));
        for (errors::Error& each : part.passedOver)
            passedOver.push_back(std::move(each));
    }
};

} // namespace bookmarks
