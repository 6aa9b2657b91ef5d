/*
 * Writes and reads RGBA8 pictures as PNG files through libpng's simplified API. Both functions
 * return false on failure and describe it through SetErr, which accepts a null err.
 */
#include "platform/render/PngIo.h"

#include <png.h>

#include <cstring>

namespace ts::render {

namespace {
void SetErr(std::string* err, const std::string& what) {
  if (err) *err = what;
}
}  // namespace

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, bool keepAlpha, std::string* err) {
  if (width <= 0 || height <= 0 || !rgba) {
    SetErr(err, "png " + path + ": nothing to write (" + std::to_string(width) + "x" + std::to_string(height) + ")");
    return false;
  }
  png_image img;
  // libpng expects a zeroed control structure with only the version and the picture's fields
  // filled in.
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(width);
  img.height = static_cast<png_uint_32>(height);
  img.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgb;
  const void* src = rgba;
  // Drops every fourth byte, so the file carries no alpha channel.
  if (!keepAlpha) {
    rgb.resize(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) std::memcpy(&rgb[i * 3], rgba + i * 4, 3);
    img.format = PNG_FORMAT_RGB;
    src = rgb.data();
  }
  // A row stride of 0 means tightly packed rows.
  if (!png_image_write_to_file(&img, path.c_str(), 0, src, 0, nullptr)) {
    // The message lives inside img, so it is copied before the free.
    SetErr(err, "png " + path + ": cannot write (" + img.message + ")");
    png_image_free(&img);
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgba, std::string* err) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) {
    SetErr(err, "png " + path + ": cannot read (" + img.message + ")");
    png_image_free(&img);
    return false;
  }
  // Set before sizing the buffer, because PNG_IMAGE_SIZE depends on the format; libpng converts
  // other layouts to it.
  img.format = PNG_FORMAT_RGBA;
  rgba->resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, rgba->data(), 0, nullptr)) {
    SetErr(err, "png " + path + ": corrupt image data (" + img.message + ")");
    png_image_free(&img);
    // Leaves no half-decoded pixels behind; width and height are written only on success.
    rgba->clear();
    return false;
  }
  *width = static_cast<int>(img.width);
  *height = static_cast<int>(img.height);
  return true;
}

}  // namespace ts::render
