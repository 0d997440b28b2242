#pragma once
// The waiting copies of one pooled template, first in first out. A vector with a moving front
// rather than a list or a deque, so giving a copy back and taking it again reuse the room they
// had and a steady battle asks the heap for nothing.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class CopyQueue {
public:
    bool Empty() const { return m_Front == m_Copies.size(); }
    // Entries waiting, destroyed copies included.
    size_t Size() const { return m_Copies.size() - m_Front; }
    // Entries whose copy still exists.
    size_t LiveCount() const {
        size_t n = 0;
        for (size_t i = m_Front; i < m_Copies.size(); ++i) n += m_Copies[i] ? 1 : 0;
        return n;
    }
    // The oldest entry (none when its copy was destroyed meanwhile). Only when not empty.
    engine::SceneObject* PopFront() {
        engine::SceneObject* out = m_Copies[m_Front++].Get();
        if (Empty()) Clear();
        return out;
    }
    void PushBack(engine::SceneObject* copy) {
        // Slide the waiting entries down once the taken front is half the list.
        if (m_Front > 0 && m_Front * 2 >= m_Copies.size()) {
            m_Copies.erase(m_Copies.begin(), m_Copies.begin() + static_cast<std::ptrdiff_t>(m_Front));
            m_Front = 0;
        }
        m_Copies.emplace_back(copy);
    }
    // Room for `copies` copies of the template going round: the list holds at most twice as
    // many entries (a taken front up to half the list), so giving copies back never grows it.
    void ReserveFor(size_t copies) {
        if (m_Copies.capacity() < copies * 2) m_Copies.reserve(std::max(copies * 2, m_Copies.capacity() * 2));
    }
    // The waiting entries, oldest first.
    auto begin() const { return m_Copies.begin() + static_cast<std::ptrdiff_t>(m_Front); }
    auto end() const { return m_Copies.end(); }
    void Clear() {
        m_Copies.clear();
        m_Front = 0;
    }

private:
    std::vector<engine::Ref<engine::SceneObject>> m_Copies;
    size_t m_Front = 0;
};
