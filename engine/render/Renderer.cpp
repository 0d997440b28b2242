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
// Entries cleared by deactivation and not yet dropped: a headless run never draws, so the list
// is compacted here too once they are the majority.
size_t& ClearedEntries() {
    static size_t cleared = 0;
    return cleared;
}
}  // namespace

Renderer::Renderer(const Renderer& other)
    : Component(other),
      m_SortingOrder(other.m_SortingOrder),
      m_SharedMaterial(other.m_SharedMaterial),
      m_FlashTint(other.m_FlashTint) {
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
    return m ? m->Apply(base, m_FlashTint) : base * m_FlashTint;
}

void Renderer::OnActivated() {
    if (Engine* e = Engine::TryGet()) WorldRenderer::Ensure(*e);
    auto& list = Registry();
    if (m_RegistryIndex < list.size() && list[m_RegistryIndex].Get() == this) return;
    m_RegistryIndex = list.size();
    list.emplace_back(this);
}

void Renderer::OnDeactivated() {
    auto& list = Registry();
    if (m_RegistryIndex < list.size() && list[m_RegistryIndex].Get() == this) {
        list[m_RegistryIndex].Reset();
        ++ClearedEntries();
    }
    m_RegistryIndex = static_cast<size_t>(-1);
    if (ClearedEntries() > 64 && ClearedEntries() * 2 > list.size()) CompactRegistry();
}

void Renderer::CompactRegistry() {
    auto& list = Registry();
    std::erase_if(list, [](const Ref<Renderer>& r) { return !r; });
    for (size_t i = 0; i < list.size(); ++i) list[i].Get()->m_RegistryIndex = i;
    ClearedEntries() = 0;
}

void Renderer::OnRemoved() { OnDeactivated(); }

std::vector<Renderer*> Renderer::ActiveRenderers() {
    std::vector<Renderer*> out;
    ActiveRenderers(out);
    return out;
}

void Renderer::ActiveRenderers(std::vector<Renderer*>& out) {
    CompactRegistry();
    auto& list = Registry();
    out.clear();
    // The registry's own room, not its length: a list kept from frame to frame then grows only
    // when the registry did (a frame that made renderers), not when pooled ones come back.
    out.reserve(list.capacity());
    for (auto& r : list)
        if (Renderer* p = r.Get(); p && p->IsActiveAndEnabled()) out.push_back(p);
}

}  // namespace engine
