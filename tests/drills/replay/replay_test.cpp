// The drill-replay tool as people and scripts call it: its last line, its exit status and
// the files it writes.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "tests/drills/command_fixture.h"

namespace {

namespace fs = std::filesystem;
using drills::testing::read_file;

// What one command left behind. The status starts at -1, a value that none of the tests expects,
// so a Result nobody filled in cannot pass for a finished run.
struct Result {
    int status = -1;
    std::string output; // stdout and stderr
    std::string last_line;
};

// Takes the last line that is not empty: "a\nb\n\n" and "a\nb" both give "b", and empty output
// gives "". Only the copy in text is trimmed; output keeps its newlines, which the tests for keys
// left over match on.
Result with_last_line(drills::testing::Command command)
{
    Result result{command.status, command.output, ""};
    std::string text = result.output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    // With no newline left there is a single line, so the copy starts at 0; otherwise it starts
    // one past the last newline.
    result.last_line = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    return result;
}

// The arguments are pasted into a command line as shell text, so a caller must put its own quotes
// round spaces, braces and control characters. The command runs in the test program's current
// folder: name files through path(), or use run_in_folder() for relative names.
Result replay(const std::string& arguments)
{
    return with_last_line(drills::testing::run_command(std::string(DRILL_REPLAY) + " " + arguments));
}

// The byte order of the sizes in a WAV header, lowest byte first: 0x01020304 gives 04 03 02 01.
// The shift binds tighter than the mask, so each round moves its byte down and then cuts off the
// rest.
std::string little_endian(std::uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += char(value >> (8 * i) & 0xFF);
    return bytes;
}

// A newline at the end adds no empty line: "a\nb\n" and "a\nb" both give two, while a blank line
// in between counts. Empty text gives none, so a check for one line also rules out silence.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Gives each test the fixture's folder for its files. Use path() to name a file from outside, and
// run_in_folder() when the spelling of a relative name is what is being tested.
class ReplayTool : public drills::testing::FolderTest {
  protected:
    std::string path(const char* name) const { return (folder / name).string(); }
    Result run_in_folder(const std::string& command) const
    {
        // The && keeps the command from running in the wrong folder when cd fails. The tool is
        // started after the cd, so DRILL_REPLAY must be a path that still works from another
        // folder.
        return with_last_line(drills::testing::run_command("cd '" + folder.string() + "' && " + command));
    }
};

TEST_F(ReplayTool, LastLineSaysHowTheRunEnded)
{
    struct Case {
        const char* arguments;
        const char* last_line;
    };
    // In pellatch's first menu 3 ends the run, 1 leads to a typed line and 2 to single keys, so
    // the last line tells which kind of input the script stopped at. A wait longer than the limit
    // is cut at the limit ({Wait 30} with 10 stops at 10), but one exactly as long as the limit
    // passes in full, as the last case shows.
    const Case cases[] = {
        {"pellatch --keys 3", "ended after 0 s"},
        {"pellatch", "waiting for a key after 0 s"},
        {"pellatch --keys 1", "waiting for a line after 0 s"},
        {"pellatch --keys '{Wait 10}1' --max-seconds 5", "stopped at the time limit after 5 s"},
        {"pellatch --keys '2x' --clock 0", "waiting for a key after 0 s"},
        // A wait at the end of the script still passes before the run reports where it is.
        {"pellatch --keys '{Wait 5}'", "waiting for a key after 5 s"},
        {"pellatch --keys '1{Wait 2}'", "waiting for a line after 2 s"},
        {"pellatch --keys '1{Wait 30}' --max-seconds 10", "stopped at the time limit after 10 s"},
        {"pellatch --keys '{Wait 86400}' --max-seconds 86400",
         "waiting for a key after 86400 s"}, // the bounds
    };
    for (const Case& test : cases) {
        Result result = replay(test.arguments);
        // Running out of keys or reaching the time limit is a normal end, so all of these exit
        // with 0.
        EXPECT_EQ(result.status, 0) << test.arguments << "\n" << result.output;
        EXPECT_EQ(result.last_line, test.last_line) << test.arguments;
    }
}

TEST_F(ReplayTool, UnknownDrillOrOptionIsAOneLineErrorWithStatusTwo)
{
    Result unknown = replay("flux-capacitor");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(lines_of(unknown.output).size(), 1u) << unknown.output;
    EXPECT_NE(unknown.output.find("flux-capacitor"), std::string::npos);
    EXPECT_NE(unknown.output.find("pellatch"), std::string::npos);
    // The shell passes a real tab, and the error must show it as the two characters \t. The whole
    // line is compared, so a drill added, renamed or moved in the known list has to be changed
    // here too.
    Result escaped = replay("'pel\tlatch'");
    EXPECT_EQ(lines_of(escaped.output),
              std::vector<std::string>{"drill-replay: no drill named 'pel\\tlatch' (known: " +
                                       std::string("trelvin, quastor, bramlin, vodrick, "
                                                   "halvane, pellatch)")});

    // Each mistake: one line that names it and points to --help, and no run.
    struct Case {
        std::string arguments;
        // A part of the message, looked for anywhere in the output, not the whole line.
        std::string says;
    };
    // The two ranges differ at the top: 86400 is refused as a clock but allowed as a limit, which
    // is refused from 86401. /dev/zero never ends, so the size limit has to stop the reading
    // itself. A bad key is placed by counting characters from 1: in 12{Ent the brace is the third.
    // A quoted value of more than 40 characters becomes its first 37 and three dots, so 100000
    // nines are shown as 37.
    const Case cases[] = {
        {"pellatch --colour red", "unknown option --colour"},
        {"pellatch --colour", "unknown option --colour"},
        {"pellatch -k 1", "unknown option -k"},
        {"pellatch --clock noon", "--clock needs seconds S with 0 <= S < 86400, got 'noon'"},
        {"pellatch --clock 86400", "0 <= S < 86400"},
        {"pellatch --max-seconds -1", "--max-seconds needs seconds S with 0 <= S <= 86400"},
        {"pellatch --max-seconds 86401", "0 <= S <= 86400"},
        {"pellatch --keys '{Wait 1.7e308}'", "{Wait N} needs seconds from 0 to 86400, got {Wait 1.7e308}"},
        {"pellatch --keys-file /dev/zero", "key script: larger than 16 MiB"},
        {"pellatch --keys 1 --keys 2", "--keys given twice"},
        {"pellatch --keys", "--keys needs a value"},
        {"pellatch --keys '{Hyperspace}'", "unknown key {Hyperspace}"},
        {"pellatch --keys-file " + folder.string(), "cannot read " + folder.string()},
        {"pellatch --keys-file " + path("missing.txt"), "cannot read " + path("missing.txt")},
        {"pellatch --keys 3 --png " + path("no/such/end.png"), "cannot write " + path("no/such/end.png")},
        {"pellatch --keys 3 --wav " + folder.string(), "cannot write " + folder.string()},
        {"trelvin --band-names --keys 1", "--band-names is an option of pellatch only"},
        {"", "no drill name given"},
        {"'' pellatch --keys 3", "no drill named ''"}, // an empty name is unknown wherever it stands
        {"pellatch '' --keys 3", "no drill named ''"},
        {"pellatch --keys '12{Ent\ner}'", "unknown key {Ent\\ner} at character 3"},
        // A value is quoted on one line, at most 40 characters of it, escaped.
        {"pellatch --clock '1\n2'", "got '1\\n2'"},
        {"pellatch --clock '" + std::string(100000, '9') + "'", "got '" + std::string(37, '9') + "...'"},
        {"pellatch --frob'\x1b[31m'", "unknown option --frob\\x1B[31m"},
        {"pellatch '" + std::string(100, 'p') + "'",
         "more than one drill name: '" + std::string(37, 'p') + "...'"},
    };
    for (const Case& test : cases) {
        Result result = replay(test.arguments);
        // Cutting the arguments to 80 characters keeps the case of 100000 nines from flooding the
        // failure message.
        EXPECT_EQ(result.status, 2) << test.arguments.substr(0, 80);
        // A long value echoed whole would break this bound, even if it stayed on one line.
        EXPECT_LT(result.output.size(), 300u) << test.arguments.substr(0, 80);
        EXPECT_EQ(lines_of(result.output).size(), 1u) << test.arguments.substr(0, 80) << "\n"
                                                      << result.output;
        EXPECT_NE(result.output.find(test.says), std::string::npos) << test.arguments << "\n"
                                                                    << result.output;
        EXPECT_NE(result.output.find("--help"), std::string::npos) << test.arguments;
    }
}

// -h and --help ask for the usage wherever they stand as an option, and never as the value of
// one: a key script, a file name. Run in the test's folder, where the files named so are made.
// Everything (the script, the key file, every path) is checked before any file is opened or
// emptied, and two outputs naming one file are refused: a refused command leaves every file
// as it was.
TEST_F(ReplayTool, ARefusedCommandLeavesEveryFileAsItWas)
{
    struct Case {
        std::string arguments;
        std::string says;
    };
    // Names relative to the test's folder, so these cases need run_in_folder(). The leading space
    // lets a case append the string as it is.
    std::string outputs = " --png keep.png --text keep.txt --events keep.jsonl --wav keep.wav";
    // The clashes are spelled in different ways on purpose of the check: ../ and the folder's own
    // name, ./, a link, and a shot's number in the shots folder all lead to one file, so comparing
    // the argument texts would miss them. The key file counts too, since an output of the same
    // name would empty it. In the last case the new folder is made only as the parent of
    // new/shots, and has to go as well.
    const Case cases[] = {
        {"pellatch --keys '{Bogus}'" + outputs, "unknown key {Bogus}"},
        {"pellatch --keys-file missing.keys" + outputs, "cannot read missing.keys"},
        {"pellatch --keys 3 --results folder" + outputs, "cannot write results to folder"},
        {"pellatch --keys 3 --shots keep.png --events keep.jsonl --wav keep.wav",
         "cannot make the folder keep.png"},
        {"pellatch --keys 3 --png keep.png --text ./keep.png", "--png and --text name the same file"},
        {"pellatch --keys 3 --events keep.jsonl --results ../" + folder.filename().string() + "/keep.jsonl",
         "--events and --results name the same file"},
        {"pellatch --keys-file keep.txt --wav keep.txt", "--keys-file and --wav name the same file"},
        {"pellatch --keys 3 --wav new.wav --events new.wav", "--events and --wav name the same file"},
        // A link to a file not there yet names the file that writing through it makes.
        {"pellatch --keys 3 --png link.png --text target.png", "--png and --text name the same file"},
        {"pellatch --keys 3 --png link.png --text ./folder/../target.png",
         "--png and --text name the same file"},
        // A shot's name in the shots folder.
        {"pellatch --keys 3 --shots shots --png shots/00000001.png", "--png and --shots name the same file"},
        {"pellatch --keys 3 --events ./shots/../shots/00000002.png --shots shots/",
         "--shots and --events name the same file"},
        // Paths that pass the checks (as root, /proc takes any) but cannot be made: every
        // output is made before any is written, and what was made for the run goes again.
        {"pellatch --keys 1 --shots /proc/nope" + outputs, "cannot make the folder /proc/nope"},
        {"pellatch --keys 1 --results /proc/nope.csv" + outputs, "cannot write results to /proc/nope.csv"},
        {"pellatch --keys 1 --png /proc/nope.png --text keep.txt --events keep.jsonl --wav keep.wav",
         "cannot write /proc/nope.png"},
        {"pellatch --keys 1 --wav new.wav --events new.jsonl --shots new/shots --results /proc/nope.csv",
         "cannot write results to /proc/nope.csv"},
    };
    // The folder serves two cases: a directory given where a results file is wanted, and a real
    // step in ./folder/../target.png.
    fs::create_directory(folder / "folder");
    fs::create_directory(folder / "shots");
    // The target is relative to the link's own folder and is not made here, so the link dangles.
    // It must still dangle after every case, which the check for target.png below sees to.
    fs::create_symlink("target.png", folder / "link.png");
    const char* kept[] = {"keep.png", "keep.txt",           "keep.jsonl",
                          "keep.wav", "shots/00000001.png", "shots/00000002.png"};
    // Each temporary stream closes at the end of its statement, so the contents are on disk before
    // the tool starts. The 3 is also a valid key script, so the case that reads keep.txt as its
    // key file is refused for the shared name and not for its keys.
    for (const char* name : kept) std::ofstream(path(name)) << "3";
    // The files are set up once for all cases, so a case that changes or leaves one makes the
    // cases after it fail too; look at the first failure.
    for (const Case& test : cases) {
        Result result = run_in_folder(std::string(DRILL_REPLAY) + " " + test.arguments);
        EXPECT_EQ(result.status, 2) << test.arguments << "\n" << result.output;
        EXPECT_NE(result.output.find(test.says), std::string::npos) << test.arguments << "\n"
                                                                    << result.output;
        for (const char* name : kept) EXPECT_EQ(read_file(path(name)), "3") << test.arguments << ": " << name;
        // None of these exists at the start. exists() follows links, so target.png also shows up
        // if something was written through link.png.
        for (const char* made : {"new.wav", "new.jsonl", "new", "target.png"})
            EXPECT_FALSE(fs::exists(folder / made)) << test.arguments << ": " << made;
    }
}

TEST_F(ReplayTool, HelpOnlyAsAnOptionWhereverItStands)
{
    struct Case {
        std::string command;
        bool help;
        std::string last_line; // of a run that is no help
    };
    std::string tool = std::string(DRILL_REPLAY) + " ";
    // In the first four, the help option stands where an option is expected, before or after the
    // drill and even after a complete --keys. In the others it follows an option that takes a
    // value and is used up as that value: a key script or the name of an output file.
    std::vector<Case> cases = {
        {tool + "--help", true, ""},
        {tool + "-h pellatch", true, ""},
        {tool + "pellatch --keys 1 -h", true, ""},
        {tool + "pellatch --band-names --help --keys 3", true, ""},
        {tool + "quastor --keys -h", false, "waiting for a line after 0 s"},
        {tool + "pellatch --results --help --keys 3", false, "ended after 0 s"},
        {tool + "pellatch --png --help --keys 3", false, "ended after 0 s"},
        {tool + "pellatch --events -h --keys 3", false, "ended after 0 s"},
    };
#ifdef DESKTOP_DRILL
    // Without the two display variables no window can open, even when the tests run on a desktop.
    // The help cases must therefore answer before a window is tried, and the last one gets a fixed
    // error to compare.
    std::string desktop = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + DESKTOP_DRILL + " ";
    cases.push_back({desktop + "--help", true, ""});
    cases.push_back({desktop + "--help --band-names", true, ""});
    cases.push_back({desktop + "--band-names -h", true, ""});
    // Here -h is the results file's name, so the program goes on to open its window and fails
    // there, instead of printing the usage.
    cases.push_back({desktop + "--results -h", false,
                     "pellatch: cannot open a window: no display (DISPLAY and "
                     "WAYLAND_DISPLAY are not set)"});
#endif
    for (const Case& test : cases) {
        Result result = run_in_folder(test.command);
        if (test.help) {
            EXPECT_EQ(result.status, 0) << test.command;
            EXPECT_TRUE(result.output.starts_with("usage: ")) << test.command << "\n" << result.output;
        } else {
            // The status is not checked in this branch, because the desktop case among these is
            // one that cannot start.
            EXPECT_FALSE(result.output.starts_with("usage: ")) << test.command << "\n" << result.output;
            EXPECT_EQ(result.last_line, test.last_line) << test.command << "\n" << result.output;
        }
    }
    // The other half of the proof: the names taken as values were really written as files in the
    // test's folder. Several cases write to the same name, so this does not tell which of them
    // did.
    for (const char* made : {"--help", "-h"}) EXPECT_FALSE(read_file(path(made)).empty()) << made;
}

TEST_F(ReplayTool, KeysLeftOverAreReported)
{
    // The first 3 ends the run and is used up. What remains is counted in keys, not characters:
    // {Enter}, 4 and 5 make three. The report comes before the line on how the run ended, which
    // stays last.
    Result three = replay("pellatch --keys '3{Enter}45'");
    EXPECT_EQ(three.status, 0);
    EXPECT_EQ(three.last_line, "ended after 0 s");
    EXPECT_NE(three.output.find("3 keys left over when the run ended: {Enter}45\n"), std::string::npos)
        << three.output;
    // In a script {{ stands for one brace, so one key is left, and it is reported as the script
    // would spell it.
    Result brace = replay("pellatch --keys '3{{'");
    EXPECT_NE(brace.output.find("1 key left over when the run ended: {{\n"), std::string::npos)
        << brace.output;
    // After the 3 that ends the run, ten keys remain; the count is the full one, but only the
    // first eight are spelled out before the dots.
    Result many = replay("pellatch --keys 31234567890");
    EXPECT_NE(many.output.find("10 keys left over when the run ended: 12345678...\n"), std::string::npos)
        << many.output;
    // A script used up to its last key, or ending in a wait, leaves nothing over.
    EXPECT_EQ(lines_of(replay("pellatch --keys 3").output).size(), 1u);
    // A wait is no key: it passes and adds no line to the report.
    EXPECT_EQ(lines_of(replay("pellatch --keys '1{Wait 2}'").output).size(), 1u);
}

TEST_F(ReplayTool, WritesWhatTheStudentSawAndHeard)
{
    // One run writes all five kinds of output, so the checks below describe the same moment in
    // different forms: 2 chooses the mode, and the two x are typed at its question.
    Result result =
        replay("pellatch --keys 2xx --png " + path("end.png") + " --text " + path("end.txt") + " --events " +
               path("events.jsonl") + " --wav " + path("sound.wav") + " --shots " + path("shots"));
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.last_line, "waiting for a key after 0 s");

