#pragma once
// Base of every behaviour. The engine calls the hooks below in the documented frame order
// (docs/architecture.md); a component overrides the ones it needs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

namespace engine {

class SceneObject;
class Transform;
struct Collision;
class Collider;

class Component : public Object {
public:
    Component() = default;
    // A copy belongs to no object yet and has run no hook.
    Component(const Component& other) : Object(other), m_Enabled(other.m_Enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    // The object this component is on. A component on no object (a fresh copy, or one whose
    // object let it go) has none: `Owner()` then throws instead of reaching through null,
    // and `OwnerOrNull()` reads as none.
    SceneObject& Owner() const {
        if (!m_Owner) ThrowDetached();
        return *m_Owner;
    }
    SceneObject* OwnerOrNull() const { return m_Owner; }
    bool HasOwner() const { return m_Owner != nullptr; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // ---- hooks ----
    virtual void OnCreated() {}
    virtual void StartUp() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void Tick() {}
    virtual void LateTick() {}
    virtual void PhysicsTick() {}
    virtual void OnContactBegin(const Collision& collision) { (void)collision; }
    virtual void OnContactEnd(const Collision& collision) { (void)collision; }
    virtual void OnOverlapBegin(Collider& other) { (void)other; }
    virtual void OnOverlapEnd(Collider& other) { (void)other; }
    virtual void OnParticleHit(SceneObject& other) { (void)other; }
    virtual void OnRemoved() {}
    virtual void OnAppPause(bool paused) { (void)paused; }
    // Animation events by name (a clip's event calls the method of that name on the object).
    // Returns true when this component handles the name.
    virtual bool OnAnimationEvent(const std::string& name, const std::string& argument) {
        (void)name, (void)argument;
        return false;
    }

    // ---- routines and delayed calls (game time; dropped with the component) ----
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    void Invoke(std::string_view name, float delay, std::function<void()> call);
    void InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> call);
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;
    void CancelInvoke(std::string_view name);
    void CancelInvoke();

    // ---- fields and copies ----
    virtual void VisitFields(FieldVisitor& visitor) { (void)visitor; }
    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual const std::type_info& TypeInfo() const = 0;
    virtual const char* TypeName() const = 0;
    // A small number of the concrete type (0 for none), for CachedCast's tables.
    virtual uint32_t CastSlot() const { return 0; }
    static uint32_t NextCastSlot() { return ++s_CastSlots; }

    // When it joined its scene's component list: later registrations have higher numbers, across
    // scenes too, so a reader can take in just what is new since it last looked.
    uint64_t SceneSerial() const { return m_SceneSerial; }

    // The per-frame hooks this component's type overrides (Tick, LateTick, PhysicsTick): the
    // frame loop calls only those. All of them when it cannot tell.
    enum FrameHook : uint8_t { kTickHook = 1, kLateTickHook = 2, kPhysicsTickHook = 4, kAllFrameHooks = 7 };
    virtual uint8_t FrameHooks() const { return kAllFrameHooks; }

private:
    [[noreturn]] void ThrowDetached() const;
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    SceneObject* m_Owner = nullptr;
    bool m_Enabled = true;
    bool m_Created = false;
    bool m_Started = false;
    bool m_StartQueued = false;
    bool m_Activated = false;  // OnActivated ran and OnDeactivated has not yet
    bool m_Removed = false;
    uint8_t m_FrameHooks = kAllFrameHooks;  // FrameHooks(), taken at start
    size_t m_SceneIndex = 0;  // where the scene's component list holds it (a hint; checked before use)
    uint64_t m_SceneSerial = 0;  // registration number, rising over the whole run
    static inline uint32_t s_CastSlots = 0;
};

// CRTP helper that gives a component its copy, type and field visit:
//   class Mover : public ComponentT<Mover> { ... template <class V> void Fields(V& v) {...} };
// A component that extends another with fields calls `Base::Fields(v)` first in its own list.
// Abstract bases derive from Component (or another abstract base) directly.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    const std::type_info& TypeInfo() const override { return typeid(Derived); }
    const char* TypeName() const override { return typeid(Derived).name(); }
    uint32_t CastSlot() const override {
        static const uint32_t slot = Component::NextCastSlot();
        return slot;
    }
    void VisitFields(FieldVisitor& visitor) override {
        if constexpr (requires(Derived& d, FieldVisitor& v) { d.Fields(v); }) static_cast<Derived*>(this)->Fields(visitor);
    }
    // A hook `Derived` (or a base between it and Component) overrides names that class, not
    // Component. An object of a type derived from `Derived` may override more: all hooks then.
    uint8_t FrameHooks() const override {
        if (typeid(*this) != typeid(Derived)) return Component::kAllFrameHooks;
        using Hook = void (Component::*)();
        uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&Derived::Tick), Hook>) hooks |= Component::kTickHook;
        if constexpr (!std::is_same_v<decltype(&Derived::LateTick), Hook>) hooks |= Component::kLateTickHook;
        if constexpr (!std::is_same_v<decltype(&Derived::PhysicsTick), Hook>) hooks |= Component::kPhysicsTickHook;
        return hooks;
    }
};

}  // namespace engine

#include "engine/core/SceneObject.h"

template <class T>
T* engine::Component::GetComponent() const {
    return m_Owner ? m_Owner->GetComponent<T>() : nullptr;
}
