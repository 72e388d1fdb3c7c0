// drill-serve: the class's results server. Serves the web folder to the class's network,
// keeps every graded record its pages send in the data folder's database, and prints the
// students' address (also as a QR code) and the teacher's page with its secret token.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "tools/serve/class_server.h"
#include "tools/serve/class_store.h"
#include "tools/serve/teacher_token.h"
#include "tools/serve/terminal_qr.h"

namespace {

using namespace drills;

// The macro must expand to a string literal, because the compiler joins it with the raw strings
// around it; the second of these opens with the parenthesis that ends the "(default: " of the
// text.
constexpr const char* usage =
    R"(usage: drill-serve [--port N] [--bind ADDRESS] [--data DIR] [--web DIR] [--new-token]
Serves the drills' web pages to the class and keeps the results they send.
  --port N          the port to listen on (default 8080; 0: any free one)
  --bind ADDRESS    the address to listen on (default: all of this machine's; 127.0.0.1 for this machine alone)
  --data DIR        where the class's database and the teacher's token are kept
                    (default: $XDG_DATA_HOME/electronics-drills/class, ~/.local/share/... without it)
  --web DIR         the web folder to serve (default: )" DRILLS_SERVE_WEB_DIR R"()
  --new-token       replace the teacher's token (the old teacher's address no longer opens the class)
)";

// An empty data means that no folder was named; parse_options() then fills it from the
// environment.
struct Options {
    int port = 8080;
    std::string bind = "0.0.0.0";
    std::string data;
    std::string web = DRILLS_SERVE_WEB_DIR;
    bool new_token = false;
};

// Status 2 stands for a start that failed; main() returns 1 when a server that was already running
// stops by itself.
[[noreturn]] void refuse(const std::string& line, int status = 2)
{
    std::cerr << "drill-serve: " << line << "\n";
    std::exit(status);
}

std::string default_data_dir()
{
    const char* data_home = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts: /srv/data gives /srv/data/electronics-drills/class, while an
    // unset, empty or relative one falls through to HOME.
    if (data_home && *data_home == '/') return std::string(data_home) + "/electronics-drills/class";
    const char* home = std::getenv("HOME");
    if (!home || !*home) refuse("no data folder: HOME is not set (--data DIR names one)");
    return std::string(home) + "/.local/share/electronics-drills/class";
}

Options parse_options(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        // Steps i past the value it returns, so that the loop does not take it for an option.
        // Whatever comes next is the value, even with dashes: "--port --web" hands "--web" to the
        // port check, which refuses it.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) refuse(arg + " needs a value (--help lists the options)");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            std::exit(0);
        } else if (arg == "--port") {
            std::string text = value();
            char* end = nullptr;
            long port = std::strtol(text.c_str(), &end, 10);
            // strtol() stops at the first character it cannot use, so "80x" leaves end on the x
            // and is refused. A number too large for a long comes back as the largest long and
            // fails the range check.
            if (text.empty() || *end || port < 0 || port > 65535)
                refuse("--port takes a port number from 1 to 65535 (0: any free one), not \"" + text + "\"");
            options.port = int(port);
        } else if (arg == "--bind") {
            options.bind = value();
            // Large enough for either family (16 bytes for IPv6, 4 for IPv4). The parsed bytes are
            // dropped: only the form of the text is checked here.
            in6_addr any{};
            if (inet_pton(AF_INET, options.bind.c_str(), &any) != 1 &&
                inet_pton(AF_INET6, options.bind.c_str(), &any) != 1)
                refuse("--bind takes an IP address of this machine (127.0.0.1, say), not \"" + options.bind +
                       "\"");
        } else if (arg == "--data") {
            options.data = value();
        } else if (arg == "--web") {
            options.web = value();
        } else if (arg == "--new-token") {
            options.new_token = true;
        } else {
            refuse("unknown option " + arg + " (--help lists the options)");
        }
    }
    // Done after the loop, so that a missing HOME matters only when no folder was named.
    if (options.data.empty()) options.data = default_data_dir();
    return options;
}

