#pragma once
// A random source that plays back the numbers a test lists and records what was asked, so a
// test can pin the order in which game code draws.
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Random.h"

class ScriptedRandom : public engine::IRandomSource {
public:
    ScriptedRandom() { engine::Random::SetSource(this); }
    ~ScriptedRandom() override { engine::Random::SetSource(nullptr); }

    std::deque<int> ints;
    std::deque<float> floats;
    std::vector<std::string> calls;  // "int(min,max)" / "float(min,max)" in call order

    int Range(int minInclusive, int maxExclusive) override {
        calls.push_back("int(" + std::to_string(minInclusive) + "," + std::to_string(maxExclusive) + ")");
        if (ints.empty()) throw std::logic_error("no scripted int left");
        int v = ints.front();
        ints.pop_front();
        return v;
    }
    float Range(float minInclusive, float maxInclusive) override {
        calls.push_back("float(" + Short(minInclusive) + "," + Short(maxInclusive) + ")");
        return NextFloat();
    }
    float Value() override {
        calls.push_back("value");
        return NextFloat();
    }

private:
    float NextFloat() {
        if (floats.empty()) throw std::logic_error("no scripted float left");
        float v = floats.front();
        floats.pop_front();
        return v;
    }
    static std::string Short(float v) {
        std::string s = std::to_string(v);
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
};
