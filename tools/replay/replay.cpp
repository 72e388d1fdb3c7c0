// drill-replay: runs one drill headless from a key script on a virtual clock and writes the
// screen (PNG, text), the sound (WAV) and a log of sounds, waits and keys (JSON Lines).
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "drill_list.h"
#include "services/backends/headless/files.h"
#include "services/backends/headless/headless.h"
#include "services/backends/headless/screen_text.h"
#include "services/display.h"
#include "services/options/drill_options.h"
#include "services/results/output_path.h"
#include "services/results/results_file.h"
#include "services/results/round.h"
#include "services/text/quoted.h"

namespace drills {
namespace {

constexpr std::string_view usage = R"(usage: drill-replay NAME [options]
  --clock S          clock at the start, seconds since midnight (default 43200)
  --keys SCRIPT      keys pressed, in order: characters as typed on a US keyboard, {{ for
                     the { key, and {Enter} {Backspace} {Esc} {Tab} {F1} {CapsLock}; {Wait N}
                     presses the next key N seconds (0 to 86400) after the one before
  --keys-file FILE   the key script from a file, at most 16 MiB
  --png FILE         the shown page at the end, 640 x 350 RGB
  --shots DIR        the shown page each time the drill waits for a key or a line, in files
                     named in order: 00000001.png, 00000002.png ...
  --text FILE        the text on the shown page at the end, 25 lines of 80 characters
  --events FILE      sounds, waits, keys and F1 presses as JSON Lines, with the drill's words
                     for a screen reader: its picture's description each time it changes, and
                     each announcement
  --wav FILE         the whole sound track, mono 16-bit PCM at 44100 Hz
  --max-seconds S    stop after S seconds of the drill's clock, at most 86400 (default 3600)
the drill's own options (a results file's times are the drill's clock on 2000-01-01, UTC, and
its student column is empty unless --student names one):
)";

constexpr double longest_run = 86400; // seconds of the drill's clock: a day

// The tool's own options; each takes a value.
constexpr std::string_view own_options[] = {"--clock", "--max-seconds", "--keys",   "--keys-file", "--png",
                                            "--shots", "--text",        "--events", "--wav"};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    std::string drill;
    double clock = 43200;
    std::optional<std::string> keys;
    std::optional<std::string> keys_file;
    std::optional<std::string> png;
    std::optional<std::string> shots;
    std::optional<std::string> text;
    std::optional<std::string> events;
    std::optional<std::string> wav;
    double max_seconds = 3600;
    DrillOptions drill_options;
};

const DrillEntry* find_drill(std::string_view name)
{
    for (const DrillEntry& entry : drill_list)
        if (entry.name == name) return &entry;
    return nullptr;
}

std::string known_drills()
{
    std::string names;
    for (const DrillEntry& entry : drill_list) names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names.empty() ? "none" : names;
}

// A number of seconds in [0, upper_limit); range names the range for the message.
double parse_seconds(std::string_view option, std::string_view text, double upper_limit,
                     std::string_view range)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value >= 0) || !(value < upper_limit))
        throw UsageError(std::string(option) + " needs seconds S with " + std::string(range) + ", got '" +
                         quoted_value(text) + "'");
    return value;
}

Options parse_options(const std::vector<std::string_view>& arguments)
{
    Options options;
    std::vector<std::string_view> seen;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        if (take_drill_option(arguments, i, options.drill_options)) continue;
        if (argument.empty()) throw UsageError("no drill named '' (known: " + known_drills() + ")");
        if (!argument.starts_with("-")) {
            if (!options.drill.empty())
                throw UsageError("more than one drill name: '" + quoted_value(argument) + "'");
            options.drill = argument;
            continue;
        }
        if (std::find(std::begin(own_options), std::end(own_options), argument) == std::end(own_options))
            throw UsageError("unknown option " + quoted_value(argument));
        if (std::find(seen.begin(), seen.end(), argument) != seen.end())
            throw UsageError(std::string(argument) + " given twice");
        seen.push_back(argument);
        if (i + 1 >= arguments.size()) throw UsageError(std::string(argument) + " needs a value");
        std::string_view value = arguments[++i];
        auto text = [value] { return std::optional<std::string>(std::string(value)); };
        if (argument == "--clock")
            options.clock = parse_seconds(argument, value, 86400, "0 <= S < 86400");
        else if (argument == "--max-seconds")
            options.max_seconds =
                parse_seconds(argument, value, std::nextafter(longest_run, INFINITY), "0 <= S <= 86400");
        else if (argument == "--keys")
            options.keys = text();
        else if (argument == "--keys-file")
            options.keys_file = text();
        else if (argument == "--png")
            options.png = text();
        else if (argument == "--shots")
            options.shots = text();
        else if (argument == "--text")
            options.text = text();
        else if (argument == "--events")
            options.events = text();
        else if (argument == "--wav")
            options.wav = text();
    }
    if (options.drill.empty()) throw UsageError("no drill name given");
    check_drill_options(options.drill, options.drill_options);
    if (options.keys && options.keys_file) throw UsageError("give --keys or --keys-file, not both");
    return options;
}

