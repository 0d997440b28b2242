#include "engine/routines/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace engine {

DelayedCalls::DelayedCalls() {
    m_Calls.reserve(kReservedCalls);
    m_SpareNames.reserve(kMaxSpareNames);
    for (size_t i = 0; i < kMaxSpareNames; ++i) m_SpareNames.emplace_back().reserve(kSpareNameRoom);
}

void DelayedCalls::Add(Component* owner, std::string_view name, float delay, float rate, std::function<void()> call) {
    // A name too long for the string's own room reuses the buffer of a call that is done, so a
    // call scheduled again and again ("DisableLineRenderer" after each preview) allocates nothing.
    std::string label;
    if (!m_SpareNames.empty()) {
        label = std::move(m_SpareNames.back());
        m_SpareNames.pop_back();
    }
    label.assign(name);
    m_Calls.push_back({Ref<Component>(owner), owner, std::move(label), Time::TimeAsDouble() + std::max(0.f, delay), rate,
                       std::move(call)});
}

void DelayedCalls::KeepNameOf(Call& call) {
    if (call.name.capacity() <= std::string().capacity() || m_SpareNames.size() >= kMaxSpareNames) return;
    call.name.clear();
    m_SpareNames.push_back(std::move(call.name));
}

void DelayedCalls::Clear() {
    for (Call& c : m_Calls) KeepNameOf(c);
    m_Calls.clear();
}

bool DelayedCalls::IsPending(const Component* owner, const std::string_view* name) const {
    for (auto& c : m_Calls)
        if (!c.cancelled && c.ownerKey == owner && c.owner && (!name || c.name == *name)) return true;
    return false;
}

void DelayedCalls::Cancel(const Component* owner, const std::string_view* name) {
    for (auto& c : m_Calls)
        if (c.ownerKey == owner && (!name || c.name == *name)) c.cancelled = true;
}

void DelayedCalls::Run() {
    if (m_Running) return;
    m_Running = true;
    double now = Time::TimeAsDouble();
    // Calls added during the pass wait for the next frame.
    size_t count = m_Calls.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_Calls[i].cancelled || !m_Calls[i].owner) {
            m_Calls[i].cancelled = true;
            continue;
        }
        if (now < m_Calls[i].due) continue;
        // Taken out while it runs: the call may add calls (and move the vector). A repeating
        // call gets it back afterwards; a spent one-shot keeps none.
        std::function<void()> fn = std::move(m_Calls[i].call);
        if (m_Calls[i].rate >= 0) {
            // A rate of 0 would run every frame; the engine runs it every frame as well.
            m_Calls[i].due += m_Calls[i].rate > 0 ? m_Calls[i].rate : 0;
            if (m_Calls[i].due <= now && m_Calls[i].rate > 0) m_Calls[i].due = now + m_Calls[i].rate;
        } else {
            m_Calls[i].cancelled = true;
        }
        if (!fn) continue;
        // A failing call is logged and the others still run (a repeating one stays scheduled).
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("Delayed call {0} failed: {1}", m_Calls[i].name, e.what());
        } catch (...) {
            Log::Error("Delayed call {0} failed", m_Calls[i].name);
        }
        if (m_Calls[i].rate >= 0) m_Calls[i].call = std::move(fn);
    }
    for (Call& c : m_Calls)
        if (c.cancelled) KeepNameOf(c);
    std::erase_if(m_Calls, [](const Call& c) { return c.cancelled; });
    m_Running = false;
}

}  // namespace engine
