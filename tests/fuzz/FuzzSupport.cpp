/*
 * Keeps one file source for the whole process and turns a broken rule into a message and an abort.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

pettest::MemoryFileSource& Files() {
    // Never deleted, so it stays valid even for static objects destroyed at exit.
    static pettest::MemoryFileSource* source = new pettest::MemoryFileSource;
    return *source;
}

void Require(bool rule, const char* what) {
    if (rule)
        return;
    std::fprintf(stderr, "fuzz: broken rule: %s\n", what);
    std::abort();
}

ByteSink::ByteSink(std::string& out) : out_(out) {
    m_pfnWrite = [](NiBinaryStream* stream, const void* data, unsigned int bytes, const unsigned int*,
                    unsigned int) -> unsigned int {
        static_cast<ByteSink*>(stream)->out_.append(static_cast<const char*>(data), bytes);
        return bytes;
    };
}

}  // namespace fuzz
