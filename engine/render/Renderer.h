#pragma once
// Base of everything drawn in the world view (sprites, particles, lines). A renderer has a
// shared material and, once game code asks for `GetMaterial()`, its own instance of it;
// `RestoreSharedMaterial()` drops the instance again. A flash tint multiplies whatever the
// material gives, without an instance: short flashes (a fighter hit) change it every frame and
// must not copy materials. Active renderers are listed for the WorldRenderer, which draws them
// by sorting order.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/Material.h"

namespace engine {

class WorldView;

class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& other);
    ~Renderer() override;

    const std::shared_ptr<Material>& SharedMaterial() const { return m_SharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { m_SharedMaterial = std::move(material); }
    // This renderer's own material, copied from the shared one on first use.
    Material& GetMaterial();
    bool HasInstanceMaterial() const { return m_InstanceMaterial != nullptr; }
    void RestoreSharedMaterial() { m_InstanceMaterial.reset(); }
    // The material drawing uses: the instance when there is one, else the shared one (or none).
    const Material* ActiveMaterial() const;
    // `base` as the active material and the flash tint show it.
    Color Shade(const Color& base) const;

    // Multiplies the material's "_TintColor" when drawing; white leaves the colours as they are.
    const Color& FlashTint() const { return m_FlashTint; }
    void SetFlashTint(const Color& tint) { m_FlashTint = tint; }

    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }

    // Draws in the world view (only called while active and enabled).
    virtual void DrawWorld(WorldView& view) = 0;

    void OnActivated() override;
    // Drops the entries of renderers gone or deactivated, keeping the order of the rest.
    static void CompactRegistry();
    void OnDeactivated() override;
    void OnRemoved() override;

    // Active renderers in activation order (stale entries are skipped and pruned).
    static std::vector<Renderer*> ActiveRenderers();
    // The same into `out` (cleared first), so a caller can keep one buffer from frame to frame.
    static void ActiveRenderers(std::vector<Renderer*>& out);

protected:
    template <class V>
    void RendererFields(V& v) {
        v("m_SortingOrder", m_SortingOrder);
    }
    int m_SortingOrder = 0;

private:
    std::shared_ptr<Material> m_SharedMaterial;
    std::unique_ptr<Material> m_InstanceMaterial;
    Color m_FlashTint = Color::White();
    // Where the list of active renderers holds this one, so (de)activation never searches it.
    size_t m_RegistryIndex = static_cast<size_t>(-1);
};

}  // namespace engine
