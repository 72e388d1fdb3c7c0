// The class's database: opening and checking it, the schema, the one writer's group commits.
#include "tools/serve/class_store.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <span>

#include "services/results/results.h"

namespace drills {
namespace {

// The UNIQUE id is what the insert's ON CONFLICT relies on to tell a duplicate, and seq keeps the
// order in which records were stored. The user_version is set along with the table, so the next
// start can tell this database from a new or foreign one.
constexpr const char* schema = R"(
CREATE TABLE records (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL UNIQUE,
    received TEXT NOT NULL,
    time TEXT NOT NULL,
    student TEXT NOT NULL,
    drill TEXT NOT NULL,
    problem INTEGER NOT NULL,
    question INTEGER NOT NULL,
    tries INTEGER NOT NULL,
    outcome TEXT NOT NULL CHECK (outcome IN ('right', 'missed')),
    answer TEXT NOT NULL,
    expected TEXT NOT NULL,
    round INTEGER NOT NULL,
    score TEXT NOT NULL
);
PRAGMA user_version = 1;
)";

// One prepared statement, finalized when it goes out of scope.
class Statement {
  public:
    // A failed prepare leaves the statement null, which sqlite3_finalize accepts. Check ok()
    // before the first step. The statement must go before its connection is fully closed.
    Statement(sqlite3* db, const char* sql)
    {
        m_result = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return m_result == SQLITE_OK; }
    sqlite3_stmt* get() { return m_statement; }
    void bind(int index, const std::string& text)
    {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so a temporary string may be bound.
        // Parameters count from 1, while the columns read below count from 0.
        sqlite3_bind_text(m_statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, long long number) { sqlite3_bind_int64(m_statement, index, number); }
    int step() { return sqlite3_step(m_statement); }
    // The text is asked for before its length, since that call may convert the value and change
    // the byte count. A NULL column gives an empty string.
    std::string text(int column)
    {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return text ? std::string(text, std::size_t(sqlite3_column_bytes(m_statement, column)))
                    : std::string();
    }
    long long number(int column) { return sqlite3_column_int64(m_statement, column); }

  private:
    sqlite3_stmt* m_statement = nullptr;
    int m_result;
};

// The low byte of an extended result code is its primary code: SQLITE_IOERR_WRITE is 778, and 778
// & 0xFF is 10, SQLITE_IOERR. Input and output errors are treated as a full disk too.
bool full_disk(int result)
{
    int primary = result & 0xFF;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

} // namespace

ClassStore::ClassStore(std::string path, std::int64_t max_pages) : m_path(std::move(path))
{
    std::error_code error;
    // If the path cannot be examined, it counts as existing. SQLite is then not allowed to create
    // a file there, and the open fails instead of starting an empty database.
    bool there = std::filesystem::exists(m_path, error) || error;
    int flags = SQLITE_OPEN_READWRITE | (there ? 0 : SQLITE_OPEN_CREATE);
    // A constructor that throws never reaches its destructor, so the connection is closed here.
    // Callers build the reason first, because sqlite3_errmsg needs the connection still open.
    auto refuse = [this](const std::string& why) {
        std::string message = m_path + ": " + why;
        sqlite3_close_v2(m_db); // closed once the statement still open (a check's) is finalized
        m_db = nullptr;
        throw ClassStoreError(message);
    };
    if (sqlite3_open_v2(m_path.c_str(), &m_db, flags, nullptr) != SQLITE_OK)
        refuse(std::string("cannot be opened (") + sqlite3_errmsg(m_db) + ")");
    sqlite3_extended_result_codes(m_db, 1);
    // A lock held by another connection is waited for up to five seconds before a call fails as
    // busy.
    sqlite3_busy_timeout(m_db, 5000);

    // The check first, before anything is written: a damaged database is left as it is.
    const std::string left_alone = "; it is left as it is: move it away, or put back a copy, to start afresh";
    {
        Statement check(m_db, "PRAGMA integrity_check");
        if (!check.ok())
            refuse(std::string("is no class database (") + sqlite3_errmsg(m_db) + ")" + left_alone);
        // A sound database gives the single row "ok", and so does a new, empty one. Otherwise the
        // rows describe the damage, and the first line of the first row is quoted.
        int step = check.step();
        if (step != SQLITE_ROW) refuse(std::string("is damaged (") + sqlite3_errmsg(m_db) + ")" + left_alone);
        if (std::string first = check.text(0); first != "ok")
            refuse("is damaged (" + first.substr(0, first.find('\n')) + ")" + left_alone);
    }
    long long version = 0, tables = 0;
    {
        Statement query(m_db, "SELECT (SELECT user_version FROM pragma_user_version), "
                              "(SELECT count(*) FROM sqlite_schema WHERE type = 'table')");
        if (!query.ok() || query.step() != SQLITE_ROW)
            refuse(std::string("cannot be read (") + sqlite3_errmsg(m_db) + ")");
        version = query.number(0);
        tables = query.number(1);
    }
    if (version > schema_version)
        refuse("was made by a newer drill-serve (its schema is version " + std::to_string(version) + ")" +
               left_alone);
    // A new file has version 0 and no tables, so it passes and gets the schema below. Version 0
    // with tables in it was made by another program.
    if (version == 0 && tables > 0) refuse("is a database of something else" + left_alone);

    char* message = nullptr;
    auto run = [&](const char* sql) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return;
        std::string why = message ? message : sqlite3_errmsg(m_db);
        sqlite3_free(message);
        refuse("cannot be set up (" + why + ")");
    };
    // These settings are made outside a transaction, because SQLite does not change the journal
    // mode or the synchronous setting inside one.
    run("PRAGMA journal_mode = WAL");
    run("PRAGMA synchronous = FULL"); // a record acknowledged is on the disk
    // The cap makes SQLite report SQLITE_FULL once the file reaches that many pages, which add()
    // then returns as Stored::full. Zero or less sets no cap.
    if (max_pages > 0) run(("PRAGMA max_page_count = " + std::to_string(max_pages)).c_str());
    // One transaction makes the table and sets the version, so a start cut short leaves an empty
    // database that the next start can set up.
    if (version == 0) run((std::string("BEGIN;") + schema + "COMMIT;").c_str());
    // Changes count on from the time of the start, so that a page that saw the count of an
    // earlier run of the server never takes this run's for the same.
    m_changes = std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count());
    // The writer starts last: it uses the open database, and a refusal thrown with the thread
    // already running would end the program.
    m_writer = std::thread([this] { write_loop(); });
}

