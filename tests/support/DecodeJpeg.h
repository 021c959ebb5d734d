#pragma once
// A JPEG file's pixels through libjpeg, for the tests that check a saved screenshot. Header only: a
// test that includes it links libjpeg.

#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pettest {

// Pixels 0xAARRGGBB (alpha 0xFF), rows top first; false when the bytes are not a JPEG image.
inline bool DecodeJpeg(std::string_view bytes, std::vector<uint32_t>& pixels, unsigned& width, unsigned& height) {
    if (bytes.size() < 3 || static_cast<uint8_t>(bytes[0]) != 0xFF || static_cast<uint8_t>(bytes[1]) != 0xD8)
        return false;
    struct Errors {
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    } errors;
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<Errors*>(common->err)->jump, 1);
    };
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    width = info.output_width;
    height = info.output_height;
    pixels.assign(size_t(width) * height, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.data() + size_t(info.output_scanline) * width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace pettest
