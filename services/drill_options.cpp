// One table of the drills' options and the parsers of a command line and a URL query.
#include "services/drill_options.h"

#include <algorithm>

namespace drills {
namespace {

// One row describes one option for lookup, drill checks and usage text. set_option and is_set go
// by name instead, so a new option needs a row here and a branch in each of them.
struct OptionRule {
    std::string_view name;       // on the command line; the query name is without the "--"
    std::string_view value_name; // empty for an option without a value
    std::string_view only_drill; // empty when every drill takes it
    bool in_page;                // whether a web page takes it from its URL
    std::string_view help;
};

// The usage text lists the options in this order. The table lasts for the whole run, so
// find_option can hand out pointers into it.
constexpr OptionRule option_rules[] = {
    {"--results", "FILE", "", false, "append each graded question to FILE as CSV"},
    {"--band-names", "", "pellatch", true, "name the colour of each band"},
    {"--student", "NAME", "", true, "the student's name in the results' student column"},
};

// Matches the whole word, dashes included, so "--results=FILE" is not found; null means no such
// option.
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

// Sets the option's field; false when it was set already.
bool set_option(const OptionRule& rule, std::string_view value, DrillOptions& options)
{
    if (rule.name == "--results") {
        // A second use is refused and the first value stays.
        if (options.results_file) return false;
        options.results_file = std::string(value);
    } else if (rule.name == "--band-names") {
        if (options.band_names) return false;
        options.band_names = true;
    } else if (rule.name == "--student") {
        if (options.student) return false;
        options.student = std::string(value);
    }
    return true;
}

bool is_set(const OptionRule& rule, const DrillOptions& options)
{
    if (rule.name == "--results") return options.results_file.has_value();
    if (rule.name == "--band-names") return options.band_names;
    if (rule.name == "--student") return options.student.has_value();
    // Reached by a name without a branch above, which check_drill_options then takes as not given.
    return false;
}

} // namespace

// arguments[index] must exist. On false, index and options are untouched; on true, index stands on
// the last word used, so the caller's own increment reaches the next one. With "--student Ann" at
// 0 and 1, index goes from 0 to 1.
bool take_drill_option(std::span<const std::string_view> arguments, std::size_t& index, DrillOptions& options)
{
    std::string_view argument = arguments[index];
    const OptionRule* rule = find_option(argument);
    if (!rule) return false;
    std::string_view value;
    if (!rule->value_name.empty()) {
        if (index + 1 >= arguments.size())
            throw DrillOptionError(std::string(argument) + " needs a value (" +
                                   std::string(rule->value_name) + ")");
        // The next word is the value even if it starts with a dash.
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
        // Skipping values keeps "--student -h" from counting as a call for help. value_options
        // names the caller's own options that take a value, which the table does not know.
        if ((rule && !rule->value_name.empty()) ||
            std::find(value_options.begin(), value_options.end(), argument) != value_options.end())
            ++i; // its value, whatever it reads
    }
    return false;
}

void check_drill_options(std::string_view drill, const DrillOptions& options)
{
    // A separate pass, since take_drill_option is not told which drill will run.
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
        // Moves i past a value itself; the loop then steps to the next option.
        if (take_drill_option(arguments, i, options)) continue;
        if (argument.starts_with("-")) throw DrillOptionError("unknown option " + std::string(argument));
        throw DrillOptionError("unexpected argument '" + std::string(argument) + "'");
    }
    // Comes after the whole line is read, so a malformed argument is reported before an option of
    // another drill.
    check_drill_options(drill, options);
    return options;
}

DrillOptions parse_drill_query(std::string_view drill, std::string_view query,
                               std::vector<std::string>& ignored)
{
    if (query.starts_with("?")) query.remove_prefix(1);
    DrillOptions options;
    while (!query.empty()) {
        std::size_t end = query.find('&');
        std::string_view parameter = query.substr(0, end);
        // Cuts off the parameter just read; without a further '&' the query becomes empty and the
        // loop ends.
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        // Empty parts, as in "a&&b", are passed over and not listed as ignored.
        if (parameter.empty()) continue;
        std::string_view name = parameter.substr(0, parameter.find('='));
        std::string option = "--" + std::string(name);
        const OptionRule* rule = find_option(option);
        if (rule && rule->in_page && rule->value_name.empty() && takes(*rule, drill))
            set_option(*rule, "", options); // a repeated name is harmless in a URL
        else
            ignored.emplace_back(name);
    }
    return options;
}

std::string drill_options_usage(std::string_view drill)
{
    std::string usage;
    for (const OptionRule& rule : option_rules) {
        // An empty drill name lists the options of all drills, and the note below then says whose
        // each special one is.
        if (!drill.empty() && !takes(rule, drill)) continue;
        std::string left = "  ";
        left += rule.name;
        if (!rule.value_name.empty()) {
            left += ' ';
            left += rule.value_name;
        }
        // Help starts after 21 characters: "  --results FILE" has 16 and gets 5 blanks. A left
        // part of 20 or more still gets two blanks, at the cost of the alignment.
        left.resize(std::max<std::size_t>(left.size() + 2, 21), ' ');
        usage += left + std::string(rule.help);
        if (drill.empty() && !rule.only_drill.empty())
            usage += " (" + std::string(rule.only_drill) + " only)";
        usage += "\n";
    }
    return usage;
}

} // namespace drills
