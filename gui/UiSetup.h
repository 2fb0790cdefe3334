// What every window of the program shares: the Japanese fonts (the IPA fonts
// stand in for the MS Gothic family, with the same metrics), the user's
// language (the program's Japanese texts as they are, with Qt's own Japanese
// translations; or the program's English translation), and text conversion
// at the widget edge.
#pragma once

#include "platform/AnsiString.h"
#include "platform/Language.h"

#include <QFont>
#include <QString>

class QApplication;

namespace ui {

// Installs the font substitutions and the translations of the user's
// language (i18n::UserLanguage).
void SetUpApplication(QApplication& app);
// Installs the translations of `language` in place of those installed
// before, and makes the program's other texts (i18n::Translate) go through
// them: Qt's own Japanese ones for Japanese, the program's English ones
// (zelk_en.qm in TranslationsFolder()) for English.
void InstallTranslations(QApplication& app, i18n::Language language);
// Where the compiled translations are: translations/ in the data folder
// (share/zelk/ of the installation prefix, or of the build tree).
QString TranslationsFolder();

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
