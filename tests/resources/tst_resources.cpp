// Checks the version information and icon resources as the program embeds them.
#include "resource_data.h"
#include "resource_reader.h"

#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QResource>
#include <QTest>

using namespace ResourceReader;
using namespace Qt::StringLiterals;

namespace {

// Opening failure and an empty resource both come back as an empty array, so a caller has to check
// the size or content itself, as initTestCase does for the version information.
QByteArray embedded(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The id is the one stored in the icon group, so an entry's location leads straight to its image:
// 30001 gives ":/resources/icon-30001.bin".
QString iconPath(quint32 id)
{
    return u":/resources/icon-%1.bin"_s.arg(id);
}

// The sixteen-colour palette, index 0 to 15.
const QList<QRgb> sixteenColours{
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
    qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// The rows use the notation of IconImage::pixels, which lets iconPixels compare the two lists
// directly. An id without a picture gives an empty list, and iconPixels rejects that before
// comparing.
QStringList pictureRows(quint32 id)
{
    for (const auto &picture : ViewerResources::iconPictures)
        if (picture.id == id) {
            QStringList rows;
            for (std::string_view row : picture.rows)
                rows.append(QString::fromLatin1(row));
            return rows;
        }
    return {};
}

// Walks down one key per path segment and gives up with null at the first key that has no node.
// The result points into the tree under root, so it is usable only while that tree stays alive and
// unchanged.
const VersionNode *nodeAt(const VersionNode &root, const QString &path)
{
    const VersionNode *node = &root;
    for (const QString &key : path.split(u'/'))
        if (node = node->child(key); !node)
            return nullptr;
    return node;
}

// Rounds a non-negative size up to a multiple of four: 10 becomes 12, while 16 stays 16.
qsizetype alignedTo4(qsizetype size)
{
    return (size + 3) / 4 * 4;
}

} // namespace

// The checks share one parsed copy of the version tree and the icon group, filled once by
// initTestCase and only read afterwards, so they do not depend on each other's order. Each slot
// ending in _data supplies the rows for the slot of the same name without that ending.
class TestResources : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void embeddedUncompressed_data();
    void embeddedUncompressed();

    void versionNodes_data();
    void versionNodes();
    void lengthsThatFollowFromCompanyName();
    void nodeOrder();
    void stringQuery_data();
    void stringQuery();
    void oneTranslationPair();
    void fixedFileInfo_data();
    void fixedFileInfo();
    void fixedVersionsAgainstVersionStrings();

    void iconGroupHeader();
    void iconGroupEntries_data();
    void iconGroupEntries();
    void colourTables_data();
    void colourTables();
    void iconPixels_data();
    void iconPixels();

    void iconFileHoldsTheSameImages();
    void qtReadsIconFile_data();
    void qtReadsIconFile();
    void windowIconSizes();

private:
    QByteArray m_versionInfo;
    VersionNode m_root;
    // The group serves as the reference for the icon file too: iconFileHoldsTheSameImages compares
    // the file's directory with it entry by entry.
    IconDirectory m_group;
};

// Qt Test runs none of the other checks when this one fails, so they can use m_root and m_group
// without asking whether parsing succeeded.
void TestResources::initTestCase()
{
    m_versionInfo = embedded(u":/resources/version-info.bin"_s);
    QVERIFY(!m_versionInfo.isEmpty());
    // A ParseError is turned into a test failure carrying the reader's message; uncaught, it would
    // leave the slot as an exception.
    try {
        m_root = parseVersionInfo(m_versionInfo);
        m_group = parseIconGroup(embedded(u":/resources/icon-group.bin"_s));
    } catch (const ParseError &error) {
        QFAIL(error.what());
    }
}

void TestResources::embeddedUncompressed_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("size");
    // A size of -1 leaves the length unchecked; here it depends on the company name.
    QTest::newRow("version information") << u":/resources/version-info.bin"_s << qint64{-1};
    // A 6-byte header and three 14-byte entries: 6 + 3 * 14 = 48.
    QTest::newRow("icon group") << u":/resources/icon-group.bin"_s << qint64{48};
    QTest::newRow("icon 30001") << iconPath(30001) << qint64{304};
    QTest::newRow("icon 30002") << iconPath(30002) << qint64{744};
    QTest::newRow("icon 30003") << iconPath(30003) << qint64{296};
    QTest::newRow("icon file") << u":/resources/viewer.ico"_s << qint64{-1};
}

