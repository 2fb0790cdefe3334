/*
 * Sets up the fonts and translations that the windows share and converts text between Shift-JIS
 * and Qt strings. SetUpApplication registers the substitute fonts and installs the translators for
 * the user's language; InstallTranslations can be called again to switch, since it first removes
 * what it installed before. The memo conversions wrap ToQt and FromQt and add the change between
 * CR LF and a bare line feed.
 */
#include "gui/UiSetup.h"

#include "platform/Language.h"
#include "platform/Places.h"
#include "platform/ShiftJis.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {
namespace {

const QString kPGothic = QString::fromUtf8("ＭＳ Ｐゴシック");
const QString kGothic = QString::fromUtf8("ＭＳ ゴシック");

// The translators this program installed, found again by their name.
const QString kOurTranslator = QStringLiteral("zelk-translator");

// The program's texts outside the windows' own classes reach the toolkit's
// translation too.
std::string ToolkitTranslation(const char* context, const char* sourceUtf8)
{
    // translate() hands back the source text when no translator knows it, so the program's
    // Japanese texts come through unchanged if no translation is loaded.
    return QCoreApplication::translate(context, sourceUtf8).toStdString();
}

void Install(QApplication& app, const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(&app);
    translator->setObjectName(kOurTranslator);
    // If the file can't be loaded, nothing is installed and the texts stay in their source
    // language; no error is reported.
    if (translator->load(name, folder))
        app.installTranslator(translator);
    else
        delete translator;
}

} // namespace

QString TranslationsFolder()
{
    return QFile::decodeName(QByteArray::fromStdString(places::DataFolder())) + QStringLiteral("translations");
}

void InstallTranslations(QApplication& app, i18n::Language language)
{
    // Matching on the object name leaves translators installed by other code in place.
    // findChildren returns a separate list, so deleting its entries inside the loop doesn't
    // disturb the iteration.
    for (QTranslator* old : app.findChildren<QTranslator*>(kOurTranslator, Qt::FindDirectChildrenOnly)) {
        app.removeTranslator(old);
        delete old;
    }
    if (language == i18n::Language::Japanese) {
        // The program's own texts are Japanese already; the toolkit's
        // standard texts ("OK", "キャンセル") are translated.
        Install(app, QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    } else {
        // The toolkit speaks English by itself.
        Install(app, QStringLiteral("zelk_en"), TranslationsFolder());
    }
    i18n::SetTranslator(&ToolkitTranslation);
}

void SetUpApplication(QApplication& app)
{
    QFont::insertSubstitutions(kPGothic, {QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic")});
    QFont::insertSubstitutions(kGothic, {QStringLiteral("IPAGothic")});
    app.setFont(FormFont());

    InstallTranslations(app, i18n::UserLanguage());
}

QFont FormFont()
{
    QFont font(kPGothic);
    // Pixels rather than points, because the forms lay out their controls at fixed pixel positions
    // and a point size would vary with the screen's resolution.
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
    // The view points into the storage of `text`, so it is good for this call alone and must not
    // be kept.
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
    // CR LF pairs have to go first. If lone CRs were replaced before them, "a\r\nb" would become
    // "a\n\nb" and end up with two breaks. In this order "a\r\nb\rc\nd" gets exactly one CR LF at
    // each break.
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
