/*
 * Converts UTF-8 text to GBK through iconv in one call, opening and closing a converter each time.
 */
#include "GbkText.h"

#include <iconv.h>

namespace petview {

std::string ToGbk(const std::string& utf8) {
    iconv_t convert = iconv_open("GBK", "UTF-8");
    if (convert == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* to = out.data();
    size_t outLeft = out.size();
    const bool ok = iconv(convert, &in, &inLeft, &to, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
    iconv_close(convert);
    if (!ok)
        return {};
    // Drops the unused tail: "ab" reserves 8 bytes, leaves 6 and shrinks to 2.
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace petview
