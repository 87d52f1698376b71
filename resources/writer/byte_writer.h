// Little-endian byte buffer for the resource formats, which are all little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace ResourceWriter {

using Bytes = std::vector<std::uint8_t>;

// Appends grow the buffer at its end, while the patch methods overwrite bytes already written, so
// a length field can go in as a placeholder and be filled once the size is known.
class ByteWriter {
public:
    std::size_t size() const { return m_bytes.size(); }
    const Bytes &bytes() const { return m_bytes; }

    void u8(std::uint8_t value) { m_bytes.push_back(value); }
    void u16(std::uint16_t value) { putLittleEndian(value, 2); }
    void u32(std::uint32_t value) { putLittleEndian(value, 4); }
    void append(std::span<const std::uint8_t> data)
    {
        m_bytes.insert(m_bytes.end(), data.begin(), data.end());
    }
    void zeros(std::size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }

    void utf16WithNul(std::u16string_view text)
    {
        for (char16_t unit : text)
            u16(unit);
        u16(0);
    }

    // Pads with zeros, counting from the start of the buffer: 10 bytes with alignment 4 become 12,
    // and 12 stay 12. The alignment must not be 0, because it is a divisor.
    void padTo(std::size_t alignment)
    {
        while (m_bytes.size() % alignment != 0)
            m_bytes.push_back(0);
    }

    void patchU16(std::size_t offset, std::uint16_t value)
    {
        // at() throws std::out_of_range when the field has not been written yet, so a patch cannot
        // grow the buffer.
        m_bytes.at(offset) = static_cast<std::uint8_t>(value & 0xFF);
        m_bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
    }

    void patchU32(std::size_t offset, std::uint32_t value)
    {
        for (std::size_t i = 0; i < 4; ++i)
            m_bytes.at(offset + i) = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    }

private:
    void putLittleEndian(std::uint32_t value, int byteCount)
    {
        // Shifts the low byte out first, whatever the host's byte order: 0x1234 with two bytes
        // gives 34 12.
        for (int i = 0; i < byteCount; ++i)
            m_bytes.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
    }

    Bytes m_bytes;
};

// Narrows a size to a field's width, refusing values that would be silently truncated.
template <typename Field> Field checkedField(std::size_t value)
{
    // For std::uint8_t, 255 passes and 256 throws; the cast alone would turn 256 into 0.
    if (value > std::numeric_limits<Field>::max())
        throw std::length_error("value does not fit its field");
    return static_cast<Field>(value);
}

} // namespace ResourceWriter
