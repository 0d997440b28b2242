/*
 * Finds the per-user folders and wraps POSIX and stdio calls so that failures come back as false
 * or nullopt. The two folder paths are worked out on first use and then kept, so OverrideDirs
 * belongs before the first read or write that should use the new place. Whole-file writes go
 * through a temporary file and a rename, while AppendLine adds to the file in place.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/platform/Log.h"

namespace engine {
namespace {
// Empty means not worked out yet, so overriding with an empty string brings back the environment's
// folder on the next call.
std::string g_DataDir, g_ConfigDir;

std::string FromXdg(const char* var, const char* fallback) {
    const char* xdg = std::getenv(var);
    std::string base;
    // An empty variable counts as unset. With HOME=/home/me and no XDG_DATA_HOME the data folder
    // is /home/me/.local/share/stagewalker.
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/" + fallback;
    }
    return base + "/stagewalker";
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // write may take fewer bytes than asked: if 4096 of 10000 are accepted, the loop goes on
        // with the other 5904. A signal before any byte is written gives EINTR, which is retried.
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

const std::string& Files::DataDir() {
    if (g_DataDir.empty()) g_DataDir = FromXdg("XDG_DATA_HOME", ".local/share");
    return g_DataDir;
}

const std::string& Files::ConfigDir() {
    if (g_ConfigDir.empty()) g_ConfigDir = FromXdg("XDG_CONFIG_HOME", ".config");
    return g_ConfigDir;
}

void Files::OverrideDirs(const std::string& dataDir, const std::string& configDir) {
    g_DataDir = dataDir;
    g_ConfigDir = configDir;
}

bool Files::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool Files::EnsureDir(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec || std::filesystem::is_directory(path);
}

// An empty file gives an empty vector and a missing one nullopt. An error midway also gives
// nullopt, so callers don't get a cut-off file as if it were whole.
std::optional<std::vector<uint8_t>> Files::ReadBytes(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> out;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return out;
}

std::optional<std::string> Files::ReadText(const std::string& path) {
    auto bytes = ReadBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool Files::WriteAtomic(const std::string& path, const void* data, size_t size) {
    std::filesystem::path target(path);
    if (target.has_parent_path()) EnsureDir(target.parent_path().string());
    // Rename replaces a file atomically only within one file system, hence the same folder. The
    // process id keeps two running copies from writing the same temporary file.
    std::string temp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Files - cannot write {0}: {1}", temp, std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = WriteAll(fd, data, size) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Error("Files - cannot write {0}: {1}", path, std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool Files::AppendLine(const std::string& path, const std::string& line) {
    std::filesystem::path target(path);
    if (target.has_parent_path()) EnsureDir(target.parent_path().string());
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return false;
    bool ok = std::fputs(line.c_str(), f) >= 0 && std::fputc('\n', f) != EOF;
    // fclose writes out what stdio still buffers, so a full disk may show only here. It stands
    // first so that the file is closed even after a failed write.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

// An existing file at the new name is replaced without an error, so callers that must keep it
// check first.
bool Files::Rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }
bool Files::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace engine
