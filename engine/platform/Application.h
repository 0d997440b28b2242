#pragma once
// Facts about the application itself.
#include <string>

namespace engine {

class Application {
public:
    // The version text players see (the settings screen shows it).
    static const std::string& version() {
        static const std::string v = "1.0.0";
        return v;
    }
};

}  // namespace engine