// The machine's address on the network the class reaches it by: the one its route to the
// outside leaves from (no packet is sent), else the first address of an interface that is up.
std::string network_address()
{
    int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe >= 0) {
        sockaddr_in outside{};
        outside.sin_family = AF_INET;
        outside.sin_port = htons(9);
        inet_pton(AF_INET, "192.0.2.1", &outside.sin_addr);
        sockaddr_in local{};
        socklen_t length = sizeof local;
        // Connecting a datagram socket makes the system choose a route and with it a local
        // address, which getsockname() can read only afterwards.
        bool found = ::connect(probe, reinterpret_cast<sockaddr*>(&outside), sizeof outside) == 0 &&
                     ::getsockname(probe, reinterpret_cast<sockaddr*>(&local), &length) == 0;
        ::close(probe);
        char text[INET_ADDRSTRLEN];
        if (found && local.sin_addr.s_addr != htonl(INADDR_ANY) &&
            inet_ntop(AF_INET, &local.sin_addr, text, sizeof text))
            return text;
    }
    ifaddrs* list = nullptr;
    // Kept when no interface qualifies, so that the caller still gets an address that is valid on
    // this machine.
    std::string address = "127.0.0.1";
    if (::getifaddrs(&list) == 0) {
        for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
            // An interface may come without an address, so the pointer is tested before the family
            // is read.
            if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
            if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
            char text[INET_ADDRSTRLEN];
            auto* ipv4 = reinterpret_cast<sockaddr_in*>(entry->ifa_addr);
            if (inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text)) {
                address = text;
                break;
            }
        }
        ::freeifaddrs(list);
    }
    return address;
}

// The address students type: the bound address, or for all of them the network's.
std::string students_address(const Options& options, int port)
{
    std::string host = options.bind;
    if (host == "0.0.0.0" || host == "::") host = network_address();
    // The colons of an IPv6 address would run into the one before the port, so a URL needs
    // brackets around it.
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return "http://" + host + ":" + std::to_string(port) + "/";
}

void make_data_dir(const std::string& dir)
{
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) refuse(dir + ": the data folder cannot be made (" + error.message() + ")");
    struct stat status {};
    if (::stat(dir.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        refuse(dir + ": the data folder is no folder");
}

} // namespace

int main(int argc, char** argv)
{
    Options options = parse_options(argc, argv);
    ::umask(077); // the database holds students' names, the token is the teacher's: the owner's alone
    // Checked before anything is written, so that a wrong --web leaves no new data folder behind.
    if (!std::filesystem::exists(options.web + "/index.html"))
        refuse(options.web + ": no web folder of the drills here (./drill web builds build/web)");
    // Folders made here fall under the umask above and get mode 0700; one that exists already
    // keeps its mode.
    make_data_dir(options.data);

    std::string token;
    try {
        token = teacher_token(options.data + "/teacher-token", options.new_token);
    } catch (const TeacherTokenError& error) {
        refuse(error.what());
    }
    // The signals that stop the server are taken by one thread; every other thread
    // (the store's writer among them) blocks them.
    sigset_t stopping;
    sigemptyset(&stopping);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stopping, signal);
    // A thread inherits the mask of the one that starts it, so the signals are blocked before the
    // store and the server exist. sigwait() below also needs them blocked, or they would end the
    // process.
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    // An optional lets the constructor run inside the try while the store lives on to the end of
    // main(). Declared before the server, it is destroyed after it.
    std::optional<ClassStore> store;
    const std::string database = options.data + "/class.sqlite";
    try {
        store.emplace(database);
    } catch (const ClassStoreError& error) {
        refuse(error.what());
    }

    ClassServer server(*store, {options.web, token});
    // The port returned, not the one asked for, goes into the addresses: with --port 0 the option
    // names none.
    int port = server.bind(options.bind, options.port);
    if (port < 0)
        refuse("cannot listen on " + options.bind + " port " + std::to_string(options.port) +
               " (another program may use it: --port N takes another)");

    std::string students = students_address(options, port);
    std::string teacher = students + "teacher";
    std::cout << "drill-serve: students open " << students << "\n";
    // The token goes to the terminal only, never to a log (a service's output is one).
    if (::isatty(STDOUT_FILENO))
        std::cout << "drill-serve: the teacher's page (keep this address to yourself): " << teacher
                  << "#token=" << token << "\n";
    else
        std::cout << "drill-serve: the teacher's page: " << teacher << "#token= followed by the token of "
                  << options.data << "/teacher-token (shown on a terminal only)\n";
    std::cout << terminal_qr(students);
    std::cout << "drill-serve: the class's results are kept in " << database << "; Ctrl+C stops the server"
              << std::endl;

    // An ordinary thread, not a signal handler, so stop() is not held to the few calls a handler
    // may make.
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopping, &signal);
        server.stop();
    });
    bool served = server.run();
    // Without a signal the stopper would still sit in sigwait() and join() would never return.
    // SIGTERM is blocked in this process, so sending it here does not kill the program but stays
    // pending until sigwait() takes it.
    if (!served) {
        std::cerr << "drill-serve: the server stopped serving\n";
        ::kill(::getpid(), SIGTERM); // lets the stopper end
    }
    stopper.join();
    std::cout << "drill-serve: stopped; " << store->count() << " records kept in " << database << std::endl;
    return served ? 0 : 1;
}
