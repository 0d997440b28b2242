#pragma once
// One dynamically typed value: the payload of a bus event and the value of a scene parameter.
// Each event key or parameter fixes the type it carries; the reader asks for that type back.
// Asking for another type than the one stored is the reader's mistake and throws
// `BoxedCastError` (nothing is converted behind the caller's back: an int is not a float, a
// bool is not an int, an enum member is not its number).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>

#include "engine/core/Object.h"

class BoxedCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An enumeration member with the identity of its enumeration, so a member of one enum is never
// read as a member of another.
struct BoxedEnum {
    const std::type_info* type = nullptr;
    int64_t value = 0;
    friend bool operator==(const BoxedEnum& a, const BoxedEnum& b) {
        return a.value == b.value && a.type && b.type && *a.type == *b.type;
    }
};

class BoxedValue {
public:
    enum class Kind : uint8_t { None, Int, Bool, Float, Text, IntPair, Enum, Object };

    BoxedValue() = default;
    BoxedValue(std::nullptr_t) {}
    BoxedValue(int v) : m_Value(v) {}
    BoxedValue(bool v) : m_Value(v) {}
    BoxedValue(float v) : m_Value(v) {}
    // Doubles and wide integers are not carried: say which type is meant (1.5f, int(n)).
    BoxedValue(double) = delete;
    BoxedValue(long) = delete;
    BoxedValue(long long) = delete;
    BoxedValue(unsigned long) = delete;
    BoxedValue(unsigned long long) = delete;
    BoxedValue(const char* text) : m_Value(std::string(text ? text : "")) {}
    BoxedValue(std::string_view text) : m_Value(std::string(text)) {}
    BoxedValue(std::string text) : m_Value(std::move(text)) {}
    BoxedValue(std::pair<int, int> pair) : m_Value(pair) {}
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    BoxedValue(E member) : m_Value(BoxedEnum{&typeid(E), static_cast<int64_t>(member)}) {}
    // Objects are held weakly, like every reference between engine objects.
    BoxedValue(engine::Object* object) : m_Value(engine::AnyRef(object)) {}
    template <class T>
    BoxedValue(const engine::Ref<T>& object) : m_Value(engine::AnyRef(object)) {}

    Kind GetKind() const { return static_cast<Kind>(m_Value.index()); }
    bool IsNone() const { return GetKind() == Kind::None; }
    static const char* KindName(Kind kind);

    int AsInt() const { return Read<int>(Kind::Int); }
    bool AsBool() const { return Read<bool>(Kind::Bool); }
    float AsFloat() const { return Read<float>(Kind::Float); }
    const std::string& AsText() const { return Read<std::string>(Kind::Text); }
    std::pair<int, int> AsIntPair() const { return Read<std::pair<int, int>>(Kind::IntPair); }

    template <class E>
    E AsEnum() const {
        static_assert(std::is_enum_v<E>);
        const BoxedEnum& e = Read<BoxedEnum>(Kind::Enum);
        if (*e.type != typeid(E)) ThrowWrongEnum(*e.type, typeid(E));
        return static_cast<E>(e.value);
    }

    // The object, or null when none is stored or the object was destroyed since. An object of
    // another type than `T` is a wrong-type read.
    template <class T = engine::Object>
    T* AsObject() const {
        if (IsNone()) return nullptr;
        engine::Object* o = Read<engine::AnyRef>(Kind::Object).Get();
        if (!o) return nullptr;
        T* t = dynamic_cast<T*>(o);
        if (!t) ThrowWrongObject(typeid(*o), typeid(T));
        return t;
    }

    // Generic read, for templates: As<int>(), As<MyEnum>(), As<Foo*>(), As<std::string>().
    template <class T>
    T As() const {
        if constexpr (std::is_same_v<T, int>) return AsInt();
        else if constexpr (std::is_same_v<T, bool>) return AsBool();
        else if constexpr (std::is_same_v<T, float>) return AsFloat();
        else if constexpr (std::is_same_v<T, std::string>) return AsText();
        else if constexpr (std::is_same_v<T, std::pair<int, int>>) return AsIntPair();
        else if constexpr (std::is_enum_v<T>) return AsEnum<T>();
        else if constexpr (std::is_pointer_v<T>) return AsObject<std::remove_pointer_t<T>>();
        else static_assert(sizeof(T) == 0, "BoxedValue does not carry this type");
    }

    // Whether a read as `T` would succeed (an object of a derived type counts as `T`).
    template <class T>
    bool Is() const {
        if constexpr (std::is_same_v<T, int>) return GetKind() == Kind::Int;
        else if constexpr (std::is_same_v<T, bool>) return GetKind() == Kind::Bool;
        else if constexpr (std::is_same_v<T, float>) return GetKind() == Kind::Float;
        else if constexpr (std::is_same_v<T, std::string>) return GetKind() == Kind::Text;
        else if constexpr (std::is_same_v<T, std::pair<int, int>>) return GetKind() == Kind::IntPair;
        else if constexpr (std::is_enum_v<T>)
            return GetKind() == Kind::Enum && *std::get<BoxedEnum>(m_Value).type == typeid(T);
        else if constexpr (std::is_pointer_v<T>) {
            if (IsNone()) return true;
            if (GetKind() != Kind::Object) return false;
            engine::Object* o = std::get<engine::AnyRef>(m_Value).Get();
            return !o || dynamic_cast<std::remove_pointer_t<T>*>(o) != nullptr;
        } else return false;
    }

    // For logs and test messages.
    std::string ToString() const;

    friend bool operator==(const BoxedValue& a, const BoxedValue& b) { return a.m_Value == b.m_Value; }

private:
    template <class T>
    const T& Read(Kind wanted) const {
        if (const T* v = std::get_if<T>(&m_Value)) return *v;
        ThrowWrongKind(GetKind(), wanted);
    }
    [[noreturn]] static void ThrowWrongKind(Kind stored, Kind wanted);
    [[noreturn]] static void ThrowWrongEnum(const std::type_info& stored, const std::type_info& wanted);
    [[noreturn]] static void ThrowWrongObject(const std::type_info& stored, const std::type_info& wanted);

    // Order matches `Kind`.
    std::variant<std::monostate, int, bool, float, std::string, std::pair<int, int>, BoxedEnum, engine::AnyRef>
        m_Value;
};
