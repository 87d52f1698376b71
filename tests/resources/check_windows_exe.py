"""Reads the resources of a 32-bit Windows executable back with pefile, wrestool and icotool.

Prints what each tool reports and fails if any of it differs from the program's resources.
"""

import argparse
import hashlib
import pathlib
import re
import struct
import subprocess
import sys
import tempfile

import pefile

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
RESOURCES = {
    (RT_VERSION, 1, 1033),
    (RT_GROUP_ICON, 1, 0),
    (RT_ICON, 30001, 0),
    (RT_ICON, 30002, 0),
    (RT_ICON, 30003, 0),
}
CODE_PAGE = 1200

# Key, value, value length, total length; None where they follow from CompanyName's value.
STRINGS = [
    ("CompanyName", None, None, None),
    ("ProductName", "Morvane", 16, 48),
    ("FileVersion", "1.00", 10, 44),
    ("ProductVersion", "1.00", 10, 48),
    ("InternalName", "Brek_VELTRAN_ReadMeFile", 48, 80),
    ("OriginalFilename", "Brek_VELTRAN_ReadMeFile.exe", 56, 96),
]

FIXED_FILE_INFO = [
    ("Signature", 0xFEEF04BD),
    ("StrucVersion", 0x00010000),
    ("FileVersionMS", 0x00010000),
    ("FileVersionLS", 0),
    ("ProductVersionMS", 0x00010000),
    ("ProductVersionLS", 0),
    ("FileFlagsMask", 0),
    ("FileFlags", 0),
    ("FileOS", 4),
    ("FileType", 1),
    ("FileSubtype", 0),
    ("FileDateMS", 0),
    ("FileDateLS", 0),
]

# Width, height, colour count, bits per pixel, bytes, id.
ICON_GROUP = [(32, 32, 2, 1, 304, 30001), (32, 32, 16, 4, 744, 30002), (16, 16, 16, 4, 296, 30003)]


class Checks:
    def __init__(self):
        self.failures = 0

    def expect(self, what, actual, expected):
        ok = actual == expected
        self.failures += not ok
        print(f"{'ok  ' if ok else 'FAIL'} {what}: {actual!r}" + ("" if ok else f", expected {expected!r}"))


def aligned(size):
    return (size + 3) // 4 * 4


def run(*command):
    result = subprocess.run([str(part) for part in command], check=True, capture_output=True, text=True)
    print("$", pathlib.Path(command[0]).name, *command[1:])
    print(result.stdout, end="")
    return result.stdout


def resource_leaves(pe):
    for type_entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for name_entry in type_entry.directory.entries:
            for language_entry in name_entry.directory.entries:
                yield type_entry.id, name_entry.id, language_entry.id, language_entry.data.struct


def check_resource_directory(pe, checks):
    print("== pefile: resource directory (type, id, language, code page, size)")
    data = {}
    for type_id, name_id, language, entry in resource_leaves(pe):
        print(f"   type={type_id} id={name_id} language={language} "
              f"codepage={entry.CodePage} size={entry.Size}")
        data[(type_id, name_id, language)] = pe.get_data(entry.OffsetToData, entry.Size)
        checks.expect(f"code page of {type_id}/{name_id}/{language}", entry.CodePage, CODE_PAGE)
    checks.expect("resources (type, id, language)", sorted(data), sorted(RESOURCES))
    return data


def string_node_header(pe, table, key):
    key_offset, _ = table.entries_offsets[key]
    return struct.unpack_from("<HHH", pe.__data__, key_offset - 6)


