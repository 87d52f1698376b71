// Checks of the built-in content, read as the program reads it: from the
// resources under :/content/ that viewer_content embeds.
//
// - the nine notes texts against the notes' line structure, one table row per entry;
// - the seven information texts against their lines, empty lines and quoted lines;
// - the byte rules of all sixteen texts;
// - the nine screenshots' BMP headers, sizes, distinctness, decoding and orientation;
// - that every resource is stored uncompressed and equals the file committed in content/;
// - that the generator still draws exactly the committed screenshots.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QResource>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The acute accent as a single Latin-1 byte, which the texts use where an apostrophe would stand.
constexpr char kAcute = '\xB4';

QByteArray builtIn(const QString &path)
{
    // A missing resource gives an empty array, not an error, so callers have to check the size or
    // the content before they index into it.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString notesPath(int k)
{
    return u":/content/notes/map%1.txt"_s.arg(k);
}
QString screenshotPath(int k)
{
    return u":/content/screenshots/map%1.bmp"_s.arg(k);
}
QString infoPath(const char *name)
{
    return u":/content/info/"_s + QString::fromLatin1(name) + u".txt"_s;
}

QByteArray blanks(qsizetype n)
{
    return QByteArray(n, ' ');
}

// The text's lines without their CR LF. Requires the text to end with CR LF.
QList<QByteArray> linesOf(const QByteArray &text)
{
    // "a\r\nb\r\n" splits into "a\r", "b\r" and an empty piece; the last is dropped and the CRs
    // are cut, leaving "a" and "b". Text after the last break would be lost, and an empty text
    // gives an empty list.
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast(); // after the final LF
    for (QByteArray &l : lines)
        l.chop(1); // the CR
    return lines;
}

// Byte rules of every built-in text: printable ASCII, 0xB4, or a CR LF pair; nothing else.
// Returns an empty string when the text keeps them, else a description of the first fault.
QString byteRuleFault(const QByteArray &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Plain char may be signed, and then 0xB4 would be negative and fail the comparisons
        // below.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c <= 0x7E)
            continue;
        if (c == 0xB4)
            continue;
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Steps over the LF of the pair, so an LF that reaches the checks on its own counts as
            // a fault.
            ++i;
            continue;
        }
        // A tab as the third byte of a text is reported as "byte 0x09 at offset 2".
        return u"byte 0x%1 at offset %2"_s.arg(c, 2, 16, QChar(u'0')).arg(i);
    }
    return {};
}

QString latin1(const QByteArray &b)
{
    // Maps each byte to one character, 0xB4 to U+00B4, so the patterns see the same columns as the
    // bytes.
    return QString::fromLatin1(b);
}

// ---------------------------------------------------------------------------------------------
// How each notes text is laid out

enum class Tools { Alone, Standard, Editor };
// The kinds of line that may follow the tools line; each has its own fixed text or pattern in
// notesLineStructure().
enum class Item { Standard, Drawing, Editor, Plus3D };

constexpr int kOverrun = -1;     // an overrun line: column 0, shorter than the line it continues
constexpr int kOverrunWord = -2; // an overrun line of one word

// One text's expected layout, in the order its lines appear. The parts must add up to the line
// count: entry 1 has 1 empty line, a title, the tools line, 2 items, the header, 10 body lines and
// a closing line, which makes 17.
struct NotesRow {
    int entry;
    qsizetype bytes;
    int lines;
    int emptyAtStart;
    const char *title; // nullptr: no title line
    Tools tools;
    std::vector<Item> items;
    bool spacer;
    std::vector<int> body; // indentation of each body line, or kOverrun / kOverrunWord
    int closing;           // blanks of the closing line; -1: none
    int acute;             // bytes 0xB4, the one of the header included
};

std::vector<int> repeat(int indent, int n)
{
    // Parentheses are needed: with braces the two numbers would be taken as the elements of the
    // vector.
    return std::vector<int>(static_cast<std::size_t>(n), indent);
}

