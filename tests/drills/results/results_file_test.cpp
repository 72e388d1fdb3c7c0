// The results' texts and files: the summary line, CSV rows a real CSV reader reads back,
// appending, refused paths, and the replay tool's and desktop program's --results FILE.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "services/results/results.h"
#include "services/results/results_file.h"
#include "tests/drills/command_fixture.h"

namespace drills {
namespace {

namespace fs = std::filesystem;
using testing::Command;
using testing::read_file;
using testing::run_command;

// The rows of a CSV file as Python's csv module reads them (past the byte-order mark, as
// "utf-8-sig" does): the fields of each row joined by a tab, one row a line.
std::vector<std::string> csv_rows(const fs::path& path)
{
    Command read = run_command(
        "python3 -c 'import csv, sys\n"
        "with open(sys.argv[1], newline=\"\", encoding=\"utf-8-sig\") as f:\n"
        "    for row in csv.reader(f, strict=True): print(\"\\t\".join(row).replace(\"\\n\", \"\\\\n\"))' " +
        path.string());
    EXPECT_EQ(read.status, 0) << read.output;
    std::vector<std::string> rows;
    std::istringstream lines(read.output);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    return rows;
}

class ResultsFiles : public testing::FolderTest {};

ResultRecord record(int problem, bool right, int tries, std::string answer, std::string expected)
{
    return {"2026-12-30T10:40:00+01:00", "quastor", {problem, 1, tries, right, answer, expected}, "Ada"};
}

TEST(ResultsSummary, CountsRightFirstTriesAndMissed)
{
    std::vector<ResultRecord> records;
    EXPECT_EQ(results_summary(records), "");
    records.push_back(record(1, true, 1, "1", "1"));
    EXPECT_EQ(results_summary(records), "1 question, 1 right (1 on the first try), 0 missed");
    for (int tries : {1, 1, 1, 1}) records.push_back(record(2, true, tries, "1", "1"));
    for (int tries : {2, 3}) records.push_back(record(3, true, tries, "1", "1"));
    for (int tries : {3, 1}) records.push_back(record(4, false, tries, "2", "1"));
    EXPECT_EQ(results_summary(records), "9 questions, 7 right (5 on the first try), 2 missed");
}

TEST(ResultsTimes, Iso8601WithItsOffset)
{
    EXPECT_EQ(script_time_text(43200.7), "2000-01-01T12:00:00+00:00");
    EXPECT_EQ(script_time_text(86400 * 60 + 3661), "2000-03-01T01:01:01+00:00"); // 2000 is a leap year
    std::string local = local_time_text(0);
    ASSERT_EQ(local.size(), 25u) << local;
    EXPECT_TRUE(local[22] == ':' && (local[19] == '+' || local[19] == '-')) << local;
}

TEST_F(ResultsFiles, RowsReadBackByACsvReaderAndAppendedWithOneHeader)
{
    fs::path path = folder / "results.csv";
    {
        ResultsFile file(path.string());
        file.append(record(14, false, 1, "100",
                           "100,000,000\xC2\xB5"
                           "A"));
        file.append(record(3, true, 2, "say \"2\"", "4700 \xCE\xA9\nnext"));
        EXPECT_EQ(file.error(), "");
    }
    {
        ResultsFile again(path.string()); // a second session appends, without a second header
        again.append(record(5, true, 1, "12", "12"));
    }
    EXPECT_EQ(csv_rows(path),
              (std::vector<std::string>{
                  "time\tstudent\tdrill\tproblem\tquestion\ttries\toutcome\tanswer\texpected",
                  "2026-12-30T10:40:00+01:00\tAda\tquastor\t14\t1\t1\tmissed\t100\t100,000,000µA",
                  "2026-12-30T10:40:00+01:00\tAda\tquastor\t3\t1\t2\tright\tsay \"2\"\t4700 Ω\\nnext",
                  "2026-12-30T10:40:00+01:00\tAda\tquastor\t5\t1\t1\tright\t12\t12",
              }));
    EXPECT_NE(read_file(path).find("\r\n"), std::string::npos); // RFC 4180's line break
}

TEST_F(ResultsFiles, RefusesAPathItCannotWriteInOneLine)
{
    std::vector<fs::path> refused{folder, folder / "no" / "such" / "results.csv"};
    if (::geteuid() != 0) { // root writes a read-only file all the same
        fs::path read_only = folder / "read-only.csv";
        std::ofstream(read_only).close();
        ::chmod(read_only.c_str(), 0444);
        refused.push_back(read_only);
    }
    for (const fs::path& path : refused) {
        try {
            ResultsFile file(path.string());
            ADD_FAILURE() << "took " << path;
        } catch (const ResultsFileError& error) {
            std::string message = error.what();
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            EXPECT_NE(message.find("cannot write results to " + path.string()), std::string::npos) << message;
        }
    }
}

TEST_F(ResultsFiles, TheReplayToolWritesTheRecordsAndLogsThem)
{
    fs::path csv = folder / "pellatch.csv", events = folder / "events.jsonl";
    // Mode 1 answered 1 (never right: no resistance is below 10 ohms), then the menu's 3.
    Command run = run_command(std::string(DRILL_REPLAY) + " pellatch --keys '11{Enter}23' --results " +
                              csv.string() + " --events " + events.string());
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> rows = csv_rows(csv);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].rfind("2000-01-01T12:00:00+00:00\t\tpellatch\t1\t", 0), 0u) << rows[1]; // no student
    EXPECT_NE(rows[1].find("\t1\tmissed\t1\t"), std::string::npos) << rows[1];
    EXPECT_TRUE(rows[1].ends_with(" Ω")) << rows[1];

