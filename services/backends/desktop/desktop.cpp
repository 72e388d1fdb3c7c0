// Opens the desktop, runs one drill on it, and turns every way of leaving into an exit status.
#include "services/backends/desktop/desktop.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drills/catalogue.h"
#include "services/backends/desktop/desktop_backend.h"
#include "services/results/results_file.h"

namespace drills {

namespace {

// How the session went, on stdout: the summary and the command that goes on with the round.
// Status 1 when a row of the results file was lost, else the status given.
int print_ending(const std::string& name, const ResultsLog& results, const ResultsFile* results_file,
                 int status)
{
    std::string saved = results_file ? results_file->saved_text() : "";
    if (!results.records().empty()) {
        std::printf("%s: %s%s\n", name.c_str(), results.summary().c_str(),
                    saved.empty() ? "" : ("; " + saved).c_str());
        // The state holds no quote, so it goes in single quotes as a shell takes it.
        std::printf("%s: to go on with this round: %s --resume '%s'\n", name.c_str(), name.c_str(),
                    results.resume().c_str());
    }
    return saved.empty() ? status : 1;
}

// The session's end as a closed window gives it, for a display lost on the way (its server
// ended, the program killed off it), where nothing can return into the drill: set while a
// window is open.
std::function<int()> end_of_a_lost_display;

[[noreturn]] void end_on_lost_display()
{
    int status = end_of_a_lost_display ? end_of_a_lost_display() : 1;
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status); // the window and the sound are the process's to take with it
}

struct LostDisplayEnd {
    ~LostDisplayEnd() { end_of_a_lost_display = nullptr; }
};

} // namespace

int run_on_desktop(std::string_view drill_name, int argc, char** argv,
                   void (*drill)(Display& display, const DrillOptions& options), const RoundRules& round)
{
    std::string name(drill_name);
    std::vector<std::string_view> arguments(argv + (argc > 0), argv + argc);
    if (asks_for_help(arguments)) {
        std::printf("usage: %s [options]\n%s", name.c_str(), drill_options_usage(name).c_str());
        return 0;
    }
    DrillOptions options;
    try {
        options = parse_drill_arguments(name, arguments);
    } catch (const DrillOptionError& error) {
        std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", name.c_str(), error.what(),
                     name.c_str());
        return 2;
    }
    std::optional<ResumeState> resumed;
    if (options.resume) {
        std::string why;
        resumed = parse_resume_text(*options.resume, round, why);
        if (!resumed) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), why.c_str());
            return 2;
        }
    }
    // The results file is checked before the window opens and made only once it has: a drill
    // that cannot open its window leaves no file behind.
    std::unique_ptr<ResultsFile> results_file;
    try {
        if (options.results_file) ResultsFile::check(*options.results_file);
    } catch (const ResultsFileError& error) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.what());
        return 2;
    }
    ResultsLog results(
        name, [] { return local_time_text(std::time(nullptr)); }, round, resumed);
    results.set_student(options.student ? *options.student : account_student_name());

    int status = 0;
    try {
        // The window is titled with the name a person knows the drill by.
        const CatalogueEntry* entry = catalogue_entry(name);
        std::string title = entry ? std::string(entry->menu_name) : name;
        DesktopBackend backend(name, title);
        if (options.results_file) results_file = std::make_unique<ResultsFile>(*options.results_file);
        // A row that cannot be written shows at once, on the terminal and in the window's title,
        // not only at the end; the drill goes on.
        results.on_record([&](const ResultRecord& record) {
            if (!results_file || results_file->append(record) || results_file->lost() > 1) return;
            std::fprintf(stderr, "%s: %s\n", name.c_str(), results_file->error().c_str());
            backend.set_title(title + " (results not saved)");
        });
        Display display(backend);
        display.add_recorder(results);
        LostDisplayEnd lost_display_end;
        end_of_a_lost_display = [&] {
            display.report_session_end(results.end_session(SessionEnding::stopped));
            return print_ending(name, results, results_file.get(), 0);
        };
        backend.on_display_lost(end_on_lost_display);
        SessionEnding ending = SessionEnding::own_way_out;
        try {
            drill(display, options);
        } catch (const StopRun&) {
            ending = SessionEnding::stopped;
        }
        display.report_session_end(results.end_session(ending));
    } catch (const WindowError& error) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", name.c_str(), error.what());
        return 1;
    } catch (const ResultsFileError& error) { // the path changed since it was checked
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.what());
        status = 1;
    }
    return print_ending(name, results, results_file.get(), status);
}

} // namespace drills
