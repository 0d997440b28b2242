/*
 * Moves values between JSON and component fields by way of FieldVisitor: VisitFields hands a
 * component's fields to a visitor, and Reader fills them from a JSON object while Dumper copies
 * them into one. ApplyTreeValues walks down from the root, builds the path of each object on the
 * way and runs a Reader for each component type named under that path; transforms go through
 * TransformValues instead. The fields drive the lookup, not the JSON keys, and a value that fails
 * its check leaves its field as it was.
 */
#include "engine/assets/FieldJson.h"

#include <cxxabi.h>

#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
using nlohmann::json;

// A JSON number the field can hold as it is: an integer inside the int range, or a number
// inside the float range (a bigger one would read back as infinity or a wrapped int).
bool IsIntValue(const json& j) {
    // Unsigned values need their own test before the signed read below: 18446744073709551615 read
    // as int64 would wrap to -1 and pass as a valid int.
    if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (!j.is_number_integer()) return false;
    std::int64_t v = j.get<std::int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}
bool IsFloatValue(const json& j) {
    if (!j.is_number()) return false;
    if (!j.is_number_float()) return true;  // every 64-bit integer is inside the float range
    // Compared as a double, before any narrowing: 1e39 is a fine double but exceeds FLT_MAX, so it
    // is refused.
    double d = j.get<double>();
    return d >= -static_cast<double>(FLT_MAX) && d <= static_cast<double>(FLT_MAX);
}

class Reader : public FieldVisitor {
public:
    // Values and type name are held by reference, so both must outlive the Reader. A null root
    // means that no path can be resolved.
    Reader(const json& values, SceneObject* root, const std::string& type) : m_Values(values), m_Root(root), m_Type(type) {}
    int written = 0;

