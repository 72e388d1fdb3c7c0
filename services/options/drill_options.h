// The options a drill takes, the same on the desktop's command line, the replay tool's and
// in the web page's URL query: one table of them and one parser, so the three front ends
// agree on their names and on which drill takes which.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace drills {

struct DrillOptions {
    std::optional<std::string> results_file; // --results FILE: the graded questions as CSV
    bool band_names = false;                 // --band-names: the colour-code drill names its bands
    std::optional<std::string> student;      // --student NAME: whose results they are
    std::optional<std::string> resume;       // --resume STATE: go on with a round from its resume state
};

// A command line the drill cannot take; what() is one line without the program's name.
struct DrillOptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// When arguments[index] is a drill option, takes it and its value into options, leaves index
// on the last argument taken and returns true; false when it is no drill option. Throws
// DrillOptionError for a missing value or an option given twice.
bool take_drill_option(std::span<const std::string_view> arguments, std::size_t& index,
                       DrillOptions& options);

// Whether -h or --help stands in the arguments as an option, wherever it is: not as the value
// of a drill option or of one of value_options, the program's own options that take a value.
bool asks_for_help(std::span<const std::string_view> arguments,
                   std::span<const std::string_view> value_options = {});

// Throws DrillOptionError when options holds one that drill does not take.
void check_drill_options(std::string_view drill, const DrillOptions& options);

// A drill program's whole command line (without the program's name). Throws
// DrillOptionError on anything that is not one of the drill's own options.
DrillOptions parse_drill_arguments(std::string_view drill, std::span<const std::string_view> arguments);

// What a page's URL query says: the drill's options, and the page's own two for tests and
// benchmarks.
struct PageOptions {
    DrillOptions drill;
    std::optional<double> clock; // ?clock=S: the drill's clock starts at S seconds since midnight
    bool test = false;           // ?test: the page logs each tone it is given
};

// The options in a page's URL query ("?band-names", "band-names=0&clock=43200"), names and
// values percent-decoded, read once from the left; a name given again counts with its last
// value, and a last value refused leaves the option as if it were not given. A flag takes
// nothing, 1 or true (on), 0 or false (off). A name the page does not take (an empty one too,
// as in "?="), an option of another drill and a value an option cannot take are no error (a
// learning platform may add parameters of its own): each goes to warnings as one line
// without the drill's name, once for each distinct name, quoting at most 40 characters of a
// name or value, escaped.
PageOptions parse_drill_query(std::string_view drill, std::string_view query,
                              std::vector<std::string>& warnings);

// The lines of a usage text listing the options drill takes (with no drill: every option,
// each marked with the one drill that takes it), each ending in '\n'.
std::string drill_options_usage(std::string_view drill);

} // namespace drills
