// A results file: the graded questions appended as CSV rows, for the desktop program and the
// replay tool. The header row goes in only when the file is new or empty; each record is one
// write with O_APPEND under an exclusive lock, so that a killed drill loses nothing already
// graded and two drills appending to one file never interleave within a line.
#pragma once

#include <stdexcept>
#include <string>

#include "services/results.h"

namespace drills {

// A path that cannot take results; what() is one line, naming the path and why.
struct ResultsFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ResultsFile {
  public:
    // Opens (or creates) path for appending, writing the header if it is empty. Throws
    // ResultsFileError when it cannot, or when path is no regular file (a directory, a pipe).
    explicit ResultsFile(std::string path);
    // Throws ResultsFileError as the constructor would, but makes and changes nothing, so a
    // program can check every path it was given before it opens any.
    static void check(const std::string& path);
    ~ResultsFile();
    ResultsFile(const ResultsFile&) = delete;
    ResultsFile& operator=(const ResultsFile&) = delete;

    // Appends the record's row. A failing write is kept for error() and never stops the drill.
    void append(const ResultRecord& record);
    // The first write that failed, as one line; empty when none did.
    const std::string& error() const { return m_error; }

  private:
    bool write_locked(const std::string& text); // after the header, if the file is empty

    std::string m_path;
    int m_fd = -1;
    std::string m_error;
};

} // namespace drills