    void Visit(const char* name, int& v) override { Read(name, v, &IsIntValue); }
    void Visit(const char* name, float& v) override { Read(name, v, &IsFloatValue); }
    void Visit(const char* name, bool& v) override { Read(name, v, &IsBool); }
    void Visit(const char* name, std::string& v) override { Read(name, v, &IsString); }
    void Visit(const char* name, glm::vec2& v) override { ReadVec(name, &v.x, 2); }
    void Visit(const char* name, glm::vec3& v) override { ReadVec(name, &v.x, 3); }
    // Takes a hex string or an array of three or four numbers. A string that does not parse falls
    // through to the warning at the end.
    void Visit(const char* name, Color& c) override {
        const json* j = Find(name);
        if (!j) return;
        if (j->is_string()) {
            Color parsed;
            if (Color::TryParseHex(j->get<std::string>().c_str(), parsed)) {
                c = parsed;
                ++written;
                return;
            }
        } else if (j->is_array() && (j->size() == 3 || j->size() == 4)) {
            // Alpha starts at 1, so [0.2, 0.4, 0.6] gives an opaque colour. Filling a local array
            // first keeps the field whole if a later element is bad.
            float rgba[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < j->size(); ++i) {
                if (!IsFloatValue((*j)[i])) return Bad(name);
                rgba[i] = (*j)[i].get<float>();
            }
            c = {rgba[0], rgba[1], rgba[2], rgba[3]};
            ++written;
            return;
        }
        Bad(name);
    }
    void Visit(const char* name, std::vector<int>& v) override { ReadList(name, v, &IsIntValue); }
    void Visit(const char* name, std::vector<float>& v) override { ReadList(name, v, &IsFloatValue); }
    void Visit(const char* name, std::vector<std::string>& v) override { ReadList(name, v, &IsString); }
    void VisitRef(const char* name, RefField& field) override {
        const json* j = Find(name);
        if (!j) return;
        // An explicit null clears the reference and counts as written, whereas an absent name
        // leaves the reference alone.
        if (j->is_null()) {
            field.Assign(nullptr);
            ++written;
            return;
        }
        if (!j->is_string() || !m_Root) return Bad(name);
        std::string path = j->get<std::string>();
        SceneObject* target = path.empty() ? m_Root : m_Root->Find(path);
        if (!target) {
            Log::Warning("FieldJson - {0}.{1}: no object '{2}'", m_Type, name, path);
            return;
        }
        // The object itself is offered first, then its components in order; the first one that
        // Assign accepts is bound. With two components of a fitting type, the earlier one wins.
        if (field.Assign(target)) {
            ++written;
            return;
        }
        for (auto& c : target->Components())
            if (field.Assign(c.get())) {
                ++written;
                return;
            }
        Log::Warning("FieldJson - {0}.{1}: '{2}' has nothing of the field's type", m_Type, name, path);
    }

private:
    const json* Find(const char* name) const {
        // On JSON that is not an object, find gives end(), so such values simply write nothing.
        auto it = m_Values.find(name);
        return it == m_Values.end() ? nullptr : &*it;
    }
    void Bad(const char* name) const { Log::Warning("FieldJson - {0}.{1}: value of the wrong kind", m_Type, name); }
    static bool IsBool(const json& j) { return j.is_boolean(); }
    static bool IsString(const json& j) { return j.is_string(); }
    // The check must admit only what get<T> can convert without loss or an exception, since
    // nothing guards the conversion itself.
    template <class T>
    void Read(const char* name, T& v, bool (*check)(const json&)) {
        const json* j = Find(name);
        if (!j) return;
        if (!check(*j)) return Bad(name);
        v = j->get<T>();
        ++written;
    }
    // Writes through a pointer to the vector's first component, relying on glm storing x, y and z
    // next to each other. The length must match exactly.
    void ReadVec(const char* name, float* out, int n) {
        const json* j = Find(name);
        if (!j) return;
        if (!j->is_array() || static_cast<int>(j->size()) != n) return Bad(name);
        // Checks all elements before the first write, so [1, 2, "x"] leaves the whole vector
        // unchanged instead of half updated.
        for (int i = 0; i < n; ++i)
            if (!IsFloatValue((*j)[i])) return Bad(name);
        for (int i = 0; i < n; ++i) out[i] = (*j)[i].get<float>();
        ++written;
    }
    // Replaces the list as a whole, never merges: an empty array empties the field, and one bad
    // element keeps the old contents.
    template <class T>
    void ReadList(const char* name, std::vector<T>& v, bool (*check)(const json&)) {
        const json* j = Find(name);
        if (!j) return;
        if (!j->is_array()) return Bad(name);
        for (auto& e : *j)
            if (!check(e)) return Bad(name);
        v.clear();
        for (auto& e : *j) v.push_back(e.get<T>());
        ++written;
    }

    const json& m_Values;
    SceneObject* m_Root;
    const std::string& m_Type;
};

class Dumper : public FieldVisitor {
public:
    json out = json::object();
    void Visit(const char* n, int& v) override { out[n] = v; }
    void Visit(const char* n, float& v) override { out[n] = v; }
    void Visit(const char* n, bool& v) override { out[n] = v; }
    void Visit(const char* n, std::string& v) override { out[n] = v; }
    void Visit(const char* n, glm::vec2& v) override { out[n] = {v.x, v.y}; }
    void Visit(const char* n, glm::vec3& v) override { out[n] = {v.x, v.y, v.z}; }
    void Visit(const char* n, Color& c) override { out[n] = {c.r, c.g, c.b, c.a}; }
    void Visit(const char* n, std::vector<int>& v) override { out[n] = v; }
    void Visit(const char* n, std::vector<float>& v) override { out[n] = v; }
    void Visit(const char* n, std::vector<std::string>& v) override { out[n] = v; }
    // Gives the bare name of the target, or of the object owning the target component, not its
    // path: a reference to Body/Gun dumps as "Gun". An unset reference becomes null.
    void VisitRef(const char* n, RefField& f) override {
        Object* o = f.Current();
        if (auto* so = dynamic_cast<SceneObject*>(o)) out[n] = so->Name();
        else if (auto* c = dynamic_cast<Component*>(o)) out[n] = c->Owner().Name();
        else out[n] = nullptr;
    }
};

