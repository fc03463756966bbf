// The options file and the registry settings.
#pragma once

// Reads ".\QVOpciones.cfg" into the option values.
void ReadOptionsFile();
