// The server's routes, headers and limits.
#include "tools/serve/class_server.h"

#include <httplib.h>

#include <ctime>

#include "services/results/results.h"
#include "services/results/results_file.h"
#include "tools/serve/teacher_token.h"

namespace drills {
namespace {

// What the pages may do: their own scripts inline (and the drill's program, which evaluates
// the page's calls), nothing fetched from or sent to anywhere but this server.
constexpr const char* page_policy =
    "default-src 'self'; script-src 'self' 'unsafe-inline' 'unsafe-eval' 'wasm-unsafe-eval'; "
    "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; media-src 'self' data: blob:; "
    "connect-src 'self' data: blob:; font-src 'self' data:; worker-src 'self'; manifest-src 'self'; "
    "object-src 'none'; base-uri 'none'; form-action 'self'; frame-ancestors 'self'";
// The teacher's page: its own script and styles, and this server's answers.
constexpr const char* teacher_policy =
    "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
    "img-src data: blob:; connect-src 'self'; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'none'";

void answer_text(httplib::Response& response, int status, const std::string& line)
{
    response.status = status;
    response.set_content(line + "\n", "text/plain; charset=utf-8");
}

void answer_json(httplib::Response& response, const std::string& json)
{
    response.status = 200;
    response.set_content(json, "application/json");
}

// Teacher's answers are never kept by a browser or a proxy.
void private_answer(httplib::Response& response)
{
    response.set_header("Cache-Control", "no-store");
}

// The teacher's page has a stricter policy than the students' pages.
void teacher_page_policy(httplib::Response& response)
{
    // The response's headers are a multimap, and setting a name adds another entry. Without the
    // erase, the default page_policy would be sent beside this one and a browser would apply both.
    response.headers.erase("Content-Security-Policy");
    response.set_header("Content-Security-Policy", teacher_policy);
}

// The local time in a form fit for a file name, with no colons or spaces, such as 20300131-090503
// for five past nine and three seconds.
std::string stamp_now()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace

// Members are initialized in the order the class declares them, so m_settings must stay declared
// before m_rate_limit, which reads it. The routes come last because they need m_server, and their
// handlers keep this pointer.
ClassServer::ClassServer(ClassStore& store, ServerSettings settings)
    : m_store(store), m_settings(std::move(settings)), m_rate_limit(m_settings.burst, m_settings.per_second),
      m_server(std::make_unique<httplib::Server>())
{
    add_routes();
}

// Defined here and not in the header, because the header only forward declares httplib::Server and
// the unique_ptr needs the whole type to delete it.
ClassServer::~ClassServer() = default;

int ClassServer::bind(const std::string& address, int port)
{
    // Port 0 lets the system choose, and the port chosen comes back from the library. A named port
    // comes back as given, or as -1 when it cannot be bound.
    if (port == 0) return m_server->bind_to_any_port(address);
    return m_server->bind_to_port(address, port) ? port : -1;
}

// Needs a successful bind() first, and blocks the calling thread until stop() is called from
// another.
bool ClassServer::run()
{
    return m_server->listen_after_bind();
}

// The waits end before the server stops: a handler still inside wait_for_change would otherwise
// hold its thread, and with it the end of run(), for up to longest_wait.
void ClassServer::stop()
{
    m_store.end_waits(); // the teacher's pages waiting for a change are answered at once
    m_server->stop();
}

// The gate for each handler that reads or clears the class's records. When it returns false the
// 401 is already written, so the handler must return without touching the response. The no-store
// header is set either way, so a refusal is not cached.
bool ClassServer::teacher(const httplib::Request& request, httplib::Response& response) const
{
    private_answer(response);
    const std::string authorization = request.get_header_value("Authorization");
    constexpr std::string_view scheme = "Bearer ";
    // The size must be greater than the scheme's, so a header of "Bearer " with nothing after it
    // is refused before any comparison. The scheme's letters must match exactly.
    if (authorization.size() > scheme.size() && authorization.starts_with(scheme) &&
        same_token(std::string_view(authorization).substr(scheme.size()), m_settings.token))
        return true;
    response.set_header("WWW-Authenticate", "Bearer realm=\"class\"");
    answer_text(response, 401, "the teacher's token is needed (the teacher's page brings it)");
    return false;
}

void ClassServer::add_routes()
{
    httplib::Server& server = *m_server;
    const int threads = m_settings.threads;
    // The library takes ownership of the pool and deletes it. The thread count is also the limit
    // on connections served at once, since each holds a thread while it is open.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(std::size_t(threads)); };
    server.set_payload_max_length(m_settings.largest_body);
    // An answer is written in pieces: without this, a piece may wait for the client's delayed ACK.
    server.set_tcp_nodelay(true);
    // A browser keeps its connection between records: each holds a thread while it waits.
    server.set_keep_alive_timeout(5);
    server.set_keep_alive_max_count(1000);
    server.set_read_timeout(10);
    server.set_write_timeout(10);
    server.set_default_headers({{"X-Content-Type-Options", "nosniff"},
                                {"Content-Security-Policy", page_policy},
                                {"Referrer-Policy", "no-referrer"},
                                {"X-Drill-Serve", "1"}}); // how a page knows it is served by this server
    server.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
    server.set_file_extension_and_mimetype_mapping("html", "text/html; charset=utf-8");
    server.set_file_extension_and_mimetype_mapping("js", "text/javascript; charset=utf-8");
    server.set_file_extension_and_mimetype_mapping("csv", "text/csv; charset=utf-8");
    server.set_mount_point("/", m_settings.web_dir);

    // Runs before routing, so static files count against an address's allowance just as the class
    // routes do. Unhandled lets the request go on to its route or file; Handled ends it with the
    // 429.
    server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (m_rate_limit.allow(request.remote_addr)) return httplib::Server::HandlerResponse::Unhandled;
        response.set_header("Retry-After", "1");
        answer_text(response, 429, "too many requests from this address: try again in a moment");
        return httplib::Server::HandlerResponse::Handled;
    });
    // Called for files served from the mount point, which is how teacher.html can be reached by
    // its own name. It then gets the same headers as the /teacher route gives it.
    server.set_file_request_handler([](const httplib::Request& request, httplib::Response& response) {
        if (request.path == "/teacher.html") {
            private_answer(response);
            teacher_page_policy(response);
        }
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // The library also calls this for error answers a handler wrote itself, such as the 400
        // with its reason. A body already there is kept, and only bare errors get a line.
        if (!response.body.empty()) return;
        const char* line = response.status == 404   ? "nothing is here"
                           : response.status == 413 ? "the request is too large"
                           : response.status == 400 ? "the request is not one this server takes"
                                                    : "the request was not served";
        answer_text(response, response.status, line);
    });
    // The exception is not passed on to the client, which gets one fixed line whatever was thrown.
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            answer_text(response, 500, "the server failed to answer this request");
        });

    server.Get("/class/hello", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "no-store");
        answer_json(response, "{\"server\":\"drill-serve\"}");
    });

    server.Post("/class/records", [this](const httplib::Request& request, httplib::Response& response) {
        response.set_header("Cache-Control", "no-store");
        // Only the start is compared, since a browser may add a charset after the type.
        if (!request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
            return answer_text(response, 415,
                               "a record is sent as a form (application/x-www-form-urlencoded)");
        httplib::Params fields;
        // The fields are read from the body alone, so names in the address's query are not mixed
        // into the record.
        httplib::detail::parse_query_text(request.body, fields);
        std::string why;
        std::optional<ClassRecord> record = parse_class_record(fields, why);
        if (!record) return answer_text(response, 400, "the record is refused: " + why);
        // add() returns only once the record's batch is committed or has failed, so the page is
        // never told "added" too early. A duplicate is also answered with 200: a page that lost
        // the first answer can send the same id again and stop there.
        switch (m_store.add(*record)) {
        case Stored::added: return answer_json(response, "{\"stored\":\"added\"}");
        case Stored::duplicate: return answer_json(response, "{\"stored\":\"duplicate\"}");
        case Stored::full:
            response.set_header("Retry-After", "60");
            return answer_text(response, 503, "the server's disk is full: the record is not stored");
        case Stored::failed:
            response.set_header("Retry-After", "10");
            return answer_text(response, 503, "the server's database did not take the record");
        }
    });

    server.Get("/teacher", [this](const httplib::Request&, httplib::Response& response) {
        private_answer(response);
        teacher_page_policy(response);
        std::string page;
        // Read anew for each request, so a changed teacher.html is served without a restart. The
        // page itself needs no token; the requests for records do.
        httplib::detail::read_file(m_settings.web_dir + "/teacher.html", page);
        if (page.empty())
            return answer_text(response, 404, "the teacher's page is missing from the web folder");
        response.set_content(page, "text/html; charset=utf-8");
    });

    server.Get("/class/results.csv", [this](const httplib::Request& request, httplib::Response& response) {
        if (!teacher(request, response)) return;
        // The byte order mark comes before the header row, so that spreadsheet programs read the
        // file as UTF-8.
        std::string csv(utf8_byte_order_mark);
        csv += results_csv_header();
        for (const ClassRecord& record : m_store.records()) csv += class_record_csv_row(record);
        response.set_header("Content-Disposition",
                            "attachment; filename=\"class-results-" + stamp_now() + ".csv\"");
        response.set_content(csv, "text/csv; charset=utf-8");
    });

    server.Get("/class/changes", [this](const httplib::Request& request, httplib::Response& response) {
        if (!teacher(request, response)) return;
        std::uint64_t seen = 0;
        try {
            // A missing or unreadable number makes std::stoull throw, and seen becomes the largest
            // value, which no real count reaches. The comparison below then fails and the answer
            // goes out without a wait.
            seen = std::stoull(request.get_param_value("after"));
        } catch (const std::exception&) {
            seen = ~std::uint64_t(0); // none given: answer at once
        }
        // Only a few waiting pages hold a connection each; more are answered at once.
        std::uint64_t now = m_store.changes();
        // Any difference is answered at once, not just a larger count. With after=5 and a count of
        // 7 there is no wait; only after=7 waits.
        if (now == seen) {
            // fetch_add gives the number waiting before this one, so the values 0 to 7 may wait
            // and a ninth request sees 8 and does not. The subtraction follows in both cases,
            // because the addition was made in both.
            if (m_waiting.fetch_add(1) < 8) now = m_store.wait_for_change(seen, m_settings.longest_wait);
            m_waiting.fetch_sub(1);
        }
        // The records are counted after the change number is read. A record stored between the two
        // is already in the count, and the page's next request, with the older number, is answered
        // at once.
        answer_json(response, "{\"changes\":" + std::to_string(now) +
                                  ",\"records\":" + std::to_string(m_store.count()) + "}");
    });

    server.Post("/class/clear", [this](const httplib::Request& request, httplib::Response& response) {
        if (!teacher(request, response)) return;
        if (!m_store.clear())
            return answer_text(response, 503, "the server's database did not clear the class");
        answer_json(response, "{\"records\":0}");
    });
}

} // namespace drills
