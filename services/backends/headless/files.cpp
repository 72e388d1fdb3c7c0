#include "services/backends/headless/files.h"

#include <fstream>
#include <zlib.h>

namespace drills {

namespace {

void put_be32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out += char((value >> shift) & 0xFF);
}

void put_le(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

void put_chunk(std::string& out, const char* type, const std::string& data)
{
    put_be32(out, std::uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    put_be32(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

bool write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(file);
}

} // namespace

bool write_png(const std::string& path, const Frame& frame)
{
    std::vector<std::uint8_t> rgb(screen_width * screen_height * 3);
    page_to_rgb(frame, rgb.data());
    std::vector<std::uint8_t> raw;
    raw.reserve(rgb.size() + screen_height);
    for (int y = 0; y < screen_height; ++y) {
        raw.push_back(0); // filter: none
        raw.insert(raw.end(), rgb.begin() + y * screen_width * 3, rgb.begin() + (y + 1) * screen_width * 3);
    }
    uLongf packed_size = compressBound(uLong(raw.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, raw.data(), uLong(raw.size()), 6) !=
        Z_OK)
        return false;
    packed.resize(packed_size);

    std::string header;
    put_be32(header, screen_width);
    put_be32(header, screen_height);
    header += char(8); // bit depth
    header += char(2); // colour type: RGB
    header += std::string(3, '\0');

    std::string png = "\x89PNG\r\n\x1a\n";
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", "");
    return write_file(path, png);
}

bool write_wav(const std::string& path, const std::vector<std::int16_t>& samples)
{
    constexpr std::uint32_t rate = 44100;
    std::uint32_t data_bytes = std::uint32_t(samples.size() * 2);
    std::string wav = "RIFF";
    put_le(wav, 36 + data_bytes, 4);
    wav += "WAVEfmt ";
    put_le(wav, 16, 4);
    put_le(wav, 1, 2); // PCM
    put_le(wav, 1, 2); // mono
    put_le(wav, rate, 4);
    put_le(wav, rate * 2, 4);
    put_le(wav, 2, 2);
    put_le(wav, 16, 2);
    wav += "data";
    put_le(wav, data_bytes, 4);
    for (std::int16_t sample : samples) put_le(wav, std::uint16_t(sample), 2);
    return write_file(path, wav);
}

} // namespace drills