// The flag is set under the queue's mutex so the writer cannot miss it between its test and its
// sleep. The join lets it write what is still queued, and only then is the database closed.
ClassStore::~ClassStore()
{
    {
        std::lock_guard lock(m_queue_mutex);
        m_stopping = true;
    }
    m_queued.notify_all();
    if (m_writer.joinable()) m_writer.join();
    sqlite3_close_v2(m_db);
}

// The queue holds a pointer to this function's own Pending, which is valid because the caller
// sleeps here until the writer marks it done. Once stopping has begun, new records are turned
// away.
Stored ClassStore::add(const ClassRecord& record)
{
    Pending pending{&record};
    std::unique_lock lock(m_queue_mutex);
    if (m_stopping) return Stored::failed;
    m_queue.push_back(&pending);
    m_queued.notify_one();
    m_written.wait(lock, [&] { return pending.done; });
    return pending.outcome;
}

void ClassStore::write_loop()
{
    std::unique_lock lock(m_queue_mutex);
    for (;;) {
        m_queued.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty()) return; // stopping, with nothing left to write
        // Takes everything queued at once, so many records share one commit and its wait for the
        // disk. The lock is released while writing: records that arrive meanwhile queue up and
        // form the next batch.
        std::vector<Pending*> batch(m_queue.begin(), m_queue.end());
        m_queue.clear();
        lock.unlock();
        commit_batch(batch);
        lock.lock();
        // Done is set under the lock and after the outcomes are written. Once the lock is free a
        // caller may return and its Pending is gone, so the batch must not be read after that.
        for (Pending* pending : batch) pending->done = true;
        m_written.notify_all();
    }
}

