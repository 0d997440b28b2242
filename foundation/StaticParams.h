#pragma once
// Values one scene leaves for the next ("majorStage", "legendMode", ...). A static table that
// lives as long as the process, so it survives every scene change; nothing in it is saved.
#include <string>
#include <string_view>
#include <unordered_map>

#include "foundation/BoxedValue.h"

class StaticParams {
public:
    // Stores `value` under `key`, replacing what was there.
    static void SetValue(std::string_view key, BoxedValue value);
    // The value under `key`, or `defaultValue` when there is none. The caller reads it back as
    // the key's type (`GetValue("majorStage", 0).AsInt()`); another type throws BoxedCastError.
    static BoxedValue GetValue(std::string_view key, BoxedValue defaultValue = {});
    // Removes `key` if present.
    static void DeleteValue(std::string_view key);
    static bool HasValue(std::string_view key);

    // Empties the table (tests only).
    static void ClearForTests();

private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Table = std::unordered_map<std::string, BoxedValue, StringHash, std::equal_to<>>;
    static Table& KeyByValue();
};
