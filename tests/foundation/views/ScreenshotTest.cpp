// The shared widgets drawn offscreen; see WidgetScreen.h.
#include "tests/foundation/views/WidgetScreen.h"

namespace {

using widget_screen::WidgetScreenTest;

TEST_F(WidgetScreenTest, SharedWidgetsDrawLegibly) {
    BuildScreen();
    Shoot("widgets.png");
}

}  // namespace