const std::vector<NotesRow> &notesTable()
{
    // Built on the first call and kept, so references to its rows stay valid for the whole run.
    static const std::vector<NotesRow> table = {
        {1,
         774,
         17,
         1,
         "DM-Korvath-VELTRAN",
         Tools::Alone,
         {Item::Drawing, Item::Editor},
         false,
         {13, 14, 14, 14, 14, 14, 14, 14, 14, 14},
         14,
         3},
        {2,
         594,
         18,
         2,
         "DM-Brimwold-VELTRAN",
         Tools::Alone,
         {Item::Standard, Item::Drawing, Item::Editor},
         false,
         {13, 13, 13, 13, kOverrunWord, 13, 13, 13, 13},
         13,
         3},
        {3,
         329,
         11,
         1,
         "DM-Tessary-VELTRAN",
         Tools::Alone,
         {Item::Standard, Item::Drawing, Item::Editor},
         false,
         repeat(13, 4),
         -1,
         1},
        {4, 367, 11, 1, "DM-Vorlund-VELTRAN", Tools::Editor, {}, true, repeat(12, 6), -1, 2},
        {5,
         473,
         14,
         1,
         "DM-Mirrowen-VELTRAN",
         Tools::Standard,
         {Item::Plus3D},
         true,
         repeat(15, 8),
         -1,
         2},
        {6, 201, 7, 1, "DM-Ulmarine-VELTRAN", Tools::Standard, {}, true, repeat(12, 2), -1, 1},
        {7, 162, 5, 0, nullptr, Tools::Standard, {}, false, repeat(9, 3), -1, 1},
        {8,
         422,
         18,
         3,
         "DM-Glemmet-VELTRAN",
         Tools::Editor,
         {},
         true,
         {11, kOverrun, 11, kOverrun, 11, kOverrun, 11, kOverrun, 11, kOverrun, 11},
         -1,
         1},
        {9,
         544,
         17,
         1,
         "DM-Halvessa-VELTRAN",
         Tools::Standard,
         {Item::Plus3D},
         true,
         {13, 13, kOverrun, 13, 13, kOverrun, 13, 0, 0, 0, 0},
         -1,
         5},
    };
    return table;
}

const QRegularExpression &drawingItem()
{
    // Thirteen blanks, a hyphen, the name, a version such as 3 or v1.2, and a description
    // containing "sketch". The lazy first group captures the name, which notesToolNamesAgree()
    // compares.
    static const QRegularExpression re(u"^ {13}-(\\S.*?) (v?\\d+(?:\\.\\d+)*) (\\S.*sketch.*)$"_s);
    return re;
}
const QRegularExpression &editorItem()
{
    // Accepts version 2.0 alone, with the name again in group 1.
    static const QRegularExpression re(u"^ {13}-(\\S.*?) 2\\.0 (\\S.*)$"_s);
    return re;
}
const QRegularExpression &plusItem()
{
    // One blank deeper than the hyphen items; the version may be written 5 or 5.0 and must end the
    // line.
    static const QRegularExpression re(u"^ {14}\\+(\\S.*?) 5(?:\\.0)?$"_s);
    return re;
}
const QRegularExpression &editorToolsLine()
{
    // Captures the name between the colon and "v1 & v2", for comparison with the name in the
    // hyphen item.
    static const QRegularExpression re(u"^Tool\\(s\\) used :(\\S.*?) v1 & v2$"_s);
    return re;
}

qsizetype leadingBlanks(const QByteArray &line)
{
    // Counts spaces but not tabs; a line of nothing but spaces gives its full length.
    qsizetype n = 0;
    while (n < line.size() && line[n] == ' ')
        ++n;
    return n;
}

qsizetype wordCount(const QByteArray &text)
{
    // simplified() trims the ends and joins runs of white space, so no empty pieces are counted
    // between words. An empty text would still give 1, which is why callers rule out blank lines
    // first.
    return text.simplified().split(' ').size();
}

} // namespace

// Qt Test runs the private slots as tests, and calls a slot ending in _data first to supply the
// rows for the slot of the same name. The slots share no members, so each test reads its content
// afresh.
class tst_ContentFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // texts
    void textByteRules_data();
    void textByteRules();
    void notesLineStructure_data();
    void notesLineStructure();
    void notesToolNamesAgree();
    void notesAcuteUse();
    void infoAuthor();
    void infoCopyright();
    void infoAbout();
    void infoInstallation();
    void infoBrannoc();
    void infoSorry();
    void infoWhy();
    // screenshots
    void screenshotHeader_data();
    void screenshotHeader();
    void screenshotsDistinct();
    void screenshotDecodes_data();
    void screenshotDecodes();
    void screenshotLooksLikeAPicture_data();
    void screenshotLooksLikeAPicture();
    // storage
    void resourcesUncompressedAndCommitted_data();
    void resourcesUncompressedAndCommitted();
    // generator
    void generatorDrawsTheCommittedFiles();
    void generatorWantsItsDirectory();
};

// ---------------------------------------------------------------------------------------------
// Texts

void tst_ContentFiles::textByteRules_data()
{
    // Column names and types must match the QFETCH lines of the test, which look them up at run
    // time.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("endsWithBreak");
    for (int k = 1; k <= 9; ++k)
        QTest::addRow("notes %d", k) << notesPath(k) << true;
    for (const char *name : {"author", "copyright", "installation", "brannoc", "sorry", "why"})
        QTest::addRow("info %s", name) << infoPath(name) << true;
    // A row of its own, because this text is a single line without a closing break.
    QTest::addRow("info about") << infoPath("about") << false;
}

