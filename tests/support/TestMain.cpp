// The test binaries' main: no display or sound card is used by any test, whatever the machine.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/TemplateRegistry.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    // Templates a scene registered are objects too: free them while the object table still
    // exists, not in the static destruction after it.
    engine::TemplateRegistry::Instance().Clear();
    return result;
}
