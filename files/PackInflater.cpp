#include "files/PackInflater.h"

#include <libdeflate.h>
#include <zlib.h>

PackInflater::PackInflater() : decompressor_(libdeflate_alloc_decompressor()) {}

PackInflater::~PackInflater() {
    if (decompressor_)
        libdeflate_free_decompressor(decompressor_);
}

bool PackInflater::Inflate(void* destination, uint32_t destinationSize, const void* source, uint32_t sourceSize) {
    if (!decompressor_ || !source || (!destination && destinationSize > 0))
        return false;
    // An empty entry still has a stream to check; give both inflaters a real place to write.
    unsigned char none = 0;
    void* out = destinationSize > 0 ? destination : &none;

    size_t consumed = 0;
    size_t produced = 0;
    const libdeflate_result result =
        libdeflate_zlib_decompress_ex(decompressor_, source, sourceSize, out, destinationSize, &consumed, &produced);
    if (result == LIBDEFLATE_SUCCESS)
        return produced == destinationSize;
    if (result == LIBDEFLATE_INSUFFICIENT_SPACE)
        return false;

    // The fast inflater accepts everything zlib accepts; on data it refuses, zlib decides, so that
    // an entry never fails here that zlib would have served.
    uLongf length = destinationSize;
    const int status = uncompress(static_cast<Bytef*>(out), &length, static_cast<const Bytef*>(source), sourceSize);
    return status == Z_OK && length == destinationSize;
}