    std::string png = read_file(path("end.png"));
    // A PNG has 8 bytes of signature, then 4 of length and 4 of chunk type, so the width is at
    // byte 16 and the height at byte 20, highest byte first: 0x0280 is 640 and 0x015E is 350. The
    // size check keeps substr() within the file, and the expected string needs its length of 8
    // because it holds zero bytes.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\x5e", 8)); // 640 x 350

    auto text = lines_of(read_file(path("end.txt")));
    ASSERT_EQ(text.size(), 25u);
    EXPECT_EQ(text[10].substr(0, 7), "    R =");
    EXPECT_NE(text[10].find("Ω ------- ENTER 3 COLOR CODE NUMBERS FROM ABOVE"), std::string::npos);
    // A full row of 80 columns: 30 spaces, two blocks each two wide with two spaces after it, then
    // 42 spaces.
    EXPECT_EQ(text[12], std::string(30, ' ') + "██  ██  " + std::string(42, ' ')); // the two blocks typed

    auto events = lines_of(read_file(path("events.jsonl")));
    // The lines are checked by position, so an added or dropped event shifts those after it. For
    // the first and last, rfind(..., 0) == 0 asks only whether the line starts with the text,
    // leaving the rest of it open.
    ASSERT_EQ(events.size(), 9u);
    // The title panel's picture in words, as it is drawn.
    EXPECT_EQ(events[0].rfind(R"({"t":0,"description":"Resistor colour code: ten swatches)", 0), 0u)
        << events[0];
    EXPECT_EQ(events[1], R"({"t":0,"wait":"key"})");
    EXPECT_EQ(events[2], R"({"t":0,"key":"2"})");
    EXPECT_EQ(events[4], R"({"t":0,"key":"x"})");
    EXPECT_EQ(events[7], R"({"t":0,"wait":"key"})");
    EXPECT_EQ(events[8].rfind(R"({"t":0,"session":{"drill":"pellatch",)", 0), 0u)
        << events[8]; // the run's end

    std::string wav = read_file(path("sound.wav"));
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 4), "WAVE");
    // The sound data's size is at byte 40, the last field of a 44-byte header, and must equal
    // everything after the header. It is known only once the run is over, so a header never
    // completed fails here.
    EXPECT_EQ(wav.substr(40, 4), little_endian(std::uint32_t(wav.size() - 44))); // filled in at the end

    std::vector<std::string> shots;
    for (const auto& entry : fs::directory_iterator(folder / "shots"))
        shots.push_back(entry.path().filename());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(shots.begin(), shots.end());
    // Named with room for the most shots a script can lead to, so that they sort in order.
    EXPECT_EQ(shots,
              (std::vector<std::string>{"00000001.png", "00000002.png", "00000003.png", "00000004.png"}));
}

