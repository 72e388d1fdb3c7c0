// A results file: the graded questions appended as CSV rows, for the desktop program and the
// replay tool. A new (or empty) file gets a UTF-8 byte-order mark and the header row first;
// each record is one write with O_APPEND under an exclusive lock, so that a killed drill loses
// nothing already graded and two drills appending to one file never interleave within a line.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "services/results/results.h"

namespace drills {

// A path that cannot take results; what() is one line, naming the path and why.
struct ResultsFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The UTF-8 byte-order mark a new results file starts with, so that a spreadsheet reads it as
// UTF-8 (Python's "utf-8-sig" reads past it).
constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";

class ResultsFile {
  public:
    // Opens (or creates) path for appending, writing the mark and the header if it is empty.
    // Throws ResultsFileError when it cannot, or when path is no regular file (a directory, a
    // pipe); a file it made for this is removed again.
    explicit ResultsFile(std::string path);
    // Throws ResultsFileError as the constructor would, but makes and changes nothing, so a
    // program can check every path it was given before it opens any.
    static void check(const std::string& path);
    ~ResultsFile();
    ResultsFile(const ResultsFile&) = delete;
    ResultsFile& operator=(const ResultsFile&) = delete;

    // Appends the record's row, on a new line if the file does not end in one. False when the
    // write failed (a full disk): the row is lost, the file keeps whole rows, and the next
    // record is tried all the same. A failure never stops the drill.
    bool append(const ResultRecord& record);
    // The first write that failed, as one line; empty when none did.
    const std::string& error() const { return m_error; }
    int saved() const { return m_saved; }
    int lost() const { return m_lost; }
    // For the summary: "6 saved in PATH, 3 lost" when a row was lost; empty when none was.
    std::string saved_text() const;

  private:
    bool write_locked(const std::string& row); // after the mark and header if the file is empty

    std::string m_path;
    int m_fd = -1;
    bool m_made = false; // this object created the file
    std::string m_error;
    int m_saved = 0;
    int m_lost = 0;
};

// The student's name when none is given: the account's full name (the first field of the
// password database's GECOS, "&" standing for the login name capitalised), else its login.
std::string account_student_name();
// The same rule on the two fields as given.
std::string student_name_of_account(std::string_view gecos, std::string_view login);

} // namespace drills