void tst_ContentFiles::textByteRules()
{
    QFETCH(QString, path);
    QFETCH(bool, endsWithBreak);
    const QByteArray text = builtIn(path);
    // An empty text breaks none of the byte rules, so a missing resource has to be caught here.
    QVERIFY2(!text.isEmpty(), qPrintable(path));
    QCOMPARE(byteRuleFault(text), QString());
    // every CR is part of a CR LF pair and every LF too
    QCOMPARE(text.count('\r'), text.count("\r\n"));
    QCOMPARE(text.count('\n'), text.count("\r\n"));
    QCOMPARE(text.endsWith("\r\n"), endsWithBreak);
    QVERIFY(!text.contains('\t'));
}

void tst_ContentFiles::notesLineStructure_data()
{
    // Carries an index into notesTable(); the row's label still shows the entry number, so a
    // failure names its text.
    QTest::addColumn<int>("row");
    for (int i = 0; i < static_cast<int>(notesTable().size()); ++i)
        QTest::addRow("entry %d", notesTable()[static_cast<std::size_t>(i)].entry) << i;
}

void tst_ContentFiles::notesLineStructure()
{
    QFETCH(int, row);
    const NotesRow &r = notesTable()[static_cast<std::size_t>(row)];
    const QByteArray text = builtIn(notesPath(r.entry));
    // Checked before the text is split, since linesOf() drops whatever follows the last break.
    QVERIFY(text.endsWith("\r\n"));
    QCOMPARE(byteRuleFault(text), QString());
    QCOMPARE(text.size(), r.bytes);
    QCOMPARE(text.count(kAcute), static_cast<qsizetype>(r.acute));
    const QList<QByteArray> lines = linesOf(text);
    // Has to hold before the steps below, which index the list by position.
    QCOMPARE(lines.size(), static_cast<qsizetype>(r.lines));

    // One cursor walks through the text, and each part moves it past the lines it has checked. A
    // part that is absent from the row leaves it where it is.
    qsizetype i = 0;
    // 1. empty lines at the start, and no more than those
    for (int e = 0; e < r.emptyAtStart; ++e, ++i)
        QVERIFY2(lines[i].isEmpty(), qPrintable(u"line %1 should be empty"_s.arg(i + 1)));
    QVERIFY2(!lines[i].isEmpty(), "one empty line too many at the start");
    // 2. the title line
    if (r.title)
        QCOMPARE(lines[i++], QByteArray(r.title));
    // 3. the tools line
    const QByteArray tools = lines[i++];
    switch (r.tools) {
    case Tools::Alone:
        QCOMPARE(tools, QByteArray("Tool(s) used :"));
        break;
    case Tools::Standard:
        QCOMPARE(tools, QByteArray("Tool(s) used :STANDARD SET"));
        break;
    case Tools::Editor:
        QVERIFY2(editorToolsLine().match(latin1(tools)).hasMatch(), tools.constData());
        break;
    }
    // 4. tool item lines
    for (const Item item : r.items) {
        const QByteArray line = lines[i++];
        switch (item) {
        case Item::Standard:
            QCOMPARE(line, blanks(13) + "STANDARD SET");
            break;
        case Item::Drawing:
            QVERIFY2(drawingItem().match(latin1(line)).hasMatch(), line.constData());
            break;
        case Item::Editor:
            QVERIFY2(editorItem().match(latin1(line)).hasMatch(), line.constData());
            break;
        case Item::Plus3D:
            QVERIFY2(plusItem().match(latin1(line)).hasMatch(), line.constData());
            break;
        }
    }
    // 5. the spacer line
    if (r.spacer)
        QCOMPARE(lines[i++], blanks(12));
    // 6. the notes header
    QCOMPARE(lines[i++], QByteArray("Author\xB4s notes:"));
    // 7. the body
    QByteArray previous;
    // Advances the table row and the text together. The bound on i is checked inside the loop, so
    // a table row with too many body lines fails with a message instead of reading past the list.
    for (std::size_t b = 0; b < r.body.size(); ++b, ++i) {
        QVERIFY2(i < lines.size(), "text ends inside the body");
        const QByteArray line = lines[i];
        const QString where = u"body line %1 (%2)"_s.arg(b + 1).arg(latin1(line));
        QVERIFY2(!line.trimmed().isEmpty(), qPrintable(where));
        QVERIFY2(!line.endsWith(' '), qPrintable(where + u": blank at the end"_s));
        const int indent = r.body[b];
        // An indentation of 0 is an ordinary line at column 0, as in the last four body lines of
        // entry 9; the negative values mark overrun lines.
        if (indent >= 0) {
            QVERIFY2(leadingBlanks(line) == indent, qPrintable(where + u": wrong indentation"_s));
        } else {
            QVERIFY2(leadingBlanks(line) == 0,
                     qPrintable(where + u": overrun line not at column 0"_s));
            // Checks the table as much as the text: an overrun line may not come first, nor follow
            // another overrun line or a line at column 0.
            QVERIFY2(b > 0 && r.body[b - 1] > 0, "an overrun line follows an indented body line");
            // Compares against the text of the line before without its indentation, as the overrun
            // line has none.
            QVERIFY2(line.size() < previous.trimmed().size(),
                     qPrintable(where + u": overrun line not short"_s));
            if (indent == kOverrunWord)
                QVERIFY2(wordCount(line) == 1, qPrintable(where + u": not one word"_s));
        }
        previous = line;
    }
    // 8. the closing line
    if (r.closing >= 0)
        QCOMPARE(lines[i++], blanks(r.closing));
    // Every line must have been claimed by one of the parts, so nothing may be left after the last
    // one.
    QCOMPARE(i, lines.size());
}

