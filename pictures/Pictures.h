// The small pictures of the program: the three layouts and the program icon,
// drawn here rather than shipped as image files.
#pragma once

#include "pages/Layout.h"

#include <QIcon>
#include <QPixmap>

namespace pictures {

// Layout pictures: the single list (28 x 30), the left/right frames and
// the top/bottom frames (36 x 30); the modern page has none.
QPixmap Layout(pages::Layout layout);
// The program icon, 32 x 32.
QPixmap ProgramIconPixmap(int size = 32);
QIcon ProgramIcon();

} // namespace pictures
