/*
 * Parses raw Windows resource data: version information into a tree of nodes, icon groups and icon
 * files into directories, and square icon images of 1 or 4 bits per pixel into rows of characters.
 * Reading goes through Cursor, which advances over a view of the bytes and throws ParseError
 * rather than run past the end. The parsers are strict about lengths, so malformed data ends in an
 * exception, not in a partial result. parseVersionInfo() has to come first for version data;
 * queryString() and translations() then search the tree it returns.
 */
#include "resource_reader.h"

#include <QtEndian>

namespace ResourceReader {
namespace {

// Holds a view, not a copy, so the bytes must outlive the cursor. Offsets count from the start of
// the whole view, also when reading begins further in.
class Cursor {
public:
    explicit Cursor(QByteArrayView data, qsizetype offset = 0)
        : m_data(data)
        , m_offset(offset)
    {
    }

    qsizetype offset() const { return m_offset; }

    quint8 u8() { return static_cast<quint8>(take(1)[0]); }
    quint16 u16() { return qFromLittleEndian<quint16>(take(2).data()); }
    quint32 u32() { return qFromLittleEndian<quint32>(take(4).data()); }
    qint32 i32() { return qFromLittleEndian<qint32>(take(4).data()); }

    QByteArrayView take(qsizetype count)
    {
        // Checked before the offset moves: at offset 6 of 8 bytes, take(2) succeeds and take(4)
        // throws with 6 in the message. Taking nothing at the very end is allowed.
        if (count < 0 || m_offset + count > m_data.size())
            throw ParseError("read past the end at offset " + std::to_string(m_offset));
        const QByteArrayView bytes = m_data.sliced(m_offset, count);
        m_offset += count;
        return bytes;
    }

    void skipZeroPaddingTo4()
    {
        // Alignment is relative to the start of the data: from offset 38 two zero bytes are
        // consumed to reach 40. The padding must really be there, or u8() throws.
        while (m_offset % 4 != 0)
            if (u8() != 0)
                throw ParseError("non-zero padding at offset " + std::to_string(m_offset - 1));
    }

