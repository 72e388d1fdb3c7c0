// The results' texts: summary, CSV (RFC 4180), times; and the session's log of them.
#include "services/results/results.h"

#include <cmath>
#include <cstdlib>

#include "services/results/csv.h"
#include "services/screen/cp437.h"
#include "services/text/number_text.h"

namespace drills {
namespace {

std::string counted(int count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

} // namespace

std::string results_summary(const std::vector<ResultRecord>& records)
{
    if (records.empty()) return "";
    // A question got right on its second try counts in right but not in first_try; missed is what
    // remains of the total.
    int right = 0, first_try = 0;
    for (const ResultRecord& record : records) {
        right += record.result.right;
        first_try += record.result.right && record.result.tries == 1;
    }
    int total = int(records.size());
    return counted(total, "question", "questions") + ", " + std::to_string(right) + " right (" +
           std::to_string(first_try) + " on the first try), " + std::to_string(total - right) + " missed";
}

// The column order here must match the order in which results_csv_row appends its fields.
std::string results_csv_header()
{
    return "time,student,drill,problem,question,tries,outcome,answer,expected\r\n";
}

std::string results_csv_row(const ResultRecord& record)
{
    const QuestionResult& result = record.result;
    std::string row;
    for (std::string_view field :
         {std::string_view(record.time), std::string_view(record.student), std::string_view(record.drill)})
        row += csv_field(field) + ",";
    // The numbers and the fixed outcome words can hold no comma, quote or line break, so they skip
    // csv_field.
    row += std::to_string(result.problem) + "," + std::to_string(result.question) + "," +
           std::to_string(result.tries) + "," + (result.right ? "right" : "missed") + ",";
    row += csv_field(result.answer) + "," + csv_field(result.expected) + "\r\n";
    return row;
}

std::string json_string(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        // Without the unsigned cast, UTF-8 bytes could be negative where char is signed and be
        // taken for control characters.
        auto code = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (code < 0x20) {
            out += "\\u00";
            out += "0123456789abcdef"[code >> 4];
            out += "0123456789abcdef"[code & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string result_number(double value)
{
    std::string text = number_to_text(value);
    return text.starts_with(' ') ? text.substr(1) : text;
}

std::string utf8_of_pc_text(std::string_view text)
{
    std::string out;
    for (char c : text) {
        auto code = static_cast<unsigned char>(c);
        // Only printable ASCII is copied; control codes, 127 and the upper half go through the
        // table, which the unsigned code indexes.
        out += code >= 32 && code < 127 ? std::string(1, c) : utf8_of(cp437_unicode[code]);
    }
    return out;
}

// A blank is only noted when met and written when the next other character arrives, which drops
// blanks at both ends. Each text also starts with a noted blank, so "5 " and " ohms" give "5
// ohms".
std::string spoken_words(std::initializer_list<std::string_view> pc_texts)
{
    std::string words;
    bool blank = false;
    for (std::string_view text : pc_texts) {
        blank = true;
        for (char c : text) {
            if (c == ' ') {
                blank = true;
                continue;
            }
            if (blank && !words.empty()) words += ' ';
            blank = false;
            words += c;
        }
    }
    return utf8_of_pc_text(words);
}

std::string local_time_text(std::time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    // The offset in minutes. Its sign is written apart from its size, because an offset of -30
    // minutes has an hour part of zero that would lose it: -210 gives "-03:30".
    long offset = local.tm_gmtoff / 60;
    return std::to_string(local.tm_year + 1900) + "-" + padded_whole(local.tm_mon + 1, 2) + "-" +
           padded_whole(local.tm_mday, 2) + "T" + padded_whole(local.tm_hour, 2) + ":" +
           padded_whole(local.tm_min, 2) + ":" + padded_whole(local.tm_sec, 2) + (offset < 0 ? "-" : "+") +
           padded_whole(std::labs(offset) / 60, 2) + ":" + padded_whole(std::labs(offset) % 60, 2);
}

std::string script_time_text(double seconds)
{
    // Negative times count as zero and fractions are dropped, so 86399.9 is still 23:59:59 on the
    // first day.
    long long whole = std::llround(std::floor(std::max(seconds, 0.0)));
    long long day = whole / 86400, second = whole % 86400;
    // Days after 2000-01-01 as a civil date (the proleptic Gregorian calendar).
    long long z = day + 10957 + 719468, era = z / 146097, doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    // Turns the March-based month back into a calendar month; January and February belong to the
    // next calendar year. For day 0, yoe = 399, doy = 306 and mp = 10, which gives d = 1, m = 1
    // and y = 399 + 1600 + 1 = 2000.
    long long d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9, y = yoe + era * 400 + (m <= 2);
    return padded_whole(y, 4) + "-" + padded_whole(m, 2) + "-" + padded_whole(d, 2) + "T" +
           padded_whole(second / 3600, 2) + ":" + padded_whole(second / 60 % 60, 2) + ":" +
           padded_whole(second % 60, 2) + "+00:00";
}

// m_start calls m_clock while the members are being initialised, so m_clock must stay declared
// before m_start in the class, and the clock passed in must not be empty.
ResultsLog::ResultsLog(std::string drill, Clock clock, const RoundRules& rules,
                       std::optional<ResumeState> resumed)
    : m_drill(std::move(drill)), m_clock(std::move(clock)), m_start(m_clock()),
      m_round(rules, std::move(resumed))
{
}

void ResultsLog::question_graded(const QuestionResult& result)
{
    ResultRecord record{m_clock(), m_drill, result};
    // The student is copied at grading time, so a later set_student leaves earlier records as they
    // were.
    record.student = m_student;
    record.result.answer = utf8_of_pc_text(result.answer);
    record.result.expected = utf8_of_pc_text(result.expected);
    record.words = m_round.rules().words(result.problem, result.question);
    record.type = result.keys ? "fill-in" : "numeric";
    record.round = m_round.graded(result.problem, result.question, result.right, result.place);
    // The record is stored before the listener runs, so records() and summary() already include
    // it. The listener gets a reference into the vector, which a later push_back may invalidate;
    // it must copy what it wants to keep.
    m_records.push_back(record);
    if (m_listener) m_listener(m_records.back());
}

// Changes nothing in the log: each call reads the clock again for the end time and takes the
// resume state as it stands then.
SessionRecord ResultsLog::end_session(SessionEnding ending) const
{
    return {m_drill, m_start, m_clock(), ending, resume()};
}

} // namespace drills
