/*
 * Helpers for directions between map points, stepping along a line, checking and measuring text,
 * splitting colours and decoding a scrambled file. They keep no state between calls: the line
 * stepper's running error belongs to its caller. The file decoder depends on the shared
 * g_scrambleKeys, which must hold the right values before it runs.
 */
#include "platform/misc.h"
#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>
#include "host/files.h"

ScrambleKeys g_scrambleKeys;

namespace {
constexpr int kChatLineWidth = 305;
constexpr int kScrambleHeaderSize = 10;

int Sign(int32_t v) { return v < 0 ? -1 : 1; }
int32_t Abs(int32_t v) { return v < 0 ? -v : v; }
}  // namespace

// Returns 0 for equal points, otherwise 1 to 8: 1 means the target has the smaller y, 3 the larger
// x, 5 the larger y, 7 the smaller x, with the diagonals between. The slightest offset on both
// axes is a diagonal: from (10, 10) to (12, 8), a is -2 and b is 2, which gives 2.
uint8_t CMisc::GetDirection(int32_t sx, int32_t sy, int32_t dx, int32_t dy) {
    // The differences are taken as 16-bit signed values.
    int16_t a = static_cast<int16_t>(static_cast<uint32_t>(sx - dx) & 0xFFFF);
    int16_t b = static_cast<int16_t>(static_cast<uint32_t>(sy - dy) & 0xFFFF);
    if (a == 0) return b > 0 ? 1 : (b == 0 ? 0 : 5);
    if (a > 0) return b > 0 ? 8 : (b == 0 ? 7 : 6);
    return b > 0 ? 2 : (b == 0 ? 3 : 4);
}

// Uses the same codes, but gives a diagonal only when the x/y ratio lies roughly between 1/3 and 3
// in size. From (0, 0), the target (10, 2) has ratio 5 and gives 3, while (10, -5) has ratio -2
// and gives 2. Equal points give 1, not 0.
uint8_t CMisc::GetDirectionBySlope(int16_t sx, int16_t sy, int16_t dx, int16_t dy) {
    // The bound is the single-precision 0.3333, compared after widening.
    const double c = static_cast<double>(0.3333f);
    if (sx == dx) return sy >= dy ? 1 : 5;
    if (sy == dy) return sx > dx ? 7 : 3;
    // Equal y values have returned above, so the divisor cannot be zero.
    double r = static_cast<double>(dx - sx) / static_cast<double>(dy - sy);
    if (r < -3 || r > 3) return sx > dx ? 7 : 3;
    if (-c < r && r <= c) return sy < dy ? 5 : 1;
    if (c < r && r <= 3) return sx > dx ? 8 : 4;
    if (-3 <= r && r < -c) return sx > dx ? 6 : 2;
    return 1;  // r = -c exactly: no ratio of two 16-bit numbers gives it
}

// Walks n steps from (x0, y0), moving along the longer axis each time and along the shorter one
// when the error exceeds the longer distance. From (0, 0) to (4, 2) with error 0 and n 3, the
// error runs 2, 4, then 6, which steps y and leaves 2; the result is (3, 1). At least one step is
// taken even for n of 0. Equal points leave the error unwritten.
void CMisc::StepAlongLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* x, int32_t* y, int32_t* error,
                          int32_t n) {
    if (x0 == x1 && y0 == y1) {
        *x = x0;
        *y = y0;
        return;
    }
    int32_t ddx = x1 - x0, ddy = y1 - y0;
    int32_t stepX = Sign(ddx), stepY = Sign(ddy);
    bool majorX = Abs(ddx) > Abs(ddy);
    int32_t major = majorX ? Abs(ddx) : Abs(ddy);
    int32_t minor = majorX ? Abs(ddy) : Abs(ddx);
    int32_t cx = x0, cy = y0, e = *error;
    int32_t steps = 0;
    do {
        e += minor;
        if (e > major) {
            if (majorX) cy += stepY; else cx += stepX;
            e -= major;
        }
        if (majorX) cx += stepX; else cy += stepY;
        ++steps;
    } while (steps < n && steps <= major);
    *x = cx;
    *y = cy;
    *error = e;
}

int32_t CMisc::HasNoSpace(const char* text) {
    if (!text) return 1;
    return std::strchr(text, ' ') ? 0 : 1;
}

// Null and empty text both pass, so a caller that needs some text must test for it separately.
int32_t CMisc::IsSevenBitAscii(const char* text) {
    if (!text) return 1;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p & 0x80) return 0;
    }
    return 1;
}

int32_t CMisc::IsAlphanumeric(const char* text) {
    if (!text) return 1;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!ok) return 0;
    }
    return 1;
}

