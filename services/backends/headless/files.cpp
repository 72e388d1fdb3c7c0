/*
 * Writes a frame as a PNG picture and tones as a mono 16-bit WAV file, both through OutputFile.
 * That class opens the file without emptying it, keeps the first error and turns later writes into
 * nothing, so callers need to look only at what close returns. A picture is built whole in memory
 * before the file is touched. Sound is written as it is added, behind a header that close corrects
 * where the file can be sought.
 */
#include "services/backends/headless/files.h"

#include "services/results/output_path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace drills {

namespace {

void put_be32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out += char((value >> shift) & 0xFF);
}

// Least significant byte first, as WAV wants: 44100 in four bytes is 44 AC 00 00.
void put_le(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

// The length counts the data alone, while the checksum covers the type and the data.
void put_chunk(std::string& out, const char* type, const std::string& data)
{
    put_be32(out, std::uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    put_be32(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

std::string system_error()
{
    return std::strerror(errno);
}

} // namespace

OutputFile::OutputFile(std::string path, Opening opening) : m_path(std::move(path))
{
    // Made with O_EXCL, so that a file made here is told from one that was there, which
    // discard() leaves. Not O_TRUNC: start() empties it. A symbolic link is opened through, to
    // the file it names (made where it is missing), as a plain open would.
    std::error_code link_error;
    // O_EXCL refuses a symbolic link even when its target is missing, so the target's own path is
    // used.
    m_made_path = std::filesystem::is_symlink(std::filesystem::symlink_status(m_path, link_error))
                      ? written_path(m_path).string()
                      : m_path;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 3; ++attempt) {
        fd = ::open(m_made_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        m_made = fd >= 0;
        if (fd < 0 && errno == EEXIST) fd = ::open(m_made_path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0 && errno != ENOENT) break; // ENOENT: removed in between, so made again
    }
    // stdio from here on, for its buffer.
    if (fd >= 0 && !(m_file = ::fdopen(fd, "wb"))) ::close(fd);
    if (!m_file) {
        m_error = system_error();
        // Reached with m_made set when fdopen failed: the empty file just made is not left behind.
        if (m_made) ::unlink(m_made_path.c_str());
        m_made = false;
        return;
    }
    if (opening == Opening::emptied) start();
}

// To be called before the first write, since emptying the file does not move the position back.
void OutputFile::start()
{
    // A pipe or a device (a terminal, /dev/null) has nothing to empty.
    struct stat status {};
    if (m_file && ::fstat(::fileno(m_file), &status) == 0 && S_ISREG(status.st_mode) &&
        ::ftruncate(::fileno(m_file), 0) != 0)
        fail(system_error());
}

void OutputFile::discard()
{
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    // A file that was there before stays, with whatever it holds by now.
    if (m_made) ::unlink(m_made_path.c_str());
    m_made = false;
}

OutputFile::~OutputFile()
{
    if (m_file) std::fclose(m_file);
}

void OutputFile::fail(std::string why)
{
    if (m_error.empty()) m_error = std::move(why);
}

void OutputFile::write(std::string_view bytes)
{
    if (!m_file || !m_error.empty()) return;
    // The bytes may only have reached stdio's buffer, so a full disk can go unnoticed until close.
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) fail(system_error());
}

bool OutputFile::seekable()
{
    return m_file && std::ftell(m_file) >= 0;
}

void OutputFile::write_at(long offset, std::string_view bytes)
{
    if (!m_file || !m_error.empty()) return;
    if (std::fseek(m_file, offset, SEEK_SET) != 0) return fail(system_error());
    write(bytes);
    // Back to the end, so that the next write appends instead of overwriting what follows the
    // patch.
    if (std::fseek(m_file, 0, SEEK_END) != 0) fail(system_error());
}

std::string OutputFile::close()
{
    // fclose writes out the buffer, so its failure counts as a write error. The pointer is cleared
    // below even then, or the destructor would close the file twice.
    if (m_file && std::fclose(m_file) != 0) fail(system_error());
    m_file = nullptr;
    return m_error;
}

std::string write_png(const std::string& path, const Frame& frame)
{
    OutputFile file(path);
    return write_png(file, frame);
}

std::string write_png(OutputFile& file, const Frame& frame)
{
    std::vector<std::uint8_t> rgb(screen_width * screen_height * 3);
    page_to_rgb(frame, rgb.data());
    std::vector<std::uint8_t> raw;
    raw.reserve(rgb.size() + screen_height);
    for (int y = 0; y < screen_height; ++y) {
        raw.push_back(0); // filter: none
        raw.insert(raw.end(), rgb.begin() + y * screen_width * 3, rgb.begin() + (y + 1) * screen_width * 3);
    }
    // The bound is room for the worst case; compress2 replaces packed_size with the size used, and
    // the string is cut to it.
    uLongf packed_size = compressBound(uLong(raw.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, raw.data(), uLong(raw.size()), 6) !=
        Z_OK) {
        file.discard();
        return "cannot compress the picture";
    }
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
    // Emptied only now, so a file opened with Opening::kept keeps its old contents when
    // compression fails.
    file.start();
    file.write(png);
    return file.close();
}

namespace {

constexpr std::uint32_t wav_header_bytes = 44;
// The sizes in the header are 32-bit: 13.5 hours at 44100 Hz.
constexpr std::uint64_t wav_most_samples = (0xFFFFFFFFu - (wav_header_bytes - 8)) / 2;

std::string wav_header(std::uint32_t data_bytes)
{
    constexpr std::uint32_t rate = sample_rate;
    std::string wav = "RIFF";
    // This size leaves out the first 8 bytes of the file. At wav_most_samples it is 4294967258 +
    // 36 = 4294967294, which still fits in 32 bits.
    put_le(wav, data_bytes + (wav_header_bytes - 8), 4);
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
    return wav;
}

} // namespace

// The file is opened as kept in either case, so that emptying it and writing the header stay
// together in start().
WavFile::WavFile(std::string path, Opening opening) : m_file(std::move(path), Opening::kept)
{
    if (opening == Opening::emptied) start();
}

void WavFile::start()
{
    m_file.start();
    // The length is not known yet, and a pipe offers no way back to correct it, so the header
    // claims the most a file can hold.
    m_file.write(wav_header(std::uint32_t(wav_most_samples * 2)));
}

void WavFile::discard()
{
    m_file.discard();
}

void WavFile::add(const TimedTone& timed)
{
    if (!m_file.error().empty()) return;
    m_wave.append_at(timed.start, timed.tone);
    // What is queued is final: later tones only follow it, so it goes to the file at once.
    std::int16_t samples[4096];
    std::string bytes;
    while (std::uint64_t pending = m_wave.pending_frames()) {
        // Equality is enough: count below never takes m_samples past the limit.
        if (m_samples == wav_most_samples)
            return m_file.fail("the sound runs past the 13.5 hours a WAV file holds");
        auto count =
            std::size_t(std::min({pending, std::uint64_t(std::size(samples)), wav_most_samples - m_samples}));
        m_wave.render(samples, count);
        m_samples += count;
        bytes.clear();
        // A sample of -2 becomes 0xFFFE and is written as FE FF.
        for (std::size_t i = 0; i < count; ++i) put_le(bytes, std::uint16_t(samples[i]), 2);
        m_file.write(bytes);
    }
}

std::string WavFile::close()
{
    // A pipe keeps the header it began with, and so does a file whose writing failed, as write_at
    // then does nothing.
    if (m_file.seekable()) m_file.write_at(0, wav_header(std::uint32_t(m_samples * 2)));
    return m_file.close();
}

} // namespace drills
