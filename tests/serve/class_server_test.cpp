// The server's answers over HTTP, in this process: what a student may do, what only the
// teacher's token opens, the limits, and the headers.
#include "tools/serve/class_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "services/results/results.h"
#include "tests/serve/serve_fixture.h"

namespace drills {
namespace {

// Runs a real ClassServer on a loopback port and talks to it with httplib clients. Each test calls
// start(), which lays out a temporary folder, opens a ClassStore there and runs the server on a
// thread of its own, while the test's thread sends the requests. A test judges the HTTP answer
// and, where records matter, also asks the store directly what was kept. TearDown() ends the
// server's thread. The token is 64 equal characters, so near misses (one short, one long, another
// digit) are easy to build from it.
const std::string token(64, '7');

class ServedClass : public ::testing::Test {
  protected:
    // Call it once per test, before client(): until then m_port is 0 and the store is empty.
    // max_pages goes straight to the store, where a small number makes the database fill up. The
    // web folder, the token and the files are set here and override what the caller put in
    // settings.
    void start(ServerSettings settings = {}, std::int64_t max_pages = 0)
    {
        std::filesystem::create_directories(m_folder.path() / "web" / "sub");
        std::ofstream(m_folder.file("web/index.html")) << "<!doctype html><title>drills</title>";
        std::ofstream(m_folder.file("web/teacher.html")) << "<!doctype html><title>teacher</title>";
        std::ofstream(m_folder.file("web/sub/page.js")) << "console.log(1);";
        // This file lies beside the web folder, not in it, so it can only be reached by a path
        // that climbs out. Its text is what the path test searches the answers for.
        std::ofstream(m_folder.file("secret.txt")) << "not for the class";
        settings.web_dir = m_folder.file("web");
        settings.token = token;
        m_store.emplace(m_folder.file("class.sqlite"), max_pages);
        m_server.emplace(*m_store, settings);
        // Port 0 lets the system pick a free port, so runs side by side don't collide. Binding
        // comes before the thread starts, so m_port is settled before a client reads it.
        m_port = m_server->bind("127.0.0.1", 0);
        ASSERT_GT(m_port, 0);
        m_thread = std::thread([this] { m_server->run(); });
    }
    void TearDown() override
    {
        // The order matters: run() occupies the thread until the server is stopped, so a join
        // first would wait for ever. Both checks are needed because a test may end before start()
        // has made the server or the thread, and a std::thread destroyed while joinable terminates
        // the process.
        if (m_server) m_server->stop();
        if (m_thread.joinable()) m_thread.join();
    }
    httplib::Client client() const
    {
        httplib::Client client("127.0.0.1", m_port);
        client.set_connection_timeout(10);
        // The read timeout is far longer than the wait of a /class/changes request in these tests.
        // A request that gets no answer gives an empty Result, which ASSERT_TRUE(answer) catches
        // before the status is read.
        client.set_read_timeout(30);
        return client;
    }
    static httplib::Headers as_teacher(const std::string& given = token)
    {
        return {{"Authorization", "Bearer " + given}};
    }
    httplib::Result post_record(httplib::Client& client, const RecordFields& fields) const
    {
        // The values must be form-encoded: a student's name here may hold "=", quotes, commas or
        // UTF-8 bytes. The encoder is one of httplib's internal functions, so a change of library
        // version can break this line.
        return client.Post("/class/records", httplib::detail::params_to_query_str(fields),
                           "application/x-www-form-urlencoded");
    }
    // Writes a record as the form a page would send. Numbers become decimal text and the flag
    // becomes a word, so sample_record(2) gives problem "3", question "3" and outcome "right".
    // Tests that need a bad record start from this valid one and change a single field.
    static RecordFields fields_of(const ClassRecord& record)
    {
        return {{"id", record.id},
                {"time", record.time},
                {"student", record.student},
                {"drill", record.drill},
                {"problem", std::to_string(record.problem)},
                {"question", std::to_string(record.question)},
                {"tries", std::to_string(record.tries)},
                {"outcome", record.right ? "right" : "missed"},
                {"answer", record.answer},
                {"expected", record.expected},
                {"round", std::to_string(record.round)},
                {"score", record.score}};
    }

