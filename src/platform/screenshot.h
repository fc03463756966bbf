// Screenshots: the back buffer saved as a JPEG file under the first free name of the moment.
#pragma once
#include <cstddef>
#include <cstdint>

// Writes a 16-bit picture (RGB555 when pixelFormat is 2, else RGB565; pitch in pixels) as a
// baseline JPEG file at a quality 1..100. False on any failure, and then no file is left under
// that name.
bool WriteJpegFile(const char* programPath, const uint16_t* pixels, int width, int height, int pitchPixels,
                   uint8_t pixelFormat, int quality);

// The server name stamped for a world code and the span it is centred in; false for a code
// without a name.
bool ScreenshotWorldLabel(const char* worldCode, char* out, size_t outSize, int* left, int* right);

// Makes a code-page-949 text safe inside a file name: path separators, control characters and
// leading dots are dropped; everything else stays.
void SanitizeFileNamePart(char* text);
