#include "engine/assets/TemplateRegistry.h"

#include <nlohmann/json.hpp>

#include "engine/assets/FieldJson.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"

namespace engine {

TemplateRegistry& TemplateRegistry::Instance() {
    // Never destroyed: templates are objects, and at exit the object table may already be gone
    // when a static registry would free them. Clear() frees them while it is safe.
    static TemplateRegistry* registry = new TemplateRegistry();
    return *registry;
}

SceneObject& TemplateRegistry::Register(const std::string& name, const Builder& builder) {
    auto root = std::make_unique<SceneObject>(name);
    if (builder) builder(*root);
    if (auto text = Assets::LoadText("templates/" + name + ".json")) {
        auto values = nlohmann::json::parse(*text, nullptr, false);
        if (values.is_discarded())
            Log::Error("TemplateRegistry - templates/{0}.json is not valid JSON", name);
        else
            ApplyTreeValues(*root, values);
    }
    SceneObject& ref = *root;
    m_Templates[name] = std::move(root);
    return ref;
}

SceneObject* TemplateRegistry::Get(const std::string& name) const {
    auto it = m_Templates.find(name);
    if (it == m_Templates.end()) {
        Log::Error("TemplateRegistry - no template '{0}'", name);
        return nullptr;
    }
    return it->second.get();
}

}  // namespace engine