// The key script in a file, read up to one byte past the largest script, which the parser
// then refuses: a device without end or a huge file never fills the memory.
std::string read_key_file(const std::string& path)
{
    // stdio, because a stream opens a directory without complaint and then reads nothing.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        const char* why = std::strerror(errno);
        throw UsageError("cannot read " + quoted_path(path) + ": " + why);
    }
    std::string content;
    char buffer[65536];
    while (content.size() <= key_script_limit) {
        std::size_t read =
            std::fread(buffer, 1, std::min(sizeof buffer, key_script_limit + 1 - content.size()), file);
        if (read == 0) break;
        content.append(buffer, read);
    }
    int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (error) throw UsageError("cannot read " + quoted_path(path) + ": " + std::strerror(error));
    return content;
}

std::string write_lines(OutputFile& file, const std::vector<std::string>& lines)
{
    file.start();
    for (const std::string& line : lines) {
        file.write(line);
        file.write("\n");
    }
    return file.close();
}

void check_opened(const std::string& path, const std::string& error)
{
    if (!error.empty()) throw UsageError("cannot write " + quoted_path(path) + ": " + error);
}

// Every path the run writes, and the key file it reads, checked before any is opened: a
// command refused leaves every file as it was. Two options naming one file are refused, as the
// second would write over the first.
void check_outputs(const Options& options)
{
    struct Named {
        std::string_view option;
        const std::optional<std::string>& path;
    };
    const Named paths[] = {{"--keys-file", options.keys_file},
                           {"--png", options.png},
                           {"--shots", options.shots},
                           {"--text", options.text},
                           {"--events", options.events},
                           {"--wav", options.wav},
                           {"--results", options.drill_options.results_file}};
    // A file in the shots folder under a shot's name is one that a shot writes too.
    auto shot_in_shots = [&options](const std::string& path) {
        std::filesystem::path written = written_path(path);
        std::string name = written.filename().string();
        return options.shots && name.size() == 12 && name.ends_with(".png") &&
               name.find_first_not_of("0123456789") == 8 && same_file(written.parent_path(), *options.shots);
    };
    for (std::size_t i = 0; i < std::size(paths); ++i)
        for (std::size_t k = i + 1; k < std::size(paths); ++k)
            if (paths[i].path && paths[k].path &&
                (same_file(*paths[i].path, *paths[k].path) ||
                 (paths[i].option == "--shots" && shot_in_shots(*paths[k].path)) ||
                 (paths[k].option == "--shots" && shot_in_shots(*paths[i].path))))
                throw UsageError(std::string(paths[i].option) + " and " + std::string(paths[k].option) +
                                 " name the same file, " +
                                 quoted_path(*paths[paths[k].option == "--shots" ? i : k].path));
    for (const auto* path : {&options.png, &options.text, &options.events, &options.wav})
        if (*path) check_opened(**path, output_problem(**path));
    if (options.shots) {
        std::string why = folder_problem(*options.shots);
        if (!why.empty())
            throw UsageError("cannot make the folder " + quoted_path(*options.shots) + ": " + why);
    }
    try {
        if (options.drill_options.results_file) ResultsFile::check(*options.drill_options.results_file);
    } catch (const ResultsFileError& error) {
        throw UsageError(error.what());
    }
}

std::string seconds_text(double seconds)
{
    double rounded = std::round(seconds * 1000) / 1000;
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rounded);
    (void)error;
    return std::string(buffer, end);
}