void tst_ContentFiles::notesToolNamesAgree()
{
    // The level editor at version 2.0 of the hyphen items (entries 1-3) is the one named with
    // "v1 & v2" in the tools lines of entries 4 and 8; entries 2 and 3 repeat the two hyphen
    // items of entry 1; entry 9 has the plus item of entry 5.
    const QList<QByteArray> e1 = linesOf(builtIn(notesPath(1)));
    const QList<QByteArray> e2 = linesOf(builtIn(notesPath(2)));
    const QList<QByteArray> e3 = linesOf(builtIn(notesPath(3)));
    const QList<QByteArray> e4 = linesOf(builtIn(notesPath(4)));
    const QList<QByteArray> e5 = linesOf(builtIn(notesPath(5)));
    const QList<QByteArray> e8 = linesOf(builtIn(notesPath(8)));
    const QList<QByteArray> e9 = linesOf(builtIn(notesPath(9)));
    // The comparisons below use fixed positions, and an unreadable text gives an empty list, so
    // the lengths are checked first.
    QVERIFY(e1.size() > 4 && e2.size() > 6 && e3.size() > 5 && e4.size() > 2 && e5.size() > 3 &&
            e8.size() > 4 && e9.size() > 3);
    // Positions shift with the layout. Entry 1 has one empty line, title and tools, so its items
    // are at 3 and 4; entry 2 has a second empty line and a standard item, so the same items are
    // at 5 and 6.
    QCOMPARE(e2[5], e1[3]);
    QCOMPARE(e2[6], e1[4]);
    QCOMPARE(e3[4], e1[3]);
    QCOMPARE(e3[5], e1[4]);
    QCOMPARE(e9[3], e5[3]);
    QCOMPARE(e8[4], e4[2]);
    const QString editor = editorItem().match(latin1(e1[4])).captured(1);
    // A failed match captures an empty string, and two failed matches would compare equal in the
    // next check.
    QVERIFY(!editor.isEmpty());
    QCOMPARE(editorToolsLine().match(latin1(e4[2])).captured(1), editor);
    // the drawing tool, the level editor and the 3D tool are three different tools
    const QString drawing = drawingItem().match(latin1(e1[3])).captured(1);
    const QString tool3d = plusItem().match(latin1(e5[3])).captured(1);
    QVERIFY(!drawing.isEmpty() && !tool3d.isEmpty());
    QVERIFY(drawing != editor && drawing != tool3d && editor != tool3d);
}

void tst_ContentFiles::notesAcuteUse()
{
    // 0xB4 stands as an apostrophe inside a word ("It´s"), except in entry 9, where one pair of
    // them also quotes one word (´odd´).
    static const QRegularExpression apostrophe(u"[A-Za-z]\u00B4[A-Za-z]"_s);
    // The marks must enclose letters only and have no letter on their outer sides, which keeps two
    // apostrophes in neighbouring words from being taken for a quotation.
    static const QRegularExpression quoted(u"(?<![A-Za-z])\u00B4[A-Za-z]+\u00B4(?![A-Za-z])"_s);
    for (int k = 1; k <= 9; ++k) {
        QString text = latin1(builtIn(notesPath(k)));
        const qsizetype total = text.count(QChar(0xB4));
        const qsizetype quotes = text.count(quoted);
        QCOMPARE(quotes, k == 9 ? 1 : 0);
        // Removed after counting, so the marks of the quotation cannot be counted again as
        // apostrophes.
        text.remove(quoted);
        qsizetype apostrophes = 0;
        // Matches do not overlap, as each takes the letters on both sides. Two marks around a
        // single letter within a word would count once, and the sum below would fail.
        for (auto it = apostrophe.globalMatch(text); it.hasNext(); it.next())
            ++apostrophes;
        // A quotation uses two marks and an apostrophe one. Entry 9 has 5 marks, so 3 apostrophes
        // and 1 quotation; a mark in some other place makes the sum too small.
        QCOMPARE(apostrophes + 2 * quotes, total);
    }
}

