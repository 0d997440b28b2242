#pragma once
// Switches a boss arena's lighting between three phases; the arena's scene binds the calls.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class PhaseChanger : public engine::ComponentT<PhaseChanger> {
public:
    virtual void Phase1() {}
    virtual void Phase2() {}
    virtual void Phase3() {}
};

class Stage1PhaseChanger : public engine::ComponentT<Stage1PhaseChanger, PhaseChanger> {
public:
    void Phase1() override { Switch(m_Phase1Light.Get()); }
    void Phase2() override { Switch(m_Phase2Light.Get()); }
    // The third light is only ever switched on.
    void Phase3() override { Switch(m_Phase3Light.Get()); }

    template <class V>
    void Fields(V& v) {
        v("m_Phase1Light", m_Phase1Light);
        v("m_Phase2Light", m_Phase2Light);
        v("m_Phase3Light", m_Phase3Light);
    }

    engine::Ref<engine::SceneObject> m_Phase1Light, m_Phase2Light, m_Phase3Light;

private:
    void Switch(engine::SceneObject* light) {
        if (auto* l = m_Phase1Light.Get()) l->SetActive(false);
        if (auto* l = m_Phase2Light.Get()) l->SetActive(false);
        if (light) light->SetActive(true);
    }
};
