// One table of the drills' options and the parsers of a command line and a URL query.
#include "services/options/drill_options.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <set>

#include "services/text/quoted.h"

namespace drills {
namespace {

// Where an option is taken: on a command line (the desktop's and the replay tool's), in a
// page's URL query, or both.
enum class Place { command_line, page, both };

// Lookup, place and drill checks and usage text work from these rows, but the setters go by name.
// A new command-line option also needs branches in set_option and is_set; one for the page needs a
// branch in set_page_option and, if it takes a value that can be refused, its own wording in
// page_values.
struct OptionRule {
    std::string_view name;       // on the command line; the query name is without the "--"
    std::string_view value_name; // empty for a flag
    std::string_view only_drill; // empty when every drill takes it
    Place place;
    std::string_view help;
};

constexpr OptionRule option_rules[] = {
    {"--results", "FILE", "", Place::command_line, "append each graded question to FILE as CSV"},
    {"--band-names", "", "pellatch", Place::both, "name the colour of each band"},
    {"--student", "NAME", "", Place::both, "the student's name in the results' student column"},
    {"--clock", "S", "", Place::page, "start the drill's clock at S seconds since midnight (tests)"},
    {"--test", "", "", Place::page, "log each tone the page is given (tests)"},
    {"--resume", "STATE", "", Place::command_line,
     "go on with a round from STATE, as a graded question's record gives it"},
};

// Finds an option wherever it is taken, so callers must also ask on_command_line or in_page. The
// match is exact, and the pointer into the constant table stays valid.
const OptionRule* find_option(std::string_view name)
{
    auto found = std::find_if(std::begin(option_rules), std::end(option_rules),
                              [name](const OptionRule& rule) { return rule.name == name; });
    return found == std::end(option_rules) ? nullptr : found;
}

bool takes(const OptionRule& rule, std::string_view drill)
{
    return rule.only_drill.empty() || rule.only_drill == drill;
}

// Rules out the other place alone, so an option marked both passes here and in in_page.
bool on_command_line(const OptionRule& rule)
{
    return rule.place != Place::page;
}

bool in_page(const OptionRule& rule)
{
    return rule.place != Place::command_line;
}

// Sets the option's field; false when it was set already.
bool set_option(const OptionRule& rule, std::string_view value, DrillOptions& options)
{
    if (rule.name == "--results") {
        // A repeated option is refused on a command line and keeps its first value, whereas in a
        // page's query the last one counts.
        if (options.results_file) return false;
        options.results_file = std::string(value);
    } else if (rule.name == "--band-names") {
        if (options.band_names) return false;
        options.band_names = true;
    } else if (rule.name == "--student") {
        if (options.student) return false;
        options.student = std::string(value);
    } else if (rule.name == "--resume") {
        if (options.resume) return false;
        options.resume = std::string(value);
    }
    return true;
}

bool is_set(const OptionRule& rule, const DrillOptions& options)
{
    if (rule.name == "--results") return options.results_file.has_value();
    if (rule.name == "--band-names") return options.band_names;
    if (rule.name == "--student") return options.student.has_value();
    if (rule.name == "--resume") return options.resume.has_value();
    // Page-only options end here: their values are kept in PageOptions, outside the DrillOptions
    // looked at.
    return false;
}

// A query's name or value with '+' and %XX decoded, as a form sends them; a '%' that starts
// no escape stays as it is.
std::string query_decoded(std::string_view text)
{
    // Gives the digit's value, or -1 for a character that is no hex digit; both cases of letter
    // count.
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string decoded;
    // Decoding never lengthens the text, so this is room enough.
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            // Both digits must lie inside the text, so "50%" and "%4" stay as they are. The test
            // on i + 2 comes first and keeps the reads in range.
            c = ' ';
        } else if (c == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, an 'A'. The result is not decoded again: "%2B" gives a
            // plus and not a blank, and "%2541" gives "%41".
            c = char(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        }
        decoded += c;
    }
    return decoded;
}

bool same_word(std::string_view text, std::string_view lower_case_word)
{
    // Only the first text is folded, so the second must be in lower case already. Lengths must
    // agree too: "TRUE" matches "true", "tru" does not. Folding by hand keeps the locale out of
    // it.
    return std::equal(text.begin(), text.end(), lower_case_word.begin(), lower_case_word.end(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b; });
}

// A flag's value in a query: on for nothing, 1 or true, off for 0 or false.
std::optional<bool> flag_value(std::string_view value)
{
    // Empty covers both "test" and "test=". Any other word, such as "yes", is neither on nor off
    // and gives nullopt.
    if (value.empty() || value == "1" || same_word(value, "true")) return true;
    if (value == "0" || same_word(value, "false")) return false;
    return std::nullopt;
}

// Seconds since midnight in decimal ("43200", "0.5"), 0 <= S < 86400.
std::optional<double> seconds_value(std::string_view text)
{
    std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    auto digits = [](std::string_view part) {
        // True for an empty part as well, so the whole part is tested for emptiness separately.
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Five digits are enough for 86399. Signs, exponents and blanks fail the digit test, and so
    // does a second point, which falls into the fraction. ".5" is refused because a digit must
    // come first.
    if (whole.empty() || whole.size() > 5 || !digits(whole) || !digits(fraction)) return std::nullopt;
    double seconds = 0;
    // With an empty fraction the parse stops before the point, so "12." reads as 12.
    std::from_chars(text.data(), text.data() + (fraction.empty() ? whole.size() : text.size()), seconds);
    // "86399.5" passes and "86400" does not, as a day ends just before it.
    if (!(seconds < 86400)) return std::nullopt;
    return seconds;
}

// What a page's option takes, for the warning about a value it cannot take.
std::string page_values(const OptionRule& rule)
{
    if (rule.value_name.empty()) return "nothing, 1 or true (on), 0 or false (off)";
    return "seconds S with 0 <= S < 86400"; // the clock's: a student's name may be any text
}

// Sets a page's option from its query value; false when the value is none it takes, which
// leaves the option as if the page had not been given it (the last value counts, refused or not).
bool set_page_option(const OptionRule& rule, std::string_view value, PageOptions& options)
{
    if (rule.name == "--clock") {
        // Assigned even when refused, so "clock=10&clock=x" ends with no clock and not with 10.
        options.clock = seconds_value(value);
        return options.clock.has_value();
    }
    if (rule.name == "--student") {
        // Any text will do, an empty one included, so this branch never leads to a warning.
        options.drill.student = std::string(value);
        return true;
    }
    // The options left are flags. A value that is neither on nor off switches the flag off and
    // returns false, so the caller can warn.
    std::optional<bool> on = flag_value(value);
    if (rule.name == "--band-names")
        options.drill.band_names = on.value_or(false);
    else if (rule.name == "--test")
        options.test = on.value_or(false);
    return on.has_value();
}

} // namespace

// index must point at an argument. It moves only over a value: for "--resume STATE" at 2 and 3 it
// ends at 3, and the caller's loop steps on from there. False leaves index and options as they
// were.
bool take_drill_option(std::span<const std::string_view> arguments, std::size_t& index, DrillOptions& options)
{
    std::string_view argument = arguments[index];
    const OptionRule* rule = find_option(argument);
    // A page-only option such as "--clock" is turned down before its value is looked at, so
    // parse_drill_arguments calls it unknown.
    if (!rule || !on_command_line(*rule)) return false;
    std::string_view value;
    if (!rule->value_name.empty()) {
        if (index + 1 >= arguments.size())
            throw DrillOptionError(std::string(argument) + " needs a value (" +
                                   std::string(rule->value_name) + ")");
        value = arguments[++index];
    }
    if (!set_option(*rule, value, options)) throw DrillOptionError(std::string(argument) + " given twice");
    return true;
}

bool asks_for_help(std::span<const std::string_view> arguments,
                   std::span<const std::string_view> value_options)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        if (argument == "-h" || argument == "--help") return true;
        const OptionRule* rule = find_option(argument);
        // A value is stepped over so that "--student --help" asks for no help. Page-only options
        // have no value here, so "--clock -h" does ask for it.
        if ((rule && on_command_line(*rule) && !rule->value_name.empty()) ||
            std::find(value_options.begin(), value_options.end(), argument) != value_options.end())
            ++i; // its value, whatever it reads
    }
    return false;
}

