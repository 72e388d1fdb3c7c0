// The teacher's token: random, kept for the owner alone, renewed on demand, compared whole.
#include "tools/serve/teacher_token.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/serve/serve_fixture.h"

namespace drills {
namespace {

// Checks teacher_token() against real files in a temporary folder, and same_token() on plain
// strings. The file is what carries the token from one call to the next: false keeps a token that
// is there, true replaces it.
TEST(TeacherToken, MadeOnceForTheOwnerAloneAndRenewedOnDemand)
{
    TemporaryFolder folder;
    const std::string path = folder.file("teacher-token");
    std::string token = teacher_token(path, false);
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(teacher_token(path, false), token);
    std::string renewed = teacher_token(path, true);
    EXPECT_NE(renewed, token);
    EXPECT_EQ(teacher_token(path, false), renewed);
    EXPECT_NE(teacher_token(folder.file("another"), false), renewed); // random, not derived
}

TEST(TeacherToken, AFileOthersCanReadOrThatHoldsNoTokenIsRefused)
{
    TemporaryFolder folder;
    const std::string path = folder.file("teacher-token");
    teacher_token(path, false);
    ::chmod(path.c_str(), 0644);
    // Mode 0644 lets group and others read the file, which is enough for a refusal though the
    // token in it is well formed.
    EXPECT_THROW(teacher_token(path, false), TeacherTokenError);
    EXPECT_NO_THROW(teacher_token(path, true)); // --new-token mends it
    struct stat status {};
    ::stat(path.c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // Writing to an existing file keeps its mode, and the chmod sets 0600 again, so the refusal
    // that follows is due to the content alone.
    std::ofstream(path) << "password\n";
    ::chmod(path.c_str(), 0600);
    EXPECT_THROW(teacher_token(path, false), TeacherTokenError);
}

TEST(TeacherToken, SameTokenOnlyForTheWholeToken)
{
    const std::string token(64, 'a');
    EXPECT_TRUE(same_token(token, token));
    // The near misses are a prefix, an extension, nothing at all, and a difference in the last
    // character only.
    EXPECT_FALSE(same_token(token.substr(0, 63), token));
    EXPECT_FALSE(same_token(token + "a", token));
    EXPECT_FALSE(same_token("", token));
    EXPECT_FALSE(same_token(std::string(63, 'a') + "b", token));
}

} // namespace
} // namespace drills
