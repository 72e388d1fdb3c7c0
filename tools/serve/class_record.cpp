// Checking a record from a page, field by field, and writing it as a results file's row.
#include "tools/serve/class_record.h"

#include <algorithm>
#include <array>
#include <regex>

#include "drills/catalogue.h"
#include "services/results/results.h"

namespace drills {
namespace {

// The longest a text field may be, in bytes: a name with an id, or an answer typed on one line.
constexpr std::size_t longest_text = 200;
// The most tries a drill gives a question.
constexpr int most_tries = 3;

// Decodes each character to its code point and refuses what a lenient reader might let through:
// cut-off characters, overlong forms, surrogates and NUL. Empty text passes, so an empty answer is
// still text.
bool valid_utf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length in bytes. A continuation byte (0x80 to 0xBF)
        // or a byte from 0xF8 up matches no pattern and gets 0, which the next check refuses.
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        if (length == 0 || i + length > text.size()) return false;
        // The mask keeps the lead byte's own payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for
        // 4. The bytes C3 A9 give 3 from the lead, then (3 << 6) | 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; k++) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code point that needs each length, indexed by length. C0 AF decodes to
        // 0x2F, which is under 0x80 and so is an overlong form.
        static constexpr std::array<char32_t, 5> least{0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        if (code == 0) return false;
        i += length;
    }
    return true;
}

// Whether the time is ISO 8601 with its offset, as the results files have it, and a real date.
bool valid_time(const std::string& time)
{
    static const std::regex pattern(
        R"(^(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)(\.\d+)?(Z|[+-](\d\d):(\d\d))$)");
    std::smatch match;
    // The pattern comes first so that number() is given only short runs of digits, which std::stoi
    // can always convert.
    if (!std::regex_match(time, match, pattern)) return false;
    auto number = [&](int group) { return std::stoi(match[group].str()); };
    int year = number(1), month = number(2), day = number(3);
    // February has 29 here, and the leap year test below takes that day away in other years:
    // 2000-02-29 passes, 1900-02-29 does not.
    static constexpr std::array<int, 12> days{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > days[month - 1]) return false;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap) return false;
    if (number(4) > 23 || number(5) > 59 || number(6) > 59) return false;
    // Group 9 is the offset's hours and is empty when the time ends in Z, so number() must not be
    // called on it then.
    return match[9].length() == 0 || (number(9) <= 23 && number(10) <= 59);
}