void tst_ContentFiles::infoAuthor()
{
    const QByteArray text = builtIn(infoPath("author"));
    const QList<QByteArray> lines = linesOf(text);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QByteArray());
    QCOMPARE(lines[1], QByteArray("Author    Orvik Quarnel"));
    // Six blanks after the label and four at the end of the line are part of the expected text.
    // The group captures the address, whose length is left open.
    static const QRegularExpression email(u"^Email {6}([^ @]+@[^ @]+\\.[^ @]+) {4}$"_s);
    const QRegularExpressionMatch m = email.match(latin1(lines[2]));
    QVERIFY2(m.hasMatch(), lines[2].constData());
    QCOMPARE(lines[3], QByteArray("comments are welcome,good or bad"));
    // 78 bytes plus the address, with the name given
    QCOMPARE(text.size(), 78 + m.captured(1).size());
    QCOMPARE(text.count(kAcute), 0);
}

void tst_ContentFiles::infoCopyright()
{
    const QByteArray text = builtIn(infoPath("copyright"));
    QCOMPARE(text.size(), 526);
    QCOMPARE(text.count(kAcute), 0);
    const QList<QByteArray> lines = linesOf(text);
    QCOMPARE(lines.size(), 16);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool empty = i == 0 || i == 3 || i == 10;
        QVERIFY2(lines[i].isEmpty() == empty, qPrintable(u"line %1"_s.arg(i + 1)));
        if (!empty)
            QVERIFY2(!lines[i].trimmed().isEmpty(), qPrintable(u"line %1 blank"_s.arg(i + 1)));
    }
    // Takes line numbers from 1, both ends included. Lines are joined with a blank, so a phrase
    // such as "this file" is found even when a line break divides it.
    auto paragraph = [&](qsizetype from, qsizetype to) {
        QByteArray p;
        for (qsizetype i = from - 1; i < to; ++i)
            p += lines[i] + ' ';
        return p;
    };
    const QByteArray p1 = paragraph(2, 3);
    const QByteArray p2 = paragraph(5, 10);
    const QByteArray p3 = paragraph(12, 16);
    // The search is case-sensitive: the capitals tell the two paragraphs that forbid from the one
    // that permits.
    QVERIFY(p1.contains("NOT") && !p1.contains("MAY"));
    QVERIFY(p2.contains("NOT") && !p2.contains("MAY"));
    QVERIFY(p3.contains("MAY") && !p3.contains("NOT"));
    QVERIFY(p1.contains("base") && p1.contains("levels"));
    QVERIFY(p2.contains("commercially") && p2.contains("CD-ROM") && p2.contains("retail"));
    QVERIFY(p3.contains("FIDO") && p3.contains("BBS") && p3.contains("this file") &&
            p3.contains("intact"));
}

void tst_ContentFiles::infoAbout()
{
    const QByteArray text = builtIn(infoPath("about"));
    QCOMPARE(text.size(), 25);
    // Read whole and not through linesOf(), which would drop the only line because no break
    // follows it.
    QVERIFY(!text.contains('\r') && !text.contains('\n'));
    QCOMPARE(text.count(kAcute), 0);
    static const QRegularExpression version(u"\\d"_s);
    QVERIFY2(latin1(text).contains(version), "names the tool's version");
}

void tst_ContentFiles::infoInstallation()
{
    const QByteArray text = builtIn(infoPath("installation"));
    // The blank before the third line's break belongs to the text. In the literal, the escape \xB4
    // ends at the t, which is not a hex digit; a letter from a to f there would be read into it.
    QCOMPARE(text, QByteArray("Unzip all files into your KZ-maps directory\r\n"
                              "All custom textures are part of map and they\r\n"
                              "don\xB4t need separate file \r\n"
                              "Map files have *.jix extension.\r\n"));
    QCOMPARE(text.size(), 151);
}

void tst_ContentFiles::infoBrannoc()
{
    const QByteArray text = builtIn(infoPath("brannoc"));
    QCOMPARE(text.size(), 168);
    QCOMPARE(text.count(kAcute), 0);
    const QList<QByteArray> lines = linesOf(text);
    QCOMPARE(lines.size(), 6);
    QVERIFY(lines[0].startsWith("Vesk "));
    // two sentences, each over three lines
    for (qsizetype i = 0; i < 6; ++i) {
        QVERIFY2(!lines[i].trimmed().isEmpty(), qPrintable(u"line %1"_s.arg(i + 1)));
        QCOMPARE(lines[i].contains('.'), i == 2 || i == 5);
    }
    QVERIFY(lines[2].endsWith('.') && lines[5].endsWith('.'));
}