void ClassStore::commit_batch(std::vector<Pending*>& batch)
{
    std::lock_guard db_lock(m_db_mutex);
    const std::string received = local_time_text(std::time(nullptr));
    auto insert_all = [&](std::span<Pending*> pendings) {
        if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return sqlite3_extended_errcode(m_db);
        Statement insert(m_db,
                         "INSERT INTO records (id, received, time, student, drill, problem, question, tries, "
                         "outcome, answer, expected, round, score) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                         "?, ?) ON CONFLICT (id) DO NOTHING");
        int result = insert.ok() ? SQLITE_OK : sqlite3_extended_errcode(m_db);
        for (Pending* pending : pendings) {
            if (result != SQLITE_OK) break;
            const ClassRecord& record = *pending->record;
            // A statement that has been stepped must be reset before new values can be bound to
            // it. It is prepared once and used for the whole batch.
            sqlite3_reset(insert.get());
            insert.bind(1, record.id);
            insert.bind(2, received);
            insert.bind(3, record.time);
            insert.bind(4, record.student);
            insert.bind(5, record.drill);
            insert.bind(6, record.problem);
            insert.bind(7, record.question);
            insert.bind(8, record.tries);
            insert.bind(9, std::string(record.right ? "right" : "missed"));
            insert.bind(10, record.answer);
            insert.bind(11, record.expected);
            insert.bind(12, record.round);
            insert.bind(13, record.score);
            if (insert.step() != SQLITE_DONE)
                result = sqlite3_extended_errcode(m_db);
            else
                pending->outcome = sqlite3_changes(m_db) == 1 ? Stored::added : Stored::duplicate;
        }
        if (result == SQLITE_OK && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            result = sqlite3_extended_errcode(m_db);
        // The rollback also undoes inserts that had succeeded, so every outcome in the span is
        // overwritten, including those already marked as added.
        if (result != SQLITE_OK) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            for (Pending* pending : pendings)
                pending->outcome = full_disk(result) ? Stored::full : Stored::failed;
        }
        return result;
    };
    int result = insert_all(batch);
    // One record the database refuses fails the whole batch's commit: the others go one by one.
    if (result != SQLITE_OK && !full_disk(result) && batch.size() > 1)
        for (Pending*& pending : batch) insert_all(std::span<Pending*>(&pending, 1));
    // Counted after any retry, from the final outcomes. Duplicates add nothing, so they do not
    // wake the waiting pages. The change mutex is taken here while the database mutex is held;
    // code that takes both must keep this order.
    std::size_t added = 0;
    for (const Pending* pending : batch) added += pending->outcome == Stored::added;
    if (added) {
        std::lock_guard change_lock(m_change_mutex);
        m_changes += added;
    }
    if (added) m_changed.notify_all();
}

std::vector<ClassRecord> ClassStore::records()
{
    std::lock_guard lock(m_db_mutex);
    std::vector<ClassRecord> list;
    Statement query(m_db,
                    "SELECT id, time, student, drill, problem, question, tries, outcome, answer, expected, "
                    "round, score FROM records ORDER BY seq");
    while (query.ok() && query.step() == SQLITE_ROW) {
        // The values fill ClassRecord in the order its fields are declared, so a change to the
        // struct or to the SELECT list must be made in both.
        list.push_back({query.text(0), query.text(1), query.text(2), query.text(3), query.number(4),
                        query.number(5), int(query.number(6)), query.text(7) == "right", query.text(8),
                        query.text(9), int(query.number(10)), query.text(11)});
    }
    return list;
}

std::int64_t ClassStore::count()
{
    std::lock_guard lock(m_db_mutex);
    Statement query(m_db, "SELECT count(*) FROM records");
    return query.ok() && query.step() == SQLITE_ROW ? query.number(0) : 0;
}

// The change count goes up by one, not back to zero, so a waiting page sees a new number and
// learns that the class was emptied. The two mutexes are taken one after the other, never
// together.
bool ClassStore::clear()
{
    {
        std::lock_guard lock(m_db_mutex);
        if (sqlite3_exec(m_db, "DELETE FROM records", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    }
    {
        std::lock_guard change_lock(m_change_mutex);
        m_changes++;
    }
    m_changed.notify_all();
    return true;
}

std::uint64_t ClassStore::changes() const
{
    std::lock_guard lock(m_change_mutex);
    return m_changes;
}

std::uint64_t ClassStore::wait_for_change(std::uint64_t seen, std::chrono::milliseconds most)
{
    std::unique_lock lock(m_change_mutex);
    // The condition is tested before sleeping, so a change made just before the call is not
    // missed, and again at each wake. A result equal to seen means that the time ran out or the
    // waits were ended.
    m_changed.wait_for(lock, most, [&] { return m_changes != seen || m_waits_ended; });
    return m_changes;
}

// The flag is never cleared, so later calls to wait_for_change return at once as well.
void ClassStore::end_waits()
{
    {
        std::lock_guard lock(m_change_mutex);
        m_waits_ended = true;
    }
    m_changed.notify_all();
}

} // namespace drills
