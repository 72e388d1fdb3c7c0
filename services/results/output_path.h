// Checks of the paths a program writes to, made before it opens any of them: whether each can
// be written, and whether two name the same file. So a command that cannot run as asked
// leaves every file as it was.
#pragma once

#include <filesystem>
#include <string>

namespace drills {

// Why a file cannot be written at path (made, or emptied and written over), found without
// making or changing anything; empty when it can.
std::string output_problem(const std::string& path);

// The same for a folder that path names, or that can be made there with its parents.
std::string folder_problem(const std::string& path);

// Whether the two paths name one file: the same file that exists, or the same new path,
// through symbolic links (a dangling one names the file writing through it makes).
bool same_file(const std::string& a, const std::string& b);

// The file that writing to path writes: absolute, its symbolic links followed.
std::filesystem::path written_path(const std::string& path);

} // namespace drills
