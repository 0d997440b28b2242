/*
 * Checks which addresses the browser service lets through and how the desktop opener runs its
 * program. The static calls go to whatever Browser::Set installed, so the fixture installs a fake
 * that records the addresses reaching it. The process tests build a DesktopBrowser directly
 * instead and point it at small shell scripts in the test's folder. What a script leaves behind,
 * or the child process itself, is then examined after WaitForChildren or Poll.
 */
#include "engine/services/Browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TestSupport.h"

using engine::Browser;

namespace {

class BrowserTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fake = std::make_shared<engine::FakeBrowser>();
        Browser::Set(fake);
    }
    void TearDown() override {
        // Browser::Set is static, so the fake would stay installed for later tests without this.
        Browser::Set(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::FakeBrowser> fake;
};

}  // namespace

TEST_F(BrowserTest, WebAddressesPassOthersAreRefused) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.com/terms", true},
        {"http://example.com", true},
        {"HTTPS://Example.COM/privacy?lang=ko&v=2#top", true},
        {"https://sub.example.co.kr:8443/a/b%20c;x=(1)", true},
        {"https://[2001:db8::1]/policy", true},
        {"", false},
        {"example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@example.com/", false},
        {"https://example.com@evil.example/", false},
        {"https://exa mple.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--option", false},
        {"https://example.com/%zz", false},
        {"https://example.com/%4", false},
        {"https://-bad.example/", false},
        {"https://a..b/", false},
        {"https://example.com:/", false},
        {"https://example.com:123456/", false},
        {"https://example.com/\xed\x95\x9c", false},  // raw UTF-8 must be percent-escaped
        {"https://example.com\\@evil/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Browser::IsAllowedUrl(c.url), c.allowed) << c.url;
    // The prefix has 20 characters, so this address is 20 over kMaxUrlLength. Its characters are
    // all legal, which leaves the length as the reason to refuse it.
    EXPECT_FALSE(Browser::IsAllowedUrl("https://example.com/" + std::string(Browser::kMaxUrlLength, 'a')));
}

TEST_F(BrowserTest, OpenUrlHandsCheckedAddressesToTheBrowserAndRefusesTheRest) {
    EXPECT_TRUE(Browser::OpenURL("https://example.com/terms"));
    EXPECT_FALSE(Browser::OpenURL("file:///home"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "refused to open \"file:///home\""));
    ASSERT_EQ(fake->opened.size(), 1u) << "a refused address never reaches the browser";
    EXPECT_EQ(fake->opened[0], "https://example.com/terms");
    // With the fake now answering false, an allowed address still gives false: OpenURL passes the
    // browser's own result back.
    fake->answer = false;
    EXPECT_FALSE(Browser::OpenURL("https://example.com/privacy"));
}

// The desktop opener runs a program with the address as one argument, no shell in between:
// characters a shell would act on arrive as they were.
TEST_F(BrowserTest, DesktopBrowserPassesTheAddressAsOneArgument) {
    std::string out = dir->File("args.txt");
    std::string script = dir->File("fake-open");
    {
        std::ofstream s(script);
        // Each argument is printed on a line of its own, so an address split in two would show up
        // as two lines.
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out << "'\n";
    }
    ::chmod(script.c_str(), 0755);
    engine::DesktopBrowser browser(script, /*onlyWithWindow*/ false);
    const std::string url = "https://example.com/a?b=1&c=$(touch%20x);d='e'";
    ASSERT_TRUE(Browser::IsAllowedUrl(url));
    ASSERT_TRUE(browser.Open(url));
    // The output is complete once the script has exited, so the file is read after this wait.
    browser.WaitForChildren();
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), url + "\n");
}

TEST_F(BrowserTest, AMissingOpenerIsALoggedError) {
    engine::DesktopBrowser browser(dir->File("no-such-program"), false);
    EXPECT_FALSE(browser.Open("https://example.com"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "could not be started"));
}

TEST_F(BrowserTest, WithoutAWindowTheDesktopBrowserOnlyLogs) {
    std::string marker = dir->File("started");
    std::string script = dir->File("fake-open");
    std::ofstream(script) << "#!/bin/sh\ntouch '" << marker << "'\n";
    ::chmod(script.c_str(), 0755);
    engine::DesktopBrowser browser(script);
    EXPECT_FALSE(browser.Open("https://example.com/terms"));
    // If a child had been started, this wait gives it time to create the marker, so its absence
    // below is not just a race.
    browser.WaitForChildren();
    EXPECT_FALSE(std::filesystem::exists(marker)) << "headless runs and tests never start a browser";
    EXPECT_TRUE(log->Contains("no window, not opening https://example.com/terms"));
}

namespace {
// Linux lists one entry per thread of the process in this folder.
int ThreadCount() {
    int n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}
}  // namespace

// The opener is reaped on the main thread without waiting: no thread is started for it, a
// running one is left alone, and one that has exited is collected by the next poll (the
// services' input system polls once a frame).
TEST_F(BrowserTest, FinishedOpenersAreReapedByPollingWithoutAThread) {
    std::string fifo = dir->File("go");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string script = dir->File("fake-open");
    // Opening a fifo for reading blocks until somebody opens it for writing, which keeps the
    // script running until the test writes its line.
    std::ofstream(script) << "#!/bin/sh\nread line < '" << fifo << "'\n";
    ::chmod(script.c_str(), 0755);
    engine::DesktopBrowser browser(script, false);
    const int threads = ThreadCount();
    ASSERT_TRUE(browser.Open("https://example.com/terms"));
    EXPECT_EQ(ThreadCount(), threads) << "nothing starts a thread";
    ASSERT_EQ(browser.Children().size(), 1u);
    const pid_t pid = browser.Children()[0];
    browser.Poll();
    EXPECT_EQ(browser.Children().size(), 1u) << "an opener still running is not waited for";

    // Let it finish, and wait (leaving it unreaped) until it has.
    {
        std::ofstream(fifo) << "done\n";
    }
    siginfo_t info{};
    // WNOWAIT leaves the exited child waitable. Without it this call would collect the child
    // itself and Poll would have nothing left to reap.
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);
    browser.Poll();
    EXPECT_TRUE(browser.Children().empty());
    errno = 0;
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1) << "the exited opener was reaped";
    EXPECT_EQ(errno, ECHILD);
}
