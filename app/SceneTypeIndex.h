#pragma once
// The components of one type in the active scene, kept up to date frame by frame: a scripted
// hero asks every frame for the stick, the hero, the deck and every actor, and a walk over the
// whole scene's components for each question cost more than the game's own frame. The list
// holds them in creation order, as Scene::FindObjectsOfType returns them; only components
// registered since the last update are looked at.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace app {

template <class T>
class SceneTypeIndex {
public:
    // Takes in what `scene` registered since the last call and drops what is gone.
    void Update(const engine::Scene& scene) {
        const std::vector<engine::Component*>& all = scene.AllComponents();
        // New components sit at the end of the list, in the order they were registered.
        size_t i = all.size();
        while (i > 0 && (!all[i - 1] || all[i - 1]->SceneSerial() > m_Seen)) --i;
        for (; i < all.size(); ++i) {
            engine::Component* c = all[i];
            if (!c) continue;
            if (T* t = engine::CachedCast<T>(c)) m_Items.emplace_back(t);
            if (c->SceneSerial() > m_Seen) m_Seen = c->SceneSerial();
        }
        std::erase_if(m_Items, [&scene](const engine::Ref<T>& r) { return !r || !scene.Holds(r.Get()); });
        m_Scene = &scene;
    }

    // As FindObjectOfType: the first whose object is active and not being destroyed.
    T* First(bool includeInactive = false) const {
        for (const engine::Ref<T>& r : m_Items)
            if (T* t = r.Get(); t && Counts(*t, includeInactive)) return t;
        return nullptr;
    }
    // As FindObjectsOfType, into `out`.
    void All(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (const engine::Ref<T>& r : m_Items)
            if (T* t = r.Get(); t && Counts(*t, includeInactive)) out.push_back(t);
    }

private:
    bool Counts(T& t, bool includeInactive) const {
        if (!m_Scene || !m_Scene->Holds(&t)) return false;
        const engine::SceneObject& owner = t.Owner();
        return !owner.IsDestroying() && (includeInactive || owner.ActiveInHierarchy());
    }
    const engine::Scene* m_Scene = nullptr;
    uint64_t m_Seen = 0;
    std::vector<engine::Ref<T>> m_Items;
};

}  // namespace app

class Actor;
class PlayerActor;
class CardDeckWrapperView;
class CardSelectionViewController;
namespace engine {
class Joystick;
}

namespace app {

// What the play-through's steps look for in the active scene every frame. The runner updates
// it before each frame's steps.
struct SceneLookups {
    SceneTypeIndex<Actor> actors;
    SceneTypeIndex<PlayerActor> heroes;
    SceneTypeIndex<engine::Joystick> sticks;
    SceneTypeIndex<CardDeckWrapperView> decks;
    SceneTypeIndex<CardSelectionViewController> cardChoices;

    void Update(const engine::Scene& scene);
};
SceneLookups& Lookups();

}  // namespace app
