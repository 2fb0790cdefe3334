// What every window of the program shares: the Japanese fonts (the IPA fonts
// stand in for the MS Gothic family, with the same metrics), Qt's own Japanese
// translations, and text conversion at the widget edge.
#pragma once

#include "platform/AnsiString.h"

#include <QFont>
#include <QString>

class QApplication;

namespace ui {

// Installs the font substitutions and the Japanese Qt translations.
void SetUpApplication(QApplication& app);

// "ＭＳ Ｐゴシック" at 12 pixels (proportional), the font of every form.
QFont FormFont();
// "ＭＳ ゴシック" at 12 pixels (fixed pitch), for memos and frame-name edits.
QFont FixedFont();

// Shift-JIS to a widget's text and back; memo texts keep CR LF in an AnsiString.
QString ToQt(const AnsiString& text);
AnsiString FromQt(const QString& text);
QString MemoToQt(const AnsiString& text);
AnsiString MemoFromQt(const QString& text);
// A UTF-8 literal of the program's own texts.
QString Text(const char* utf8);

} // namespace ui
