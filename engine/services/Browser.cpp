/*
 * Checks web addresses and hands accepted ones to an external opener program. OpenURL validates
 * first and then calls the current IBrowser; DesktopBrowser spawns the opener and keeps its
 * process id until Poll or WaitForChildren has collected it. Poll has to be called regularly,
 * because an exited child stays in the process table until it is waited for.
 */
#include "engine/services/Browser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"

extern char** environ;

namespace engine {
namespace {

// Plain ASCII ranges keep the answer independent of the locale and work for negative char values.
bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Characters RFC 3986 allows after the authority: unreserved, reserved (minus '#' and '[]'
// which are handled apart), and '%' for escapes.
bool IsPathChar(char c) {
    if (IsAlnum(c)) return true;
    // strchr also finds the terminating zero, so a zero byte has to be ruled out first.
    return c != '\0' && std::strchr("-._~:/?@!$&'()*+,;=%#", c) != nullptr;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[i];
        // Only the input is folded, so `prefix` must be given in lower case.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// For log lines: an address that was refused may hold anything.
std::string Printable(const std::string& s) {
    std::string out;
    // Replaces control characters, so "a\nb" is logged as "a?b" and cannot break the log line. At
    // most 200 bytes are kept.
    for (char c : s.substr(0, 200)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (s.size() > 200) out += "...";
    return out;
}

}  // namespace

// Moves `pos` from left to right through scheme, host and port; each part must end exactly where
// the next may begin.
bool Browser::IsAllowedUrl(const std::string& url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    size_t pos;
    if (StartsWithNoCase(url, "https://")) pos = 8;
    else if (StartsWithNoCase(url, "http://")) pos = 7;
    else return false;

    // Host: a bracketed IPv6 address, or labels of letters, digits and '-' separated by dots.
    size_t hostStart = pos;
    if (pos < url.size() && url[pos] == '[') {
        size_t close = url.find(']', pos);
        if (close == std::string::npos || close == pos + 1) return false;
        for (size_t i = pos + 1; i < close; ++i)
            if (!IsHex(url[i]) && url[i] != ':' && url[i] != '.') return false;
        pos = close + 1;
    } else {
        size_t labelStart = pos;
        while (pos < url.size() && (IsAlnum(url[pos]) || url[pos] == '-' || url[pos] == '.')) {
            if (url[pos] == '.') {
                // In "a..b" the first dot sets labelStart to offset 2, where the second dot is
                // found, so the host is refused.
                if (pos == labelStart) return false;  // empty label
                labelStart = pos + 1;
            }
            ++pos;
        }
        if (pos == hostStart) return false;
        if (url[hostStart] == '-' || url[pos - 1] == '-') return false;
    }
    // Optional port.
    if (pos < url.size() && url[pos] == ':') {
        size_t digits = ++pos;
        while (pos < url.size() && url[pos] >= '0' && url[pos] <= '9') ++pos;
        // One to five digits are needed; a colon with nothing after it is refused.
        if (pos == digits || pos - digits > 5) return false;
    }
    // The rest starts a path, query or fragment; a user part ('@' before the path) is refused.
    if (pos < url.size() && url[pos] != '/' && url[pos] != '?' && url[pos] != '#') return false;
    for (size_t i = pos; i < url.size(); ++i) {
        char c = url[i];
        if (!IsPathChar(c)) return false;
        // An escape needs two hex digits after it: "%2F" passes, while "%4" at the end fails the
        // length test.
        if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2]))) return false;
    }
    return true;
}

// Does not check the address itself; OpenURL has done that. True means only that the opener was
// started, not that a page was shown.
bool DesktopBrowser::Open(const std::string& url) {
    if (m_OnlyWithWindow) {
        Engine* e = Engine::TryGet();
        if (!e || !e->GetGraphics() || !e->GetGraphics()->Window()) {
            Log::Info("Browser: no window, not opening {0}", url);
            return false;
        }
    }
    Poll();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener reads nothing from the game.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // argv takes pointers to writable characters, so both strings are copied into locals that live
    // through the spawn.
    std::string program = m_Program;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // A program with a '/' is taken as a path; otherwise posix_spawnp searches the PATH.
    int rc = program.find('/') != std::string::npos
                 ? posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ)
                 : posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number instead of setting errno.
    if (rc != 0) {
        Log::Error("Browser: {0} could not be started: {1}", m_Program, std::strerror(rc));
        return false;
    }
    m_Children.push_back(pid);
    return true;
}

void DesktopBrowser::Poll() {
    // A child is done once waitpid answers for it; ECHILD means it is no longer ours to wait for.
    auto done = [](pid_t pid) {
        int status = 0;
        pid_t r;
        while ((r = waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        // With WNOHANG a result of 0 means the child still runs, so it stays in the list.
        return r == pid || (r < 0 && errno == ECHILD);
    };
    m_Children.erase(std::remove_if(m_Children.begin(), m_Children.end(), done), m_Children.end());
}

void DesktopBrowser::WaitForChildren() {
    for (pid_t pid : m_Children) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // These ids have been waited for and the system may reuse them, so Poll must not ask for them
    // again.
    m_Children.clear();
}

namespace {
std::shared_ptr<IBrowser>& Current() {
    static std::shared_ptr<IBrowser> browser;
    // Refills an empty slot, which is how Set with a null pointer brings the desktop browser back.
    if (!browser) browser = std::make_shared<DesktopBrowser>();
    return browser;
}
}  // namespace

bool Browser::OpenURL(const std::string& url) {
    if (!IsAllowedUrl(url)) {
        Log::Error("Browser: refused to open \"{0}\": only http(s) web addresses are opened", Printable(url));
        return false;
    }
    // The address can be logged as it is, since the check admits no control characters.
    Log::Info("Browser: opening {0}", url);
    return Get().Open(url);
}

IBrowser& Browser::Get() { return *Current(); }
void Browser::Poll() { Current()->Poll(); }
void Browser::Set(std::shared_ptr<IBrowser> browser) { Current() = std::move(browser); }

}  // namespace engine
