// The program's version information and application icon, as data. The resource writer turns
// these tables into the platform's binary resource formats; nothing else reads them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace ViewerResources {

struct FourPartVersion {
    std::uint16_t major;
    std::uint16_t minor;
    std::uint16_t build;
    std::uint16_t revision;
};

struct VersionString {
    std::u16string_view key;
    std::u16string_view value;
};

struct FixedFileInfo {
    FourPartVersion fileVersion;
    FourPartVersion productVersion;
    std::uint32_t fileFlagsMask;
    std::uint32_t fileFlags;
    std::uint32_t operatingSystem;
    std::uint32_t fileType;
    std::uint32_t fileSubtype;
    std::uint64_t fileDate;
};

inline constexpr std::uint16_t versionInfoId = 1;
inline constexpr std::uint16_t versionInfoLanguage = 0x0409; // English, United States
inline constexpr std::uint16_t stringCodePage = 1200;        // UTF-16LE

// Code page given in the resource directory's data entry of every resource.
inline constexpr std::uint32_t dataEntryCodePage = 1200;

inline constexpr FixedFileInfo fixedFileInfo{
    .fileVersion = {1, 0, 0, 0},
    .productVersion = {1, 0, 0, 0},
    .fileFlagsMask = 0,
    .fileFlags = 0,
    .operatingSystem = 4, // 32-bit Windows
    .fileType = 1,        // application
    .fileSubtype = 0,
    .fileDate = 0,
};

// The string table, in stored order. The version strings deliberately read "1.00" while the
// fixed versions read 1.0.0.0.
inline constexpr std::array<VersionString, 6> versionStrings{{
    {u"CompanyName", u"Quillmarsh Interactive"},
    {u"ProductName", u"Morvane"},
    {u"FileVersion", u"1.00"},
    {u"ProductVersion", u"1.00"},
    {u"InternalName", u"Brek_VELTRAN_ReadMeFile"},
    {u"OriginalFilename", u"Brek_VELTRAN_ReadMeFile.exe"},
}};

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

inline constexpr std::array<Rgb, 2> monochromePalette{{{0, 0, 0}, {255, 255, 255}}};

inline constexpr std::array<Rgb, 16> sixteenColourPalette{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {128, 128, 128},
    {192, 192, 192},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// One icon picture. Each character of a row is a palette index written as a hexadecimal
// digit; '.' is a transparent pixel.
struct IconPicture {
    std::uint16_t id;
    std::uint16_t bitsPerPixel;
    std::span<const Rgb> palette;
    std::span<const std::string_view> rows;
};

inline constexpr char transparentPixel = '.';

// The emblem: a shield with a "V" (for the map pack) that still reads at 16 x 16.
// One row per line, so the tables show the pictures.
// clang-format off
inline constexpr std::array<std::string_view, 32> monochrome32{
    "................................",
    "................................",
    "...00000000000000000000000000...",
    "...00000000000000000000000000...",
    "...00000000000000000000000000...",
    "...00001111000000000011110000...",
    "...00001111000000000011110000...",
    "...00001111100000000111110000...",
    "...00001111100000000111110000...",
    "...00000111100000000111100000...",
    "...00000111110000001111100000...",
    "...00000111110000001111100000...",
    "...00000011111000011111000000...",
    "...00000011111000011111000000...",
    "...00000001111000011110000000...",
    "....000000111110011111000000....",
    "....000000011110011110000000....",
    "....000000011111111110000000....",
    "....000000011111111110000000....",
    "....000000001111111100000000....",
    "....000000001111111100000000....",
    ".....0000000011111100000000.....",
    ".....0000000011111100000000.....",
    "......00000001111110000000......",
    "......00000000111100000000......",
    ".......000000011110000000.......",
    "........0000000000000000........",
    ".........00000000000000.........",
    "...........0000000000...........",
    ".............000000.............",
    "................................",
    "................................",
};

inline constexpr std::array<std::string_view, 32> colour32{
    "................................",
    "................................",
    "...00000000000000000000000000...",
    "...0CCCCCCCCCCCCCCCCCCCCCCCC0...",
    "...0C440000444444444400004440...",
    "...0C40BBBB0444444440BBBB0440...",
    "...0C40BBBB0444444440BBBB0440...",
    "...0C40BBBBB04444440BBBBB0440...",
    "...0C40BBBBB04444440BBBBB0440...",
    "...0C440BBBB04444440BBBB04440...",
    "...0C440BBBBB044440BBBBB04440...",
    "...0C440BBBBB044440BBBBB04440...",
    "...0C4440BBBBB0440BBBBB044440...",
    "...0C4440BBBBB0440BBBBB044440...",
    "...0C44440BBBB0000BBBB0444440...",
    "....0C4440BBBBB00BBBBB044440....",
    "....0C44400BBBB00BBBB0044440....",
    "....0C44440BBBBBBBBBB0444440....",
    "....0C44440BBBBBBBBBB0444440....",
    "....0C444440BBBBBBBB04444440....",
    "....0C444440BBBBBBBB04444440....",
    ".....0C444440BBBBBB04444440.....",
    ".....0C444440BBBBBB04444440.....",
    "......0C44440BBBBBB0444440......",
    "......0C444440BBBB04444440......",
    ".......0C44440BBBB0444440.......",
    "........0C44440000444440........",
    ".........00444444444400.........",
    "...........0044444400...........",
    ".............000000.............",
    "................................",
    "................................",
};

inline constexpr std::array<std::string_view, 16> colour16{
    "................",
    ".00000000000000.",
    ".0CCCCCCCCCCCC0.",
    ".0CBB444444BB40.",
    ".0CBB444444BB40.",
    ".0C4BB4444BB440.",
    ".0C4BB4444BB440.",
    ".0C44BB44BB4440.",
    ".0C44BB44BB4440.",
    ".0C444BBBB44440.",
    "..0C44BBBB4440..",
    "..0C444BB44440..",
    "...0C44BB4440...",
    "....00444400....",
    "......0000......",
    "................",
};
// clang-format on

inline constexpr std::uint16_t iconGroupId = 1;
inline constexpr std::uint16_t iconLanguage = 0; // neutral

// In the icon group's order.
inline constexpr std::array<IconPicture, 3> iconPictures{{
    {30001, 1, monochromePalette, monochrome32},
    {30002, 4, sixteenColourPalette, colour32},
    {30003, 4, sixteenColourPalette, colour16},
}};

} // namespace ViewerResources
