#pragma once
// Opening a web address in the player's browser (terms of service, privacy policy). Only
// well-formed http(s) addresses pass: the game opens addresses it configures itself, and the
// check makes sure nothing else (other schemes, file paths, options, control characters) can
// reach the opener. On the desktop `DesktopBrowser` runs `xdg-open <address>` through
// posix_spawn with an argument vector: no shell, nothing interpolated; the child is reaped by
// a waiting thread so it never lingers (and never holds the game's exit). Game code calls `Browser::OpenURL`; tests install a
// `FakeBrowser` with `Browser::Set`.
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class IBrowser {
public:
    virtual ~IBrowser() = default;
    // Hands an already checked address to the platform; false when that failed at once.
    virtual bool Open(const std::string& url) = 0;
};

class DesktopBrowser : public IBrowser {
public:
    // `program` is looked up on the PATH unless it holds a '/'. With `onlyWithWindow` nothing
    // is started while the game has no window (headless runs and tests only log the address).
    explicit DesktopBrowser(std::string program = "xdg-open", bool onlyWithWindow = true)
        : m_Program(std::move(program)), m_OnlyWithWindow(onlyWithWindow) {}
    ~DesktopBrowser() override;
    bool Open(const std::string& url) override;
    // Waits until every opener started so far has exited (tests and tools).
    void WaitForChildren();

private:
    std::string m_Program;
    bool m_OnlyWithWindow;
    std::mutex m_Mutex;
    std::vector<std::thread> m_Waiters;
};

class FakeBrowser : public IBrowser {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return answer;
    }
    std::vector<std::string> opened;
    bool answer = true;
};

class Browser {
public:
    static constexpr size_t kMaxUrlLength = 2048;
    // "http://" or "https://" (scheme in any case), a host of letters, digits, '-', '.' (or a
    // bracketed IPv6 address) with an optional port, then only the characters an address may
    // hold (RFC 3986, percent escapes well-formed); no user part, spaces or control characters.
    static bool IsAllowedUrl(const std::string& url);
    // Opens a checked address; a refused one is a logged error and opens nothing.
    static bool OpenURL(const std::string& url);
    static IBrowser& Get();
    static void Set(std::shared_ptr<IBrowser> browser);  // none: the desktop browser again
};

}  // namespace engine
