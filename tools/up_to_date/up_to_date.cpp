// Whether a build made when STAMP was written is still current. STAMP lists the paths of every
// file and folder of the tree, each ended by a NUL, and its modification time is when that
// build began; the build is current when every listed path still exists and none was
// modified since (a file added, removed or renamed modifies its folder).
//   up-to-date STAMP                 status 0 when current; 1 when not, or STAMP cannot be
//                                    read or lists nothing
//   up-to-date STAMP N COMMAND...    runs the first N words of COMMAND when current, the rest
//                                    when not (with UP_TO_DATE_STALE=1 in its environment),
//                                    in this process (exec)
// The second form lets `./drill run` start a drill with no process in between.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool modified_since(const struct stat& path, const struct stat& stamp)
{
    // Not older than the stamp: timestamps are coarser than the clock, and a needless build
    // costs less than a missed one.
    if (path.st_mtim.tv_sec != stamp.st_mtim.tv_sec) return path.st_mtim.tv_sec > stamp.st_mtim.tv_sec;
    return path.st_mtim.tv_nsec >= stamp.st_mtim.tv_nsec;
}

bool current(const char* stamp_path)
{
    std::FILE* list = std::fopen(stamp_path, "r");
    struct stat stamp;
    if (!list || fstat(fileno(list), &stamp) != 0) {
        if (list) std::fclose(list);
        return false;
    }
    char* path = nullptr;
    std::size_t capacity = 0;
    bool unchanged = true;
    std::size_t paths = 0;
    ssize_t length;
    while (unchanged && (length = getdelim(&path, &capacity, '\0', list)) > 0) {
        struct stat found;
        unchanged = path[length - 1] == '\0' && stat(path, &found) == 0 && !modified_since(found, stamp);
        paths++;
    }
    // A list that names nothing (an empty stamp, as earlier builds left them) tells nothing.
    unchanged = unchanged && paths > 0 && !std::ferror(list);
    std::free(path);
    std::fclose(list);
    return unchanged;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2) return current(argv[1]) ? 0 : 1;
    char* end = nullptr;
    long words = argc > 3 ? std::strtol(argv[2], &end, 10) : 0;
    if (argc < 4 || *end != '\0' || words < 1 || words >= argc - 3) {
        std::fputs("usage: up-to-date STAMP [N COMMAND...]\n", stderr);
        return 2;
    }
    char** command = argv + 3;
    if (current(argv[1])) {
        command[words] = nullptr; // the current command ends where the other begins
    } else {
        command += words;
        setenv("UP_TO_DATE_STALE", "1", 1);
    }
    execv(command[0], command);
    std::fprintf(stderr, "up-to-date: cannot run %s: %s\n", command[0], std::strerror(errno));
    return 127;
}
