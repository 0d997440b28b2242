#pragma once
// A list of actions bound to one interface event (a button's click, a toggle's change, a view's
// touch): scene code adds listeners; raising it calls each in the order added. Listeners added
// or removed while it is raised take effect from the next raise (the list is copied first).
// Persistent listeners are the ones the scene binds (a click sound on a button): code that
// rebinds an event with RemoveAllListeners keeps them; RemoveListener(id) still removes them.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        m_Listeners.push_back({++m_LastId, std::move(listener), false});
        return m_LastId;
    }
    int AddPersistentListener(Listener listener) {
        m_Listeners.push_back({++m_LastId, std::move(listener), true});
        return m_LastId;
    }
    void RemoveListener(int id) {
        std::erase_if(m_Listeners, [id](const Entry& e) { return e.id == id; });
    }
    // Every listener code added; persistent ones stay.
    void RemoveAllListeners() {
        std::erase_if(m_Listeners, [](const Entry& e) { return !e.persistent; });
    }
    size_t Count() const { return m_Listeners.size(); }
    bool Empty() const { return m_Listeners.empty(); }

    void Invoke(Args... args) const {
        auto copy = m_Listeners;
        for (auto& e : copy)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
        bool persistent;
    };
    std::vector<Entry> m_Listeners;
    int m_LastId = 0;
};

}  // namespace engine