// The bound on the length is what keeps the later std::stoi and std::stoll from overflowing.
// Signs, spaces and an empty text are refused.
bool digits(std::string_view text, std::size_t most)
{
    if (text.empty() || text.size() > most) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A value as a reason quotes it: in quotes, on one line, at most 40 bytes of it (cut before
// a character, never inside one).
std::string quoted(std::string_view value)
{
    // If the byte after the cut is a continuation byte, the cut moves back to that character's
    // lead byte. With 39 ASCII bytes and then a two-byte character, the cut at 40 falls inside it
    // and moves to 39.
    std::size_t length = std::min<std::size_t>(value.size(), 40);
    while (length < value.size() && length > 0 && (static_cast<unsigned char>(value[length]) & 0xC0) == 0x80)
        length--;
    std::string text = "\"";
    // Control characters become question marks, so a line break in a value cannot split the
    // one-line reason.
    for (char c : value.substr(0, length))
        text += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    return text + (length < value.size() ? "...\"" : "\"");
}

} // namespace

// The first fault found ends the check and is the one told in why. Presence, length and encoding
// are checked for all twelve fields before the meaning of any is looked at. On success why is left
// untouched.
std::optional<ClassRecord> parse_class_record(const RecordFields& fields, std::string& why)
{
    static constexpr std::array<std::string_view, 12> names{"id",      "time",     "student", "drill",
                                                            "problem", "question", "tries",   "outcome",
                                                            "answer",  "expected", "round",   "score"};
    // An unknown name is refused before its length or encoding has been checked, so it goes into
    // the reason only through quoted().
    for (const auto& [name, value] : fields)
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            why = "no field is named " + quoted(name);
            return std::nullopt;
        }
    // The keys are views of the literals in names, which live as long as the program, not of the
    // caller's fields.
    std::map<std::string_view, std::string> value_of;
    for (std::string_view name : names) {
        // The range holds every value given under this name: an empty one means the field is
        // missing, and more than one value means it was repeated, even with equal values.
        auto [first, last] = fields.equal_range(std::string(name));
        if (first == last) {
            why = "the " + std::string(name) + " is missing";
            return std::nullopt;
        }
        if (std::next(first) != last) {
            why = "the " + std::string(name) + " is given twice";
            return std::nullopt;
        }
        if (first->second.size() > longest_text) {
            why = "the " + std::string(name) + " is longer than " + std::to_string(longest_text) + " bytes";
            return std::nullopt;
        }
        if (!valid_utf8(first->second)) {
            why = "the " + std::string(name) + " is not text (UTF-8)";
            return std::nullopt;
        }
        value_of[name] = first->second;
    }
    auto fail = [&why](std::string text) {
        why = std::move(text);
        return std::nullopt;
    };
    ClassRecord record;
    record.id = value_of["id"];
    static const std::regex id_pattern("^[A-Za-z0-9_-]{8,64}$");
    if (!std::regex_match(record.id, id_pattern))
        return fail("the id is not 8 to 64 letters, digits, dashes or underscores");
    record.time = value_of["time"];
    if (!valid_time(record.time)) return fail("the time " + quoted(record.time) + " is not an ISO 8601 time");
    record.student = value_of["student"];
    record.drill = value_of["drill"];
    if (!catalogue_entry(record.drill)) return fail("no drill is named " + quoted(record.drill));
    // Zero and leading zeros are allowed here ("007" is 7), unlike in tries and round. Nine digits
    // at most also keep both numbers within an int, which class_record_csv_row relies on when it
    // narrows them.
    for (std::string_view field : {"problem", "question"})
        if (!digits(value_of[field], 9))
            return fail("the " + std::string(field) + " " + quoted(value_of[field]) +
                        " is not a whole number");
    record.problem = std::stoll(value_of["problem"]);
    record.question = std::stoll(value_of["question"]);
    const std::string& tries = value_of["tries"];
    // digits() refuses an empty text first, so tries[0] is there to read. The test of that first
    // digit refuses both "0" and "03".
    if (!digits(tries, 6) || tries[0] == '0') return fail("the tries " + quoted(tries) + " are not a count");
    record.tries = std::stoi(tries);
    if (record.tries > most_tries)
        return fail("the tries " + tries + " are more than a drill's " + std::to_string(most_tries));
    const std::string& outcome = value_of["outcome"];
    if (outcome != "right" && outcome != "missed")
        return fail("the outcome " + quoted(outcome) + " is neither right nor missed");
    record.right = outcome == "right";
    record.answer = value_of["answer"];
    record.expected = value_of["expected"];
    const std::string& round = value_of["round"];
    if (!digits(round, 6) || round[0] == '0') return fail("the round " + quoted(round) + " is not a count");
    record.round = std::stoi(round);
    record.score = value_of["score"];
    // Takes "7", "99.5", "100" and "100.00", but not "100.5", "100." or "-1". The score is kept as
    // the text sent, so no rounding changes it.
    static const std::regex score_pattern(R"(^(100(\.0{1,2})?|\d{1,2}(\.\d{1,2})?)$)");
    if (!std::regex_match(record.score, score_pattern))
        return fail("the score " + quoted(record.score) + " is not a percentage from 0 to 100");
    return record;
}

// The id, round and score are left out: the row is built from a ResultRecord, filled here with the
// other nine fields.
std::string class_record_csv_row(const ClassRecord& record)
{
    ResultRecord row;
    row.time = record.time;
    row.drill = record.drill;
    row.student = record.student;
    row.result.problem = int(record.problem);
    row.result.question = int(record.question);
    row.result.tries = record.tries;
    row.result.right = record.right;
    row.result.answer = record.answer;
    row.result.expected = record.expected;
    return results_csv_row(row);
}

} // namespace drills