// QFile unpacks a compressed resource unnoticed, so the other checks would pass either way.
// QResource shows the bytes as they are stored, which is why this check asks it instead of calling
// embedded.
void TestResources::embeddedUncompressed()
{
    QFETCH(QString, path);
    QFETCH(qint64, size);
    const QResource resource(path);
    QVERIFY2(resource.isValid(), qPrintable(path));
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
    if (size >= 0)
        QCOMPARE(resource.size(), size);
}

// Value lengths are in bytes and include the NUL, but not the padding; total lengths include the
// padding too. For FileVersion, the 6-byte header and 24-byte key make 30, padded to 32; "1.00"
// with its NUL adds 10, and 42 is padded to 44.
void TestResources::versionNodes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("valueLength");
    QTest::addColumn<int>("totalLength"); // -1: follows from CompanyName's value

    const QString strings = u"StringFileInfo/040904B0/"_s;
    QTest::newRow("VarFileInfo") << u"VarFileInfo"_s << 0 << 0 << 68;
    QTest::newRow("Translation") << u"VarFileInfo/Translation"_s << 0 << 4 << 36;
    QTest::newRow("StringFileInfo") << u"StringFileInfo"_s << 1 << 0 << -1;
    QTest::newRow("040904B0") << u"StringFileInfo/040904B0"_s << 1 << 0 << -1;
    QTest::newRow("ProductName") << strings + u"ProductName"_s << 1 << 16 << 48;
    QTest::newRow("FileVersion") << strings + u"FileVersion"_s << 1 << 10 << 44;
    QTest::newRow("ProductVersion") << strings + u"ProductVersion"_s << 1 << 10 << 48;
    QTest::newRow("InternalName") << strings + u"InternalName"_s << 1 << 48 << 80;
    QTest::newRow("OriginalFilename") << strings + u"OriginalFilename"_s << 1 << 56 << 96;
}

void TestResources::versionNodes()
{
    QFETCH(QString, path);
    QFETCH(int, type);
    QFETCH(int, valueLength);
    QFETCH(int, totalLength);
    const VersionNode *node = nodeAt(m_root, path);
    QVERIFY(node);
    QCOMPARE(node->type, type);
    QCOMPARE(node->valueLength, valueLength);
    if (totalLength >= 0)
        QCOMPARE(node->totalLength, totalLength);
}

// Works outwards from the company name, the one string whose length is not fixed here: its own
// node first, then the string table, StringFileInfo and the root. A wrong length at one level is
// therefore reported at that level.
void TestResources::lengthsThatFollowFromCompanyName()
{
    QCOMPARE(m_root.key, u"VS_VERSION_INFO"_s);
    QCOMPARE(m_root.type, 0);
    QCOMPARE(m_root.valueLength, 52);

    const VersionNode *table = nodeAt(m_root, u"StringFileInfo/040904B0"_s);
    QVERIFY(table);
    const VersionNode *company = table->child(u"CompanyName");
    QVERIFY(company);
    const QString name = company->text();
    QVERIFY(!name.trimmed().isEmpty());
    QCOMPARE(name,
             QString::fromStdU16String(std::u16string(ViewerResources::versionStrings[0].value)));
    // The length is in bytes, two for each UTF-16 unit, with one more unit for the NUL.
    QCOMPARE(company->valueLength, 2 * (name.size() + 1));
    // Header and "CompanyName" with its NUL take 30 bytes, padded to 32.
    QCOMPARE(company->totalLength, 32 + alignedTo4(company->valueLength));

    // The children can be summed without gaps because each string's total length already contains
    // its trailing padding.
    qsizetype stringsLength = 0;
    for (const VersionNode &string : table->children)
        stringsLength += string.totalLength;
    // The 24 is the table's 6-byte header and its eight-character key with NUL, 18 bytes, which
    // needs no padding.
    QCOMPARE(table->totalLength, 24 + stringsLength);
    QCOMPARE(m_root.child(u"StringFileInfo")->totalLength, 36 + table->totalLength);
    // The root's header and key take 38 bytes, padded to 40, and the 52-byte fixed value brings
    // that to 92. The 68 is the whole VarFileInfo node, as versionNodes checks it.
    QCOMPARE(m_root.totalLength, 92 + 68 + m_root.child(u"StringFileInfo")->totalLength);
}

