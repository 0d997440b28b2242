#pragma once
// Field lists: each component writes `template <class V> void Fields(V& v)` once, naming its
// tunable values (`v("m_Speed", m_Speed);`). The same list serves loading values from JSON,
// remapping references when a template is copied, and debug dumps.
#include <glm/glm.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {

// Untyped access to one `Ref<T>` field, so a visitor can read and rewrite it.
class RefField {
public:
    virtual ~RefField() = default;
    virtual Object* Current() const = 0;
    // Stores `target` when it has the field's type; returns false (and stores none) otherwise.
    virtual bool Assign(Object* target) = 0;
};

template <class T>
class TypedRefField final : public RefField {
public:
    explicit TypedRefField(Ref<T>& ref) : m_Ref(ref) {}
    Object* Current() const override { return m_Ref.Get(); }
    bool Assign(Object* target) override {
        if (!target) {
            m_Ref.Reset();
            return true;
        }
        T* typed = dynamic_cast<T*>(target);
        m_Ref.Reset(typed);
        return typed != nullptr;
    }

private:
    Ref<T>& m_Ref;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, int& value) { (void)name, (void)value; }
    virtual void Visit(const char* name, float& value) { (void)name, (void)value; }
    virtual void Visit(const char* name, bool& value) { (void)name, (void)value; }
    virtual void Visit(const char* name, std::string& value) { (void)name, (void)value; }
    virtual void Visit(const char* name, glm::vec2& value) { (void)name, (void)value; }
    virtual void Visit(const char* name, glm::vec3& value) { (void)name, (void)value; }
    virtual void Visit(const char* name, Color& value) { (void)name, (void)value; }
    virtual void Visit(const char* name, std::vector<int>& value) { (void)name, (void)value; }
    virtual void Visit(const char* name, std::vector<float>& value) { (void)name, (void)value; }
    virtual void Visit(const char* name, std::vector<std::string>& value) { (void)name, (void)value; }
    virtual void VisitRef(const char* name, RefField& field) { (void)name, (void)field; }
    // A list of references is visited element by element as "name[i]".
    virtual void VisitRefList(const char* name, std::vector<RefField*>& fields) {
        for (auto* f : fields) VisitRef(name, *f);
    }

    // The call form used by `Fields`.
    template <class T>
    void operator()(const char* name, T& value) {
        if constexpr (std::is_enum_v<T>) {
            int raw = static_cast<int>(value);
            Visit(name, raw);
            value = static_cast<T>(raw);
        } else {
            Visit(name, value);
        }
    }
    template <class T>
    void operator()(const char* name, Ref<T>& ref) {
        TypedRefField<T> field(ref);
        VisitRef(name, field);
    }
    template <class T>
    void operator()(const char* name, std::vector<Ref<T>>& refs) {
        std::vector<TypedRefField<T>> typed;
        typed.reserve(refs.size());
        for (auto& r : refs) typed.emplace_back(r);
        std::vector<RefField*> fields;
        fields.reserve(typed.size());
        for (auto& t : typed) fields.push_back(&t);
        VisitRefList(name, fields);
    }
};

}  // namespace engine
