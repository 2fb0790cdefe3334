// Build tool: reads a translation file (.ts) and writes the C++ source of the
// translations built into the program (i18n::BuiltInEnglish), so that what
// does not run the toolkit (zelk-convert, the no-display message) speaks the
// same English as the windows, from the same file.
//
//   zelk_make_catalogue zelk_en.ts Catalogue.cpp
#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// All three are UTF-8 bytes. Context and source together are the key of the lookup, the
// translation its result.
struct Entry {
    std::string context, source, translation;
};

// A C string literal of UTF-8 bytes: printable ASCII as it is, everything
// else as three-digit octal escapes (which never take a following digit).
std::string Literal(const std::string& bytes)
{
    std::string out = "\"";
    for (const unsigned char c : bytes) {
        // The quote and the backslash would end or alter the literal, and two question marks in a
        // row could start a trigraph, so these are escaped too.
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += static_cast<char>(c);
        } else {
            // Room for the backslash, three digits and the terminator. As the byte is unsigned, é
            // (C3 A9) comes out as \303\251 and not as a sign-extended number.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", c);
            out += escaped;
        }
    }
    return out + "\"";
}

// The text of the current element; <byte value="xd"/> stands for a control
// character, as lupdate writes them.
QString Text(QXmlStreamReader& xml)
{
    // The reader must stand on the start of the element and is left on its end, so the caller's
    // loop goes on with what follows. Pieces of text before and after a byte element are joined.
    QString text;
    // A copy, because the name the reader returns is valid only until the next readNext.
    const QString element = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("byte")) {
            // Hexadecimal after an x, decimal otherwise: "x1b" and "27" give the same character. A
            // value that is no number is dropped.
            QString value = xml.attributes().value(QLatin1String("value")).toString();
            bool ok = false;
            const uint code = value.startsWith(QLatin1Char('x')) ? value.mid(1).toUInt(&ok, 16)
                                                                  : value.toUInt(&ok, 10);
            if (ok)
                text += QChar(code);
        } else if (xml.isEndElement() && xml.name() == element) {
            break;
        }
    }
    return text;
}

} // namespace

// Reads the whole translation file into entries, sorts them, builds the source text in memory and
// writes it last. The exit code is 64 for a wrong number of arguments and 1 when reading, parsing
// or writing fails.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TS-FILE OUTPUT\n", argv[0]);
        return 64;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    QXmlStreamReader xml(&in);
    std::vector<Entry> entries;
    // Holds the latest name element, which in a .ts file comes before the messages of its context,
    // and so applies to each message until the next one.
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = Text(xml);
        } else if (xml.name() == QLatin1String("message")) {
            QString source, translation;
            bool finished = true;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("message"))
                    break;
                // Other children of a message, such as its location, pass by without effect.
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("source")) {
                    source = Text(xml);
                } else if (xml.name() == QLatin1String("translation")) {
                    const QString type = xml.attributes().value(QLatin1String("type")).toString();
                    // A type attribute marks a translation as unfinished, vanished or obsolete;
                    // only one without it is taken.
                    finished = type.isEmpty();
                    translation = Text(xml);
                }
            }
            // A message left out here has no row in the table, so BuiltInEnglish returns null for
            // it.
            if (finished && !translation.isEmpty())
                entries.push_back({context.toStdString(), source.toStdString(),
                                   translation.toStdString()});
        }
    }
    // atEnd is also true after a parse error, so the loops above end on a damaged file and the
    // error shows only here, before anything is written.
    if (xml.hasError()) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], qPrintable(xml.errorString()));
        return 1;
    }
    // The order must match the comparison in the BuiltInEnglish written below, whose binary search
    // relies on it; change both together. Strings compare by unsigned bytes, as the string_views
    // there do.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.context != b.context ? a.context < b.context : a.source < b.source;
    });

    std::string out = "// Made by zelk_make_catalogue from " + std::string(argv[1])
                      + "; not to be edited.\n"
                        "#include \"platform/Language.h\"\n\n"
                        "#include <algorithm>\n#include <iterator>\n\n"
                        "namespace i18n {\nnamespace {\n\n"
                        "struct Entry {\n    std::string_view context, source;\n    const char* "
                        "translation;\n};\n\n"
                        "// Sorted by context, then source.\nconstexpr Entry kEntries[] = {\n";
    for (const Entry& e : entries)
        out += "    {" + Literal(e.context) + ", " + Literal(e.source) + ",\n     "
               + Literal(e.translation) + "},\n";
    // C++ allows no array without elements, so an empty catalogue gets one row, whose null
    // translation is also the answer for a text that is not found.
    if (entries.empty())
        out += "    {\"\", \"\", nullptr},\n";
    // lower_bound gives the first row not less than the key, so the key is compared once more:
    // with rows "x" and "z" in a context, a search for "y" lands on "z" and must return null.
    out += "};\n\n} // namespace\n\n"
           "const char* BuiltInEnglish(std::string_view context, std::string_view sourceUtf8)\n"
           "{\n"
           "    const auto at = std::lower_bound(std::begin(kEntries), std::end(kEntries), "
           "Entry{context, sourceUtf8, nullptr},\n"
           "        [](const Entry& a, const Entry& b) {\n"
           "            return a.context != b.context ? a.context < b.context : a.source < b.source;\n"
           "        });\n"
           "    if (at == std::end(kEntries) || at->context != context || at->source != sourceUtf8)\n"
           "        return nullptr;\n"
           "    return at->translation;\n"
           "}\n\n} // namespace i18n\n";
    // Opened only now, so that an error in reading or parsing leaves an earlier output file as it
    // was.
    QFile file(QString::fromLocal8Bit(argv[2]));
    // A short write counts as a failure too, so that the build does not go on with half a source
    // file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(out.data(), static_cast<qint64>(out.size())) != static_cast<qint64>(out.size())) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
