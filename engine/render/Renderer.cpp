#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/WorldRenderer.h"

namespace engine {
namespace {
std::vector<Ref<Renderer>>& Registry() {
    static std::vector<Ref<Renderer>> list;
    return list;
}
}  // namespace

Renderer::Renderer(const Renderer& other)
    : Component(other), m_SortingOrder(other.m_SortingOrder), m_SharedMaterial(other.m_SharedMaterial) {
    if (other.m_InstanceMaterial) m_InstanceMaterial = std::make_unique<Material>(*other.m_InstanceMaterial);
}

Renderer::~Renderer() = default;

Material& Renderer::GetMaterial() {
    if (!m_InstanceMaterial)
        m_InstanceMaterial = m_SharedMaterial ? std::make_unique<Material>(*m_SharedMaterial) : std::make_unique<Material>();
    return *m_InstanceMaterial;
}

const Material* Renderer::ActiveMaterial() const {
    if (m_InstanceMaterial) return m_InstanceMaterial.get();
    return m_SharedMaterial.get();
}

Color Renderer::Shade(const Color& base) const {
    const Material* m = ActiveMaterial();
    return m ? m->Apply(base) : base;
}

void Renderer::OnActivated() {
    if (Engine* e = Engine::TryGet()) WorldRenderer::Ensure(*e);
    auto& list = Registry();
    for (auto& r : list)
        if (r.Get() == this) return;
    list.emplace_back(this);
}

void Renderer::OnDeactivated() {
    for (auto& r : Registry())
        if (r.Get() == this) r.Reset();
}

void Renderer::OnRemoved() { OnDeactivated(); }

std::vector<Renderer*> Renderer::ActiveRenderers() {
    std::vector<Renderer*> out;
    ActiveRenderers(out);
    return out;
}

void Renderer::ActiveRenderers(std::vector<Renderer*>& out) {
    auto& list = Registry();
    std::erase_if(list, [](const Ref<Renderer>& r) { return !r; });
    out.clear();
    out.reserve(list.size());
    for (auto& r : list)
        if (Renderer* p = r.Get(); p && p->IsActiveAndEnabled()) out.push_back(p);
}

}  // namespace engine
