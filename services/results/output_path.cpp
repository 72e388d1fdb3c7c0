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

std::filesystem::path written_path(const std::string& path)
{
    std::error_code error;
    std::filesystem::path at = std::filesystem::absolute(path, error);
    // Symbolic links the path ends in, a dangling one too (writing makes its target), are
    // followed by hand: weakly_canonical leaves a link to nothing as it is. As many as the
    // kernel follows.
    for (int links = 0; links < 40; ++links) {
        std::filesystem::path folder = std::filesystem::weakly_canonical(at.parent_path(), error);
        at = (error ? at.parent_path() : folder) / at.filename();
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, error))) break;
        std::filesystem::path target = std::filesystem::read_symlink(at, error);
        if (error) break;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return std::filesystem::weakly_canonical(at, error).lexically_normal();
}

bool same_file(const std::string& a, const std::string& b)
{
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error)) return true;
    return written_path(a) == written_path(b);
}

} // namespace drills