// Through a link to a file not there yet, an output is written to the file the link names;
// a refused run removes that file again, and leaves the link.
TEST_F(ReplayTool, AnOutputThroughALinkWritesTheFileItNames)
{
    fs::create_symlink("end.txt", folder / "link.txt");
    // The text file is accepted and made through the link before the shots folder fails, so this
    // run has something to take back.
    Result refused =
        run_in_folder(std::string(DRILL_REPLAY) + " pellatch --keys 1 --text link.txt --shots /proc/nope");
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_FALSE(fs::exists(folder / "end.txt"));
    // is_symlink() looks at the link itself; exists() would follow it and say no, since its target
    // is gone again.
    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    Result written = run_in_folder(std::string(DRILL_REPLAY) + " pellatch --keys 3 --text link.txt");
    EXPECT_EQ(written.status, 0) << written.output;
    // 25 rows are a whole text screen, so the output went through the link into the file it names.
    EXPECT_EQ(lines_of(read_file(folder / "end.txt")).size(), 25u);
}

TEST_F(ReplayTool, AFailedWriteIsAnErrorWithStatusOne)
{
    // /dev/full, a Linux device, can be opened but refuses every write, so the command passes the
    // checks made beforehand and fails only while writing. That gives status 1, apart from the 2
    // of a refused command.
    for (const char* option : {"--png", "--text", "--events", "--wav"}) {
        Result result = replay(std::string("pellatch --keys 2xx ") + option + " /dev/full");
        EXPECT_EQ(result.status, 1) << option;
        // Exactly two lines: the failure is told once, however many writes the output takes, and
        // the end of the run is still reported last.
        EXPECT_EQ(lines_of(result.output),
                  (std::vector<std::string>{"drill-replay: cannot write /dev/full: No space left on device",
                                            "waiting for a key after 0 s"}))
            << option;
    }
}