    std::string log = read_file(events);
    EXPECT_NE(log.find("\"result\":{\"problem\":1,"), std::string::npos) << log;
    EXPECT_NE(log.find("\"outcome\":\"missed\",\"answer\":\"1\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"session\":{\"drill\":\"pellatch\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"ending\":\"own way out\""), std::string::npos) << log;

    // A run the script stops is a session stopped from outside.
    ASSERT_EQ(
        run_command(std::string(DRILL_REPLAY) + " pellatch --keys 1 --events " + events.string()).status, 0);
    EXPECT_NE(read_file(events).find("\"ending\":\"stopped\""), std::string::npos);

    // An unwritable results file: one line and status 2, and no run.
    Command refused =
        run_command(std::string(DRILL_REPLAY) + " pellatch --keys 3 --results " + folder.string());
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.output.find('\n'), refused.output.size() - 1) << refused.output;
    EXPECT_NE(refused.output.find("cannot write results to " + folder.string()), std::string::npos);
}

// A row lost to a full disk is cut back off, and the next is tried once there is room again:
// the file keeps whole rows, and the rows saved and lost are counted apart.
TEST_F(ResultsFiles, ARowLostMidSessionIsCutBackAndTheNextOneTried)
{
    fs::path path = folder / "room.csv";
    ResultsFile file(path.string());
    ASSERT_TRUE(file.append(record(1, true, 1, "1", "1")));
    std::string before = read_file(path);

    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = limit;
    tight.rlim_cur = before.size() + 10; // room for part of a row only
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    bool lost_row_written = file.append(record(2, false, 3, "2", "1"));
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(lost_row_written);
    EXPECT_EQ(read_file(path), before);
    EXPECT_EQ(file.error(), "cannot write results to " + path.string() + ": File too large");
    EXPECT_TRUE(file.append(record(3, true, 2, "3", "3")));
    EXPECT_EQ(read_file(path), before + results_csv_row(record(3, true, 2, "3", "3")));
    EXPECT_EQ(file.saved_text(), "2 saved in " + path.string() + ", 1 lost");
}

