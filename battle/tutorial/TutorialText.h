#pragma once
// The text view of the tutorial steps.
#include "engine/core/Component.h"

class TutorialText : public engine::ComponentT<TutorialText> {};
