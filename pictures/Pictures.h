// The small pictures of the program: the three layouts and the program icon,
// drawn here rather than shipped as image files.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace pictures {

// Layout pictures: 0 single list (28 x 30), 1 left/right frames and
// 2 top/bottom frames (36 x 30).
QPixmap Layout(int layout);
// The program icon, 32 x 32.
QPixmap ProgramIconPixmap(int size = 32);
QIcon ProgramIcon();

} // namespace pictures