// List comparison is sensitive to order, so a missing, additional or moved node fails here even
// when every length still adds up.
void TestResources::nodeOrder()
{
    QCOMPARE(m_root.childKeys(), (QStringList{u"VarFileInfo"_s, u"StringFileInfo"_s}));
    QCOMPARE(m_root.child(u"VarFileInfo")->childKeys(), QStringList{u"Translation"_s});
    QCOMPARE(m_root.child(u"StringFileInfo")->childKeys(), QStringList{u"040904B0"_s});
    QCOMPARE(nodeAt(m_root, u"StringFileInfo/040904B0"_s)->childKeys(),
             (QStringList{u"CompanyName"_s, u"ProductName"_s, u"FileVersion"_s, u"ProductVersion"_s,
                          u"InternalName"_s, u"OriginalFilename"_s}));
}

void TestResources::stringQuery_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // null: the query finds nothing

    const QString english = u"040904B0"_s;
    QTest::newRow("ProductName") << english << u"ProductName"_s << u"Morvane"_s;
    QTest::newRow("FileVersion") << english << u"FileVersion"_s << u"1.00"_s;
    QTest::newRow("ProductVersion") << english << u"ProductVersion"_s << u"1.00"_s;
    QTest::newRow("InternalName") << english << u"InternalName"_s << u"Brek_VELTRAN_ReadMeFile"_s;
    QTest::newRow("OriginalFilename")
        << english << u"OriginalFilename"_s << u"Brek_VELTRAN_ReadMeFile.exe"_s;
    // These names must be absent, not present with an empty value: stringQuery tells a null
    // expectation from an empty one.
    for (const QString &absent : {u"FileDescription"_s, u"Comments"_s, u"LegalTrademarks"_s,
                                  u"LegalCopyright"_s, u"PrivateBuild"_s, u"SpecialBuild"_s})
        QTest::newRow(qPrintable(absent)) << english << absent << QString();
    // A translation key is the language followed by the code page, four hex digits each. This row
    // changes just the code page and the next just the language, so a lookup that ignored either
    // half would find the product name and fail.
    QTest::newRow("other code page") << u"040904E4"_s << u"ProductName"_s << QString();
    QTest::newRow("neutral language") << u"000004B0"_s << u"ProductName"_s << QString();
}

void TestResources::stringQuery()
{
    QFETCH(QString, translation);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const std::optional<QString> found = queryString(m_root, translation, name);
    QCOMPARE(found.has_value(), !expected.isNull());
    // QCOMPARE leaves the slot on a mismatch, so at this point a found value is also an expected
    // one.
    if (found)
        QCOMPARE(*found, expected);
}

// The pair has to name the same language and code page as the table key 040904B0, since a program
// reading the version information commonly builds its string query from this pair.
void TestResources::oneTranslationPair()
{
    QCOMPARE(translations(m_root), (QList<Translation>{{0x0409, 0x04B0}}));
}

void TestResources::fixedFileInfo_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<quint32>("expected");
    const std::pair<const char *, quint32> fields[] = {
        {"signature", 0xFEEF04BD},
        {"structure version", 0x00010000},
        {"file version high", 0x00010000},
        {"file version low", 0},
        {"product version high", 0x00010000},
        {"product version low", 0},
        {"flags mask", 0},
        {"flags", 0},
        {"operating system", 4},
        {"file type", 1},
        {"file subtype", 0},
        {"date high", 0},
        {"date low", 0},
    };
    // The index is the word's position in the fixed value, so the array above has to keep the
    // order of the structure; a row inserted in the middle shifts those after it.
    int index = 0;
    for (const auto &[name, value] : fields)
        QTest::newRow(name) << index++ << value;
}

void TestResources::fixedFileInfo()
{
    QFETCH(int, index);
    QFETCH(quint32, expected);
    const QList<quint32> fixed = words(m_root.value);
    // Thirteen 32-bit words make the 52 bytes expected as the root's value length. Checking the
    // count first also keeps the index below within range.
    QCOMPARE(fixed.size(), 13);
    QCOMPARE(fixed.at(index), expected);
}

