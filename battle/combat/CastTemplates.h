#pragma once
// The cast templates under the names the data gives them: the weapons' shots by grade
// ("Arrow0"-"Arrow3", "Bolt0"-"Bolt3", "MagicBolt0"-"MagicBolt3"), one enemy cast per flight
// kind, the boss hazards (ground area, laser, meteor) and the effect particles they use. Made
// once; a later call does nothing.
void EnsureCastTemplates();
