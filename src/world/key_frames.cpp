// Sounds and effects at the key frames of the animation.
#include "world/map_data.h"

void CMapData::KeyFrameCues(CTile&, int, int, int, int) {}