    // Members are destroyed from the last to the first, so the server goes before the store it was
    // given, and the store before the folder that holds its database. Keep this order.
    TemporaryFolder m_folder;
    std::optional<ClassStore> m_store;
    std::optional<ClassServer> m_server;
    std::thread m_thread;
    int m_port = 0;
};

TEST_F(ServedClass, AStudentAppendsRecordsEachOnceAndTheTeacherExportsThem)
{
    start();
    httplib::Client page = client();
    ClassRecord first = sample_record(1, "Zoë = \"the best\"");
    ClassRecord second = sample_record(2, "Ann, B.");
    // The first record goes out twice here and once more below. A repeat is still answered with
    // 200, and only the body tells it from a new record, so four posts leave two records.
    for (const ClassRecord& record : {first, second, first}) {
        auto answer = post_record(page, fields_of(record));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
    }
    EXPECT_EQ(post_record(page, fields_of(first))->body, "{\"stored\":\"duplicate\"}");
    EXPECT_EQ(m_store->count(), 2);

    auto csv = page.Get("/class/results.csv", as_teacher());
    ASSERT_TRUE(csv);
    EXPECT_EQ(csv->status, 200);
    EXPECT_EQ(csv->get_header_value("Cache-Control"), "no-store");
    EXPECT_EQ(csv->get_header_value("Content-Type"), "text/csv; charset=utf-8");
    // The file starts with the UTF-8 byte order mark, then the header, then the rows in the order
    // the records arrived. The rows are built with the program's own function, so this checks how
    // the export is put together.
    EXPECT_EQ(csv->body, "\xEF\xBB\xBF" + results_csv_header() + class_record_csv_row(first) +
                             class_record_csv_row(second));

    auto cleared = page.Post("/class/clear", as_teacher(), "", "text/plain");
    EXPECT_EQ(cleared->status, 200);
    EXPECT_EQ(m_store->count(), 0);
}

TEST_F(ServedClass, OnlyTheTokenReadsExportsOrClears)
{
    start();
    httplib::Client stranger = client();
    post_record(stranger, fields_of(sample_record(1)));
    // In order: no header, a wrong token of the right length, one character short, one too long,
    // the right token under another scheme, and the right token with no scheme. Each goes to three
    // routes, which makes 18 refusals.
    const httplib::Headers wrong[] = {
        {},
        as_teacher(std::string(64, '8')),
        as_teacher(token.substr(0, 63)),
        as_teacher(token + "7"),
        {{"Authorization", "Basic " + token}},
        {{"Authorization", token}},
    };
    for (const httplib::Headers& headers : wrong) {
        httplib::Result answers[] = {stranger.Get("/class/results.csv", headers),
                                     stranger.Get("/class/changes", headers),
                                     stranger.Post("/class/clear", headers, "", "text/plain")};
        for (const httplib::Result& answer : answers) {
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->status, 401);
            EXPECT_EQ(answer->get_header_value("WWW-Authenticate"), "Bearer realm=\"class\"");
            EXPECT_EQ(answer->body.find("time,student"), std::string::npos);
        }
    }
    // The record posted at the start is still there, so none of the six refused clears had an
    // effect.
    EXPECT_EQ(m_store->count(), 1);
    // The right token is sent, so the 404 is due to the method and not to a refused token.
    EXPECT_EQ(stranger.Get("/class/clear", as_teacher())->status, 404); // clearing is a POST only
}

TEST_F(ServedClass, ABadRecordIs400WithOneLineAndNothingOfItStored)
{
    start();
    httplib::Client page = client();
    RecordFields bad = fields_of(sample_record(1));
    // The other fields stay valid, so the refusal can only be about the outcome, and the body must
    // quote the word that was sent.
    bad.find("outcome")->second = "passed";
    auto answer = post_record(page, bad);
    EXPECT_EQ(answer->status, 400);
    EXPECT_EQ(answer->body, "the record is refused: the outcome \"passed\" is neither right nor missed\n");
    // A body of the wrong type gets 415, while an empty form of the right type gets 400.
    auto json = page.Post("/class/records", "{\"id\":\"x\"}", "application/json");
    EXPECT_EQ(json->status, 415);
    auto empty = page.Post("/class/records", "", "application/x-www-form-urlencoded");
    EXPECT_EQ(empty->status, 400);
    EXPECT_EQ(m_store->count(), 0);
}

TEST_F(ServedClass, AnOversizedBodyIsRefusedUnread)
{
    start();
    httplib::Client page = client();
    RecordFields fields = fields_of(sample_record(1));
    fields.find("answer")->second = std::string(20000, '1');
    auto answer = post_record(page, fields);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 413);
    EXPECT_EQ(m_store->count(), 0);
}

