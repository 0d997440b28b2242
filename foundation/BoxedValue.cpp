/*
 * Describes boxed values as text and raises the errors for reading one as the wrong type. The
 * three throwing helpers differ in what they can name: a mismatch of kinds uses KindName, while
 * enumerations and objects of the wrong type are named through Demangled. ToString picks its
 * format by the stored kind.
 */
#include "foundation/BoxedValue.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/TextFormat.h"

namespace {

std::string Demangled(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the pointer must release it with
    // std::free, not delete. On failure the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

const char* BoxedValue::KindName(Kind kind) {
    // With no default case, compilers that warn about switches can point out a kind added without
    // a name.
    switch (kind) {
        case Kind::None: return "none";
        case Kind::Int: return "int";
        case Kind::Bool: return "bool";
        case Kind::Float: return "float";
        case Kind::Text: return "text";
        case Kind::IntPair: return "pair of ints";
        case Kind::Enum: return "enumeration member";
        case Kind::Object: return "object";
    }
    return "?";
}

void BoxedValue::ThrowWrongKind(Kind stored, Kind wanted) {
    throw BoxedCastError(engine::Format("A boxed {0} cannot be read as {1}", KindName(stored), KindName(wanted)));
}

void BoxedValue::ThrowWrongEnum(const std::type_info& stored, const std::type_info& wanted) {
    throw BoxedCastError(engine::Format("A boxed member of {0} cannot be read as {1}", Demangled(stored), Demangled(wanted)));
}

void BoxedValue::ThrowWrongObject(const std::type_info& stored, const std::type_info& wanted) {
    throw BoxedCastError(engine::Format("A boxed {0} cannot be read as {1}", Demangled(stored), Demangled(wanted)));
}

std::string BoxedValue::ToString() const {
    switch (GetKind()) {
        case Kind::None: return "none";
        case Kind::Int: return std::to_string(std::get<int>(m_Value));
        case Kind::Bool: return std::get<bool>(m_Value) ? "True" : "False";
        case Kind::Float: return engine::FormatArg::ToShortestText(std::get<float>(m_Value));
        case Kind::Text: return std::get<std::string>(m_Value);
        case Kind::IntPair: {
            auto [a, b] = std::get<std::pair<int, int>>(m_Value);
            return "(" + std::to_string(a) + ", " + std::to_string(b) + ")";
        }
        case Kind::Enum: {
            // The member's name is not stored, so value 2 of an enumeration Mode prints as
            // "Mode(2)".
            const BoxedEnum& e = std::get<BoxedEnum>(m_Value);
            return Demangled(*e.type) + "(" + std::to_string(e.value) + ")";
        }
        case Kind::Object: {
            engine::Object* o = std::get<engine::AnyRef>(m_Value).Get();
            // The null test must come before typeid dereferences the pointer. An empty reference
            // prints "none", the same text as an empty box.
            return o ? Demangled(typeid(*o)) : std::string("none");
        }
    }
    return "?";
}
