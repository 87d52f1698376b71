// A reader for the platform's version-information, icon-group, icon-image and icon-file
// formats, written for the checks apart from the writer so both cannot share one mistake.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGui/QRgb>

#include <optional>
#include <stdexcept>

namespace ResourceReader {

class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct VersionNode {
    quint16 totalLength = 0;
    quint16 valueLength = 0;
    quint16 type = 0;
    QString key;
    QByteArray value;
    QList<VersionNode> children;

    const VersionNode *child(QStringView childKey) const;
    QStringList childKeys() const;
    QString text() const; // a text value, without its NUL
};

// The root node, which has to span the data exactly; every padding byte has to be zero.
VersionNode parseVersionInfo(QByteArrayView data);

// What a version query "\StringFileInfo\<translation>\<name>" would find.
std::optional<QString> queryString(const VersionNode &root, QStringView translation,
                                   QStringView name);

struct Translation {
    quint16 language;
    quint16 codePage;
    friend bool operator==(const Translation &, const Translation &) = default;
};
QList<Translation> translations(const VersionNode &root);

QList<quint32> words(QByteArrayView data);

// The fields shared by an icon group's entries and an icon file's entries.
struct IconEntry {
    quint8 width = 0;
    quint8 height = 0;
    quint8 colourCount = 0;
    quint8 reserved = 0;
    quint16 planes = 0;
    quint16 bitsPerPixel = 0;
    quint32 bytes = 0;
    quint32 location = 0; // the icon id in a group, the file offset in an icon file
};

struct IconDirectory {
    quint16 reserved = 0;
    quint16 type = 0;
    QList<IconEntry> entries;
};

IconDirectory parseIconGroup(QByteArrayView data);
IconDirectory parseIconFile(QByteArrayView data);

struct BitmapHeader {
    quint32 headerSize = 0;
    qint32 width = 0;
    qint32 height = 0;
    quint16 planes = 0;
    quint16 bitsPerPixel = 0;
    quint32 compression = 0;
    quint32 imageSize = 0;
    qint32 horizontalResolution = 0;
    qint32 verticalResolution = 0;
    quint32 coloursUsed = 0;
    quint32 importantColours = 0;
};

struct IconImage {
    BitmapHeader header;
    QList<QRgb> colourTable;
    // Top row first; each pixel as its palette index in hex, '.' where the mask makes it
    // transparent, '?' where the mask inverts a non-black pixel.
    QStringList pixels;
};

// The image has to be exactly header, colour table, XOR bitmap and AND mask.
IconImage parseIconImage(QByteArrayView data);

} // namespace ResourceReader
