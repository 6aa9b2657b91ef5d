/*
 * Turns PNG or JPEG bytes into RGBA pixels and keeps finished pictures under generated names.
 * DecodePicture picks a decoder by the leading bytes; both decoders read the header, pass its size
 * through CheckSize and only then size the pixel buffer. libjpeg failures come back into
 * DecodeJpeg by longjmp, with their text carried in JpegError. Decoding leaves the catalogue
 * alone: a caller hands the result to Add and looks it up later with Find.
 */
#include "platform/image/Picture.h"

#include <png.h>
// jpeglib.h wants size_t and FILE declared first.
#include <jpeglib.h>
#include <cstdio>

#include <csetjmp>
#include <cstring>
#include <map>

namespace ts {

namespace {

std::string Dimensions(long long w, long long h) { return std::to_string(w) + " x " + std::to_string(h); }

// Takes long long so that an unsigned header width such as 3000000000 stays positive instead of
// going negative as an int. The limits are inclusive: by default 4096 passes and 4097 is refused.
// A size that passes also fits the int fields of Picture.
bool CheckSize(long long w, long long h, const PictureLimits& limits, std::string& err) {
  if (w <= 0 || h <= 0) {
    err = "picture has no pixels (" + Dimensions(w, h) + ")";
    return false;
  }
  if (w > limits.maxWidth || h > limits.maxHeight) {
    err = "picture of " + Dimensions(w, h) + " pixels is larger than the " +
          Dimensions(limits.maxWidth, limits.maxHeight) + " limit";
    return false;
  }
  return true;
}

bool DecodePng(const uint8_t* data, size_t size, Picture& out, std::string& err, const PictureLimits& limits) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, data, size)) {
    err = std::string("PNG refused: ") + img.message;
    png_image_free(&img);
    return false;
  }
  if (!CheckSize(img.width, img.height, limits, err)) {
    // The read stops before png_image_finish_read, so libpng's state has to be freed by hand.
    png_image_free(&img);
    return false;
  }
  img.format = PNG_FORMAT_RGBA;
  // The size macro reads img.format, so the format has to be set first.
  out.rgba.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
    err = std::string("PNG refused: ") + img.message;
    png_image_free(&img);
    out.rgba.clear();
    return false;
  }
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  return true;
}

// libjpeg reports errors by calling error_exit, which must not return: jump
// back out. Nothing with a destructor lives between setjmp and the jump.
struct JpegError {
  // Must stay the first member: the handlers cast libjpeg's err pointer, which points at mgr, back
  // to the whole JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void JpegFail(j_common_ptr c) {
  auto* e = reinterpret_cast<JpegError*>(c->err);
  (*c->err->format_message)(c, e->message);
  std::longjmp(e->jump, 1);
}

// A damaged stream is only a warning to libjpeg (it fills in grey); a
// downloaded picture that is damaged is refused instead.
void JpegWarn(j_common_ptr c, int level) {
  // Warnings have a negative level; trace messages, from 0 up, are dropped.
  if (level < 0) JpegFail(c);
}

// Progressive files can ask for thousands of scans; a real picture needs a handful.
void JpegProgress(j_common_ptr c) {
  if (c->is_decompressor) {
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    if (d->input_scan_number > 64) {
      auto* e = reinterpret_cast<JpegError*>(c->err);
      std::snprintf(e->message, sizeof e->message, "too many scans");
      std::longjmp(e->jump, 1);
    }
  }
}

bool DecodeJpeg(const uint8_t* data, size_t size, Picture& out, std::string& err, const PictureLimits& limits) {
  jpeg_decompress_struct cinfo;
  JpegError jerr;
  jpeg_progress_mgr progress;
  std::memset(&progress, 0, sizeof progress);
  progress.progress_monitor = JpegProgress;
  cinfo.err = jpeg_std_error(&jerr.mgr);
  // jpeg_std_error fills in the whole handler table, so replacements made before it would be lost.
  jerr.mgr.error_exit = JpegFail;
  jerr.mgr.emit_message = JpegWarn;
  jerr.message[0] = 0;
  // `out` is sized before anything can jump, so no allocation is lost.
  if (setjmp(jerr.jump)) {
    jpeg_destroy_decompress(&cinfo);
    out.rgba.clear();
    out.rgba.shrink_to_fit();
    out.width = out.height = 0;
    err = std::string("JPEG refused: ") + jerr.message;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // jpeg_create_decompress clears progress and sets up mem, so both settings have to follow it.
  cinfo.progress = &progress;
  cinfo.mem->max_memory_to_use = 96L << 20;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (!CheckSize(cinfo.image_width, cinfo.image_height, limits, err)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  // At 4096 x 4096 a row takes 16384 bytes and the whole buffer 67108864.
  const size_t stride = static_cast<size_t>(cinfo.output_width) * 4;
  out.rgba.resize(stride * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out.rgba.data() + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  // Finishing can still jump, so the size is filled in only after it.
  out.width = static_cast<int>(cinfo.output_width);
  out.height = static_cast<int>(cinfo.output_height);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

struct Catalogue {
  std::map<std::string, Picture> pictures;
  int next = 1;
};
Catalogue& Cat() {
  static Catalogue c;
  return c;
}
constexpr const char kPrefix[] = "picture:";

}  // namespace

bool DecodePicture(const uint8_t* data, size_t size, Picture& out, std::string& err, const PictureLimits& limits) {
  out = Picture{};
  err.clear();
  static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (data && size >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0)
    return DecodePng(data, size, out, err, limits);
  if (data && size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff)
    return DecodeJpeg(data, size, out, err, limits);
  err = size == 0 ? "empty reply, no picture" : "not a PNG or JPEG picture";
  return false;
}

namespace Pictures {

std::string Add(Picture picture) {
  Catalogue& c = Cat();
  std::string name = kPrefix + std::to_string(c.next++);
  // Map entries stay in place, so a pointer from Find outlasts later Adds, until Clear.
  c.pictures[name] = std::move(picture);
  return name;
}

const Picture* Find(const std::string& spriteName) {
  if (!IsPictureName(spriteName)) return nullptr;
  auto& m = Cat().pictures;
  auto it = m.find(spriteName);
  return it == m.end() ? nullptr : &it->second;
}

// "picture:7" matches and "my picture:7" doesn't. The number isn't checked, so Find can still
// return null for a match.
bool IsPictureName(const std::string& spriteName) { return spriteName.rfind(kPrefix, 0) == 0; }

// The counter runs on, so an old name finds nothing rather than a newer picture.
void Clear() { Cat().pictures.clear(); }

}  // namespace Pictures

}  // namespace ts
