// The maker's home page address (the friend-link section's link and the about
// box's HOME PAGE button) and e-mail address (the about box's MAIL button).
#pragma once

namespace maker {

inline constexpr const char* kHomePage = "http://ruma.example.jp/";
inline constexpr const char* kMail = "ruma@example.jp";

} // namespace maker
