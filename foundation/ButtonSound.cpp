#include "foundation/ButtonSound.h"

#include "foundation/SoundManager.h"

void ButtonSound::PlayClick() {
    if (SoundManager* manager = SoundManager::Instance()) manager->PlayUIEffect("ui_click", -1);
}
