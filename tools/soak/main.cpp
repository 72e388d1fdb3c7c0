// drill-soak: random keys into every drill, checked at every wait against the drill's soak
// description. Prints one line a drill and a summary; a failing run's keys are saved so that
// the replay tool can show it.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "drill_list.h"
#include "services/options/drill_options.h"
#include "services/text/quoted.h"
#include "tools/soak/profile.h"
#include "tools/soak/soak.h"

namespace drills::soak {
namespace {

constexpr std::string_view usage = R"(usage: drill-soak [options] [NAME...]
  --keys N        key events per drill (default 1000000)
  --seed S        seed of the random keys (default 1)
  --failures DIR  where a failing run's key script is saved (default soak-failures)
  --list          print the names of the drills built, one a line, and stop
Without names, every drill built is soaked, one after the other.
)";

// A budget of 10000 keys gives runs of 4000, 4000 and 2000 when each run uses up its keys.
constexpr std::size_t keys_a_run = 4000;  // the most keys one run is given
constexpr unsigned seconds_a_run = 120;   // real time after which a run counts as hung
constexpr std::size_t failures_shown = 3; // failing runs reported a drill

// Filled before each run, because a signal handler must not format text: it may interrupt the
// program in the middle of an allocation or a print.
char hang_message[256];

// Uses only calls that are allowed in a signal handler. _exit() ends the whole soak at once with
// status 1, without flushing streams or running destructors, so later drills are not run and the
// hung run's keys are not saved; the seed in the message identifies the run.
void report_hang(int)
{
    ssize_t written = write(STDERR_FILENO, hang_message, std::strlen(hang_message));
    (void)written;
    _exit(1);
}

// The replay tool of the same build, which lands beside this program.
std::string replay_tool()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the bare name is left for the shell to find.
    return error ? std::string("drill-replay") : (self.parent_path() / "drill-replay").string();
}

struct Totals {
    std::size_t runs = 0;
    std::size_t keys = 0;
    std::size_t failures = 0;
};

// Soaks one drill in runs until the key budget is used up. A description that parse_profile()
// refuses throws from here and ends the program through main().
Totals soak_drill(const SoakDrill& drill, std::size_t key_budget, std::uint64_t seed,
                  const std::string& failure_dir)
{
    Profile profile = parse_profile(drill.description);
    // Mixing in the name gives each drill its own sequence, which depends on the seed and the name
    // alone: soaking a drill by itself repeats the runs it has among all the others.
    std::mt19937_64 random(seed ^ std::hash<std::string_view>{}(drill.name));
    Totals totals;
    while (totals.keys < key_budget) {
        // The clock and the keys of a run both come from this one number, drawn in this order;
        // swapping the draws would change what a given run seed stands for.
        std::uint64_t run_seed = random();
        std::mt19937_64 run_random(run_seed);
        double clock = double(run_random() % 86400);
        auto keys = random_keys(run_random, std::min(keys_a_run, key_budget - totals.keys), profile);
        std::snprintf(hang_message, sizeof hang_message,
                      "soak: %.*s run %zu (seed %llu) did not end within %u s\n", int(drill.name.size()),
                      drill.name.data(), totals.runs + 1, static_cast<unsigned long long>(run_seed),
                      seconds_a_run);
        // The message has to be complete before the alarm is set. alarm(0) after the run cancels
        // it, so that the time spent saving a failure does not count.
        alarm(seconds_a_run);
        RunReport report =
            soak_run([&](Display& display) { drill.run(display, DrillOptions{}); }, profile, keys, clock);
        alarm(0);
        ++totals.runs;
        // A run may end before it has used all its keys, so the keys reported are what counts. At
        // least one is charged, or a drill that ends without reading a key would keep this loop
        // going forever.
        totals.keys += std::max<std::size_t>(report.keys, 1);
        if (report.failure.empty()) continue;
        ++totals.failures;
        // Later failures are still counted in the totals, but neither printed nor saved.
        if (totals.failures > failures_shown) continue;
        std::filesystem::create_directories(failure_dir);
        // An absolute path keeps the printed replay command valid from any folder.
        std::string file = std::filesystem::absolute(failure_dir + "/" + std::string(drill.name) + "-" +
                                                     std::to_string(run_seed) + ".keys")
                               .lexically_normal();
        std::ofstream(file) << key_script_text(keys);
        std::cout << "FAIL: " << drill.name << " run " << totals.runs << ": " << report.failure << "\n"
                  << "  replay: " << replay_command(replay_tool(), drill.name, clock, file) << std::endl;
    }
    return totals;
}

int main_soak(int argc, char** argv)
{
    std::size_t key_budget = 1000000;
    std::uint64_t seed = 1;
    std::string failure_dir = "soak-failures";
    std::vector<std::string_view> names;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(std::string(argument) + " needs a value");
            return argv[++i];
        };
        if (argument == "--keys")
            key_budget = std::stoull(value());
        else if (argument == "--seed")
            seed = std::stoull(value());
        else if (argument == "--failures")
            failure_dir = value();
        else if (argument == "--list") {
            // Acts as soon as it is met, so arguments after it are not looked at.
            for (const SoakDrill& drill : soak_drills) std::cout << drill.name << '\n';
            return 0;
        } else if (argument == "--help" || argument == "-h") {
            std::cout << usage;
            return 0;
        } else if (argument.starts_with("--"))
            throw std::invalid_argument("unknown option " + std::string(argument));
        else
            names.push_back(argument);
    }
    // All names are checked before the first run, so that a misspelt one is reported at once and
    // not after a long soak.
    for (std::string_view name : names) {
        bool known = false;
        for (const SoakDrill& drill : soak_drills) known = known || drill.name == name;
        if (!known) throw std::invalid_argument("no drill named '" + quoted_value(name) + "'");
    }
    std::signal(SIGALRM, report_hang);

    Totals all;
    std::size_t drills_soaked = 0;
    // Goes through the list of drills, not the names given: the order is the list's, and a name
    // given twice is soaked once.
    for (const SoakDrill& drill : soak_drills) {
        if (!names.empty() && std::find(names.begin(), names.end(), drill.name) == names.end()) continue;
        Totals totals = soak_drill(drill, key_budget, seed, failure_dir);
        std::cout << "soak " << drill.name << (drill.description.empty() ? " (generic checks only)" : "")
                  << ": " << totals.runs << " runs, " << totals.keys << " keys, " << totals.failures
                  << " failures" << std::endl;
        all.runs += totals.runs;
        all.keys += totals.keys;
        all.failures += totals.failures;
        ++drills_soaked;
    }
    std::cout << "soak: " << drills_soaked << " drills, " << all.runs << " runs, " << all.keys << " keys, "
              << all.failures << " failures" << std::endl;
    // A soak that ran no drill at all counts as failed too, so an empty list cannot pass for
    // success.
    return all.failures == 0 && drills_soaked > 0 ? 0 : 1;
}

} // namespace
} // namespace drills::soak

// Exit status 0 means no failures, 1 a failing or hung run or nothing soaked, and 2 an exception,
// such as one for a wrong option or a bad soak description.
int main(int argc, char** argv)
{
    try {
        return drills::soak::main_soak(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "drill-soak: " << error.what() << "\n" << drills::soak::usage;
        return 2;
    }
}