// A coarse test: at least seven characters, with an '@' and a '.' anywhere and in either order.
int32_t CMisc::LooksLikeEmail(const char* text) {
    // The whole text is judged, whatever its length; no work copy is made.
    if (!text || std::strlen(text) < 7) return 0;
    return std::strchr(text, '@') && std::strchr(text, '.') ? 1 : 0;
}

void CMisc::ReplaceChar(char* text, char from, char to) {
    if (!text) return;
    for (char* p = text; *p; ++p) {
        if (*p == from) *p = to;
    }
}

// Red is the lowest byte of the colour and blue the third. A green of 128 becomes 32 in RGB565,
// which keeps six bits, and 16 in RGB555. Other formats leave the outputs unwritten, so callers
// preset them.
void CMisc::SplitColour(uint8_t pixelFormat, uint32_t colour, uint16_t* r, uint16_t* g, uint16_t* b) {
    switch (pixelFormat) {
        case 1:  // RGB565
            *r = static_cast<uint16_t>((colour >> 3) & 0x1F);
            *g = static_cast<uint16_t>((colour >> 10) & 0x3F);
            *b = static_cast<uint16_t>((colour >> 19) & 0x1F);
            break;
        case 2:  // RGB555
            *r = static_cast<uint16_t>((colour >> 3) & 0x1F);
            *g = static_cast<uint16_t>((colour >> 11) & 0x1F);
            *b = static_cast<uint16_t>((colour >> 19) & 0x1F);
            break;
        default:
            break;
    }
}

// Measures ever longer prefixes and returns the length of the first one wider than 305, including
// the character that crosses the limit. At 10 units per character that is 31. A result of 0 means
// that the whole text fits.
int32_t CMisc::CountCharsToWidth(const TextWidthMeasure& measure, const char* text) {
    if (!text || !measure) return 0;
    int length = static_cast<int>(std::strlen(text));
    for (int n = 1; n <= length; ++n) {
        if (measure(text, n) > kChatLineWidth) return n;
    }
    return 0;
}

// Reads and decodes everything in memory before opening the output, so a missing or short input
// leaves an existing plain file untouched.
int32_t CMisc::DescrambleFile(const char* scrambledPath, const char* plainPath) {
    if (!scrambledPath || !plainPath) return 0;
    struct stat st;
    if (::stat(host::MapPath(scrambledPath).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    // A file shorter than its header holds no list.
    if (st.st_size < kScrambleHeaderSize) return 0;
    const long long bodyLength = static_cast<long long>(st.st_size) - kScrambleHeaderSize;

    // Both files are handled as bytes: the body holds the list's own line ends.
    FILE* in = host::OpenFile(scrambledPath, "rb");
    if (!in) return 0;
    unsigned char header[kScrambleHeaderSize + 1] = {};
    std::vector<unsigned char> body;
    try {
        // The extra byte keeps the vector non-empty when the body has no bytes.
        body.assign(static_cast<size_t>(bodyLength) + 1, 0);
    } catch (const std::bad_alloc&) {
        std::fclose(in);
        return 0;
    }
    size_t headerRead = std::fread(header, 1, kScrambleHeaderSize, in);
    size_t bodyRead = headerRead == kScrambleHeaderSize ? std::fread(body.data(), 1, bodyLength, in) : 0;
    std::fclose(in);
    // Catches a file that became shorter after its size was taken.
    if (headerRead != kScrambleHeaderSize || static_cast<long long>(bodyRead) != bodyLength) return 0;
    for (long long i = 0; i < bodyLength; ++i) body[i] ^= g_scrambleKeys.body;

    FILE* out = host::OpenFile(plainPath, "wb");
    if (!out) return 0;

    // The header holds the body length as decimal digits, read up to its first zero byte or
    // the first byte that is no digit.
    long long declared = 0;
    // The zero test looks at the raw byte, before the key is applied. Ten digits at most cannot
    // overflow the long long. A header without digits declares 0 and so matches only an empty
    // body.
    for (int i = 0; i < kScrambleHeaderSize && header[i] != 0; ++i) {
        unsigned char c = header[i] ^ g_scrambleKeys.header;
        if (c < '0' || c > '9') break;
        declared = declared * 10 + (c - '0');
    }
    if (declared != bodyLength) {
        std::fclose(out);  // the plain copy stays empty
        return 0;
    }
    bool ok = std::fwrite(body.data(), 1, bodyLength, out) == static_cast<size_t>(bodyLength);
    // The file is closed even after a short write, and a failed close also counts as failure
    // because buffered data may only reach the disk then.
    return std::fclose(out) == 0 && ok ? 1 : 0;
}
