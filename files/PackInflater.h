#pragma once
// Inflates one pack entry: a zlib stream (RFC 1950) that must give exactly its stated size.

#include <cstdint>

struct libdeflate_decompressor;

class PackInflater {
public:
    PackInflater();
    ~PackInflater();
    PackInflater(const PackInflater&) = delete;
    PackInflater& operator=(const PackInflater&) = delete;

    // False when the decompressor could not be allocated.
    bool IsReady() const { return decompressor_ != nullptr; }

    // Inflates source [sourceSize bytes] into destination [destinationSize bytes]. True only when
    // the stream is whole, its check value matches and it produced exactly destinationSize bytes;
    // bytes after the end of the stream are ignored. The destination may be partly written on
    // failure.
    bool Inflate(void* destination, uint32_t destinationSize, const void* source, uint32_t sourceSize);

private:
    libdeflate_decompressor* decompressor_;
};
