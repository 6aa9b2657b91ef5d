/*
 * Encodes single-colour pictures in memory with libpng and libjpeg, and makes a PNG whose header
 * states a size its pixels do not have. That last one starts as a real 1x1 file from MakePng. Its
 * width and height are then overwritten, and the header's checksum is computed again so that the
 * chunk still passes a reader's check.
 */
#include "support/PictureBytes.h"

#include <png.h>
// jpeglib.h wants size_t and FILE declared first.
#include <jpeglib.h>
#include <cstdio>

#include <cstring>

namespace ts::test {

std::string MakePng(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = 255;
  }
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(width);
  img.height = static_cast<png_uint_32>(height);
  img.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // Without a buffer this call only reports the size needed; the second call writes the file, and
  // the resize trims the string to the bytes written.
  png_image_write_to_memory(&img, nullptr, &size, 0, px.data(), 0, nullptr);
  std::string out(size, '\0');
  png_image_write_to_memory(&img, out.data(), &size, 0, px.data(), 0, nullptr);
  out.resize(size);
  return out;
}

std::string MakeJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  // The library allocates this buffer and may replace it as it grows, so mem and size are read
  // only after jpeg_finish_compress, and the caller frees it.
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  for (size_t i = 0; i < row.size(); i += 3) {
    row[i] = r;
    row[i + 1] = g;
    row[i + 2] = b;
  }
  while (c.next_scanline < c.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  std::string out(reinterpret_cast<char*>(mem), size);
  jpeg_destroy_compress(&c);
  std::free(mem);
  return out;
}

namespace {
uint32_t Crc(const uint8_t* p, size_t n) {
  uint32_t c = 0xffffffffu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return c ^ 0xffffffffu;
}
// Writes the highest byte first, as PNG stores its integers: 258 becomes 0, 0, 1, 2.
void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
}
}  // namespace

std::string PngClaiming(uint32_t width, uint32_t height) {
  std::string png = MakePng(1, 1);
  // Signature (8), then the IHDR chunk: length (4), "IHDR" (4), width, height, ..., CRC.
  Put32(png, 16, width);
  Put32(png, 20, height);
  // The checksum covers the chunk's type and its 13 data bytes but not its length, so it runs from
  // offset 12 to 28 and is stored at 29.
  const uint32_t crc = Crc(reinterpret_cast<const uint8_t*>(png.data()) + 12, 4 + 13);
  Put32(png, 29, crc);
  return png;
}

}  // namespace ts::test
