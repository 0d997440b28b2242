#pragma once
// Opening a web address in the player's browser (terms of service, privacy policy). Only
// well-formed http(s) addresses pass: the game opens addresses it configures itself, and the
// check makes sure nothing else (other schemes, file paths, options, control characters) can
// reach the opener. On the desktop `DesktopBrowser` runs `xdg-open <address>` through
// posix_spawn with an argument vector: no shell, nothing interpolated. Finished openers are
// reaped without waiting (waitpid WNOHANG) on the next `Open` and once a frame from the
// services' input system (`Browser::Poll`), so none lingers and no thread is started; one
// still open at exit never holds the game. Game code calls `Browser::OpenURL`; tests install a
// `FakeBrowser` with `Browser::Set`.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {

class IBrowser {
public:
    virtual ~IBrowser() = default;
    // Hands an already checked address to the platform; false when that failed at once.
    virtual bool Open(const std::string& url) = 0;
    // Called once a frame: collects whatever the platform left behind (finished openers).
    virtual void Poll() {}
};

class DesktopBrowser : public IBrowser {
public:
    // `program` is looked up on the PATH unless it holds a '/'. With `onlyWithWindow` nothing
    // is started while the game has no window (headless runs and tests only log the address).
    explicit DesktopBrowser(std::string program = "xdg-open", bool onlyWithWindow = true)
        : m_Program(std::move(program)), m_OnlyWithWindow(onlyWithWindow) {}
    bool Open(const std::string& url) override;
    // Reaps the openers that have exited, without waiting for the others.
    void Poll() override;
    // Openers started and not reaped yet.
    const std::vector<pid_t>& Children() const { return m_Children; }
    // Waits until every opener started so far has exited (tests and tools only: it blocks).
    void WaitForChildren();

private:
    std::string m_Program;
    bool m_OnlyWithWindow;
    std::vector<pid_t> m_Children;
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
    // Once a frame (the services' input system): lets the current browser reap finished openers.
    static void Poll();
    static void Set(std::shared_ptr<IBrowser> browser);  // none: the desktop browser again
};

}  // namespace engine
