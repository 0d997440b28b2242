#pragma once
// A stepped engine over a fresh table database (the asset's schema, the tables the test fills
// itself), a clean bus and scene parameters, and a fixed local date.
#include <gtest/gtest.h>

#include <memory>

#include "engine/db/TableDatabase.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "foundation/EventManager.h"
#include "foundation/ScreenNotices.h"
#include "foundation/StaticParams.h"
#include "playerdata/Database.h"
#include "playerdata/UserInfoDatabase.h"
#include "tables/E_Mission.h"
#include "tables/E_MissionAll.h"
#include "tables/E_MissionDaily.h"
#include "tables/E_StageClear.h"
#include "tables/E_Timer.h"
#include "tables/RowFactories.h"
#include "tests/support/TestSupport.h"


class PlayerDataTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tables::EnsureRowFactories();
        engine::TableDatabase::SetInstance(engine::TableDatabase::LoadAsset());
        // The account stays: the services read the player level from it.
        if (!KeepDefaultRows())
            for (engine::DbTable* t : Db().Tables())
                if (!t->IsNested() && t->Name() != "UserInfo") t->DeleteAll();
        UserInfoDatabase::ResetForTests();
        Database::ResetLoadStateForTests();
        Database::isAlreadyLoaded = true;  // the database of this test is the one in memory
        EventManager::ResetForTests();
        StaticParams::ClearForTests();
        clock = std::make_shared<engine::FakeClock>();
        SetLocalDate(2024, 1, 31);
        engine::Clock::Set(clock);
    }
    void TearDown() override {
        ScreenNotices::SetToastHandler(nullptr);
        ScreenNotices::SetDialogHandler(nullptr);
        ScreenNotices::SetCrashLogHandler(nullptr);
        engine::Clock::Set(nullptr);
        UserInfoDatabase::ResetForTests();
        EngineTest::TearDown();
        engine::TableDatabase::ResetInstance();
    }

    // The asset's rows stay (tests of the shipped data); otherwise the test fills the tables.
    virtual bool KeepDefaultRows() const { return false; }

    // Noon of that local date (UTC here).
    void SetLocalDate(int y, unsigned m, unsigned d) {
        clock->Set(static_cast<double>(engine::DaysFromCivil(y, m, d)) * 86400.0 + 43200.0);
    }

    static engine::TableDatabase& Db() { return engine::TableDatabase::Instance(); }
    static engine::DbTable& Table(const char* name) { return *Db().TableByName(name); }
    std::string SavePath() const { return dir->File("Inventory.dat"); }
    bool SaveFileExists() const { return engine::Files::Exists(SavePath()); }

    std::shared_ptr<engine::FakeClock> clock;
};
