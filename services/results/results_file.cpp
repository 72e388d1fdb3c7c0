// Appending CSV rows to a results file with POSIX calls: O_APPEND, flock and one write a row.
#include "services/results/results_file.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/results/output_path.h"
#include "services/text/quoted.h"

namespace drills {

ResultsFile::ResultsFile(std::string path) : m_path(std::move(path))
{
    // O_NONBLOCK: a pipe with no reader must not hold the drill before it starts. O_EXCL tells
    // a file made here from one that was there, which a failed first write must not remove.
    // Read access, where there is, shows whether the file ends in a line break.
    auto open_file = [this](int flags) {
        flags |= O_APPEND | O_CLOEXEC | O_NONBLOCK;
        int fd = ::open(m_path.c_str(), O_RDWR | flags, 0666);
        if (fd < 0 && errno == EACCES) fd = ::open(m_path.c_str(), O_WRONLY | flags, 0666);
        return fd;
    };
    for (int attempt = 0; m_fd < 0 && attempt < 3; ++attempt) {
        m_fd = open_file(O_CREAT | O_EXCL);
        m_made = m_fd >= 0;
        if (m_fd < 0 && errno == EEXIST) m_fd = open_file(0);
        if (m_fd < 0 && errno != ENOENT) break; // ENOENT: removed in between, so made again
    }
    if (m_fd < 0) {
        const char* why = std::strerror(errno); // before anything else can change errno
        throw ResultsFileError("cannot write results to " + quoted_path(m_path) + ": " + why);
    }
    struct stat status {};
    if (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(m_fd);
        throw ResultsFileError("cannot write results to " + quoted_path(m_path) + ": not a regular file");
    }
    if (!write_locked("")) {
        std::string why = m_error;
        ::close(m_fd);
        throw ResultsFileError(why);
    }
}

void ResultsFile::check(const std::string& path)
{
    struct stat status {};
    std::string why = ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) ? "not a regular file"
                                                                                     : output_problem(path);
    if (!why.empty()) throw ResultsFileError("cannot write results to " + quoted_path(path) + ": " + why);
}

ResultsFile::~ResultsFile()
{
    if (m_fd >= 0) ::close(m_fd);
}

bool ResultsFile::append(const ResultRecord& record)
{
    bool written = write_locked(results_csv_row(record));
    ++(written ? m_saved : m_lost);
    return written;
}

std::string ResultsFile::saved_text() const
{
    if (m_lost == 0) return "";
    return std::to_string(m_saved) + " saved in " + quoted_path(m_path) + ", " + std::to_string(m_lost) +
           " lost";
}

// The lock makes "empty, so the header first" and "no line break at the end, so one first" one
// step for drills that append together, and lets a failed write (a full disk) be cut back off,
// so that the file keeps whole rows.
bool ResultsFile::write_locked(const std::string& row)
{
    while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {}
    std::string out;
    struct stat status {};
    const bool sized = ::fstat(m_fd, &status) == 0;
    if (sized && status.st_size == 0) {
        out = std::string(utf8_byte_order_mark) + results_csv_header();
    } else if (sized && !row.empty()) {
        char last = '\n';
        if (::pread(m_fd, &last, 1, status.st_size - 1) == 1 && last != '\n') out = "\r\n";
    }
    out += row;
    std::string failure;
    std::size_t written = 0;
    while (written < out.size()) {
        ssize_t count = ::write(m_fd, out.data() + written, out.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            const char* why = std::strerror(count < 0 ? errno : ENOSPC);
            failure = "cannot write results to " + quoted_path(m_path) + ": " + why;
            if (written > 0 && sized) {
                int cut = ::ftruncate(m_fd, status.st_size); // best effort: the error above is the news
                (void)cut;
            }
            // A file made for this session that never took a byte goes again.
            struct stat now {};
            if (m_made && m_saved == 0 && ::fstat(m_fd, &now) == 0 && now.st_size == 0)
                ::unlink(m_path.c_str());
            break;
        }
        written += std::size_t(count);
    }
    ::flock(m_fd, LOCK_UN);
    if (!failure.empty() && m_error.empty()) m_error = failure;
    return failure.empty();
}

std::string student_name_of_account(std::string_view gecos, std::string_view login)
{
    std::string_view full = gecos.substr(0, gecos.find(','));
    std::string name;
    for (char c : full) {
        if (c != '&') {
            name += c;
            continue;
        }
        std::string capitalised(login);
        if (!capitalised.empty())
            capitalised[0] = char(std::toupper(static_cast<unsigned char>(capitalised[0])));
        name += capitalised;
    }
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!name.empty() && blank(name.back())) name.pop_back();
    std::size_t first = 0;
    while (first < name.size() && blank(name[first])) ++first;
    name.erase(0, first);
    return name.empty() ? std::string(login) : name;
}

std::string account_student_name()
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[16384];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) != 0 || !found) return "";
    return student_name_of_account(found->pw_gecos ? found->pw_gecos : "",
                                   found->pw_name ? found->pw_name : "");
}

} // namespace drills
