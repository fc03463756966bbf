// The blend and tint tables of the blitters.
#pragma once

// Fills the four tint tables of the tinted blitters.
void FillTintTables();
