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
    static std::vector<std::vector<T>>& Spares() {
        static thread_local std::vector<std::vector<T>> spares;
        return spares;
    }
    std::vector<T> m_Items;
};

}  // namespace engine
