#pragma once
// What the fuzz targets and the seed writer share: one file source behind the engine's file hook for
// the whole run, an output stream into memory, and the check that stops a run on a broken rule.

#include "platform/engine/files/NiBinaryStream.h"
#include "tests/platform/engine/MemoryFileSource.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The engine's file hook serves these files, by exact name, from the first call on.
pettest::MemoryFileSource& Files();

inline std::string Bytes(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A finding that is not a crash: the reader broke one of its own rules. Aborts, so that libFuzzer
// keeps the input.
void Require(bool rule, const char* what);

// An output stream that appends to a string.
class ByteSink : public NiBinaryStream {
public:
    explicit ByteSink(std::string& out);
    explicit operator bool() const override { return true; }
    void Seek(int) override {}
    void SetEndianSwap(bool) override {}

private:
    std::string& out_;
};

}  // namespace fuzz