// An object's placement is no component, but scenes tune it as if it were one:
// "Transform": { "m_LocalPosition": [x, y, z], "m_LocalEulerAngles": [...], "m_LocalScale": [...] }.
struct TransformValues {
    glm::vec3 position, euler, scale;
    template <class V>
    void Fields(V& v) {
        v("m_LocalPosition", position);
        v("m_LocalEulerAngles", euler);
        v("m_LocalScale", scale);
    }
};

// Starts from the current placement, so a field missing from the JSON is set back to the value it
// already had. The count covers only fields found in the JSON.
int ApplyTransformValues(Transform& t, const json& values) {
    TransformValues tv{t.LocalPosition(), t.LocalEulerAngles(), t.LocalScale()};
    const glm::vec3 eulerBefore = tv.euler;
    const std::string type = "Transform";
    Reader r(values, nullptr, type);
    FieldVisitor& visitor = r;
    tv.Fields(visitor);
    t.SetLocalPosition(tv.position);
    // Only a written angle goes back: a round trip through Euler angles may not be exact.
    if (tv.euler != eulerBefore) t.SetLocalEulerAngles(tv.euler);
    t.SetLocalScale(tv.scale);
    return r.written;
}

// Visits obj and then its children depth first, adding to count. The root is passed along
// unchanged because reference paths are resolved from it, not from the object being filled.
void ApplyRecursive(SceneObject& root, SceneObject& obj, const std::string& path, const json& tree, int& count) {
    auto it = tree.find(path);
    if (it != tree.end() && it->is_object()) {
        for (auto& [type, values] : it->items()) {
            if (type == "Transform") {
                count += ApplyTransformValues(obj.GetTransform(), values);
                continue;
            }
            bool found = false;
            for (auto& c : obj.Components()) {
                // Only the first component of a type receives the values; the break below leaves
                // later ones of the same type untouched.
                if (ShortTypeName(*c) != type) continue;
                Reader r(values, &root, type);
                c->VisitFields(r);
                count += r.written;
                found = true;
                break;
            }
            if (!found) Log::Warning("FieldJson - '{0}' has no component {1}", path, type);
        }
    }
    for (auto& ch : obj.Children()) {
        // No slash is put before a direct child of the root, so the paths run "", "Body",
        // "Body/Gun". Siblings sharing a name share a path, and both receive its values.
        std::string childPath = path.empty() ? ch->Name() : path + "/" + ch->Name();
        ApplyRecursive(root, *ch, childPath, tree, count);
    }
}
}  // namespace

std::string ShortTypeName(const Component& component) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If demangling
    // fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(component.TypeInfo().name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : component.TypeInfo().name();
    // Drop namespaces ("engine::Mover" → "Mover"), but keep template arguments whole.
    size_t angle = name.find('<');
    // Searches backwards from the first '<', so "engine::Pool<engine::Mover>" is cut at the "::"
    // before Pool and gives "Pool<engine::Mover>". Searching from the end would leave "Mover>".
    size_t colon = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Without a root, a string given for a reference field is logged as the wrong kind, while null
// still clears the field.
void LoadFields(Component& component, const json& values, SceneObject* root) {
    if (!values.is_object()) return;
    std::string type = ShortTypeName(component);
    Reader r(values, root, type);
    component.VisitFields(r);
}

int ApplyTreeValues(SceneObject& root, const json& tree) {
    if (!tree.is_object()) return 0;
    int count = 0;
    ApplyRecursive(root, root, "", tree, count);
    return count;
}

json DumpFields(Component& component) {
    Dumper d;
    component.VisitFields(d);
    return d.out;
}

}  // namespace engine
