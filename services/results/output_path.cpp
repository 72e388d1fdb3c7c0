// Path checks with POSIX calls: stat and access, nothing opened.
#include "services/results/output_path.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace drills {
namespace {

std::string system_error()
{
    return std::strerror(errno);
}

// Why a folder that exists cannot take new files; empty when it can.
std::string folder_write_problem(const std::filesystem::path& folder)
{
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return system_error();
    if (!S_ISDIR(status.st_mode)) return std::strerror(ENOTDIR);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return system_error();
    return "";
}

} // namespace

std::string output_problem(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
        return ::access(path.c_str(), W_OK) == 0 ? "" : system_error();
    }
    if (errno != ENOENT || path.empty()) return system_error();
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return folder_write_problem(parent.empty() ? "." : parent);
}

std::string folder_problem(const std::string& path)
{
    struct stat status {};
    std::filesystem::path folder = path;
    while (::stat(folder.c_str(), &status) != 0) { // the nearest that exists holds the rest
        if (errno != ENOENT || folder.empty()) return system_error();
        std::filesystem::path parent = folder.parent_path();
        folder = parent.empty() || parent == folder ? std::filesystem::path(".") : parent;
    }
    return folder_write_problem(folder);
}

bool same_file(const std::string& a, const std::string& b)
{
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error)) return true;
    auto a_path = std::filesystem::weakly_canonical(std::filesystem::absolute(a, error), error);
    auto b_path = std::filesystem::weakly_canonical(std::filesystem::absolute(b, error), error);
    return a_path == b_path;
}

} // namespace drills
