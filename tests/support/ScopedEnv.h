#pragma once
// Environment variables a test changes, put back as they were when it ends (or at Restore).
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace testing_support {

class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() { Restore(); }

    // Sets `name` to `value`, or unsets it for nullptr; the first change keeps the old value.
    void Set(const std::string& name, const char* value) {
        if (!m_Saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            m_Saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        Put(name, value);
    }
    void Restore() {
        for (auto& [name, value] : m_Saved) Put(name, value ? value->c_str() : nullptr);
        m_Saved.clear();
    }

private:
    static void Put(const std::string& name, const char* value) {
        if (value) ::setenv(name.c_str(), value, 1);
        else ::unsetenv(name.c_str());
    }
    std::map<std::string, std::optional<std::string>> m_Saved;
};

}  // namespace testing_support
