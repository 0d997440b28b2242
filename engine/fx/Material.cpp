/*
 * Stores drawing properties in maps keyed by a hash of their name and folds them into one colour
 * for a renderer. Unset colours, texture scales and the mix read as neutral values, so Apply needs
 * no checks for missing entries. A texture takes part through a mean computed once in
 * SetMainTexture. A process-wide table hands out materials by name, so a change made through one
 * pointer reaches every holder.
 */
#include "engine/fx/Material.h"

#include <algorithm>

#include "engine/render/Texture2D.h"

namespace engine {

int Material::PropertyToID(const std::string& name) {
    uint32_t h = 2166136261u;  // FNV-1a: stable, so ids can live in static tables
    // Unsigned bytes keep characters above 127 from sign-extending into the hash. Names that hash
    // alike would share one entry, and an id may be negative.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

int Material::ColorId() {
    static const int id = PropertyToID("_Color");
    return id;
}
int Material::TintColorId() {
    static const int id = PropertyToID("_TintColor");
    return id;
}
int Material::MixId() {
    static const int id = PropertyToID("_Mix");
    return id;
}
int Material::MainTexId() {
    static const int id = PropertyToID("_MainTex");
    return id;
}

Color Material::GetColor(int id) const {
    auto it = m_Colors.find(id);
    return it == m_Colors.end() ? Color::White() : it->second;
}

float Material::GetFloat(int id) const {
    auto it = m_Floats.find(id);
    return it == m_Floats.end() ? 0.f : it->second;
}

glm::vec2 Material::GetTextureScale(int id) const {
    auto it = m_TextureScales.find(id);
    return it == m_TextureScales.end() ? glm::vec2(1.f) : it->second;
}

bool Material::HasProperty(const std::string& name) const {
    int id = PropertyToID(name);
    return m_Colors.count(id) || m_Floats.count(id) || m_TextureScales.count(id);
}

void Material::SetMainTexture(std::shared_ptr<Texture2D> texture) {
    m_MainTexture = std::move(texture);
    // White is neutral in Apply, so removing the texture also removes its tint.
    m_MainTextureMean = Color::White();
    if (!m_MainTexture || m_MainTexture->width() <= 0 || m_MainTexture->height() <= 0) return;
    double sum[4] = {0, 0, 0, 0};
    const std::vector<uint8_t>& bytes = m_MainTexture->Bytes();
    // Reads four bytes per pixel. Two pixels with red 255 and 0 sum to 255 over n = 510, a mean of
    // 0.5.
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
        for (int k = 0; k < 4; ++k) sum[k] += bytes[i + k];
    double n = static_cast<double>(bytes.size() / 4) * 255.0;
    m_MainTextureMean = Color(static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n),
                              static_cast<float>(sum[3] / n));
}

Color Material::Apply(const Color& base, const Color& tint) const {
    Color c = base * GetColor(ColorId()) * (GetColor(TintColorId()) * tint);
    if (m_MainTexture) c = c * m_MainTextureMean;
    // Mixing comes after the products, so a full mix gives white whatever the tints. A channel at
    // 0.4 with mix 0.5 becomes 0.4 + 0.6 * 0.5 = 0.7; alpha stays.
    float mix = std::clamp(GetFloat(MixId()), 0.f, 1.f);
    if (mix > 0) c = Color(c.r + (1 - c.r) * mix, c.g + (1 - c.g) * mix, c.b + (1 - c.b) * mix, c.a);
    return c;
}

namespace {
std::unordered_map<std::string, std::shared_ptr<Material>>& SharedMaterials() {
    static std::unordered_map<std::string, std::shared_ptr<Material>> materials;
    return materials;
}
}  // namespace

std::shared_ptr<Material> Materials::Get(const std::string& name) {
    auto& all = SharedMaterials();
    auto it = all.find(name);
    if (it != all.end()) return it->second;
    auto made = std::make_shared<Material>(name);
    all.emplace(name, made);
    return made;
}

// Holders keep their materials alive, but the next Get of the same name makes a separate one.
void Materials::Clear() { SharedMaterials().clear(); }

}  // namespace engine
