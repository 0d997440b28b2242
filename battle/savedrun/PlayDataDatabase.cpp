#include "battle/savedrun/PlayDataDatabase.h"

PlayDataDatabase& PlayDataDatabase::Instance() {
    static PlayDataDatabase instance;
    return instance;
}

E_PlayData* PlayDataDatabase::Restore() { throw NoSavedPlayDataError(); }
