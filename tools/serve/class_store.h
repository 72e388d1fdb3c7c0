// The class's records in one SQLite database (WAL, the schema's version in user_version):
// opened only when it passes PRAGMA integrity_check, never made anew over a file that is
// there. A record is stored once however often it is sent (by its id), and add() returns
// only once the record is committed to disk; records added at the same moment by several
// requests share one commit.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tools/serve/class_record.h"

struct sqlite3;

namespace drills {

// A database that cannot be used: damaged, of a newer schema, or not to be opened; what() is
// one line naming the file and why.
struct ClassStoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Stored {
    added,     // committed to disk now
    duplicate, // a record with its id was stored before; nothing changed
    full,      // the disk (or the database's size limit) is full: not stored
    failed,    // the database refused it otherwise: not stored
};

class ClassStore {
  public:
    static constexpr int schema_version = 1;

    // Opens path, making a new database only where no file is. max_pages limits the
    // database's size (SQLite's max_page_count; 0 for no limit beyond the disk's).
    explicit ClassStore(std::string path, std::int64_t max_pages = 0);
    ~ClassStore();
    ClassStore(const ClassStore&) = delete;
    ClassStore& operator=(const ClassStore&) = delete;

    Stored add(const ClassRecord& record);
    // Every record, in the order they arrived.
    std::vector<ClassRecord> records();
    std::int64_t count();
    // Removes every record; false when the database refused.
    bool clear();
    // Counts every change (a record added, the class cleared), from a number no earlier
    // opening of the store reached.
    std::uint64_t changes() const;
    // Waits until changes() differs from seen, the time is up or end_waits() was called;
    // returns changes().
    std::uint64_t wait_for_change(std::uint64_t seen, std::chrono::milliseconds most);
    void end_waits(); // for a server that stops: no wait for a change holds it up

  private:
    struct Pending {
        const ClassRecord* record;
        Stored outcome = Stored::failed;
        bool done = false;
    };
    void write_loop(); // the one writer: takes what is queued, commits it in one transaction
    void commit_batch(std::vector<Pending*>& batch);

    std::string m_path;
    sqlite3* m_db = nullptr;
    std::mutex m_db_mutex; // the connection, between the writer and the readers

    std::mutex m_queue_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_written;
    std::deque<Pending*> m_queue;
    bool m_stopping = false;

    mutable std::mutex m_change_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_changes = 0;
    bool m_waits_ended = false;

    std::thread m_writer;
};

} // namespace drills