void check_drill_options(std::string_view drill, const DrillOptions& options)
{
    // Needs the drill's name, which take_drill_option does not get, so callers that take options
    // one by one must run this afterwards.
    for (const OptionRule& rule : option_rules)
        if (is_set(rule, options) && !takes(rule, drill))
            throw DrillOptionError(std::string(rule.name) + " is an option of " +
                                   std::string(rule.only_drill) + " only");
}

DrillOptions parse_drill_arguments(std::string_view drill, std::span<const std::string_view> arguments)
{
    DrillOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        if (take_drill_option(arguments, i, options)) continue;
        if (argument.starts_with("-")) throw DrillOptionError("unknown option " + quoted_value(argument));
        throw DrillOptionError("unexpected argument '" + quoted_value(argument) + "'");
    }
    // Left until all arguments are read; an unknown or repeated option is therefore reported
    // first.
    check_drill_options(drill, options);
    return options;
}

// Nothing in a query raises DrillOptionError: a parameter that cannot be used adds a line to
// warnings, and the others still count.
PageOptions parse_drill_query(std::string_view drill, std::string_view query,
                              std::vector<std::string>& warnings)
{
    if (query.starts_with("?")) query.remove_prefix(1);
    PageOptions options;
    std::set<std::string> warned; // the names warned about
    auto warn = [&](const std::string& name, std::string line) {
        // One line for each name, the first: "x=1&x=2" warns once about x.
        if (warned.insert(name).second) warnings.push_back(std::move(line));
    };
    while (!query.empty()) {
        std::size_t end = query.find('&');
        std::string_view parameter = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (parameter.empty()) continue; // "?&": nothing asked for
        std::size_t equals = parameter.find('=');
        // Decoded only after the split at '&' and '=', so escaped ones stay part of the text:
        // "student=A%26B" gives "A&B". The split is at the first '=', so "student=a=b" gives
        // "a=b".
        std::string name = query_decoded(parameter.substr(0, equals));
        std::string value =
            equals == std::string_view::npos ? "" : query_decoded(parameter.substr(equals + 1));
        const OptionRule* rule = find_option("--" + name);
        // A command-line option such as "results" gets the same answer as a name that does not
        // exist.
        if (!rule || !in_page(*rule))
            warn(name, "the page takes no option '" + quoted_value(name) + "'; ignored");
        else if (!takes(*rule, drill))
            warn(name, "'" + name + "' is an option of " + std::string(rule->only_drill) + " only; ignored");
        else if (!set_page_option(*rule, value, options))
            warn(name, "the page's option '" + name + "' takes " + page_values(*rule) + ", not '" +
                           quoted_value(value) + "'; ignored");
    }
    return options;
}

std::string drill_options_usage(std::string_view drill)
{
    std::string usage;
    for (const OptionRule& rule : option_rules) {
        // Leaves out the page-only options, which a command line would refuse.
        if (!on_command_line(rule) || (!drill.empty() && !takes(rule, drill))) continue;
        std::string left = "  ";
        left += rule.name;
        if (!rule.value_name.empty()) {
            left += ' ';
            left += rule.value_name;
        }
        // Pads to 21 characters, so "  --resume STATE" with its 16 gets 5 blanks; a longer left
        // part keeps at least two before the help.
        left.resize(std::max<std::size_t>(left.size() + 2, 21), ' ');
        usage += left + std::string(rule.help);
        // Added only in the list for all drills; with a drill named, the options of others have
        // been skipped already.
        if (drill.empty() && !rule.only_drill.empty())
            usage += " (" + std::string(rule.only_drill) + " only)";
        usage += "\n";
    }
    return usage;
}

} // namespace drills
