#pragma once
// A vector borrowed for the length of a call. Per-frame paths that need a short list (the
// components to tell, the colliders to switch) fill one of these instead of a fresh vector, so
// steady frames reuse the capacity earlier frames grew. A borrow made while another of the same
// type is out (a handler reached from inside the loop) gets a buffer of its own. Main-thread
// code only needs one per thread; each thread keeps its own spares.
#include <utility>
#include <vector>

namespace engine {

template <class T>
class ScratchVector {
public:
    ScratchVector() {
        auto& spares = Spares();
        if (!spares.empty()) {
            m_Items = std::move(spares.back());
            spares.pop_back();
        }
        m_Items.clear();
        // A first borrow gets room for a crowded query at once, so a frame that finds more
        // than any before it (a wider blast, a busier corner) does not grow it mid-fight.
        if (m_Items.capacity() < kFirstRoom) m_Items.reserve(kFirstRoom);
    }
    ~ScratchVector() {
        m_Items.clear();
        Spares().push_back(std::move(m_Items));
    }
    ScratchVector(const ScratchVector&) = delete;
    ScratchVector& operator=(const ScratchVector&) = delete;

    std::vector<T>& operator*() { return m_Items; }
    std::vector<T>* operator->() { return &m_Items; }

private:
    static constexpr size_t kFirstRoom = 128;
    static std::vector<std::vector<T>>& Spares() {
        static thread_local std::vector<std::vector<T>> spares = [] {
            std::vector<std::vector<T>> v;
            v.reserve(8);  // borrows nest a few deep at most
            return v;
        }();
        return spares;
    }
    std::vector<T> m_Items;
};

}  // namespace engine
