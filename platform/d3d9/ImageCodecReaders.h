#pragma once
// The per-container readers behind ReadImageInfo and DecodeImage (ImageCodec.cpp picks one by the
// file's signature). Each validates its own header against `size`.

#include "platform/d3d9/ImageCodec.h"

bool ReadDdsInfo(const uint8_t* data, size_t size, ImageInfo* info);
bool DecodeDds(const uint8_t* data, size_t size, Image* image, DxtHandling dxt);

bool ReadPngInfo(const uint8_t* data, size_t size, ImageInfo* info);
bool DecodePng(const uint8_t* data, size_t size, Image* image);

// BMP and TGA.
bool ReadStbInfo(const uint8_t* data, size_t size, ImageFileType type, ImageInfo* info);
bool DecodeStb(const uint8_t* data, size_t size, ImageFileType type, Image* image);