// Keys the run never reached mean the script and the drill went different ways.
void report_keys_left(const HeadlessBackend& backend)
{
    std::size_t left = backend.keys_left();
    if (left == 0) return;
    constexpr std::size_t shown = 8;
    std::string first;
    for (const KeyEvent& key : backend.next_keys(shown)) first += script_text(key);
    std::cerr << "drill-replay: " << left << (left == 1 ? " key" : " keys")
              << " left over when the run ended: " << first << (left > shown ? "..." : "") << '\n';
}

// Shot files are numbered with as many digits as the most shots a run can take (each
// takes a key, and a script holds no more keys than bytes), so their names sort in order.
std::string shot_name(std::uint64_t number)
{
    static_assert(key_script_limit + 1 < 100'000'000);
    char name[32];
    std::snprintf(name, sizeof name, "%08llu.png", static_cast<unsigned long long>(number));
    return name;
}

// The run's outputs. Every one is made or opened before the run, and before any is written,
// so that a long run cannot end in vain and a path that passed the checks but cannot be made
// after all (a folder under /proc, a full disk) refuses the run with every file as it was.
// Each is written through OutputFile, so a failed write is reported however late it comes.
struct Outputs {
    std::optional<OutputFile> png; // written at the end
    std::optional<OutputFile> text;
    std::optional<OutputFile> events; // written as the run goes
    std::optional<WavFile> wav;
    std::optional<ResultsFile> results;
    std::vector<std::filesystem::path> made_folders; // for the shots, outermost first

    // Opens them all, or leaves every file as it was (what was made for them removed again)
    // and throws UsageError, or ResultsFileError for the results file.
    void open(const Options& options)
    {
        try {
            open_kept(options);
        } catch (...) {
            discard();
            throw;
        }
        if (events) events->start();
        if (wav) wav->start();
    }

  private:
    void open_kept(const Options& options)
    {
        const std::pair<std::optional<OutputFile>*, const std::optional<std::string>*> files[] = {
            {&png, &options.png}, {&text, &options.text}, {&events, &options.events}};
        for (auto [file, path] : files) {
            if (!*path) continue;
            file->emplace(**path, Opening::kept);
            check_opened(**path, (*file)->error());
        }
        if (options.wav) {
            wav.emplace(*options.wav, Opening::kept);
            check_opened(*options.wav, wav->error());
        }
        if (options.shots) make_folders(*options.shots);
        if (options.drill_options.results_file) results.emplace(*options.drill_options.results_file);
    }

    void make_folders(const std::filesystem::path& folder)
    {
        std::vector<std::filesystem::path> missing;
        std::error_code error;
        for (std::filesystem::path at = folder; !at.empty() && !std::filesystem::exists(at, error);
             at = at.parent_path()) {
            missing.insert(missing.begin(), at);
            if (at.parent_path() == at) break;
        }
        for (const std::filesystem::path& at : missing) {
            bool made = std::filesystem::create_directory(at, error);
            if (error)
                throw UsageError("cannot make the folder " + quoted_path(folder.string()) + ": " +
                                 error.message());
            if (made) made_folders.push_back(at);
        }
    }

    void discard()
    {
        for (auto* file : {&png, &text, &events})
            if (*file) (*file)->discard();
        if (wav) wav->discard();
        std::error_code error;
        for (auto at = made_folders.rbegin(); at != made_folders.rend(); ++at)
            std::filesystem::remove(*at, error);
        made_folders.clear();
    }
};