void tst_ContentFiles::infoSorry()
{
    const QByteArray text = builtIn(infoPath("sorry"));
    QCOMPARE(text.size(), 156);
    const QList<QByteArray> lines = linesOf(text);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0].count(kAcute), 0);
    QCOMPARE(lines[1].count(kAcute), 1);
    QCOMPARE(lines[2].count(kAcute), 0);
    // The endings example, invalid and test are reserved, so the name cannot belong to a real
    // site.
    static const QRegularExpression domain(u"[a-z0-9-]+\\.(example|invalid|test)\\b"_s);
    QVERIFY2(latin1(lines[0]).contains(domain), "line 1 names the web site by a reserved domain");
    QVERIFY(lines[2].contains("God"));
}

void tst_ContentFiles::infoWhy()
{
    const QByteArray text = builtIn(infoPath("why"));
    QCOMPARE(text.size(), 390);
    const QList<QByteArray> lines = linesOf(text);
    QCOMPARE(lines.size(), 9);
    // Expected 0xB4 bytes for each line: one in the third and two in the fourth.
    const std::array<qsizetype, 9> acute = {0, 0, 1, 2, 0, 0, 0, 0, 0};
    for (qsizetype i = 0; i < 9; ++i) {
        QVERIFY2(!lines[i].trimmed().isEmpty(), qPrintable(u"line %1"_s.arg(i + 1)));
        QCOMPARE(lines[i].count(kAcute), acute[static_cast<std::size_t>(i)]);
        QCOMPARE(lines[i].startsWith('-'), i >= 5 && i <= 7);
    }
    QVERIFY(lines[4].endsWith(':'));
    QVERIFY(lines[7].contains("333 MHz"));
    QVERIFY(lines[8].contains("32 MB"));
}

// ---------------------------------------------------------------------------------------------
// Screenshots

namespace {
// A 54-byte header followed by 256 * 192 pixels of 3 bytes, which is 54 + 147456.
constexpr qsizetype kBmpSize = 147510;

std::uint16_t u16(const QByteArray &b, qsizetype at)
{
    // Reads at an unaligned address and on a host of either byte order. The caller must make sure
    // that the bytes exist, as nothing is checked here.
    return qFromLittleEndian<std::uint16_t>(reinterpret_cast<const uchar *>(b.constData()) + at);
}
std::uint32_t u32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<std::uint32_t>(reinterpret_cast<const uchar *>(b.constData()) + at);
}
std::int32_t s32(const QByteArray &b, qsizetype at)
{
    // Signed, because BMP width and height are signed and the sign of the height gives the row
    // order.
    return qFromLittleEndian<std::int32_t>(reinterpret_cast<const uchar *>(b.constData()) + at);
}
} // namespace

void tst_ContentFiles::screenshotHeader_data()
{
    QTest::addColumn<int>("k");
    for (int k = 1; k <= 9; ++k)
        QTest::addRow("map%d", k) << k;
}

void tst_ContentFiles::screenshotHeader()
{
    QFETCH(int, k);
    const QByteArray b = builtIn(screenshotPath(k));
    // Guards the fixed offsets below, since a missing file would be an empty array.
    QCOMPARE(b.size(), kBmpSize);
    QCOMPARE(b.left(2), QByteArray("BM"));
    QCOMPARE(u32(b, 2), 147510U);
    QCOMPARE(u16(b, 6), 0U);
    QCOMPARE(u16(b, 8), 0U);
    // Pixels start right after the 14-byte file header and the 40-byte information header, so
    // there is no colour table between them.
    QCOMPARE(u32(b, 10), 54U);
    QCOMPARE(u32(b, 14), 40U);
    QCOMPARE(s32(b, 18), 256);
    // A positive height means that the bottom row is stored first, which screenshotDecodes()
    // relies on.
    QCOMPARE(s32(b, 22), 192);
    QCOMPARE(u16(b, 26), 1U);
    QCOMPARE(u16(b, 28), 24U);
    QCOMPARE(u32(b, 30), 0U);
    // The image size may be 0 here because the pixels are uncompressed, as the field before it
    // says.
    QCOMPARE(u32(b, 34), 0U);
    QCOMPARE(s32(b, 38), 0);
    QCOMPARE(s32(b, 42), 0);
    QCOMPARE(u32(b, 46), 0U);
    QCOMPARE(u32(b, 50), 0U);
    // A row of 256 pixels takes 768 bytes, already a multiple of 4, so no row padding enters the
    // size.
    QCOMPARE(54 + 192 * 768, kBmpSize);
}

