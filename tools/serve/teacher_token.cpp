// Making, keeping and comparing the teacher's token.
#include "tools/serve/teacher_token.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace drills {
namespace {

constexpr std::size_t token_bytes = 32;

std::string random_token()
{
    std::array<unsigned char, token_bytes> bytes{};
    std::size_t got = 0;
    // getrandom() may be interrupted by a signal or give fewer bytes than asked, so each turn goes
    // on from where the last one ended.
    while (got < bytes.size()) {
        ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw TeacherTokenError(std::string("no random bytes from the system (") + std::strerror(errno) +
                                    ")");
        got += std::size_t(n);
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : bytes) {
        // The high half comes first: the byte 0xa7 becomes "a7".
        token += hex[byte >> 4];
        token += hex[byte & 15];
    }
    return token;
}

// Accepts just the form random_token() makes: 64 digits, the letters in lower case.
bool token_text(std::string_view text)
{
    if (text.size() != 2 * token_bytes) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

[[noreturn]] void fail(const std::string& path, const std::string& why)
{
    throw TeacherTokenError(path + ": " + why);
}

// Writes a new token beside path and renames it over path, so that a crash leaves the old
// file or the new one, never half of one.
std::string make_token(const std::string& path)
{
    std::string token = random_token();
    std::string temporary = path + ".new";
    ::unlink(temporary.c_str());
    // With O_EXCL the open fails if the name is taken, which is why a file left by a crash is
    // unlinked first. The token thus goes into a new file of mode 0600, not into one somebody else
    // prepared.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) fail(temporary, std::string("cannot be made (") + std::strerror(errno) + ")");
    std::string line = token + "\n";
    // The data has to reach the disk before the rename, or a crash could leave path naming an
    // incomplete file. A short write counts as a failure.
    bool written = ::write(fd, line.data(), line.size()) == ssize_t(line.size()) && ::fsync(fd) == 0;
    // Saved at once, because close() and unlink() may change errno.
    int error = errno;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        if (written) error = errno;
        ::unlink(temporary.c_str());
        fail(path, std::string("cannot be written (") + std::strerror(error) + ")");
    }
    return token;
}

} // namespace

std::string teacher_token(const std::string& path, bool renew)
{
    if (renew) return make_token(path);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // Only a missing file leads to a new token; other errors are reported, so that a token in use
    // is not replaced unasked.
    if (fd < 0 && errno == ENOENT) return make_token(path);
    if (fd < 0) fail(path, std::string("cannot be read (") + std::strerror(errno) + ")");
    struct stat status {};
    // One byte more than 64 digits and a newline need: a longer file fills all 66 and then fails
    // the length check in token_text().
    std::array<char, 2 * token_bytes + 2> buffer{};
    // fstat() asks about the open descriptor, so the checks below concern the very file that was
    // read, even if path is replaced meanwhile.
    ssize_t n = ::fstat(fd, &status) == 0 ? ::read(fd, buffer.data(), buffer.size()) : -1;
    ::close(fd);
    if (n < 0) fail(path, "cannot be read");
    if (!S_ISREG(status.st_mode)) fail(path, "is not a file");
    if (status.st_uid != ::geteuid())
        fail(path, "belongs to another user (--new-token makes a token of your own)");
    // Mode 0600 passes; 0640 is refused.
    if (status.st_mode & (S_IRWXG | S_IRWXO))
        fail(path,
             "can be read or written by others, so its token may be known (--new-token makes a new one)");
    std::string_view text(buffer.data(), std::size_t(n));
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (!token_text(text)) fail(path, "holds no token (--new-token makes a new one)");
    return std::string(text);
}

bool same_token(std::string_view given, std::string_view token)
{
    // The token's length is no secret (it is always the same); its digits are.
    if (given.size() != token.size()) return false;
    // Gathers the differing bits of all positions, with no early exit that would show how many
    // leading digits were right.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < token.size(); i++)
        difference |= static_cast<unsigned char>(given[i] ^ token[i]);
    return difference == 0;
}

} // namespace drills