// The replay tool's results with --student NAME: a comma, a quote, a line break or a letter
// outside Latin survives the CSV as a reader reads it back.
TEST_F(ResultsFiles, AStudentsNameSurvivesTheCsv)
{
    const std::string names[] = {"Ada Lovelace", "Doe, Jane",        "Jane \"JJ\" Doe",
                                 "two\nlines",   "Zoë Ελένη 李小龍", ""};
    fs::path csv = folder / "names.csv";
    for (const std::string& name : names) {
        fs::remove(csv);
        Command run = run_command(std::string(DRILL_REPLAY) + " pellatch --keys '11{Enter}' --student '" +
                                  name + "' --results " + csv.string());
        ASSERT_EQ(run.status, 0) << run.output;
        std::vector<std::string> rows = csv_rows(csv);
        ASSERT_EQ(rows.size(), 2u) << name;
        std::string shown = name;
        for (std::size_t at; (at = shown.find('\n')) != std::string::npos;) shown.replace(at, 1, "\\n");
        EXPECT_EQ(rows[1].substr(0, rows[1].find("\tpellatch\t")), "2000-01-01T12:00:00+00:00\t" + shown);
    }
}

// A name a spreadsheet would run as a formula is written with a leading apostrophe (a plain
// number stays as it is), and bytes that are not UTF-8 (a name from a terminal in another
// encoding, or from the account's GECOS field) as U+FFFD, so that the file stays one a strict
// UTF-8 reader takes whole.
TEST_F(ResultsFiles, FormulasAreGuardedAndBadBytesRepaired)
{
    struct Case {
        std::string name;
        std::string read_back;
    };
    const Case cases[] = {
        {"=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\",\"y\")"},
        {"+1+2", "'+1+2"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tTab", "'\tTab"},
        {"'=already", "''=already"},
        {"-12.5", "-12.5"},
        {"+3E5", "+3E5"},
        {"Zo\xEB", "Zo\xEF\xBF\xBD"},
        {"\xC3\x28 \xED\xA0\x80 ok", "\xEF\xBF\xBD( \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD ok"},
        {"Zoë 李", "Zoë 李"},
    };
    fs::path csv = folder / "guarded.csv";
    for (const Case& c : cases) {
        fs::remove(csv);
        ResultsFile file(csv.string());
        ResultRecord row = record(1, true, 1, c.name, "1");
        row.student = c.name;
        ASSERT_TRUE(file.append(row));
        std::vector<std::string> rows = csv_rows(csv);
        ASSERT_EQ(rows.size(), 2u) << c.name;
        EXPECT_EQ(rows[1], "2026-12-30T10:40:00+01:00\t" + c.read_back + "\tquastor\t1\t1\t1\tright\t" +
                               c.read_back + "\t1")
            << c.name;
    }
}

// Without --student the desktop takes the account's full name (GECOS's first field, & for
// the login capitalised), else the login.
TEST(StudentName, TheAccountsFullNameElseItsLogin)
{
    struct Case {
        const char* gecos;
        const char* login;
        const char* name;
    };
    const Case cases[] = {
        {"Jane Doe,,,", "jdoe", "Jane Doe"},
        {"Jane Doe,Room 4,555,", "jdoe", "Jane Doe"},
        {"", "jdoe", "jdoe"},
        {",,,", "jdoe", "jdoe"},
        {"  ", "jdoe", "jdoe"},
        {"& Smith", "ann", "Ann Smith"},
        {"Zoë Ελένη", "zoe", "Zoë Ελένη"},
    };
    for (const Case& c : cases) EXPECT_EQ(student_name_of_account(c.gecos, c.login), c.name) << c.gecos;
    Command account = run_command("python3 -c 'import os, pwd\n"
                                  "e = pwd.getpwuid(os.getuid())\n"
                                  "print(e.pw_gecos.split(\",\")[0].strip() or e.pw_name, end=\"\")'");
    EXPECT_EQ(account_student_name(), account.output);
}

// A new results file, and an empty one, start with the byte-order mark and the header; a file
// that has its rows already gets no second mark or header.
TEST_F(ResultsFiles, ANewFileStartsWithAByteOrderMark)
{
    const std::string bom = "\xEF\xBB\xBF";
    const std::string header = "time,student,drill,problem,question,tries,outcome,answer,expected\r\n";
    struct Case {
        const char* what;
        std::optional<std::string> before; // none: no file
        std::string starts;
    };
    const Case cases[] = {
        {"no file", std::nullopt, bom + header},
        {"an empty file", "", bom + header},
        {"a file of an earlier version", "time,drill\r\n", "time,drill\r\n2026-"},
        {"a file with its mark", bom + header, bom + header + "2026-"},
    };
    for (const Case& c : cases) {
        fs::path path = folder / "bom.csv";
        fs::remove(path);
        if (c.before) std::ofstream(path, std::ios::binary) << *c.before;
        ResultsFile(path.string()).append(record(1, true, 1, "1", "1"));
        std::string content = read_file(path);
        EXPECT_EQ(content.substr(0, c.starts.size()), c.starts) << c.what;
        EXPECT_EQ(content.find(bom, 1), std::string::npos) << c.what;
        EXPECT_EQ(csv_rows(path)[0].substr(0, 5), "time\t") << c.what; // utf-8-sig reads past the mark
    }
}

// A row appended to a file that does not end in a line break starts a line of its own.
TEST_F(ResultsFiles, AppendingStartsANewLineWhenTheFileLacksOne)
{
    const std::string row = results_csv_row(record(1, true, 1, "1", "1"));
    struct Case {
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"time,drill", "time,drill\r\n" + row},
        {"time,drill\r\nx,y", "time,drill\r\nx,y\r\n" + row},
        {"time,drill\r\n", "time,drill\r\n" + row},
        {"time,drill\n", "time,drill\n" + row},
    };
    for (const Case& c : cases) {
        fs::path path = folder / "lines.csv";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.before;
        {
            ResultsFile file(path.string());
            EXPECT_EQ(read_file(path), c.before) << "opening alone changes nothing";
            file.append(record(1, true, 1, "1", "1"));
        }
        EXPECT_EQ(read_file(path), c.after) << c.before;
    }
}

