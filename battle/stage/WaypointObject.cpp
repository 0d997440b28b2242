/*
 * Shows and hides a waypoint by scaling its parts, leaving its own object active. Activation makes
 * it usable at full scale, and the hide event named by the subclass makes it unusable and calls
 * Disappear.
 */
#include "battle/stage/WaypointObject.h"

#include "engine/core/Engine.h"
#include "foundation/EventManager.h"
#include "foundation/ResourceManager.h"

void WaypointObject::OnCreated() {
    const char* key = HideEvent();
    // A subclass without a hide event returns null; m_ListeningTo then stays empty and OnRemoved
    // has nothing to undo.
    if (!key) return;
    m_ListeningTo = key;
    engine::Ref<WaypointObject> self(this);
    // Listening from creation to removal: a hide sent while the group is switched off still
    // marks the waypoint unusable.
    EventManager::Instance().Listen(m_ListeningTo, engine::AnyRef(this),
                                    [self](const std::string&, const engine::AnyRef&, const BoxedValue&) {
                                        // The callback holds a Ref and tests it, so it does not
                                        // rely on the waypoint still existing.
                                        if (WaypointObject* me = self.Get()) {
                                            me->isUsable = false;
                                            me->Disappear();
                                        }
                                    });
}

void WaypointObject::OnRemoved() {
    if (!m_ListeningTo.empty()) EventManager::Instance().Unlisten(m_ListeningTo, engine::AnyRef(this));
}

void WaypointObject::OnActivated() {
    isUsable = true;
    for (auto& part : m_Parents)
        if (engine::SceneObject* p = part.Get()) p->GetTransform().SetLocalScale(glm::vec3(m_Scale));
}

void WaypointObject::Disappear() {
    engine::SceneObject* smoke = m_SmokePrefab.Get();
    if (!smoke)
        if (ResourceManager* resources = ResourceManager::Instance()) smoke = resources->m_Smoke.Get();
    // The puff is skipped for an inactive waypoint. It is placed under the waypoint's parent, so
    // it is not a child of the waypoint, and is destroyed after a delay of 2.
    if (smoke && Owner().ActiveInHierarchy()) {
        if (engine::SceneObject* puff = engine::Instantiate(*smoke, Owner().Parent())) {
            puff->GetTransform().SetPosition(GetTransform().Position() + glm::vec3(0, 0.5f, 0));
            puff->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
            engine::Destroy(puff, 2.f);
        }
    }
    for (auto& part : m_Parents)
        if (engine::SceneObject* p = part.Get()) p->GetTransform().SetLocalScale(glm::vec3(0.f));
}
