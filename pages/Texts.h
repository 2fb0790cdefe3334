// The fixed texts of the pages, which never change with the user's language.
#pragma once

#include "platform/AnsiString.h"

namespace pages::texts {

// The friend-link section: its heading and the title of its one link. Page
// texts: the same in every language.
const AnsiString& FriendHeading();
const AnsiString& FriendTitle();

} // namespace pages::texts
