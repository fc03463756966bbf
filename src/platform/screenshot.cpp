/*
 * Stamps time, host name and server name on the picture, then saves the back buffer as a JPEG
 * under a name not yet taken. SaveScreenshot builds the names and tells the player the outcome;
 * WriteJpegFile owns the file and the row buffer, and Encode feeds libjpeg one expanded row at a
 * time. A libjpeg error jumps back into Encode, which reports it as false, so that the unfinished
 * file can be deleted.
 */
#include "platform/screenshot.h"
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <cstring>
#include <string>
#include <vector>
#include "core/game.h"
#include "host/codepage.h"
#include "host/files.h"
#include "host/local_time.h"

namespace {

// The service's host name stamped on every screenshot.
constexpr const char* kServiceHostName = "quorvalen.example.org";

struct JpegError {
    // Must stay the first member: OnJpegError casts libjpeg's pointer to this base back to the
    // whole JpegError.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg expects error_exit not to return, and its default ends the process; the jump lands in
// Encode's setjmp instead.
[[noreturn]] void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

// Expands 5- and 6-bit channels to 8 bits so that full intensity stays full.
void ExpandRow(const uint16_t* src, int width, bool rgb555, JSAMPLE* out) {
    for (int x = 0; x < width; ++x) {
        uint16_t p = src[x];
        int r, g, b;
        if (rgb555) {
            r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
            // The top bits are repeated below: 31 gives 248 | 7 = 255, 16 gives 128 | 4 = 132.
            g = g << 3 | g >> 2;
        } else {
            r = p >> 11, g = (p >> 5) & 63, b = p & 31;
            // Six bits need a shift of 2: 63 gives 252 | 3 = 255.
            g = g << 2 | g >> 4;
        }
        out[3 * x] = static_cast<JSAMPLE>(r << 3 | r >> 2);
        out[3 * x + 1] = static_cast<JSAMPLE>(g);
        out[3 * x + 2] = static_cast<JSAMPLE>(b << 3 | b >> 2);
    }
}

// Encodes into an open file; false when libjpeg reports an error.
bool Encode(FILE* file, const uint16_t* pixels, int width, int height, int pitch, bool rgb555, int quality,
            std::vector<JSAMPLE>& row) {
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = OnJpegError;
    // Set before the first libjpeg call that can fail. A longjmp runs no destructors, which is why
    // the row vector belongs to the caller and not to this function.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The pitch counts pixels and may exceed the width, so rows are found by pitch while only
        // width pixels are read.
        ExpandRow(pixels + static_cast<size_t>(info.next_scanline) * pitch, width, rgb555, row.data());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool WriteJpegFile(const char* programPath, const uint16_t* pixels, int width, int height, int pitchPixels,
                   uint8_t pixelFormat, int quality) {
    // A pitch below the width would make rows overlap and the last one run past the picture.
    if (!programPath || !pixels || width <= 0 || height <= 0 || pitchPixels < width) return false;
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    FILE* file = host::OpenFile(programPath, "wb");
    if (!file) return false;
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
    bool ok = Encode(file, pixels, width, height, pitchPixels, pixelFormat == 2, quality, row);
    // The flush stands first so that it runs even after a failed encode; buffered data may meet a
    // full disk only here.
    ok = std::fflush(file) == 0 && ok && !std::ferror(file);
    // The file is closed whatever happened before, and must be closed before it is deleted.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) host::DeleteFile(programPath);
    return ok;
}

bool ScreenshotWorldLabel(const char* code, char* out, size_t outSize, int* left, int* right) {
    if (!code || !out || outSize == 0) return false;
    for (int n = 1; n <= 16; ++n) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "WS%d", n);
        // The whole code has to match, so WS01 or WS17 finds no name.
        if (std::strcmp(code, expected) != 0) continue;
        *left = 500, *right = 600;
        if (n == 1) {
            std::snprintf(out, outSize, "VORHALL Server");
            *left = 580, *right = 660;
        } else if (n == 2) {
            std::snprintf(out, outSize, "GLIMMERTON Server");
        } else if (n == 3) {
            std::snprintf(out, outSize, "3rd Server");
        } else {
            // Reached for 4 to 16 only, where "th" is the right ending.
            std::snprintf(out, outSize, "%dth Server", n);
        }
        return true;
    }
    return false;
}

void SanitizeFileNamePart(char* text) {
    if (!text) return;
    // Code page 949 trail bytes are never '/' or '\\', so a byte test cannot cut a character.
    char* out = text;
    // The text is compacted in place: the write position never passes the read position, so no
    // second buffer is needed.
    for (const char* c = text; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u == '/' || u == '\\' || u < 0x20 || u == 0x7F) continue;
        // Nothing has been kept yet, so this is a leading dot: "..a.b" becomes "a.b".
        if (u == '.' && out == text) continue;
        *out++ = *c;
    }
    *out = 0;
}

int CGame::SaveScreenshot() {
    // One reading of the clock serves both the stamp and the file name, so they cannot disagree.
    const host::LocalTime t = host::GetLocalTime();
    char mapDisplay[128] = {};
    GetMapDisplayName(mapName, mapDisplay, sizeof mapDisplay);
    mapDisplay[sizeof mapDisplay - 1] = 0;
    SanitizeFileNamePart(mapDisplay);

    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d - %02d:%02d:%02d", t.month, t.day, t.hour, t.minute, t.second);
    DrawUiTextCentred(580, 710, 30, stamp, 255, 255, 255);
    DrawBitmapTextInFont(580, 465, kServiceHostName, 0, 20, 20, 1, 2);
    char world[32];
    int left = 0, right = 0;
    if (ScreenshotWorldLabel(worldName, world, sizeof world, &left, &right)) {
        DrawUiTextCentred(left, right, 15, world, 255, 255, 255);
    }

    // The same folder name serves the existence test and the write. The file system takes the
    // name in UTF-8; the line that tells it keeps the game's code page.
    static constexpr const char* kFolder = "Save";
    host::CreateDirectory(kFolder);
    const std::string fileMapName = host::Cp949ToUtf8(mapDisplay);
    char path[256] = {};
    char filePath[512] = {};
    auto shotName = [&](char* out, size_t size, const char* mapPart, int i) {
        std::snprintf(out, size, "%s\\QuoShot%04d%02d%02d_%02d%02d%02d_%s%03d.jpg", kFolder, t.year, t.month, t.day,
                      t.hour, t.minute, t.second, mapPart, i);
    };
    bool found = false;
    // Tries the suffixes 000 to 999 within the same second; a name counts as free when it cannot
    // be opened for reading.
    for (int i = 0; i < 1000 && !found; ++i) {
        shotName(path, sizeof path, mapDisplay, i);
        shotName(filePath, sizeof filePath, fileMapName.c_str(), i);
        FILE* existing = host::OpenFile(filePath, "rb");
        if (existing) {
            std::fclose(existing);
        } else {
            found = true;
        }
    }
    if (!found) {
        PushEventLine("Unable to save anymore screenshots.", 10, 1);
        return 0;
    }

    bool saved = WriteJpegFile(filePath, display.backBufferPixels, 800, 600, display.pitchPixels, display.pixelFormat, 100);
    std::snprintf(textBuffer, sizeof textBuffer,
                  saved ? "Screenshot saved to %s." : "Screenshot could not be saved to %s.", path);
    PushEventLine(textBuffer, 10, 1);
    return saved ? 1 : 0;
}