// A full disk (the file size limit stands in for it): at the first write, status 2 and no file
// left that the run made; mid-session, the failure said at once, the run going on, whole rows
// kept, and the rows saved and lost counted apart.
TEST_F(ResultsFiles, AFullDiskIsSaidAtOnceAndLeavesWholeRows)
{
    std::string many = "1";
    for (int i = 0; i < 100; ++i) many += "1{Enter}1";
    auto limited = [&](int blocks, const fs::path& csv, const std::string& more = "") {
        return run_command("sh -c \"trap '' XFSZ; ulimit -f " + std::to_string(blocks) + "; exec " +
                           std::string(DRILL_REPLAY) + " pellatch --keys '" + many + "' --results " +
                           csv.string() + more + "\"");
    };
    struct Case {
        const char* what;
        bool exists_before;
    };
    for (const Case& c : {Case{"a new file", false}, Case{"an empty file", true}}) {
        fs::path csv = folder / "start.csv";
        fs::remove(csv);
        if (c.exists_before) std::ofstream(csv).close();
        // The run's other outputs were there before: the refused run leaves them as they were.
        for (const char* name : {"keep.jsonl", "keep.wav"}) std::ofstream(folder / name) << "3";
        Command full = limited(0, csv,
                               " --events " + (folder / "keep.jsonl").string() + " --wav " +
                                   (folder / "keep.wav").string());
        EXPECT_EQ(full.status, 2) << c.what << ": " << full.output;
        EXPECT_EQ(full.output, "drill-replay: cannot write results to " + csv.string() + ": File too large\n")
            << c.what;
        EXPECT_EQ(fs::exists(csv), c.exists_before) << c.what;
        for (const char* name : {"keep.jsonl", "keep.wav"}) EXPECT_EQ(read_file(folder / name), "3") << name;
        if (c.exists_before) {
            EXPECT_EQ(fs::file_size(csv), 0u);
        }
    }

    fs::path csv = folder / "mid.csv";
    Command full = limited(1, csv);
    EXPECT_EQ(full.status, 1) << full.output;
    std::vector<std::string> lines;
    std::istringstream output(full.output);
    for (std::string line; std::getline(output, line);) lines.push_back(line);
    std::string kept = read_file(csv);
    int saved = int(csv_rows(csv).size()) - 1;
    EXPECT_TRUE(kept.size() > 100 && kept.ends_with(" \xCE\xA9\r\n")) << kept;
    ASSERT_EQ(lines.size(), 3u) << full.output;
    EXPECT_EQ(lines[0], "drill-replay: cannot write results to " + csv.string() + ": File too large");
    EXPECT_EQ(lines[1], "drill-replay: results " + std::to_string(saved) + " saved in " + csv.string() +
                            ", " + std::to_string(100 - saved) + " lost");
    EXPECT_TRUE(lines[2].starts_with("waiting for a line after ")) << lines[2];
}

