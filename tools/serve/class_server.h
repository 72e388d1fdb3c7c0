// The class's results server over HTTP (cpp-httplib): the web folder for everyone, a record
// appended by anyone whose record passes the checks, and the class's records read, exported
// or cleared only with the teacher's token (Authorization: Bearer). Every answer carries
// X-Drill-Serve: 1, by which a page (a HEAD of its own address) knows where it is.
//   GET  /class/hello          {"server":"drill-serve"}: how a page knows it is served by it
//   POST /class/records        one record, as a form (class_record.h's fields); 200 with
//                              {"stored":"added"} or {"stored":"duplicate"}, 400 with one line
//                              why, 503 when the disk is full
//   GET  /teacher              the teacher's page (the web folder's teacher.html)
//   GET  /class/results.csv    the class's records as one results file            (token)
//   GET  /class/changes?after=N  {"changes":N,"records":COUNT} once there are changes past N,
//                              or after some 25 seconds without                   (token)
//   POST /class/clear          removes every record                               (token)
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "tools/serve/class_store.h"
#include "tools/serve/rate_limit.h"

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace drills {

struct ServerSettings {
    std::string web_dir;    // what is served; nothing outside it
    std::string token;      // the teacher's
    double burst = 200;     // requests an address may make at once (a class behind one router shares one)
    double per_second = 50; // and, on average, later
    std::size_t largest_body = 16 * 1024;
    std::chrono::milliseconds longest_wait{25000}; // of /class/changes
    int threads = 400;                             // connections served at once (a thread each)
};

class ClassServer {
  public:
    ClassServer(ClassStore& store, ServerSettings settings);
    ~ClassServer();
    ClassServer(const ClassServer&) = delete;
    ClassServer& operator=(const ClassServer&) = delete;

    // Binds to the address and port (0: any free port); the port bound, or -1 when it cannot.
    int bind(const std::string& address, int port);
    // Serves until stop(); false when it could not.
    bool run();
    void stop();

  private:
    void add_routes();
    bool teacher(const httplib::Request& request,
                 httplib::Response& response) const; // the token, or a 401 answered

    ClassStore& m_store;
    ServerSettings m_settings;
    RateLimit m_rate_limit;
    std::atomic<int> m_waiting{0};
    std::unique_ptr<httplib::Server> m_server;
};

} // namespace drills
