#pragma once
// Named colour, float and texture-scale properties that renderers read when they draw
// ("_Color", "_TintColor", "_Mix", "_MainTex"...). Shared by every renderer that uses it; a
// renderer that needs its own values takes an instance (Renderer::GetMaterial).
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {

class Texture2D;

class Material {
public:
    explicit Material(std::string name = "Material") : m_Name(std::move(name)) {}

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    // Ids, so callers can resolve a property name once.
    static int PropertyToID(const std::string& name);

    void SetColor(int id, const Color& c) { m_Colors[id] = c; }
    void SetColor(const std::string& name, const Color& c) { SetColor(PropertyToID(name), c); }
    // White when the property was never set.
    Color GetColor(int id) const;
    Color GetColor(const std::string& name) const { return GetColor(PropertyToID(name)); }

    void SetFloat(int id, float v) { m_Floats[id] = v; }
    void SetFloat(const std::string& name, float v) { SetFloat(PropertyToID(name), v); }
    // 0 when the property was never set.
    float GetFloat(int id) const;
    float GetFloat(const std::string& name) const { return GetFloat(PropertyToID(name)); }

    void SetTextureScale(int id, const glm::vec2& s) { m_TextureScales[id] = s; }
    void SetTextureScale(const std::string& name, const glm::vec2& s) { SetTextureScale(PropertyToID(name), s); }
    // (1, 1) when the property was never set.
    glm::vec2 GetTextureScale(int id) const;
    glm::vec2 GetTextureScale(const std::string& name) const { return GetTextureScale(PropertyToID(name)); }

    bool HasProperty(const std::string& name) const;

    // "_MainTex", the main texture. Our renderers draw generated shapes, not texels, so a
    // texture shows as its mean colour multiplying the renderer's colour (a recoloured
    // texture recolours everything drawn with the material). The mean is taken when set.
    const std::shared_ptr<Texture2D>& mainTexture() const { return m_MainTexture; }
    void SetMainTexture(std::shared_ptr<Texture2D> texture);
    Color MainTextureMean() const { return m_MainTextureMean; }

    // "_Color", the main colour.
    Color color() const { return GetColor(ColorId()); }
    void SetColor(const Color& c) { SetColor(ColorId(), c); }

    // What a renderer's own colour becomes through this material: times "_Color", "_TintColor"
    // and the main texture's mean colour, then mixed toward white by "_Mix" (0 = as is, 1 = white).
    Color Apply(const Color& base) const { return Apply(base, Color::White()); }
    // The same with `tint` multiplying "_TintColor" (a renderer's flash, kept out of the material).
    Color Apply(const Color& base, const Color& tint) const;

    static int ColorId();
    static int TintColorId();
    static int MixId();
    static int MainTexId();

private:
    std::string m_Name;
    std::unordered_map<int, Color> m_Colors;
    std::unordered_map<int, float> m_Floats;
    std::unordered_map<int, glm::vec2> m_TextureScales;
    std::shared_ptr<Texture2D> m_MainTexture;
    Color m_MainTextureMean = Color::White();
};

// Materials shared by name across the process (the enemies' body material, recoloured by the
// stage tiers): made on first ask, kept until Clear.
class Materials {
public:
    static std::shared_ptr<Material> Get(const std::string& name);
    static void Clear();
};

}  // namespace engine
