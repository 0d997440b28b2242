/*
 * Switches a component on and off with the matching hooks, takes it out of its scene on
 * destruction, and hands its routines and delayed calls to the engine's schedulers with itself as
 * the owner. The flags that SetEnabled keeps are shared with the frame loop, which ticks a
 * component while m_Activated is set. Without an engine, the routine and delayed-call methods do
 * nothing and report nothing pending.
 */
#include "engine/core/Component.h"

#include <stdexcept>

#include "engine/assets/FieldJson.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace engine {

Component::~Component() {
    if (m_Owner && m_Owner->GetScene() && !m_Owner->GetScene()->Unloaded()) m_Owner->GetScene()->Unregister(this);
}

Transform& Component::GetTransform() const { return Owner().GetTransform(); }
const std::string& Component::Name() const {
    // Static, so the returned reference stays valid after the call when there is no owner.
    static const std::string none;
    return m_Owner ? m_Owner->Name() : none;
}

void Component::ThrowDetached() const {
    throw std::logic_error(std::string("a ") + ShortTypeName(*this) + " on no object has no owner");
}

bool Component::IsActiveAndEnabled() const { return m_Activated; }

void Component::SetEnabled(bool enabled) {
    if (enabled == m_Enabled) return;
    // Stored before the checks below, so a component on an inactive or detached object keeps the
    // setting although no hook runs now.
    m_Enabled = enabled;
    if (!m_Owner || !m_Owner->GetScene() || !m_Owner->GetScene()->Live() || !m_Owner->ActiveInHierarchy() ||
        m_Owner->IsDestroying() || m_Removed)
        return;
    if (enabled) {
        if (!m_Created) {
            m_Created = true;
            OnCreated();
        }
        // Tested again because OnCreated may itself have disabled or activated the component.
        if (!m_Activated && m_Enabled) {
            m_Activated = true;
            OnActivated();
            m_Owner->GetScene()->QueueStart(this);
        }
    } else if (m_Activated) {
        // Cleared before the hook, so a nested SetEnabled(false) cannot run OnDeactivated twice.
        m_Activated = false;
        OnDeactivated();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Engine* e = Engine::TryGet();
    if (!e) return {};
    // An inactive component cannot run routines (the routine would never be stepped).
    if (!m_Owner || !m_Owner->ActiveInHierarchy() || m_Owner->IsDestroying()) {
        Log::Error("Coroutine couldn't be started because the game object '{0}' is inactive!",
                   m_Owner ? m_Owner->Name() : std::string("?"));
        return {};
    }
    return e->Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Engine* e = Engine::TryGet()) e->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (Engine* e = Engine::TryGet()) e->Routines().StopAllOf(this);
}

void Component::Invoke(std::string_view name, float delay, std::function<void()> call) {
    if (Engine* e = Engine::TryGet()) e->Calls().Add(this, name, delay, -1.f, std::move(call));
}

void Component::InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> call) {
    if (Engine* e = Engine::TryGet()) e->Calls().Add(this, name, delay, rate, std::move(call));
}

bool Component::IsInvoking(std::string_view name) const {
    Engine* e = Engine::TryGet();
    return e && e->Calls().IsPending(this, &name);
}
bool Component::IsInvoking() const {
    Engine* e = Engine::TryGet();
    // A null name asks about every call of this component, not one name.
    return e && e->Calls().IsPending(this, nullptr);
}
void Component::CancelInvoke(std::string_view name) {
    if (Engine* e = Engine::TryGet()) e->Calls().Cancel(this, &name);
}
void Component::CancelInvoke() {
    if (Engine* e = Engine::TryGet()) e->Calls().Cancel(this, nullptr);
}

}  // namespace engine
