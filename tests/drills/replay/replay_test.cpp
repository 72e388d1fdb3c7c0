// The drill-replay tool as people and scripts call it: its last line, its exit status and
// the files it writes.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string output; // stdout and stderr
    std::string last_line;
};

Result replay(const std::string& arguments)
{
    Result result;
    std::string command = std::string(DRILL_REPLAY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (std::size_t read = fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, read);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::string text = result.output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    result.last_line = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    return result;
}

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class ReplayTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("drill-replay-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string path(const char* name) const { return (folder / name).string(); }

    fs::path folder;
};

TEST_F(ReplayTool, LastLineSaysHowTheRunEnded)
{
    struct Case {
        const char* arguments;
        const char* last_line;
    };
    const Case cases[] = {
        {"pellatch --keys 3", "ended after 0 s"},
        {"pellatch", "waiting for a key after 0 s"},
        {"pellatch --keys 1", "waiting for a line after 0 s"},
        {"pellatch --keys '{Wait 10}1' --max-seconds 5", "stopped at the time limit after 5 s"},
        {"pellatch --keys '2x' --clock 0", "waiting for a key after 0 s"},
    };
    for (const Case& test : cases) {
        Result result = replay(test.arguments);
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

    EXPECT_EQ(replay("pellatch --colour red").status, 2);
    EXPECT_EQ(replay("pellatch --clock noon").status, 2);
    EXPECT_EQ(replay("pellatch --keys '{Hyperspace}'").status, 2);
    EXPECT_EQ(replay("").status, 2);
}

TEST_F(ReplayTool, WritesWhatTheStudentSawAndHeard)
{
    Result result = replay("pellatch --keys 2xx --png " + path("end.png") + " --text " + path("end.txt") +
                           " --events " + path("events.jsonl") + " --wav " + path("sound.wav") + " --shots " +
                           path("shots"));
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.last_line, "waiting for a key after 0 s");

    std::string png = read_file(path("end.png"));
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\x5e", 8)); // 640 x 350

    auto text = lines_of(read_file(path("end.txt")));
    ASSERT_EQ(text.size(), 25u);
    EXPECT_EQ(text[10].substr(0, 7), "    R =");
    EXPECT_NE(text[10].find("Ω ------- ENTER 3 COLOR CODE NUMBERS FROM ABOVE"), std::string::npos);

    auto events = lines_of(read_file(path("events.jsonl")));
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0], R"({"t":0,"wait":"key"})");
    EXPECT_EQ(events[1], R"({"t":0,"key":"2"})");
    EXPECT_EQ(events[3], R"({"t":0,"key":"x"})");
    EXPECT_EQ(events[6], R"({"t":0,"wait":"key"})");

    std::string wav = read_file(path("sound.wav"));
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 4), "WAVE");

    std::vector<std::string> shots;
    for (const auto& entry : fs::directory_iterator(folder / "shots")) shots.push_back(entry.path().filename());
    std::sort(shots.begin(), shots.end());
    EXPECT_EQ(shots, (std::vector<std::string>{"0001.png", "0002.png", "0003.png", "0004.png"}));
}

TEST_F(ReplayTool, SameClockAndKeysGiveTheSameRun)
{
    std::string keys = " --keys '2{Wait 0.5}123' ";
    ASSERT_EQ(replay("pellatch --clock 1234" + keys + "--events " + path("a.jsonl")).status, 0);
    ASSERT_EQ(replay("pellatch --clock 1234" + keys + "--events " + path("b.jsonl")).status, 0);
    ASSERT_EQ(replay("pellatch --clock 4321 --keys 2 --text " + path("c.txt")).status, 0);
    ASSERT_EQ(replay("pellatch --clock 1234 --keys 2 --text " + path("d.txt")).status, 0);
    EXPECT_EQ(read_file(path("a.jsonl")), read_file(path("b.jsonl")));
    EXPECT_FALSE(read_file(path("a.jsonl")).empty());
    EXPECT_NE(read_file(path("c.txt")), read_file(path("d.txt")));
}

TEST_F(ReplayTool, KeysFileHoldsTheSameScript)
{
    std::ofstream(path("keys.txt")) << "2\nxx\n";
    Result from_file = replay("pellatch --keys-file " + path("keys.txt") + " --text " + path("a.txt"));
    Result inline_keys = replay("pellatch --keys 2xx --text " + path("b.txt"));
    EXPECT_EQ(from_file.status, 0);
    EXPECT_EQ(from_file.last_line, inline_keys.last_line);
    EXPECT_EQ(read_file(path("a.txt")), read_file(path("b.txt")));
    EXPECT_EQ(replay("pellatch --keys-file " + path("missing.txt")).status, 2);
}

} // namespace
