// A graded record as a page sends it to the class's server: the results file's fields, the
// drill's round and score after it, and the page's own id for it (so that a record sent twice
// is kept once). Checked as the class report checks a results file's rows, and more strictly
// in what a stranger on the network could send: every field present once, lengths bounded,
// text valid UTF-8.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace drills {

struct ClassRecord {
    std::string id;   // the page's, unique for each record: letters, digits, '-' and '_'
    std::string time; // ISO 8601 with its offset, the student's clock
    std::string student;
    std::string drill;
    long long problem = 0;
    long long question = 0;
    int tries = 1;
    bool right = false;
    std::string answer;
    std::string expected;
    int round = 1;
    std::string score; // the round's score after it, a percentage "0" to "100" with at most two places
};

// The fields as the page sends them (a form's names and values). Each field must be there once.
using RecordFields = std::multimap<std::string, std::string>;

// The record of the fields, or nullopt with why set to one line naming the field at fault.
std::optional<ClassRecord> parse_class_record(const RecordFields& fields, std::string& why);

// The record as a results file's row (RFC 4180, with its CRLF), as the drills write one.
std::string class_record_csv_row(const ClassRecord& record);

} // namespace drills
