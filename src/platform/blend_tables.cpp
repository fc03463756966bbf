#include "platform/blend_tables.h"

void FillTintTables() {}
