// The results' texts and files: the summary line, CSV rows a real CSV reader reads back,
// appending, refused paths, and the replay tool's and desktop program's --results FILE.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "services/results.h"
#include "services/results_file.h"
#include "tests/drills/command_fixture.h"

namespace drills {
namespace {

namespace fs = std::filesystem;
using testing::Command;
using testing::read_file;
using testing::run_command;

// The rows of a CSV file as Python's csv module reads them: the fields of each row joined by
// a tab, one row a line.
std::vector<std::string> csv_rows(const fs::path& path)
{
    Command read = run_command(
        "python3 -c 'import csv, sys\n"
        "with open(sys.argv[1], newline=\"\", encoding=\"utf-8\") as f:\n"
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
    return {"2026-12-30T10:40:00+01:00", "quastor", {problem, 1, tries, right, answer, expected}};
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
                  "time\tdrill\tproblem\tquestion\ttries\toutcome\tanswer\texpected",
                  "2026-12-30T10:40:00+01:00\tquastor\t14\t1\t1\tmissed\t100\t100,000,000µA",
                  "2026-12-30T10:40:00+01:00\tquastor\t3\t1\t2\tright\tsay \"2\"\t4700 Ω\\nnext",
                  "2026-12-30T10:40:00+01:00\tquastor\t5\t1\t1\tright\t12\t12",
              }));
    EXPECT_NE(read_file(path).find("\r\n"), std::string::npos); // RFC 4180's line break
}

TEST_F(ResultsFiles, AnEmptyFileGetsTheHeader)
{
    fs::path path = folder / "empty.csv";
    std::ofstream(path).close();
    ResultsFile(path.string()).append(record(1, true, 1, "1", "1"));
    EXPECT_EQ(read_file(path).rfind("time,drill,", 0), 0u);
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
    EXPECT_EQ(rows[1].rfind("2000-01-01T12:00:00+00:00\tpellatch\t1\t", 0), 0u) << rows[1];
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

    // A write that fails (the file size limit here, a full disk in life): one line, status 1,
    // and the file keeps whole rows.
    std::string many = "1";
    for (int i = 0; i < 100; ++i) many += "1{Enter}1";
    fs::path limited = folder / "limited.csv";
    Command full = run_command("sh -c \"trap '' XFSZ; ulimit -f 1; exec " + std::string(DRILL_REPLAY) +
                               " pellatch --keys '" + many + "' --results " + limited.string() + "\"");
    EXPECT_EQ(full.status, 1) << full.output;
    EXPECT_NE(full.output.find("cannot write results to " + limited.string() + ": File too large"),
              std::string::npos)
        << full.output;
    std::string kept = read_file(limited);
    EXPECT_TRUE(kept.size() > 100 && kept.ends_with(" \xCE\xA9\r\n")) << kept;

    // An unwritable results file: one line and status 2, and no run.
    Command refused =
        run_command(std::string(DRILL_REPLAY) + " pellatch --keys 3 --results " + folder.string());
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.output.find('\n'), refused.output.size() - 1) << refused.output;
    EXPECT_NE(refused.output.find("cannot write results to " + folder.string()), std::string::npos);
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
        EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 7) << row;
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