// The sound still queued when the drill ends (the face's warble in halvane and quastor) plays
// out before the session ends: its line is the log's last, stamped after the last tone.
TEST_F(ReplayTool, TheSessionLineComesLastAfterTheQueuedSound)
{
    for (const char* arguments :
         {"halvane --clock 0 --keys '1{Enter}2'", "quastor --clock 0 --keys 'x1{Enter}2'",
          "quastor --keys 'x{Enter}12'", "pellatch --keys '11{Enter}'"}) {
        // Every round writes to the same file, so a log that was appended to instead of replaced
        // would show more than one session line below.
        Result result = replay(std::string(arguments) + " --events " + path("events.jsonl"));
        ASSERT_EQ(result.status, 0) << arguments << "\n" << result.output;
        auto events = lines_of(read_file(path("events.jsonl")));
        ASSERT_FALSE(events.empty()) << arguments;
        double sound_end = 0;
        int sessions = 0;
        for (const std::string& line : events) {
            double t = 0, hz = 0, seconds = 0;
            // Only a line that starts with t, hz and s in this order gives 3, so other events are
            // skipped. A tone at 1.5 lasting 0.25 ends at 1.75; the latest end is kept, as the
            // last tone listed need not be the last to finish.
            if (std::sscanf(line.c_str(), "{\"t\":%lf,\"hz\":%lf,\"s\":%lf", &t, &hz, &seconds) == 3)
                sound_end = std::max(sound_end, t + seconds);
            sessions += line.find("\"session\":") != std::string::npos;
        }
        // Without a single tone found, the comparison of times at the end would prove nothing.
        EXPECT_GT(sound_end, 0) << arguments;
        EXPECT_EQ(sessions, 1) << arguments;
        const std::string& last = events.back();
        // Stays -1 if the line cannot be read, which then fails the comparison below as well.
        double session_time = -1;
        EXPECT_TRUE(last.find(",\"session\":") != std::string::npos &&
                    std::sscanf(last.c_str(), "{\"t\":%lf,", &session_time) == 1)
            << arguments << ": the last line is " << last;
        // The times are read back from printed decimals, so a millionth of a second is allowed for
        // rounding.
        EXPECT_GE(session_time + 1e-6, sound_end) << arguments << ": " << last;
    }
}