void TestResources::fixedVersionsAgainstVersionStrings()
{
    const QList<quint32> fixed = words(m_root.value);
    const auto dotted = [](quint32 high, quint32 low) {
        return u"%1.%2.%3.%4"_s.arg(high >> 16).arg(high & 0xFFFF).arg(low >> 16).arg(low & 0xFFFF);
    };
    QCOMPARE(dotted(fixed[2], fixed[3]), u"1.0.0.0"_s);
    QCOMPARE(dotted(fixed[4], fixed[5]), u"1.0.0.0"_s);
    QCOMPARE(queryString(m_root, u"040904B0", u"FileVersion"), u"1.00"_s);
    QCOMPARE(queryString(m_root, u"040904B0", u"ProductVersion"), u"1.00"_s);
}

void TestResources::iconGroupHeader()
{
    QCOMPARE(m_group.reserved, 0);
    QCOMPARE(m_group.type, 1);
    QCOMPARE(m_group.entries.size(), 3);
}

// The last column is the colour bitmap plus the mask, with rows padded to four bytes. For 32x32 in
// 16 colours that is 32 * 16 + 32 * 4 = 640; the 40-byte header and 16 * 4 bytes of palette bring
// the image to 744.
void TestResources::iconGroupEntries_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("colours");
    QTest::addColumn<int>("bitsPerPixel");
    QTest::addColumn<quint32>("bytes");
    QTest::addColumn<quint32>("id");
    QTest::addColumn<quint32>("bitmapAndMaskSize");
    QTest::newRow("32x32, 2 colours") << 0 << 32 << 2 << 1 << 304u << 30001u << 256u;
    QTest::newRow("32x32, 16 colours") << 1 << 32 << 16 << 4 << 744u << 30002u << 640u;
    QTest::newRow("16x16, 16 colours") << 2 << 16 << 16 << 4 << 296u << 30003u << 192u;
}

void TestResources::iconGroupEntries()
{
    QFETCH(int, index);
    QFETCH(int, side);
    QFETCH(int, colours);
    QFETCH(int, bitsPerPixel);
    QFETCH(quint32, bytes);
    QFETCH(quint32, id);
    QFETCH(quint32, bitmapAndMaskSize);
    QVERIFY(index < m_group.entries.size());
    const IconEntry &entry = m_group.entries[index];
    QCOMPARE(entry.width, side);
    QCOMPARE(entry.height, side);
    QCOMPARE(entry.colourCount, colours);
    QCOMPARE(entry.reserved, 0);
    QCOMPARE(entry.planes, 1);
    QCOMPARE(entry.bitsPerPixel, bitsPerPixel);
    QCOMPARE(entry.bytes, bytes);
    QCOMPARE(entry.location, id);

    // The entry's id selects the image, so the group's description is checked against the bytes it
    // refers to and then against that image's own header.
    const QByteArray imageBytes = embedded(iconPath(id));
    QCOMPARE(imageBytes.size(), qsizetype{entry.bytes});
    const BitmapHeader header = parseIconImage(imageBytes).header;
    QCOMPARE(header.headerSize, 40u);
    QCOMPARE(header.width, entry.width);
    // An icon's bitmap header counts the colour bitmap and the mask as one stacked picture, so a
    // 32-pixel icon states a height of 64.
    QCOMPARE(header.height, 2 * entry.height);
    QCOMPARE(header.planes, 1);
    QCOMPARE(header.bitsPerPixel, bitsPerPixel);
    QCOMPARE(header.compression, 0u);
    QCOMPARE(header.imageSize, bitmapAndMaskSize);
    QCOMPARE(header.horizontalResolution, 0);
    QCOMPARE(header.verticalResolution, 0);
    // Zero stands for the full palette of the bit depth: 2 colours at 1 bit, 16 at 4 bits.
    QCOMPARE(header.coloursUsed, 0u);
    QCOMPARE(header.importantColours, 0u);
}

void TestResources::colourTables_data()
{
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QList<QRgb>>("colours");
    QTest::newRow("30001") << 30001u << QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)};
    QTest::newRow("30002") << 30002u << sixteenColours;
    QTest::newRow("30003") << 30003u << sixteenColours;
}

// qRgb makes opaque values and the comparison covers the alpha byte, so the reader has to deliver
// opaque palette entries as well.
void TestResources::colourTables()
{
    QFETCH(quint32, id);
    QFETCH(QList<QRgb>, colours);
    QCOMPARE(parseIconImage(embedded(iconPath(id))).colourTable, colours);
}

void TestResources::iconPixels_data()
{
    QTest::addColumn<quint32>("id");
    for (quint32 id : {30001u, 30002u, 30003u})
        QTest::addRow("%u", id) << id;
}

