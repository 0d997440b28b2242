/*
 * Builds the skills and the circle templates they show, and hands the skills out by key.
 * AddSkillFactory fills the circle table on an inactive object and then activates it, which leads
 * to OnCreated and BuildSkills. GetSkill returns the shared skill after setting its owner, so a
 * caller gets one ready to cast.
 */
#include "battle/actors/SkillFactory.h"

#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Layers.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/LuDebugLog.h"

using engine::Color;
using engine::SceneObject;

SkillFactory* SkillFactory::Instance() {
    SkillFactory* cached = s_Instance.Get();
    // A cached factory can still resolve while its object or scene is going away, so those cases
    // force a new search.
    if (cached && (cached->Owner().IsDestroying() || !cached->Owner().GetScene() || cached->Owner().GetScene()->Unloaded()))
        cached = nullptr;
    if (!cached) {
        cached = engine::FindObjectOfType<SkillFactory>();
        s_Instance = cached;
    }
    return cached;
}

void SkillFactory::OnCreated() {
    s_Instance = this;
    BuildSkills();
}

void SkillFactory::OnRemoved() {
    // The check keeps a factory that is being removed from clearing the entry of one that has
    // since taken its place.
    if (s_Instance.Get() == this) s_Instance.Reset();
}

void SkillFactory::BuildSkills() {
    // Both OnCreated and GetSkill come here; the skills are built once. Circles are read during
    // that one build, so a circle added later doesn't reach them.
    if (!m_Skills.map.empty()) return;
    auto circle = [this](const char* key) { return engine::Ref<SceneObject>(m_Circles.Find(key)); };
    auto heal = std::make_shared<SkillHeal>();
    heal->m_Circle = circle("HealLoop");
    heal->m_TargetCircle = circle("Heal");
    auto meteo = std::make_shared<SkillMeteo>();
    meteo->m_Circle = circle("MeteoCast");
    meteo->m_TargetCircle = circle("Meteo");
    auto freeze = std::make_shared<SkillFreeze>();
    // Freeze gets no m_Circle, so its cast shows nothing on the owner.
    freeze->m_TargetCircle = circle("Freeze");
    m_Skills.map["Heal"] = heal;
    m_Skills.map["Meteo"] = meteo;
    m_Skills.map["Freeze"] = freeze;
}

Skill* SkillFactory::GetSkill(const std::string& key, Actor* owner) {
    BuildSkills();
    auto it = m_Skills.map.find(key);
    if (it == m_Skills.map.end()) {
        LuDebugLog::LogErrorFormat("{0}에 해당하는 키의 스킬 없음", key);
        return nullptr;
    }
    // There is one object per key, so the latest caller's owner replaces the previous one. The
    // pointer returned stays owned by the factory.
    it->second->Owner = owner;
    return it->second.get();
}

// ---------------------------------------------------------------------------------------------
// Circle templates

namespace {

engine::TemplateRegistry& Registry() { return engine::TemplateRegistry::Instance(); }

void Ring(SceneObject& o, float size, const Color& color, float width) {
    auto* s = o.AddComponent<engine::SpriteRenderer>();
    s->m_Sprite = "ring";
    s->m_Size = {size, size};
    s->m_Color = color;
    s->m_OutlineColor = Color::Clear();
    s->m_RingWidth = width;
    // Lower than the 44 used by Sparks, so the particles draw over the ring.
    s->SetSortingOrder(17);
}

engine::ParticleSystem& Sparks(SceneObject& o, const Color& color, float radius, int burst, float duration) {
    auto* ps = o.AddComponent<engine::ParticleSystem>();
    ps->m_Duration = duration;
    ps->m_StartLifetime = 0.8f;
    ps->m_StartSpeed = 0.6f;
    ps->m_StartSize = 0.16f;
    ps->m_StartColor = color;
    // With no steady rate the particles come from the burst alone, unless the caller sets a rate
    // afterwards as the meteor does.
    ps->m_RateOverTime = 0.f;
    ps->m_BurstCount = burst;
    ps->m_Shape = engine::ParticleSystem::EmitShape::Circle;
    ps->m_ShapeRadius = radius;
    ps->SetSortingOrder(44);
    return *ps;
}

SceneObject* CircleTemplate(const char* name, const std::function<void(SceneObject&)>& build) {
    // The first registration under a name wins; a later call with the same name gets that template
    // and its build function is ignored.
    if (Registry().Has(name)) return Registry().Get(name);
    return &Registry().Register(name, build);
}

}  // namespace

