// One table of the drills' options and the parsers of a command line and a URL query.
#include "services/drill_options.h"

#include <algorithm>

namespace drills {
namespace {

struct OptionSpec {
    std::string_view name;       // on the command line; the query name is without the "--"
    std::string_view value_name; // empty for an option without a value
    std::string_view only_drill; // empty when every drill takes it
    bool in_page;                // whether a web page takes it from its URL
    std::string_view help;
};

constexpr OptionSpec option_specs[] = {
    {"--results", "FILE", "", false, "append each graded question to FILE as CSV"},
    {"--band-names", "", "pellatch", true, "name the colour of each band"},
};

const OptionSpec* find_option(std::string_view name)
{
    auto found = std::find_if(std::begin(option_specs), std::end(option_specs),
                              [name](const OptionSpec& spec) { return spec.name == name; });
    return found == std::end(option_specs) ? nullptr : found;
}

bool takes(const OptionSpec& spec, std::string_view drill)
{
    return spec.only_drill.empty() || spec.only_drill == drill;
}

// Sets the option's field; false when it was set already.
bool set_option(const OptionSpec& spec, std::string_view value, DrillOptions& options)
{
    if (spec.name == "--results") {
        if (options.results_file) return false;
        options.results_file = std::string(value);
    } else if (spec.name == "--band-names") {
        if (options.band_names) return false;
        options.band_names = true;
    }
    return true;
}

bool is_set(const OptionSpec& spec, const DrillOptions& options)
{
    if (spec.name == "--results") return options.results_file.has_value();
    if (spec.name == "--band-names") return options.band_names;
    return false;
}

} // namespace

bool take_drill_option(std::span<const std::string_view> arguments, std::size_t& index, DrillOptions& options)
{
    std::string_view argument = arguments[index];
    const OptionSpec* spec = find_option(argument);
    if (!spec) return false;
    std::string_view value;
    if (!spec->value_name.empty()) {
        if (index + 1 >= arguments.size())
            throw DrillOptionError(std::string(argument) + " needs a value (" +
                                   std::string(spec->value_name) + ")");
        value = arguments[++index];
    }
    if (!set_option(*spec, value, options)) throw DrillOptionError(std::string(argument) + " given twice");
    return true;
}

void check_drill_options(std::string_view drill, const DrillOptions& options)
{
    for (const OptionSpec& spec : option_specs)
        if (is_set(spec, options) && !takes(spec, drill))
            throw DrillOptionError(std::string(spec.name) + " is an option of " +
                                   std::string(spec.only_drill) + " only");
}

DrillOptions parse_drill_arguments(std::string_view drill, std::span<const std::string_view> arguments)
{
    DrillOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        if (take_drill_option(arguments, i, options)) continue;
        if (argument.starts_with("-")) throw DrillOptionError("unknown option " + std::string(argument));
        throw DrillOptionError("unexpected argument '" + std::string(argument) + "'");
    }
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
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (parameter.empty()) continue;
        std::string_view name = parameter.substr(0, parameter.find('='));
        std::string option = "--" + std::string(name);
        const OptionSpec* spec = find_option(option);
        if (spec && spec->in_page && spec->value_name.empty() && takes(*spec, drill))
            set_option(*spec, "", options); // a repeated name is harmless in a URL
        else
            ignored.emplace_back(name);
    }
    return options;
}

std::string drill_options_usage(std::string_view drill)
{
    std::string usage;
    for (const OptionSpec& spec : option_specs) {
        if (!drill.empty() && !takes(spec, drill)) continue;
        std::string left = "  ";
        left += spec.name;
        if (!spec.value_name.empty()) {
            left += ' ';
            left += spec.value_name;
        }
        left.resize(std::max<std::size_t>(left.size() + 2, 21), ' ');
        usage += left + std::string(spec.help);
        if (drill.empty() && !spec.only_drill.empty())
            usage += " (" + std::string(spec.only_drill) + " only)";
        usage += "\n";
    }
    return usage;
}

} // namespace drills
