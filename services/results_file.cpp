// Appending CSV rows to a results file with POSIX calls: O_APPEND, flock and one write a row.
#include "services/results_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/output_path.h"

namespace drills {

ResultsFile::ResultsFile(std::string path) : m_path(std::move(path))
{
    // O_NONBLOCK: a pipe with no reader must not hold the drill before it starts.
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (m_fd < 0) throw ResultsFileError("cannot write results to " + m_path + ": " + std::strerror(errno));
    struct stat status {};
    if (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(m_fd);
        throw ResultsFileError("cannot write results to " + m_path + ": not a regular file");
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
    if (!why.empty()) throw ResultsFileError("cannot write results to " + path + ": " + why);
}

ResultsFile::~ResultsFile()
{
    if (m_fd >= 0) ::close(m_fd);
}

void ResultsFile::append(const ResultRecord& record)
{
    write_locked(results_csv_row(record));
}

// The lock makes "empty, so the header first" one step for drills that start together, and
// lets a failed write (a full disk) be cut back off, so that the file keeps whole rows.
bool ResultsFile::write_locked(const std::string& text)
{
    if (!m_error.empty()) return false;
    while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {}
    std::string out;
    struct stat status {};
    const bool sized = ::fstat(m_fd, &status) == 0;
    if (sized && status.st_size == 0) out = results_csv_header();
    out += text;
    std::size_t written = 0;
    while (written < out.size()) {
        ssize_t count = ::write(m_fd, out.data() + written, out.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            m_error = "cannot write results to " + m_path + ": " + std::strerror(count < 0 ? errno : ENOSPC);
            if (written > 0 && sized) {
                int cut = ::ftruncate(m_fd, status.st_size); // best effort: the error above is the news
                (void)cut;
            }
            break;
        }
        written += std::size_t(count);
    }
    ::flock(m_fd, LOCK_UN);
    return m_error.empty();
}

} // namespace drills
