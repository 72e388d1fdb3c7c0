// What the server's tests share: a private folder that goes away, and a record to send.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/serve/class_record.h"

namespace drills {

// Gives each test a fresh folder that is deleted with all its contents when the object dies, so
// declare it before whatever keeps files open in it.
class TemporaryFolder {
  public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "serve-test-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() { std::filesystem::remove_all(m_path); }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

inline std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The id depends on n alone, so the same n with another student is still a duplicate. For n = 7
// the record is "record-7", problem 8, question 2, missed.
inline ClassRecord sample_record(int n, const std::string& student = "Ann")
{
    return {"record-" + std::to_string(n),
            "2027-01-05T09:30:00+01:00",
            student,
            "trelvin",
            n % 10 + 1,
            n % 3 + 1,
            1,
            n % 2 == 0,
            "12",
            "12",
            1,
            "3.33"};
}

} // namespace drills
