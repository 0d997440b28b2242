/*
 * Wraps a vector that outsiders can read but change only through the methods here. Each edit made
 * ends in Changed(), which raises OnChange at once or, inside an update, leaves a mark for the
 * closing EndUpdate. The event doesn't say what changed, so a listener has to read the list again.
 */
#pragma once
// A list that reports its changes (the list views redraw on them). Edits between BeginUpdate
// and EndUpdate report once, at the end.
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/ui/UIEvent.h"

namespace engine {

template <class T>
class ObservableList {
public:
    ObservableList() = default;
    explicit ObservableList(std::vector<T> items) : m_Items(std::move(items)) {}

    size_t size() const { return m_Items.size(); }
    int Count() const { return int(m_Items.size()); }
    bool empty() const { return m_Items.empty(); }
    const T& operator[](size_t i) const { return m_Items[i]; }
    const T& at(size_t i) const { return m_Items.at(i); }
    auto begin() const { return m_Items.begin(); }
    auto end() const { return m_Items.end(); }
    const std::vector<T>& Items() const { return m_Items; }

    void Add(T item) {
        m_Items.push_back(std::move(item));
        Changed();
    }
    void Insert(size_t index, T item) {
        // An index past the end appends: Insert(9, x) on 3 items puts x at position 3.
        m_Items.insert(m_Items.begin() + std::min(index, m_Items.size()), std::move(item));
        Changed();
    }
    void Set(size_t index, T item) {
        // An index out of range is ignored and reports nothing, as in RemoveAt.
        if (index >= m_Items.size()) return;
        m_Items[index] = std::move(item);
        Changed();
    }
    void RemoveAt(size_t index) {
        if (index >= m_Items.size()) return;
        m_Items.erase(m_Items.begin() + index);
        Changed();
    }
    // Removes the first item matching `pred`; false when none did.
    template <class P>
    bool RemoveFirst(P pred) {
        auto it = std::find_if(m_Items.begin(), m_Items.end(), pred);
        if (it == m_Items.end()) return false;
        m_Items.erase(it);
        Changed();
        return true;
    }
    void Clear() {
        m_Items.clear();
        Changed();
    }
    template <class C>
    void Sort(C compare) {
        // Items that compare equal keep their relative order.
        std::stable_sort(m_Items.begin(), m_Items.end(), compare);
        Changed();
    }

    void BeginUpdate() { ++m_UpdateDepth; }
    void EndUpdate() {
        // Updates nest: with two open, the first EndUpdate only lowers the depth to 1 and the
        // second reports. An unmatched call does nothing, nor does closing an update without
        // edits.
        if (m_UpdateDepth > 0 && --m_UpdateDepth == 0 && m_Pending) {
            // Cleared before the event, so a listener that edits the list in its own update starts
            // with a fresh mark.
            m_Pending = false;
            OnChange.Invoke();
        }
    }

    UIEvent<> OnChange;

private:
    void Changed() {
        if (m_UpdateDepth > 0) {
            m_Pending = true;
            return;
        }
        OnChange.Invoke();
    }
    std::vector<T> m_Items;
    int m_UpdateDepth = 0;
    bool m_Pending = false;
};

}  // namespace engine
