#pragma once
// The equipment screens on the inventory test data: the preview, the popup and the two
// animations built as the lobby builds them, on a canvas of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "foundation/CoroutineWorker.h"
#include "foundation/views/UiBuild.h"
#include "lobby/equipment/EquipScreenBuilder.h"
#include "playerdata/Database.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/playerdata/InventoryFixture.h"

namespace equip_testing {

class EquipScreensTest : public playerdata_testing::InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        engine::TweenSystem::Ensure(*engine);
        engine::UiSystem::Ensure(*engine);
        Scene().CreateObject("Worker").AddComponent<CoroutineWorker>();
    }

    // Builds the screens over the rows the test has added, shows the tab and runs a frame.
    void Build() {
        UserInfoDatabase::Instance();
        InventoryDatabase::Instance();
        canvas = &UiBuild::Canvas(Scene(), "Canvas");
        engine::SceneObject& tab = UiBuild::Fill(*canvas, "EquipView");
        tab.SetActive(false);
        engine::SceneObject& overlay = UiBuild::Fill(*canvas, "Overlay");
        screens = EquipScreenBuilder::Build(tab, overlay);
        Step();
        tab.SetActive(true);  // the tab is shown: the preview reads the items in use
        Step();
    }
    EquipPopupView& Popup() { return *screens.popup; }
    EquipTileViewPlaylistItem& List() { return *Popup().m_EquipTileView; }
    void Open(const std::string& kind) {
        Popup().ShowWithType(kind);
        StepFrames(2);
    }
    // Clicks the tile of the listed item at `index` (scrolled into view first).
    void Tap(int index) {
        List().ScrollTo(index);
        List().UpdateView();
        auto* tile = List().Tile(index);
        ASSERT_NE(tile, nullptr) << index;
        engine::PointerEventData data;
        tile->OnPointerClick(data);
    }
    int IndexOf(const engine::DbEntity* row) const {
        return const_cast<EquipScreensTest*>(this)->List().IndexOfId(row->IdText());
    }
    int Gold() { return UserInfoDatabase::Instance().GetGold(); }
    int Count(const std::string& key) const {
        int n = 0;
        for (const auto& e : events) n += e.key == key;
        return n;
    }
    static std::string SavedFile() {
        std::ifstream in(Database::DefaultSaveFilePath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    engine::SceneObject* canvas = nullptr;
    EquipScreens screens;
};

}  // namespace equip_testing
