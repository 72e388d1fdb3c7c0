// The class's database: each record once, what survives a reopening, a full disk, and the
// databases it refuses without touching them.
#include "tools/serve/class_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <thread>

#include "tests/serve/serve_fixture.h"

namespace drills {
namespace {

TEST(ClassStore, EachRecordOnceHoweverOftenSentAndAllOfThemAfterReopening)
{
    TemporaryFolder folder;
    const std::string path = folder.file("class.sqlite");
    {
        ClassStore store(path);
        // Forty pages at once, each sending its five records twice: one commit serves many.
        std::vector<std::thread> pages;
        for (int page = 0; page < 40; page++)
            pages.emplace_back([&store, page] {
                for (int pass = 0; pass < 2; pass++)
                    for (int k = 0; k < 5; k++) {
                        Stored stored = store.add(sample_record(page * 5 + k));
                        EXPECT_EQ(stored, pass == 0 ? Stored::added : Stored::duplicate);
                    }
            });
        for (std::thread& page : pages) page.join();
        EXPECT_EQ(store.count(), 200);
    }
    ClassStore again(path);
    std::vector<ClassRecord> records = again.records();
    ASSERT_EQ(records.size(), 200u);
    EXPECT_EQ(again.add(sample_record(7)), Stored::duplicate);
    EXPECT_TRUE(again.clear());
    EXPECT_EQ(again.count(), 0);
    EXPECT_EQ(again.add(sample_record(7)), Stored::added); // cleared: the id is free again
}

TEST(ClassStore, AChangeWakesWhoWaitsForIt)
{
    TemporaryFolder folder;
    ClassStore store(folder.file("class.sqlite"));
    std::uint64_t seen = store.changes();
    std::thread page([&store] { store.add(sample_record(1)); });
    EXPECT_NE(store.wait_for_change(seen, std::chrono::seconds(20)), seen);
    page.join();
    seen = store.changes();
    EXPECT_EQ(store.wait_for_change(seen, std::chrono::milliseconds(1)),
              seen); // nothing new: the time runs out
}

TEST(ClassStore, AFullDatabaseStoresNothingMoreAndKeepsWhatItHas)
{
    TemporaryFolder folder;
    ClassStore store(folder.file("class.sqlite"), 6); // pages of 4 KiB: room for a few dozen records
    int added = 0;
    Stored last = Stored::added;
    for (int n = 0; n < 2000 && last == Stored::added; n++) {
        last = store.add(sample_record(n, std::string(150, 'x')));
        added += last == Stored::added;
    }
    EXPECT_EQ(last, Stored::full);
    EXPECT_GT(added, 0);
    EXPECT_EQ(store.count(), added);
}

// A database made with SQLite directly, for the cases the store must refuse.
void make_database(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(ClassStore, ADamagedOrForeignDatabaseIsRefusedWithOneLineAndLeftAsItIs)
{
    TemporaryFolder folder;
    // A class database with the start of a page of its table's records overwritten.
    const std::string damaged = folder.file("damaged.sqlite");
    {
        ClassStore store(damaged);
        for (int n = 0; n < 300; n++) store.add(sample_record(n, std::string(100, 'a')));
    }
    {
        std::fstream file(damaged, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(3 * 4096);
        std::string junk(1500, '\x5A');
        file.write(junk.data(), std::streamsize(junk.size()));
    }
    const std::string garbage = folder.file("garbage.sqlite");
    std::ofstream(garbage)
        << "time,student,drill\nthis is no database at all, but a text file of some length\n";
    const std::string newer = folder.file("newer.sqlite");
    make_database(newer.c_str(), "CREATE TABLE records (x); PRAGMA user_version = 2;");
    const std::string foreign = folder.file("foreign.sqlite");
    make_database(foreign.c_str(), "CREATE TABLE photos (name TEXT);");

    struct Case {
        std::string path, why;
    };
    auto open_files = [] { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); };
    const auto files_before = open_files();
    for (const Case& test :
         {Case{damaged, "is damaged"}, Case{garbage, "is no class database"},
          Case{newer, "was made by a newer drill-serve"}, Case{foreign, "is a database of something else"}}) {
        const std::string before = file_text(test.path);
        try {
            ClassStore store(test.path);
            ADD_FAILURE() << test.path << " was opened";
        } catch (const ClassStoreError& error) {
            std::string line = error.what();
            EXPECT_NE(line.find(test.path + ": " + test.why), std::string::npos) << line;
            EXPECT_NE(line.find("it is left as it is"), std::string::npos) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
        EXPECT_EQ(file_text(test.path), before) << test.path;
    }
    EXPECT_EQ(open_files(), files_before); // nothing of a refused database stays open
}

} // namespace
} // namespace drills
