#pragma once
// What a boss stage fights: the kinds for the boss image's markers (red, green, blue in that
// order) and the image itself.
#include <memory>
#include <vector>

#include "battle/stage/StageEnemy.h"
#include "engine/core/Component.h"
#include "engine/render/Texture2D.h"

class BossLoader : public engine::ComponentT<BossLoader> {
public:
    virtual void Load() {}
    virtual std::vector<StageEnemy*> GetStageEnemies() { return {&m_StageEnemy}; }
    virtual std::shared_ptr<engine::Texture2D> GetEnemyInfo() { return m_EnemyInfo; }
    bool showBossHealthBarOnly() const { return m_ShowBossHealthBarOnly; }

    template <class V>
    void Fields(V& v) {
        v("m_ShowBossHealthBarOnly", m_ShowBossHealthBarOnly);
    }

    StageEnemy m_StageEnemy;
    std::shared_ptr<engine::Texture2D> m_EnemyInfo;
    bool m_ShowBossHealthBarOnly = true;
};

// One boss alone.
class Boss11Loader : public engine::ComponentT<Boss11Loader, BossLoader> {};

// A boss with a second kind beside it.
class Boss12Loader : public engine::ComponentT<Boss12Loader, BossLoader> {
public:
    std::vector<StageEnemy*> GetStageEnemies() override { return {&m_StageEnemy1, &m_StageEnemy2}; }
    StageEnemy m_StageEnemy1, m_StageEnemy2;
};

// One boss alone, on its own image.
class Boss13Loader : public engine::ComponentT<Boss13Loader, BossLoader> {};