SkillFactory& AddSkillFactory(engine::Scene& scene) {
    const Color green(0.35f, 0.95f, 0.45f, 1.f), orange(1.f, 0.55f, 0.15f, 1.f), paleBlue(0.7f, 0.9f, 1.f, 1.f);
    // Made inactive so its creation, which builds the skills, comes after the circles are set
    // (at once in a scene that is already live).
    SceneObject& object = scene.CreateObject("SkillFactory");
    object.SetActive(false);
    auto* factory = object.AddComponent<SkillFactory>();
    // The build functions capture the colours by value, so they don't depend on this function's
    // locals when the registry runs them.
    factory->m_Circles.Add("HealLoop", CircleTemplate("SkillHealLoop", [=](SceneObject& root) {
        Ring(root, 2.f, green, 0.08f);
        Sparks(root, green, 0.9f, 20, 0.2f);
    }));
    factory->m_Circles.Add("Heal", CircleTemplate("SkillHeal", [=](SceneObject& root) {
        Ring(root, 1.1f, green, 0.1f);
        Sparks(root, Color(0.6f, 1.f, 0.6f, 1.f), 0.4f, 10, 0.2f);
    }));
    factory->m_Circles.Add("MeteoCast", CircleTemplate("SkillMeteoCast", [=](SceneObject& root) {
        Ring(root, 1.6f, orange, 0.1f);
        Sparks(root, orange, 0.7f, 16, 0.5f);
    }));
    factory->m_Circles.Add("Meteo", CircleTemplate("SkillMeteo", [=](SceneObject& root) {
        Ring(root, 5.f, orange, 0.15f);
        // A shower of rocks over half a second, so they land in different frames and one fighter
        // can be hit more than once. Seen from above a rock shrinks as it drops away from the
        // eye; each reaches the fighters' height 0.3 s after it starts and the ground as its life ends.
        SceneObject& rain = root.CreateChild("Rain");
        rain.GetTransform().SetLocalPosition({0.f, 4.f, 0.f});
        // Burst 0 leaves emission to the rate set below: 28 a second for 0.5 seconds is about 14
        // rocks.
        auto& ps = Sparks(rain, Color(1.f, 0.4f, 0.1f, 1.f), 2.2f, 0, 0.5f);
        ps.m_RateOverTime = 28.f;
        ps.m_StartLifetime = 0.45f;
        ps.m_StartSpeed = 0.f;
        ps.m_StartSize = 1.1f;
        // From rest under 9.81 gravity times 4, a rock falls about 3.97 units in its 0.45 seconds,
        // which matches the start height of 4.
        ps.m_GravityModifier = 4.f;
        ps.m_EndSize = 0.4f;
        ps.m_FadeOut = false;
        ps.m_Collision = true;
        // The rocks collide with the Enemy layer alone, so fighters on other layers are not hit.
        ps.m_CollidesWith = engine::Layers::GetMask({"Enemy"});
        // PlayTargetCircleParticle finds this checker among the children of the copy and gives it
        // the effect; without it the meteor would do no damage.
        rain.AddComponent<ParticleCollisionChecker>();
    }));
    factory->m_Circles.Add("Freeze", CircleTemplate("SkillFreeze", [=](SceneObject& root) {
        Ring(root, 5.f, paleBlue, 0.15f);
        Sparks(root, paleBlue, 2.2f, 30, 0.6f);
    }));
    // This must stay after the last circle is added, since activation builds the skills from the
    // table.
    object.SetActive(true);
    return *factory;
}