TEST_F(ResultsFiles, TwoDrillsAppendingToOneFileNeverShareALine)
{
    fs::path csv = folder / "both.csv";
    std::string pellatch = "1", halvane = "x"; // 300 questions each, every one missed
    for (int i = 0; i < 300; ++i) {
        pellatch += "1{Enter}1";
        halvane += "9999{Enter}1";
    }
    std::string replay = std::string(DRILL_REPLAY);
    Command both =
        run_command("(" + replay + " pellatch --keys '" + pellatch + "' --results " + csv.string() + " & " +
                    replay + " halvane --keys '" + halvane + "' --results " + csv.string() + " & wait)");
    ASSERT_EQ(both.status, 0) << both.output;
    std::vector<std::string> rows = csv_rows(csv);
    ASSERT_EQ(rows.size(), 601u);
    EXPECT_EQ(rows[0].rfind("time\t", 0), 0u);
    int pellatch_rows = 0, halvane_rows = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        std::string_view row = rows[i];
        EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 8) << row;
        pellatch_rows += row.find("\tpellatch\t") != std::string::npos;
        halvane_rows += row.find("\thalvane\t") != std::string::npos;
    }
    EXPECT_EQ(pellatch_rows, 300);
    EXPECT_EQ(halvane_rows, 300);
}

#ifdef DESKTOP_DRILL
TEST_F(ResultsFiles, TheDesktopProgramRefusesAnUnwritablePathBeforeAnyWindow)
{
    // No display either: status 2 rather than the window's 1 shows the check came first.
    for (const fs::path& path : {folder, folder / "missing" / "r.csv"}) {
        Command refused = run_command("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(DESKTOP_DRILL) +
                                      " --results " + path.string());
        EXPECT_EQ(refused.status, 2) << refused.output;
        EXPECT_EQ(refused.output.find('\n'), refused.output.size() - 1) << refused.output;
        EXPECT_NE(refused.output.find("cannot write results to " + path.string()), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(ResultsFiles, TheDesktopProgramWritesNothingWhenItsWindowCannotOpen)
{
    // No display named, and one named that no server answers: status 1, and a results file
    // neither made nor given its header.
    fs::path empty = folder / "empty.csv";
    std::ofstream(empty).close();
    for (const char* display :
         {"env -u DISPLAY -u WAYLAND_DISPLAY ", "env -u WAYLAND_DISPLAY DISPLAY=:65301 "})
        for (const fs::path& path : {folder / "new.csv", empty}) {
            Command run = run_command(std::string(display) + DESKTOP_DRILL + " --results " + path.string());
            EXPECT_EQ(run.status, 1) << display << run.output;
            EXPECT_NE(run.output.find("cannot open a window"), std::string::npos) << run.output;
        }
    EXPECT_FALSE(fs::exists(folder / "new.csv"));
    EXPECT_EQ(read_file(empty), "");
}
#endif

} // namespace
} // namespace drills