TEST_F(ReplayTool, SameClockAndKeysGiveTheSameRun)
{
    std::string keys = " --keys '2{Wait 0.5}123' ";
    // The first pair repeats one command and must give equal logs. The second pair differs only in
    // the clock and must give different screens, which shows that the clock has an effect at all.
    ASSERT_EQ(replay("pellatch --clock 1234" + keys + "--events " + path("a.jsonl")).status, 0);
    ASSERT_EQ(replay("pellatch --clock 1234" + keys + "--events " + path("b.jsonl")).status, 0);
    ASSERT_EQ(replay("pellatch --clock 4321 --keys 2 --text " + path("c.txt")).status, 0);
    ASSERT_EQ(replay("pellatch --clock 1234 --keys 2 --text " + path("d.txt")).status, 0);
    EXPECT_EQ(read_file(path("a.jsonl")), read_file(path("b.jsonl")));
    // Two empty logs would be equal too, so the comparison above needs this.
    EXPECT_FALSE(read_file(path("a.jsonl")).empty());
    // Rests on these two clocks leading to different screens. Another pair might happen to give
    // the same one, so check that when changing either number.
    EXPECT_NE(read_file(path("c.txt")), read_file(path("d.txt")));
}

TEST_F(ReplayTool, KeysFileHoldsTheSameScript)
{
    // The line breaks are not keys: this file must act just like 2xx given on the command line.
    std::ofstream(path("keys.txt")) << "2\nxx\n";
    Result from_file = replay("pellatch --keys-file " + path("keys.txt") + " --text " + path("a.txt"));
    Result inline_keys = replay("pellatch --keys 2xx --text " + path("b.txt"));
    EXPECT_EQ(from_file.status, 0);
    EXPECT_EQ(from_file.last_line, inline_keys.last_line);
    // Neither run sets --clock, so equal screens also need the default start to be the same from
    // run to run.
    EXPECT_EQ(read_file(path("a.txt")), read_file(path("b.txt")));
}

} // namespace