def check_version_info(pe, version_data, checks):
    print("== pefile: version information")
    root = pe.VS_VERSIONINFO[0]
    checks.expect("VS_VERSION_INFO key", root.Key, b"VS_VERSION_INFO")
    checks.expect("VS_VERSION_INFO length", root.Length, len(version_data))
    checks.expect("VS_VERSION_INFO value length", root.ValueLength, 52)
    fixed = pe.VS_FIXEDFILEINFO[0]
    for field, expected in FIXED_FILE_INFO:
        checks.expect(f"fixed {field}", getattr(fixed, field), expected)

    blocks = pe.FileInfo[0]
    checks.expect("blocks in order", [block.Key for block in blocks], [b"VarFileInfo", b"StringFileInfo"])
    var_info, string_info = blocks[0], blocks[1]
    checks.expect("VarFileInfo length", var_info.Length, 68)
    checks.expect("Var entries", [var.entry for var in var_info.Var], [{b"Translation": "0x0409 0x04b0"}])
    translation = var_info.Var[0]
    checks.expect("Translation length", translation.Length, 36)
    checks.expect("Translation pairs", translation.ValueLength // 4, 1)

    checks.expect("string tables", [table.LangID for table in string_info.StringTable], [b"040904B0"])
    table = string_info.StringTable[0]
    checks.expect("string keys in order", [key.decode() for key in table.entries], [s[0] for s in STRINGS])
    strings_length = 0
    for key, value, value_length, total_length in STRINGS:
        raw_key = key.encode()
        if raw_key not in table.entries:
            continue
        text = table.entries[raw_key].decode("utf-8")
        length, node_value_length, node_type = string_node_header(pe, table, raw_key)
        print(f"   {key} = {text!r}: length {length}, value length {node_value_length}, type {node_type}")
        if value is None:
            checks.expect(f"{key} is set", bool(text.strip()), True)
            value_length = 2 * (len(text) + 1)
            total_length = aligned(6 + 2 * (len(key) + 1)) + aligned(value_length)
        else:
            checks.expect(f"{key} value", text, value)
        checks.expect(f"{key} value length", node_value_length, value_length)
        checks.expect(f"{key} length", length, total_length)
        checks.expect(f"{key} type", node_type, 1)
        strings_length += length
    checks.expect("040904B0 length", table.Length, 24 + strings_length)
    checks.expect("StringFileInfo length", string_info.Length, 36 + table.Length)
    checks.expect("VS_VERSION_INFO length from its parts", root.Length, 92 + 68 + string_info.Length)
    file_version = f"{fixed.FileVersionMS >> 16}.{fixed.FileVersionMS & 0xFFFF}." \
                   f"{fixed.FileVersionLS >> 16}.{fixed.FileVersionLS & 0xFFFF}"
    print(f"   fixed file version {file_version}, FileVersion string {table.entries.get(b'FileVersion')!r}")


def check_icon_group(data, checks):
    print("== pefile: icon group and images")
    group = data.get((RT_GROUP_ICON, 1, 0), b"")
    checks.expect("icon group size", len(group), 48)
    if len(group) != 48:
        return
    checks.expect("icon group header", struct.unpack_from("<HHH", group), (0, 1, 3))
    for index, expected in enumerate(ICON_GROUP):
        width, height, colours, reserved, planes, bits, size, icon_id = \
            struct.unpack_from("<BBBBHHIH", group, 6 + 14 * index)
        checks.expect(f"group entry {index + 1}", (width, height, colours, bits, size, icon_id), expected)
        checks.expect(f"group entry {index + 1} reserved, planes", (reserved, planes), (0, 1))
        image = data.get((RT_ICON, icon_id, 0), b"")
        checks.expect(f"icon {icon_id} size equals its entry", len(image), size)
        header_size, header_width, header_height = struct.unpack_from("<IiI", image)
        checks.expect(f"icon {icon_id} header (size, width, height)",
                      (header_size, header_width, header_height), (40, width, 2 * height))


def ico_images(ico):
    """The directory fields and bytes of each image of an .ico file (wrestool pads its files)."""
    _, _, count = struct.unpack_from("<HHH", ico)
    images = []
    for index in range(count):
        *fields, size, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * index)
        images.append((tuple(fields), hashlib.sha256(ico[offset:offset + size]).hexdigest()[:16]))
    return images


def check_with_icoutils(exe, tools, icon_file, data, checks):
    print("== icoutils")
    listed = {}
    for line in run(tools.wrestool, "-l", exe).splitlines():
        match = re.match(r"--type=(\d+) --name=(\d+) --language=(\d+) \[.*size=(\d+)\]", line)
        if match:
            type_id, name_id, language, size = map(int, match.groups())
            listed[(type_id, name_id, language)] = size
    checks.expect("wrestool resources and sizes", listed, {key: len(value) for key, value in data.items()})

    with tempfile.TemporaryDirectory() as folder:
        run(tools.wrestool, "-x", "--type=14", "--name=1", "-o", folder, exe)
        extracted = list(pathlib.Path(folder).glob("*.ico"))
        checks.expect("icon files extracted", len(extracted), 1)
        if len(extracted) != 1:
            return
        images = re.findall(r"--width=(\d+) --height=(\d+) --bit-depth=(\d+) --palette-size=(\d+)",
                            run(tools.icotool, "-l", extracted[0]))
        checks.expect("icotool images (width, height, bit depth, palette)",
                      [tuple(map(int, image)) for image in images],
                      [(32, 32, 1, 2), (32, 32, 4, 16), (16, 16, 4, 16)])
        checks.expect("extracted icon holds the window icon file's images",
                      ico_images(extracted[0].read_bytes()),
                      ico_images(pathlib.Path(icon_file).read_bytes()))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("exe")
    parser.add_argument("--wrestool", required=True)
    parser.add_argument("--icotool", required=True)
    parser.add_argument("--icon-file", required=True, help="the .ico file the Linux program uses")
    arguments = parser.parse_args()

    checks = Checks()
    pe = pefile.PE(arguments.exe)
    print(f"== pefile: {pathlib.Path(arguments.exe).name}")
    checks.expect("machine (i386)", pe.FILE_HEADER.Machine, 0x014C)
    checks.expect("optional header magic (PE32)", pe.OPTIONAL_HEADER.Magic, 0x10B)
    checks.expect("subsystem (Windows GUI)", pe.OPTIONAL_HEADER.Subsystem, 2)
    data = check_resource_directory(pe, checks)
    check_version_info(pe, data.get((RT_VERSION, 1, 1033), b""), checks)
    check_icon_group(data, checks)
    check_with_icoutils(arguments.exe, arguments, arguments.icon_file, data, checks)
    print(f"{checks.failures} check(s) failed" if checks.failures else "all checks passed")
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