void tst_ContentFiles::screenshotsDistinct()
{
    QList<QByteArray> all;
    for (int k = 1; k <= 9; ++k)
        all.append(builtIn(screenshotPath(k)));
    // Compares each pair once, 36 for nine pictures, and skips the headers. Two missing files
    // would both be empty and fail as alike.
    for (qsizetype i = 0; i < all.size(); ++i)
        for (qsizetype j = i + 1; j < all.size(); ++j)
            QVERIFY2(all[i].mid(54) != all[j].mid(54),
                     qPrintable(u"map%1 and map%2 alike"_s.arg(i + 1).arg(j + 1)));
}

void tst_ContentFiles::screenshotDecodes_data()
{
    // Uses the same nine rows, so the column k has to keep its name and type for this test too.
    screenshotHeader_data();
}

void tst_ContentFiles::screenshotDecodes()
{
    QFETCH(int, k);
    const QByteArray b = builtIn(screenshotPath(k));
    QCOMPARE(b.size(), kBmpSize);
    // Naming the format keeps Qt from trying its other image readers on the data.
    const QImage img = QImage::fromData(b, "BMP");
    QVERIFY(!img.isNull());
    QCOMPARE(img.size(), QSize(256, 192));
    // The first stored row is the bottom row of the picture, the last stored row its top;
    // each pixel is stored blue, green, red.
    auto stored = [&](int row, int x) {
        // Row 1, pixel 2 is at 54 + 768 + 6 = 828, where its blue byte stands.
        const qsizetype at = 54 + static_cast<qsizetype>(row) * 768 + static_cast<qsizetype>(x) * 3;
        return qRgb(static_cast<uchar>(b[at + 2]), static_cast<uchar>(b[at + 1]),
                    static_cast<uchar>(b[at]));
    };
    // A few columns are compared first with QCOMPARE, which prints both values on a mismatch.
    // Picture row y is stored row 191 - y, so row 100 is stored row 91, and the mask leaves out
    // alpha.
    for (int x : {0, 1, 77, 128, 200, 255}) {
        QCOMPARE(img.pixel(x, 191) & 0xffffffU, stored(0, x) & 0xffffffU);
        QCOMPARE(img.pixel(x, 0) & 0xffffffU, stored(191, x) & 0xffffffU);
        QCOMPARE(img.pixel(x, 100) & 0xffffffU, stored(91, x) & 0xffffffU);
    }
    // and the whole picture agrees
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x)
            if ((img.pixel(x, y) & 0xffffffU) != (stored(191 - y, x) & 0xffffffU))
                QFAIL(qPrintable(u"pixel %1,%2 differs"_s.arg(x).arg(y)));
}

void tst_ContentFiles::screenshotLooksLikeAPicture_data()
{
    screenshotHeader_data();
}

void tst_ContentFiles::screenshotLooksLikeAPicture()
{
    // Not a flat fill (many colours, brightness varies) and not noise (neighbouring pixels are
    // much closer to each other than pixels in general).
    QFETCH(int, k);
    const QByteArray b = builtIn(screenshotPath(k));
    QCOMPARE(b.size(), kBmpSize);
    std::vector<double> lum;
    QSet<quint32> colours;
    // Three bytes per step without row padding; the size check above keeps at + 2 inside the data
    // in the last step.
    for (qsizetype at = 54; at < b.size(); at += 3) {
        const auto bl = static_cast<uchar>(b[at]);
        const auto gr = static_cast<uchar>(b[at + 1]);
        const auto rd = static_cast<uchar>(b[at + 2]);
        colours.insert((quint32(rd) << 16) | (quint32(gr) << 8) | bl);
        // Weighted brightness. The weights add up to 1, so the result stays between 0 and 255.
        lum.push_back(0.299 * rd + 0.587 * gr + 0.114 * bl);
    }
    double mean = 0.0;
    for (double l : lum)
        mean += l;
    mean /= static_cast<double>(lum.size());
    // The mean distance from the average brightness, which is 0 for a flat fill.
    double spread = 0.0;
    for (double l : lum)
        spread += std::abs(l - mean);
    spread /= static_cast<double>(lum.size());
    double neighbour = 0.0;
    // Takes horizontal neighbours only. The inner loop stops one pixel early so that no pair joins
    // the end of one row to the start of the next, which leaves 255 pairs per row.
    for (std::size_t y = 0; y < 192; ++y)
        for (std::size_t x = 0; x + 1 < 256; ++x)
            neighbour += std::abs(lum[y * 256 + x + 1] - lum[y * 256 + x]);
    neighbour /= 192.0 * 255.0;
    QVERIFY2(colours.size() >= 500, qPrintable(u"only %1 colours"_s.arg(colours.size())));
    QVERIFY2(spread >= 5.0, qPrintable(u"brightness hardly varies (%1)"_s.arg(spread)));
    // With a spread of 20, neighbours may differ by less than 10 on average. In pure noise they
    // would differ by at least about the spread itself.
    QVERIFY2(neighbour < 0.5 * spread,
             qPrintable(u"noisy: %1 against %2"_s.arg(neighbour).arg(spread)));
}