void TestResources::iconPixels()
{
    QFETCH(quint32, id);
    const QStringList expected = pictureRows(id);
    // Without this, an id missing from the picture data would be compared as an empty drawing.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(parseIconImage(embedded(iconPath(id))).pixels, expected);
}

void TestResources::iconFileHoldsTheSameImages()
{
    const QByteArray file = embedded(u":/resources/viewer.ico"_s);
    const IconDirectory directory = parseIconFile(file);
    QCOMPARE(directory.reserved, 0);
    QCOMPARE(directory.type, 1);
    // Has to hold before the loop, which uses the same index in both lists.
    QCOMPARE(directory.entries.size(), m_group.entries.size());
    // The images start right after the 6-byte header and the 16-byte entries, and follow each
    // other without gaps. With three entries the offsets are 54, 358 and 1102, and the file ends
    // at 1398.
    qsizetype end = 6 + 16 * directory.entries.size();
    for (qsizetype i = 0; i < directory.entries.size(); ++i) {
        const IconEntry &fileEntry = directory.entries[i];
        const IconEntry &groupEntry = m_group.entries[i];
        QCOMPARE(fileEntry.width, groupEntry.width);
        QCOMPARE(fileEntry.height, groupEntry.height);
        QCOMPARE(fileEntry.colourCount, groupEntry.colourCount);
        QCOMPARE(fileEntry.bitsPerPixel, groupEntry.bitsPerPixel);
        QCOMPARE(fileEntry.bytes, groupEntry.bytes);
        // Comparing the offset before slicing keeps a wrong one from being used to cut the file.
        QCOMPARE(qsizetype{fileEntry.location}, end);
        QCOMPARE(file.sliced(fileEntry.location, fileEntry.bytes),
                 embedded(iconPath(groupEntry.location)));
        end += fileEntry.bytes;
    }
    // The last image has to end the file, so trailing bytes fail too.
    QCOMPARE(file.size(), end);
}

void TestResources::qtReadsIconFile_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<quint32>("id");
    QTest::newRow("32x32, 2 colours") << 0 << 30001u;
    QTest::newRow("32x32, 16 colours") << 1 << 30002u;
    QTest::newRow("16x16, 16 colours") << 2 << 30003u;
}

// Qt's own icon-file reader has to see the pictures as drawn, transparency included.
void TestResources::qtReadsIconFile()
{
    QFETCH(int, index);
    QFETCH(quint32, id);
    QImageReader reader(u":/resources/viewer.ico"_s);
    QCOMPARE(reader.imageCount(), 3);
    QVERIFY(reader.jumpToImage(index));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));

    const QStringList rows = pictureRows(id);
    // The two-colour icon has its own palette, in which index 1 is white; in the sixteen-colour
    // one it is dark red.
    const QList<QRgb> palette =
        id == 30001 ? QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)} : sixteenColours;
    // The pictures are square, so the row count gives both sides. This comes before the loops
    // because they index the rows by the image's coordinates.
    QCOMPARE(image.size(), QSize(int(rows.size()), int(rows.size())));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QChar pixel = rows[y][x];
            const QRgb actual = image.pixel(x, y);
            const QString where = u"(%1, %2)"_s.arg(x).arg(y);
            if (pixel == u'.') {
                // Only the alpha counts here; whatever colour lies under a transparent pixel is
                // left open.
                QVERIFY2(qAlpha(actual) == 0, qPrintable(where + u" is not transparent"_s));
                continue;
            }
            // The character is a hex digit, so 'f' gives index 15, white. The expected value is
            // opaque, which makes a wrongly transparent pixel fail as well.
            const QRgb expected = palette.at(QString(pixel).toInt(nullptr, 16));
            QVERIFY2(
                actual == expected,
                qPrintable(where + u" is %1, not %2"_s.arg(actual, 8, 16).arg(expected, 8, 16)));
        }
}

void TestResources::windowIconSizes()
{
    const QIcon icon(u":/resources/viewer.ico"_s);
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    // Two of the three images are 32x32, so the check looks for each size and then rules out
    // others instead of counting the list.
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));
    for (const QSize &size : sizes)
        QVERIFY(size == QSize(16, 16) || size == QSize(32, 32));
    QCOMPARE(icon.pixmap(QSize(16, 16)).size(), QSize(16, 16));
}

// Pixmaps need a GUI application object, which this main function creates before the slots run.
QTEST_MAIN(TestResources)
#include "tst_resources.moc"
