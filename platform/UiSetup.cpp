/*
 * Sets up the application's fonts and Qt translation, and converts text between Shift-JIS and
 * QString by way of UTF-16. The memo pair wraps the plain pair and changes only the line ends.
 */
#include "platform/UiSetup.h"

#include "platform/ShiftJis.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {
namespace {

const QString kPGothic = QString::fromUtf8("ＭＳ Ｐゴシック");
const QString kGothic = QString::fromUtf8("ＭＳ ゴシック");

} // namespace

void SetUpApplication(QApplication& app)
{
    QFont::insertSubstitutions(kPGothic, {QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic")});
    QFont::insertSubstitutions(kGothic, {QStringLiteral("IPAGothic")});
    app.setFont(FormFont());

    // The application object is the parent and so deletes the translator, even when the load fails
    // and it is never installed.
    auto* qtbase = new QTranslator(&app);
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (qtbase->load(QStringLiteral("qtbase_ja"), dir))
        app.installTranslator(qtbase);
}

QFont FormFont()
{
    QFont font(kPGothic);
    font.setPixelSize(12);
    return font;
}

QFont FixedFont()
{
    QFont font(kGothic);
    font.setPixelSize(12);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

QString ToQt(const AnsiString& text)
{
    const std::u16string u = sjis::ToUtf16(text);
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

AnsiString FromQt(const QString& text)
{
    // The view points into the buffer of `text`, so it holds only for this call.
    return sjis::FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                               static_cast<std::size_t>(text.size())));
}

QString MemoToQt(const AnsiString& text)
{
    QString q = ToQt(text);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return q;
}

AnsiString MemoFromQt(const QString& text)
{
    QString q = text;
    // Every break becomes LF before LF becomes CR LF: "a\r\nb\rc" goes through "a\nb\nc" to
    // "a\r\nb\r\nc". Without this first step a CR LF would end as two breaks.
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    q.replace(QChar('\r'), QChar('\n'));
    q.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return FromQt(q);
}

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace ui
