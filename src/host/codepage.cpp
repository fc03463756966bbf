#include "host/codepage.h"
#include <iconv.h>
#include <cerrno>
#include <cstring>

namespace host {
namespace {
// Converts with iconv; a byte sequence it cannot convert becomes '?' and conversion goes on.
std::string Convert(const char* to, const char* from, const std::string& text, size_t unitSize) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return text;
    std::string out;
    out.resize(text.size() * 4 + 8);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            size_t used = out.size() - outLeft;
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = out.size() - used;
            continue;
        }
        // Invalid or incomplete input: skip one byte and emit a replacement. iconv may already
        // have consumed an unmappable sequence whole.
        if (inLeft > 0) {
            ++in;
            --inLeft;
        }
        if (outLeft < unitSize) continue;
        if (unitSize == 4) {
            char32_t q = U'?';
            std::memcpy(outPtr, &q, 4);
        } else {
            *outPtr = '?';
        }
        outPtr += unitSize;
        outLeft -= unitSize;
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}
}  // namespace

std::string Cp949ToUtf8(const std::string& text) { return Convert("UTF-8", "CP949", text, 1); }

std::string Utf8ToCp949(const std::string& text) { return Convert("CP949", "UTF-8", text, 1); }

std::u32string Cp949ToUtf32(const std::string& text) {
    std::string bytes = Convert("UTF-32LE", "CP949", text, 4);
    std::u32string out(bytes.size() / 4, U'\0');
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}

}  // namespace host
