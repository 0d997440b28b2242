/*
 * Keeps the map pictures by grid size and picks among them. OnCreated fills the lists from an
 * index asset, RandomStageMap hands out a pointer into one of them, and the chosen StageMap gives
 * its enemy picture merged or as a single layer. LoadIndex clears and refills the lists, so such a
 * pointer must not be held across it. Textures are shared, so a merge shows for everyone holding
 * the first layer.
 */
#include "battle/map/StageMap.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Assets.h"
#include "engine/platform/Random.h"
#include "engine/render/Texture2D.h"
#include "foundation/LuDebugLog.h"

namespace Kelvane {

namespace {
const engine::Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

bool Is(const engine::Color& c, const engine::Color& k) { return engine::SameColor(c, k); }
}  // namespace

// Repeating the merge gives the same picture, which matters because the result stays in the first
// layer and the map builder asks again whenever the map is drawn. A missing first layer gives
// none; a missing later one is skipped.
std::shared_ptr<engine::Texture2D> StageMap::enemyMergedInfo() {
    if (enemyInfos.empty()) return nullptr;
    const std::shared_ptr<engine::Texture2D>& first = enemyInfos[0];
    if (!first) return nullptr;
    for (size_t layer = 1; layer < enemyInfos.size(); ++layer) {
        const engine::Texture2D* other = enemyInfos[layer].get();
        if (!other) continue;
        for (int y = 0; y < first->height(); ++y)
            for (int x = 0; x < first->width(); ++x) {
                engine::Color a = first->GetPixel(x, y), b = other->GetPixel(x, y);
                // A pixel with no marker colour in either layer ends up transparent. Red in the
                // first layer and green in the second give green, and blue in a third then
                // replaces that.
                engine::Color merged{0, 0, 0, 0};
                if (Is(a, kBlue) || Is(b, kBlue)) merged = kBlue;
                else if (Is(a, kGreen) || Is(b, kGreen)) merged = kGreen;
                else if (Is(a, kRed) || Is(b, kRed)) merged = kRed;
                first->SetPixel(x, y, merged);
            }
    }
    return first;
}

std::shared_ptr<engine::Texture2D> StageMap::enemyRandomInfo() const {
    if (enemyInfos.empty()) return nullptr;
    // Relies on Range leaving out its upper end: three layers give index 0, 1 or 2.
    return enemyInfos[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(enemyInfos.size())))];
}

std::vector<StageMap>* StageMapData::StageMaps(MapGrid::SizeType sizeType) {
    switch (sizeType) {
        case MapGrid::SizeType::_11x15: return &m_11x15_StageMap;
        case MapGrid::SizeType::_11x19: return &m_11x19_StageMap;
    }
    return nullptr;
}

StageMap* StageMapData::RandomStageMap(MapGrid::SizeType sizeType) {
    std::vector<StageMap>* maps = StageMaps(sizeType);
    if (!maps) {
        LuDebugLog::LogError("StageMap::RandomStageMap - 타입 " + std::to_string(static_cast<int>(sizeType)) +
                             "에 대한 구현이 없음");
        return nullptr;
    }
    if (maps->empty()) return nullptr;
    return &(*maps)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(maps->size())))];
}

void StageMapData::OnCreated() {
    // Maps already present for either size prevent the read, since LoadIndex would clear both
    // lists.
    if (m_11x15_StageMap.empty() && m_11x19_StageMap.empty() && !m_IndexPath.empty()) LoadIndex(m_IndexPath);
}

bool StageMapData::LoadIndex(const std::string& assetPath) {
    auto text = engine::Assets::LoadText(assetPath);
    if (!text) {
        LuDebugLog::LogError("map index " + assetPath + " is missing");
        return false;
    }
    // Broken text yields a discarded value, which is no object either, so one test covers both
    // cases. The lists are still untouched at that point.
    nlohmann::json index = nlohmann::json::parse(*text, nullptr, false);
    if (!index.is_object()) {
        LuDebugLog::LogError("map index " + assetPath + " is not a JSON object");
        return false;
    }
    auto readSize = [&](const char* key, std::vector<StageMap>& out) {
        // Clearing precedes the look-up, so a size absent from the index ends up empty instead of
        // keeping its former maps.
        out.clear();
        auto it = index.find(key);
        if (it == index.end() || !it->is_array()) return;
        for (const auto& entry : *it) {
            if (!entry.is_object() || !entry.contains("map") || !entry["map"].is_string()) continue;
            StageMap map;
            map.mapInfo = engine::Textures::Get(entry["map"].get<std::string>());
            if (entry.contains("enemies") && entry["enemies"].is_array())
                for (const auto& layer : entry["enemies"])
                    if (layer.is_string())
                        if (auto tex = engine::Textures::Get(layer.get<std::string>())) map.enemyInfos.push_back(tex);
            // Of three listed layers with one that cannot be found, the map is kept with two; with
            // no layer left it is dropped.
            if (map.mapInfo && !map.enemyInfos.empty()) out.push_back(std::move(map));
        }
    };
    readSize("11x15", m_11x15_StageMap);
    readSize("11x19", m_11x19_StageMap);
    // True only means the index was a JSON object; both lists may still be empty.
    return true;
}

}  // namespace Kelvane
