/*
 * Paints page thumbnails and an icon with QPainter, each on a transparent pixmap. The thumbnails
 * are put together from one page-drawing helper, while the icon is drawn once per size and the
 * results collected in a QIcon. Nothing is cached or shared between calls. QPixmap needs a
 * QGuiApplication to exist first.
 */
#include "pictures/Pictures.h"

#include <QPainter>

#include <cmath>

namespace pictures {
namespace {

// A page with a few lines of links, drawn into `r`.
void DrawPage(QPainter& p, const QRect& r, const QColor& lines)
{
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(Qt::white);
    // An outline one pixel wide falls one pixel beyond the given width and height, so the
    // rectangle is shrunk to stay inside `r`.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(lines);
    for (int y = r.top() + 3; y < r.bottom() - 2; y += 4)
        p.drawLine(r.left() + 3, y, r.right() - 3, y);
}

} // namespace

QPixmap Layout(pages::Layout layout)
{
    const QSize size = layout == pages::Layout::List ? QSize(28, 30) : QSize(36, 30);
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor blue(0x00, 0x00, 0xFF);
    const QColor pink(0xFF, 0x00, 0x80);
    switch (layout) {
    case pages::Layout::List:
    case pages::Layout::Modern:
        DrawPage(p, QRect(2, 0, 24, 30), blue);
        break;
    case pages::Layout::SideFrames:
        DrawPage(p, QRect(0, 0, 11, 30), pink);
        // Starts at x = 10, the last column of the page before it (0 to 10), so the two frames
        // share one border.
        DrawPage(p, QRect(10, 0, 26, 30), blue);
        break;
    case pages::Layout::TopFrames:
        DrawPage(p, QRect(0, 0, 36, 9), pink);
        DrawPage(p, QRect(0, 8, 36, 22), blue);
        break;
    }
    return pixmap;
}

QPixmap ProgramIconPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    // A page with a gold star: the favorites turned into a page of links.
    p.setPen(QColor(0x00, 0x00, 0x80));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 2.5, 21, 27));
    p.setPen(QPen(QColor(0x00, 0x00, 0xFF), 1.5));
    for (int y = 16; y <= 26; y += 4)
        p.drawLine(QPointF(9, y), QPointF(23, y));
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up, since y grows downwards, and turns 36 degrees a step; the first tip
        // is at (16, 2.5), on the page's top edge.
        const double angle = -1.5707963 + i * 3.14159265 / 5;
        const double radius = (i % 2 == 0) ? 6.5 : 2.8;
        star << QPointF(16 + radius * std::cos(angle), 9 + radius * std::sin(angle));
    }
    p.setPen(QColor(0xC0, 0x80, 0x00));
    p.setBrush(QColor(0xFF, 0xD0, 0x00));
    p.drawPolygon(star);
    return pixmap;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(ProgramIconPixmap(size));
    return icon;
}

} // namespace pictures
