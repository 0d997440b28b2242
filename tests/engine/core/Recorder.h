/*
 * Gives tests a written trace of engine callbacks. Each hook of a Recorder appends its tag, a dot
 * and the hook name to a Journal that several recorders can share, so the order of the lines is
 * the order of the calls. Tests then search, count or compare those lines.
 */
#pragma once
// A component that writes every hook it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    bool Has(const std::string& s) const {
        for (auto& l : lines)
            if (l == s) return true;
        return false;
    }
    // Gives the first match, or -1 when there is none, so check for presence before comparing two
    // positions.
    int IndexOf(const std::string& s) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == s) return static_cast<int>(i);
        return -1;
    }
    int Count(const std::string& s) const {
        int n = 0;
        for (auto& l : lines) n += l == s;
        return n;
    }
};

class Recorder : public engine::ComponentT<Recorder> {
public:
    Recorder() = default;
    Recorder(Journal* j, std::string tag) : journal(j), tag(std::move(tag)) {}
    Journal* journal = nullptr;
    std::string tag;
    // Silences the three per-frame hooks; the others are still written.
    bool recordTicks = true;

    void Add(const char* hook) {
        // Without a journal the recorder stays silent, so a default-built one can serve as a plain
        // component.
        if (journal) journal->Add(tag + "." + hook);
    }
    void OnCreated() override { Add("OnCreated"); }
    void StartUp() override { Add("StartUp"); }
    void OnActivated() override { Add("OnActivated"); }
    void OnDeactivated() override { Add("OnDeactivated"); }
    void Tick() override {
        if (recordTicks) Add("Tick");
    }
    void LateTick() override {
        if (recordTicks) Add("LateTick");
    }
    void PhysicsTick() override {
        if (recordTicks) Add("PhysicsTick");
    }
    void OnRemoved() override { Add("OnRemoved"); }
    void OnAppPause(bool paused) override { Add(paused ? "Pause" : "Resume"); }
};