int replay(const Options& options)
{
    const DrillEntry* drill = find_drill(options.drill);
    if (!drill) {
        std::cerr << "drill-replay: no drill named '" << quoted_value(options.drill)
                  << "' (known: " << known_drills() << ")\n";
        return 2;
    }

    std::optional<ResumeState> resumed;
    if (options.drill_options.resume) {
        std::string why;
        resumed = parse_resume_text(*options.drill_options.resume, drill->round, why);
        if (!resumed) throw UsageError(why);
    }

    HeadlessOptions headless;
    headless.clock = options.clock;
    headless.max_seconds = options.max_seconds;
    if (options.keys) headless.keys = KeyScript(*options.keys);
    if (options.keys_file) headless.keys = KeyScript(read_key_file(*options.keys_file));
    check_outputs(options);

    // Every check has passed: only now is anything made, and once all is, emptied.
    Outputs outputs;
    outputs.open(options);
    std::optional<OutputFile>& events = outputs.events;
    std::optional<WavFile>& wav = outputs.wav;
    std::optional<ResultsFile>& results_file = outputs.results;
    HeadlessBackend backend(std::move(headless));
    if (events)
        backend.on_event([&](const std::string& line) {
            events->write(line);
            events->write("\n");
        });
    if (wav) backend.on_tone([&](const TimedTone& tone) { wav->add(tone); });
    ResultsLog results(
        options.drill, [&backend, start = options.clock] { return script_time_text(start + backend.now()); },
        drill->round, resumed);
    results.set_student(options.drill_options.student.value_or("")); // empty unless given: runs repeat
    results.on_record([&](const ResultRecord& record) {
        // A row that cannot be written is reported at once; the run goes on.
        if (results_file && !results_file->append(record) && results_file->lost() == 1)
            std::cerr << "drill-replay: " << results_file->error() << std::endl;
        if (events) {
            // Where the question stands in its round, after the result line of the same question.
            const RoundPlace& round = record.round;
            events->write("{\"t\":" + seconds_text(backend.now()) + ",\"round\":{\"id\":\"" + round.id +
                          "\",\"round\":" + std::to_string(round.round) + ",\"raw\":" + round.score.raw() +
                          ",\"scaled\":" + round.score.scaled() + ",\"complete\":" +
                          (round.complete ? "true" : "false") + ",\"resume\":\"" + round.resume + "\"}}\n");
        }
    });

    std::vector<std::string> failures;
    auto check = [&](const std::string& path, const std::string& error) {
        if (!error.empty()) failures.push_back(quoted_path(path) + ": " + error);
    };
    if (options.shots) {
        backend.on_input_wait([&, shot = std::uint64_t(0)](const Frame& frame) mutable {
            std::string path = (std::filesystem::path(*options.shots) / shot_name(++shot)).string();
            check(path, write_png(path, frame));
        });
    }

    Display display(backend);
    display.add_recorder(results);
    std::string ending = "ended";
    try {
        drill->run(display, options.drill_options);
    } catch (const StopRun& stop) {
        ending = stop.why;
    }
    double run_seconds = backend.now(); // where the drill stopped; its sound may still play
    backend.play_out_sound();
    display.report_session_end(
        results.end_session(ending == "ended" ? SessionEnding::own_way_out : SessionEnding::stopped));
    backend.end_events();

    if (outputs.png) check(*options.png, write_png(*outputs.png, display.shown_frame()));
    if (outputs.text) check(*options.text, write_lines(*outputs.text, screen_text(display.shown_page())));
    if (events) check(*options.events, events->close());
    if (wav) check(*options.wav, wav->close());
    for (const std::string& failure : failures) std::cerr << "drill-replay: cannot write " << failure << '\n';
    bool results_lost = results_file && results_file->lost() > 0;
    if (results_lost) std::cerr << "drill-replay: results " << results_file->saved_text() << '\n';
    report_keys_left(backend);

    std::cout << ending << " after " << seconds_text(run_seconds) << " s" << std::endl;
    return failures.empty() && !results_lost ? 0 : 1;
}

} // namespace
} // namespace drills

int main(int argc, char** argv)
{
    constexpr std::string_view hint = " (drill-replay --help lists the options)";
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    try {
        if (drills::asks_for_help(arguments, drills::own_options)) {
            std::cout << drills::usage << drills::drill_options_usage("");
            return 0;
        }
        return drills::replay(drills::parse_options(arguments));
    } catch (const drills::DrillOptionError& error) {
        std::cerr << "drill-replay: " << error.what() << hint << '\n';
        return 2;
    } catch (const drills::UsageError& error) {
        std::cerr << "drill-replay: " << error.what() << hint << '\n';
        return 2;
    } catch (const drills::ResultsFileError& error) {
        std::cerr << "drill-replay: " << error.what() << '\n';
        return 2;
    } catch (const std::invalid_argument& error) {
        std::cerr << "drill-replay: " << error.what() << hint << '\n';
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "drill-replay: " << error.what() << '\n';
        return 1;
    }
}
