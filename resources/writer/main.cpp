// Writes the program's resources, built from resource_data.h, into one output folder: the raw
// resources that the Qt resource system embeds, an .ico file, and the COFF resource object
// that a Windows link takes.
#include "icon_images.h"
#include "resource_object.h"
#include "version_info.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

using namespace ResourceWriter;

void writeFile(const std::filesystem::path &path, const Bytes &bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Flushing pushes buffered bytes out, so a failed write shows here instead of being lost in
    // the destructor. A failed open leaves the stream in a failed state and ends here too.
    if (!file.flush())
        throw std::runtime_error("cannot write " + path.string());
}

void writeAll(const std::filesystem::path &folder)
{
    const auto &pictures = ViewerResources::iconPictures;
    // Holds one image per picture in the same order; the loops below pair images[i] with
    // pictures[i].
    std::vector<Bytes> images;
    for (const auto &picture : pictures)
        images.push_back(buildIconImage(picture));
    const Bytes versionInfo = buildVersionInfo();
    const Bytes iconGroup = buildIconGroup(pictures, images);

    const std::uint32_t codePage = ViewerResources::dataEntryCodePage;
    // The braces copy the bytes into the list, so versionInfo and iconGroup can still be written
    // to their own files below.
    std::vector<Resource> resources{
        {ResourceType::Version, ViewerResources::versionInfoId,
         ViewerResources::versionInfoLanguage, codePage, versionInfo},
        {ResourceType::IconGroup, ViewerResources::iconGroupId, ViewerResources::iconLanguage,
         codePage, iconGroup},
    };
    for (std::size_t i = 0; i < pictures.size(); ++i)
        resources.push_back({ResourceType::Icon, pictures[i].id, ViewerResources::iconLanguage,
                             codePage, images[i]});

    // An existing folder is accepted. The images, version information and icon group are built by
    // now, so an exception from building them leaves the disk untouched.
    std::filesystem::create_directories(folder);
    writeFile(folder / "version-info.bin", versionInfo);
    writeFile(folder / "icon-group.bin", iconGroup);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        writeFile(folder / ("icon-" + std::to_string(pictures[i].id) + ".bin"), images[i]);
    writeFile(folder / "viewer.ico", buildIcoFile(pictures, images));
    // The list is handed over by move because nothing reads it afterwards; the builder sorts its
    // own parameter.
    writeFile(folder / "viewer-resources.obj", buildResourceObject(std::move(resources)));
}

} // namespace

int main(int argc, char *argv[])
{
    // A wrong argument count returns 2, which a calling build can tell from the 1 returned when
    // building or writing fails.
    if (argc != 2) {
        std::cerr << "usage: resource_writer OUTPUT-FOLDER\n";
        return 2;
    }
    try {
        // Files written before an exception stay in the folder, since nothing removes them.
        writeAll(argv[1]);
    } catch (const std::exception &error) {
        std::cerr << "resource_writer: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