    QString utf16UntilNul()
    {
        QString text;
        // The terminator is consumed but not appended. Text without one runs into the end of the
        // data and throws.
        for (quint16 unit = u16(); unit != 0; unit = u16())
            text.append(QChar(unit));
        return text;
    }

private:
    QByteArrayView m_data;
    qsizetype m_offset;
};

// Reads one node and, by recursion, its children. The whole data is passed down with an absolute
// start, so that padding is computed alike at each level.
VersionNode parseNode(QByteArrayView data, qsizetype start, qsizetype parentEnd)
{
    Cursor in(data, start);
    VersionNode node;
    node.totalLength = in.u16();
    node.valueLength = in.u16();
    node.type = in.u16();
    const qsizetype end = start + node.totalLength;
    // Six bytes are the three 16-bit fields just read, the least a node can occupy.
    if (node.totalLength < 6 || end > parentEnd)
        throw ParseError("node at " + std::to_string(start) + " overruns its parent");
    node.key = in.utf16UntilNul();
    in.skipZeroPaddingTo4();
    node.value = in.take(node.valueLength).toByteArray(); // counted in bytes, also for text
    in.skipZeroPaddingTo4();
    while (in.offset() < end) {
        node.children.append(parseNode(data, in.offset(), end));
        // The child was read by a cursor of its own, so this one still stands at the child's start
        // and has to step over it.
        in.take(node.children.back().totalLength);
        in.skipZeroPaddingTo4();
    }
    // take() guards only the end of the whole data, so a key or value that runs past this node's
    // own end is caught here. The length must include the padding: content ending at 46 needs a
    // node end of 48.
    if (in.offset() != end)
        throw ParseError("node " + node.key.toStdString() + " length " +
                         std::to_string(node.totalLength) + " does not end with its content");
    return node;
}

IconDirectory parseDirectory(QByteArrayView data, bool isFile)
{
    Cursor in(data);
    IconDirectory directory;
    directory.reserved = in.u16();
    directory.type = in.u16();
    const quint16 count = in.u16();
    for (quint16 i = 0; i < count; ++i) {
        IconEntry entry;
        entry.width = in.u8();
        entry.height = in.u8();
        entry.colourCount = in.u8();
        entry.reserved = in.u8();
        entry.planes = in.u16();
        entry.bitsPerPixel = in.u16();
        entry.bytes = in.u32();
        // The two layouts differ only here: a file stores a 32-bit offset to the image, a group a
        // 16-bit resource id, which makes entries of 16 and 14 bytes.
        entry.location = isFile ? in.u32() : in.u16();
        directory.entries.append(entry);
    }
    // In a file the images follow the entries, so only a group must end here.
    if (!isFile && in.offset() != data.size())
        throw ParseError("icon group has bytes after its entries");
    return directory;
}

qsizetype rowBytes(qint32 width, int bitsPerPixel)
{
    // Rows are padded to whole 32-bit units: 16 pixels of 1 bit take 4 bytes, 32 pixels of 4 bits
    // take 16. Widening first keeps the product from overflowing 32 bits.
    return (qsizetype{width} * bitsPerPixel + 31) / 32 * 4;
}

int bitsAt(QByteArrayView row, qsizetype x, int bitsPerPixel)
{
    // The leftmost pixel is in the highest bits. With 4 bits per pixel, x = 3 gives bit 12, byte 1
    // and shift 0, the low half. This works only for depths that divide 8, where no pixel
    // straddles two bytes.
    const qsizetype bit = x * bitsPerPixel;
    const auto byte = static_cast<quint8>(row[bit / 8]);
    const int shift = 8 - bitsPerPixel - static_cast<int>(bit % 8);
    return (byte >> shift) & ((1 << bitsPerPixel) - 1);
}

} // namespace

const VersionNode *VersionNode::child(QStringView childKey) const
{
    // Looks at direct children only, and the first match wins. The pointer refers into this node's
    // list, so it is valid only while the tree lives unchanged.
    for (const VersionNode &node : children)
        if (node.key == childKey)
            return &node;
    return nullptr;
}

QStringList VersionNode::childKeys() const
{
    QStringList keys;
    for (const VersionNode &node : children)
        keys.append(node.key);
    return keys;
}

QString VersionNode::text() const
{
    // An empty value throws as well. The bytes 41 00 00 00 give "A"; a NUL further forward cuts
    // the text short there.
    if (value.size() < 2 || value.size() % 2 != 0 || value.back() != 0 ||
        value[value.size() - 2] != 0)
        throw ParseError("value of " + key.toStdString() + " is not NUL-terminated UTF-16");
    Cursor in(value);
    return in.utf16UntilNul();
}

VersionNode parseVersionInfo(QByteArrayView data)
{
    VersionNode root = parseNode(data, 0, data.size());
    if (root.totalLength != data.size())
        throw ParseError("root node does not span the resource");
    return root;
}

// A missing level gives nullopt, while an entry that exists but holds malformed text throws.
std::optional<QString> queryString(const VersionNode &root, QStringView translation,
                                   QStringView name)
{
    const VersionNode *strings = root.child(u"StringFileInfo");
    const VersionNode *table = strings ? strings->child(translation) : nullptr;
    const VersionNode *entry = table ? table->child(name) : nullptr;
    if (!entry)
        return std::nullopt;
    return entry->text();
}

QList<Translation> translations(const VersionNode &root)
{
    const VersionNode *varInfo = root.child(u"VarFileInfo");
    const VersionNode *translation = varInfo ? varInfo->child(u"Translation") : nullptr;
    if (!translation)
        return {};
    // Four bytes make a pair, so after this check the loop ends exactly at the end of the value.
    if (translation->value.size() % 4 != 0)
        throw ParseError("translation list is not made of word pairs");
    QList<Translation> pairs;
    Cursor in(translation->value);
    while (in.offset() < translation->value.size()) {
        const quint16 language = in.u16();
        pairs.append({language, in.u16()});
    }
    return pairs;
}

QList<quint32> words(QByteArrayView data)
{
    QList<quint32> result;
    Cursor in(data);
    // Stops before an incomplete word so that the check below reports it: 10 bytes give two words,
    // then the error.
    while (in.offset() + 4 <= data.size())
        result.append(in.u32());
    if (in.offset() != data.size())
        throw ParseError("data is not whole 32-bit words");
    return result;
}

IconDirectory parseIconGroup(QByteArrayView data)
{
    return parseDirectory(data, false);
}

IconDirectory parseIconFile(QByteArrayView data)
{
    return parseDirectory(data, true);
}

IconImage parseIconImage(QByteArrayView data)
{
    Cursor in(data);
    IconImage image;
    BitmapHeader &header = image.header;
    header.headerSize = in.u32();
    header.width = in.i32();
    header.height = in.i32();
    header.planes = in.u16();
    header.bitsPerPixel = in.u16();
    header.compression = in.u32();
    header.imageSize = in.u32();
    header.horizontalResolution = in.i32();
    header.verticalResolution = in.i32();
    header.coloursUsed = in.u32();
    header.importantColours = in.u32();
    // The height counts the colour rows and the mask rows together, so an icon 32 wide must state
    // 64.
    if (header.headerSize != 40 || header.width <= 0 || header.height != 2 * header.width ||
        (header.bitsPerPixel != 1 && header.bitsPerPixel != 4))
        throw ParseError("not a square icon image of 1 or 4 bits per pixel");

    const int bitsPerPixel = header.bitsPerPixel;
    // The table has 2 or 16 entries, by depth alone; coloursUsed is not consulted.
    for (int i = 0; i < 1 << bitsPerPixel; ++i) {
        const quint8 blue = in.u8();
        const quint8 green = in.u8();
        const quint8 red = in.u8();
        if (in.u8() != 0)
            throw ParseError("colour table entry with a non-zero fourth byte");
        image.colourTable.append(qRgb(red, green, blue));
    }
    const qint32 side = header.width;
    QList<QByteArrayView> colourRows;
    QList<QByteArrayView> maskRows;
    for (qint32 y = 0; y < side; ++y)
        colourRows.prepend(in.take(rowBytes(side, bitsPerPixel))); // stored bottom-up
    // The mask has 1 bit per pixel whatever the colour depth, with its own row padding, and is
    // stored bottom-up too.
    for (qint32 y = 0; y < side; ++y)
        maskRows.prepend(in.take(rowBytes(side, 1)));
    if (in.offset() != data.size())
        throw ParseError("icon image has bytes after its mask");

    for (qint32 y = 0; y < side; ++y) {
        QString row;
        for (qint32 x = 0; x < side; ++x) {
            const int index = bitsAt(colourRows[y], x, bitsPerPixel);
            // A clear mask bit means an opaque pixel, written as its colour index in hex, so index
            // 10 becomes "A". A set bit means transparent, written "."; with a non-zero index it
            // becomes "?".
            if (bitsAt(maskRows[y], x, 1) == 0)
                row.append(QString::number(index, 16).toUpper());
            else
                row.append(index == 0 ? u'.' : u'?');
        }
        image.pixels.append(row);
    }
    return image;
}

} // namespace ResourceReader
