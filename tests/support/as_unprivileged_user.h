#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace ampdesk::test {

// Permission bits do not stop root, and the tests run as root on CI. Cases
// about a folder or file the user may not write run their body through this:
// as an ordinary user the body runs here; as root it runs in a child process
// as the user nobody, after the folder it works in (and everything in it) has
// been handed to that user. The child's failures are printed as usual and
// fail the test through its exit status.
//
// Skips the test only where root cannot become another user.
inline void asUnprivilegedUser(const std::string& folder, const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    constexpr uid_t kNobody = 65534;
    constexpr int kCannotDrop = 77;
    namespace fs = std::filesystem;
    std::error_code ec;
    auto handTo = [&](uid_t user) {
        if (::chown(folder.c_str(), user, user) != 0) return false;
        for (auto it = fs::recursive_directory_iterator(folder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (::lchown(it->path().c_str(), user, user) != 0) return false;
        return !ec;
    };
    ASSERT_TRUE(handTo(kNobody)) << "cannot hand " << folder << " to nobody";

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 ||
            ::geteuid() == 0)
            ::_exit(kCannotDrop);
        body();
        std::fflush(nullptr);
        ::_exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Back to root, whatever the body left, so the fixture can clean up.
    ::chmod(folder.c_str(), 0700);
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0700);
    handTo(0);
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged part ended by a signal";
    if (WEXITSTATUS(status) == kCannotDrop) GTEST_SKIP() << "root cannot become another user here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged part failed (see above)";
}

}  // namespace ampdesk::test
