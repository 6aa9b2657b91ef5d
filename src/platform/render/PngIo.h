// PNG files through libpng: screenshots out, pictures in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ts::render {

/// Writes 8-bit RGBA pixels, top row first. `keepAlpha` false writes RGB.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, bool keepAlpha, std::string* err);

/// Reads any PNG as 8-bit RGBA, top row first.
bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgba, std::string* err);

}  // namespace ts::render
