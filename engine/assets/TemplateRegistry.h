#pragma once
// Templates: inactive object trees built at start from a C++ builder plus their JSON values
// (assets/templates/<name>.json, the FieldJson tree format). They live outside every scene,
// so no hook ever runs on them; `Instantiate` copies them into the active scene. A value
// written on a template shows in every later copy.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"

namespace engine {

class TemplateRegistry {
public:
    using Builder = std::function<void(SceneObject& root)>;

    static TemplateRegistry& Instance();

    // Builds the template now: a root named `name`, the builder's content, then the values file.
    SceneObject& Register(const std::string& name, const Builder& builder);
    // None (and a logged error) for an unknown name.
    SceneObject* Get(const std::string& name) const;
    bool Has(const std::string& name) const { return m_Templates.count(name) != 0; }
    void Clear() { m_Templates.clear(); }
    size_t Count() const { return m_Templates.size(); }

private:
    std::map<std::string, std::unique_ptr<SceneObject>> m_Templates;
};

}  // namespace engine
