/*
 * Turns character pictures into the binary forms Windows uses for icons: a bitmap image for one
 * picture, and two kinds of directory over a set of images. The image builder checks the picture's
 * shape first, because the packing helpers index its rows as a square, and then writes header,
 * colours and two pixel planes from the same characters. Both directory builders take the finished
 * images in the order of the pictures and share the first 12 bytes of an entry; one ends it with a
 * resource id, the other with a file offset.
 */
#include "icon_images.h"

#include <string>

namespace ResourceWriter {
namespace {

constexpr std::size_t bitmapHeaderSize = 40;

std::size_t rowStride(std::size_t width, std::size_t bitsPerPixel)
{
    // Rounds the row up to whole 32-bit words, in bytes: 16 pixels at 4 bits are 64 bits, so 8
    // bytes; at 1 bit they are 16 bits, which still take 4 bytes.
    return (width * bitsPerPixel + 31) / 32 * 4;
}

std::size_t side(const ViewerResources::IconPicture &picture)
{
    return picture.rows.size();
}

std::uint8_t paletteIndex(const ViewerResources::IconPicture &picture, char pixel)
{
    if (pixel == ViewerResources::transparentPixel)
        return 0; // transparent pixels are black in the XOR bitmap so the screen shows through
    // A pixel is one upper-case hex digit that indexes the palette, so a lower-case letter or a
    // digit beyond the palette's end is refused.
    const std::size_t digit = std::string_view("0123456789ABCDEF").find(pixel);
    if (digit == std::string_view::npos || digit >= picture.palette.size())
        throw std::invalid_argument("icon " + std::to_string(picture.id) + ": bad pixel '" +
                                    std::string(1, pixel) + "'");
    return static_cast<std::uint8_t>(digit);
}

void checkShape(const ViewerResources::IconPicture &picture)
{
    // The palette must fill the bit depth exactly, 16 colours for 4 bits, since the image header
    // leaves the number of colours used at 0, which means the full table.
    if (picture.palette.size() != std::size_t{1} << picture.bitsPerPixel)
        throw std::invalid_argument("icon " + std::to_string(picture.id) +
                                    ": palette does not match its bit depth");
    for (std::string_view row : picture.rows)
        if (row.size() != side(picture))
            throw std::invalid_argument("icon " + std::to_string(picture.id) + ": not square");
}

// Packs pixels most significant bits first, bottom row first.
template <typename PixelValue>
void writePlane(ByteWriter &out, const ViewerResources::IconPicture &picture,
                std::size_t bitsPerPixel, PixelValue pixelValue)
{
    const std::size_t width = side(picture);
    // The test compares before it decrements, so the body sees width - 1 down to 0 and the
    // unsigned counter is not used after wrapping.
    for (std::size_t y = width; y-- > 0;) {
        Bytes row(rowStride(width, bitsPerPixel), 0);
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t bit = x * bitsPerPixel;
            // At 4 bits, pixel 0 is shifted by 4 and pixel 1 by 0 within the same byte; at 1 bit,
            // pixel 10 lands in byte 1 shifted by 5. This holds only for depths that divide 8,
            // because a pixel is not split over two bytes.
            const auto shift = static_cast<unsigned>(8 - bitsPerPixel - bit % 8);
            row[bit / 8] |= static_cast<std::uint8_t>(pixelValue(picture.rows[y][x]) << shift);
        }
        out.append(row);
    }
}

std::size_t planesSize(const ViewerResources::IconPicture &picture)
{
    return side(picture) *
           (rowStride(side(picture), picture.bitsPerPixel) + rowStride(side(picture), 1));
}

void writeDirectoryEntryStart(ByteWriter &out, const ViewerResources::IconPicture &picture,
                              const Bytes &image)
{
    // The one-byte fields limit an entry to a side and a palette of 255; 256 throws.
    const auto size = checkedField<std::uint8_t>(side(picture));
    out.u8(size); // width
    out.u8(size); // height
    out.u8(checkedField<std::uint8_t>(picture.palette.size()));
    out.u8(0);  // reserved
    out.u16(1); // planes
    out.u16(picture.bitsPerPixel);
    out.u32(checkedField<std::uint32_t>(image.size()));
}

void checkCounts(std::span<const ViewerResources::IconPicture> pictures,
                 std::span<const Bytes> images)
{
    if (pictures.size() != images.size())
        throw std::invalid_argument("one image is needed per icon picture");
}

} // namespace

Bytes buildIconImage(const ViewerResources::IconPicture &picture)
{
    // Must come before the planes are written: they read as many characters from each row as there
    // are rows.
    checkShape(picture);
    const std::size_t width = side(picture);
    ByteWriter out;
    out.u32(bitmapHeaderSize);
    out.u32(checkedField<std::uint32_t>(width));
    out.u32(checkedField<std::uint32_t>(2 * width)); // XOR bitmap and AND mask together
    out.u16(1);                                      // planes
    out.u16(picture.bitsPerPixel);
    out.u32(0); // no compression
    out.u32(checkedField<std::uint32_t>(planesSize(picture)));
    out.zeros(16); // resolutions, colours used, important colours
    for (const ViewerResources::Rgb &colour : picture.palette) {
        out.u8(colour.blue);
        out.u8(colour.green);
        out.u8(colour.red);
        out.u8(0);
    }
    // The colour plane comes before the mask, and both read the same characters: a transparent
    // pixel gives index 0 here and a set bit in the mask.
    writePlane(out, picture, picture.bitsPerPixel,
               [&](char pixel) { return paletteIndex(picture, pixel); });
    writePlane(out, picture, 1,
               [](char pixel) { return std::uint8_t{pixel == ViewerResources::transparentPixel}; });
    return out.bytes();
}

Bytes buildIconGroup(std::span<const ViewerResources::IconPicture> pictures,
                     std::span<const Bytes> images)
{
    checkCounts(pictures, images);
    ByteWriter out;
    out.u16(0); // reserved
    out.u16(1); // icon
    out.u16(checkedField<std::uint16_t>(pictures.size()));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        writeDirectoryEntryStart(out, pictures[i], images[i]);
        out.u16(pictures[i].id);
    }
    return out.bytes();
}

Bytes buildIcoFile(std::span<const ViewerResources::IconPicture> pictures,
                   std::span<const Bytes> images)
{
    checkCounts(pictures, images);
    constexpr std::size_t fileHeaderSize = 6;
    constexpr std::size_t fileEntrySize = 16;
    ByteWriter out;
    out.u16(0); // reserved
    out.u16(1); // icon
    out.u16(checkedField<std::uint16_t>(pictures.size()));
    // Image data starts after the header and all entries, so with two pictures the first offset is
    // 6 + 2 * 16 = 38. The images must then be appended without gaps in entry order.
    std::size_t offset = fileHeaderSize + fileEntrySize * pictures.size();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        writeDirectoryEntryStart(out, pictures[i], images[i]);
        out.u32(checkedField<std::uint32_t>(offset));
        offset += images[i].size();
    }
    for (const Bytes &image : images)
        out.append(image);
    return out.bytes();
}

} // namespace ResourceWriter