TEST_F(ServedClass, AnAddressAskingTooOftenIsToldToWait)
{
    ServerSettings settings;
    // At 0.01 a second, one more request is earned only after 100 seconds. The 15 posts therefore
    // live on the burst alone: ten are stored and five are refused.
    settings.burst = 10;
    settings.per_second = 0.01;
    start(settings);
    httplib::Client page = client();
    int refused = 0, stored = 0;
    for (int n = 0; n < 15; n++) {
        auto answer = post_record(page, fields_of(sample_record(n)));
        ASSERT_TRUE(answer);
        if (answer->status == 429) {
            refused++;
            EXPECT_EQ(answer->get_header_value("Retry-After"), "1");
        } else {
            // A status other than 200 or 429 counts as neither, so it shows up as a wrong total.
            stored += answer->status == 200;
        }
    }
    EXPECT_EQ(stored, 10);
    EXPECT_EQ(refused, 5);
    EXPECT_EQ(m_store->count(), 10);
}

TEST_F(ServedClass, AFullDiskIs503AndTheRecordNotTaken)
{
    start({}, 6);
    httplib::Client page = client();
    int status = 200, n = 0;
    // Stops at the first status that isn't 200, so the default rate limit has to let this many
    // posts through. The bound of 2000 ends the loop if the database never fills.
    while (status == 200 && n < 2000)
        status = post_record(page, fields_of(sample_record(n++, std::string(150, 'x'))))->status;
    EXPECT_EQ(status, 503);
    // n also counted the refused post: if the 31st is refused, n is 31 and 30 records are kept.
    EXPECT_EQ(m_store->count(), n - 1);
}

TEST_F(ServedClass, TheWebFolderAndNothingOutsideIt)
{
    start();
    httplib::Client browser = client();
    auto index = browser.Get("/");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->status, 200);
    EXPECT_EQ(index->body, "<!doctype html><title>drills</title>");
    EXPECT_EQ(index->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_NE(index->get_header_value("Content-Security-Policy").find("default-src 'self'"),
              std::string::npos);
    EXPECT_EQ(browser.Get("/sub/page.js")->status, 200);
    auto head = browser.Head("/index.html"); // how a page knows it is served here
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->get_header_value("X-Drill-Serve"), "1");
    // The paths climb out plainly, with encoded dots, with an encoded slash and through the sub
    // folder, which exists so that such a path leads to a real file. Others name an absolute path
    // or the file itself. Which refusal comes back doesn't matter, only that it isn't 200 and
    // shows none of the file.
    for (const char* outside :
         {"/../secret.txt", "/%2e%2e/secret.txt", "/sub/../../secret.txt", "/..%2fsecret.txt",
          "/sub/%2e%2e/%2e%2e/secret.txt", "//etc/passwd", "/secret.txt"}) {
        auto answer = browser.Get(outside);
        ASSERT_TRUE(answer) << outside;
        EXPECT_NE(answer->status, 200) << outside;
        EXPECT_EQ(answer->body.find("not for the class"), std::string::npos) << outside;
    }
    auto teacher = browser.Get("/teacher");
    EXPECT_EQ(teacher->status, 200);
    EXPECT_EQ(teacher->get_header_value("Cache-Control"), "no-store");
    EXPECT_NE(teacher->get_header_value("Content-Security-Policy").find("frame-ancestors 'none'"),
              std::string::npos);
    EXPECT_EQ(browser.Get("/teacher.html")->get_header_value("Cache-Control"), "no-store");
    auto hello = browser.Get("/class/hello");
    EXPECT_EQ(hello->body, "{\"server\":\"drill-serve\"}");
}

TEST_F(ServedClass, TheTeachersPageHearsOfEachChange)
{
    ServerSettings settings;
    // Bounds how long the server holds a request when nothing has changed, so the unchanged
    // request below ends soon.
    settings.longest_wait = std::chrono::milliseconds(200);
    start(settings);
    httplib::Client teacher = client();
    auto first = teacher.Get("/class/changes", as_teacher()); // no count seen yet: at once
    ASSERT_EQ(first->status, 200);
    // Cuts the first number out of the JSON: the text after the first colon, up to the next comma.
    // The test relies on the count of changes standing first in the body.
    std::string seen = first->body.substr(first->body.find(':') + 1);
    seen = seen.substr(0, seen.find(','));
    auto unchanged = teacher.Get("/class/changes?after=" + seen, as_teacher()); // waits, then the same
    EXPECT_EQ(unchanged->body, first->body);
    httplib::Client page = client();
    post_record(page, fields_of(sample_record(1)));
    // The record was stored while no request was waiting. Passing the old count still reveals it,
    // so a change between two requests isn't lost.
    auto changed = teacher.Get("/class/changes?after=" + seen, as_teacher());
    EXPECT_NE(changed->body, first->body);
    EXPECT_NE(changed->body.find("\"records\":1}"), std::string::npos);
}

} // namespace
} // namespace drills
