// up-to-date STAMP: whether a build made when STAMP was written is still current. STAMP lists
// the paths of every file and folder of the tree, each ended by a NUL, and its modification
// time is when that build began. Status 0 when every listed path still exists and none was
// modified since (a file added, removed or renamed modifies its folder); 1 otherwise, or when
// STAMP cannot be read or lists nothing. It is one small process, so that `./drill run` starts a drill at
// once.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool modified_since(const struct stat& path, const struct stat& stamp)
{
    // Not older than the stamp: timestamps are coarser than the clock, and a needless build
    // costs less than a missed one.
    if (path.st_mtim.tv_sec != stamp.st_mtim.tv_sec) return path.st_mtim.tv_sec > stamp.st_mtim.tv_sec;
    return path.st_mtim.tv_nsec >= stamp.st_mtim.tv_nsec;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: up-to-date STAMP\n", stderr);
        return 2;
    }
    std::FILE* list = std::fopen(argv[1], "r");
    struct stat stamp;
    if (!list || fstat(fileno(list), &stamp) != 0) return 1;
    char* path = nullptr;
    std::size_t capacity = 0;
    bool current = true;
    std::size_t paths = 0;
    ssize_t length;
    while (current && (length = getdelim(&path, &capacity, '\0', list)) > 0) {
        struct stat found;
        current = path[length - 1] == '\0' && stat(path, &found) == 0 && !modified_since(found, stamp);
        paths++;
    }
    // A list that names nothing (an empty stamp, as earlier builds left them) tells nothing.
    current = current && paths > 0 && !std::ferror(list);
    std::free(path);
    std::fclose(list);
    return current ? 0 : 1;
}
