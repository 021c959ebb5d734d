// JPEG writing through libjpeg-turbo, straight from the B, G, R, X byte order.

#include "platform/d3d9/ImageCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// What outlives a jump out of the compressor: the caller owns it, so no local of the function
// that calls setjmp changes between the jump's set-up and its use.
struct JpegState {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    unsigned char* buffer = nullptr;
    unsigned long bytes = 0;
};

[[noreturn]] void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegState*>(info->err)->jump, 1); }

void Quiet(j_common_ptr, int) {}

bool Compress(JpegState& state, const uint8_t* pixels, uint32_t width, uint32_t height, size_t pitch, int quality) {
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&state.manager);
    state.manager.error_exit = OnError;
    state.manager.emit_message = Quiet;
    if (setjmp(state.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &state.buffer, &state.bytes);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Full-resolution colour: screenshots are mostly hard edges between flat colours, which
    // halved chroma smears.
    for (int c = 0; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + size_t(info.next_scanline) * pitch);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool EncodeJpeg(const uint8_t* pixels, uint32_t width, uint32_t height, size_t pitch, int quality,
                std::vector<uint8_t>* out) {
    if (!pixels || width == 0 || height == 0 || width > 65500 || height > 65500 || pitch < size_t(width) * 4)
        return false;
    JpegState state;
    const bool ok = Compress(state, pixels, width, height, pitch, quality < 1 ? 1 : quality > 100 ? 100 : quality);
    if (ok)
        out->assign(state.buffer, state.buffer + state.bytes);
    std::free(state.buffer);
    return ok;
}
