/*
 * Keeps a process-wide table of boxed values by text key; reads return copies, so changing a
 * result leaves the stored value alone.
 */
#include "foundation/StaticParams.h"

// Built on first use, so code running during static initialization can already store values.
StaticParams::Table& StaticParams::KeyByValue() {
    static Table keyByValue;
    return keyByValue;
}

void StaticParams::SetValue(std::string_view key, BoxedValue value) {
    Table& table = KeyByValue();
    // Searching by view creates a string only for a new key.
    if (auto it = table.find(key); it != table.end()) it->second = std::move(value);
    else table.emplace(std::string(key), std::move(value));
}

BoxedValue StaticParams::GetValue(std::string_view key, BoxedValue defaultValue) {
    const Table& table = KeyByValue();
    auto it = table.find(key);
    return it == table.end() ? defaultValue : it->second;
}

void StaticParams::DeleteValue(std::string_view key) {
    Table& table = KeyByValue();
    if (auto it = table.find(key); it != table.end()) table.erase(it);
}

bool StaticParams::HasValue(std::string_view key) {
    const Table& table = KeyByValue();
    return table.find(key) != table.end();
}

void StaticParams::ClearForTests() { KeyByValue().clear(); }