// ---------------------------------------------------------------------------------------------
// Storage

void tst_ContentFiles::resourcesUncompressedAndCommitted_data()
{
    // The path below content/ serves both sides of the comparison: the resource tree and the
    // source directory.
    QTest::addColumn<QString>("relative");
    for (int k = 1; k <= 9; ++k)
        QTest::addRow("screenshots/map%d.bmp", k) << u"screenshots/map%1.bmp"_s.arg(k);
    for (int k = 1; k <= 9; ++k)
        QTest::addRow("notes/map%d.txt", k) << u"notes/map%1.txt"_s.arg(k);
    for (const char *name :
         {"author", "copyright", "about", "installation", "brannoc", "sorry", "why"})
        QTest::addRow("info/%s.txt", name) << u"info/"_s + QString::fromLatin1(name) + u".txt"_s;
}

void tst_ContentFiles::resourcesUncompressedAndCommitted()
{
    QFETCH(QString, relative);
    const QString path = u":/content/"_s + relative;
    const QResource res(path);
    QVERIFY2(res.isValid(), qPrintable(path));
    QVERIFY(QFileInfo(path).isFile());
    // Needed for the comparison below as well, because QResource::data() gives the bytes as
    // stored, while reading through QFile would unpack them.
    QCOMPARE(res.compressionAlgorithm(), QResource::NoCompression);
    const QByteArray embedded = builtIn(path);
    QCOMPARE(res.size(), embedded.size());
    QCOMPARE(
        QByteArray(reinterpret_cast<const char *>(res.data()), static_cast<qsizetype>(res.size())),
        embedded);
    // what is built in is what content/ holds
    QFile committed(QStringLiteral(VIEWER_CONTENT_SOURCE_DIR) + u'/' + relative);
    // A committed file that is missing fails here by name and does not reach the comparison.
    QVERIFY2(committed.open(QIODevice::ReadOnly), qPrintable(committed.fileName()));
    QCOMPARE(committed.readAll(), embedded);
}

// ---------------------------------------------------------------------------------------------
// Generator

void tst_ContentFiles::generatorDrawsTheCommittedFiles()
{
    // Gives the generator an empty folder, which is deleted with its content when the test ends.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess gen;
    // Lets the generator's own messages appear in the test output, where they help to explain a
    // failure.
    gen.setProcessChannelMode(QProcess::ForwardedChannels);
    gen.start(QStringLiteral(VIEWER_DRAW_SCREENSHOTS), {dir.path()});
    QVERIFY2(gen.waitForStarted(),
             QStringLiteral(VIEWER_DRAW_SCREENSHOTS).toLocal8Bit().constData());
    // Drawing may take up to 280 seconds; the default wait of QProcess is 30.
    QVERIFY(gen.waitForFinished(280000));
    // Comes before the exit code, which has no meaning after a crash.
    QCOMPARE(gen.exitStatus(), QProcess::NormalExit);
    QCOMPARE(gen.exitCode(), 0);
    // Counted before the files are compared, so an extra file fails as well as a missing one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 9);
    for (int k = 1; k <= 9; ++k) {
        QFile drawn(dir.filePath(u"map%1.bmp"_s.arg(k)));
        QVERIFY2(drawn.open(QIODevice::ReadOnly), qPrintable(drawn.fileName()));
        const QByteArray bytes = drawn.readAll();
        QCOMPARE(bytes.size(), kBmpSize);
        // The comparison is byte for byte, headers included, so a change to the drawing also needs
        // the committed files to be renewed.
        QVERIFY2(bytes == builtIn(screenshotPath(k)),
                 qPrintable(u"map%1.bmp differs from the built-in file"_s.arg(k)));
    }
}

void tst_ContentFiles::generatorWantsItsDirectory()
{
    QProcess gen;
    gen.start(QStringLiteral(VIEWER_DRAW_SCREENSHOTS), {});
    // Returns false when the program could not be started, so no separate start check is needed.
    QVERIFY(gen.waitForFinished(30000));
    QCOMPARE(gen.exitStatus(), QProcess::NormalExit);
    // Without a folder argument the generator has to end by itself with 2, not crash or report
    // success.
    QCOMPARE(gen.exitCode(), 2);
}

// Runs with a QCoreApplication, so no display is needed; QImage works without one. The moc file is
// included below because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_ContentFiles)
#include "tst_contentfiles.moc"
