/*
 * Rasterises glyphs on demand into one texture per size and remembers their boxes and kerning.
 * Glyph looks in its cache first; a miss goes to Rasterise, which packs the inked pixels and calls
 * Grow while there is no room. At the size cap the bucket only flags the overflow, and
 * RecoverIfFull empties it later, between frames. Buckets share one face, so each use asks
 * SharedFont::At for its own size first. Renderer::PrepareText fills both caches ahead of drawing.
 */
#include "platform/render/FontAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include <sys/stat.h>

#include "platform/render/LeakScope.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererImpl.h"

namespace ts::render {

namespace detail {

bool SharedFont::Open(const std::string& path, int px) {
  // Once a font is open, later calls ignore both arguments; At changes the size.
  if (font_) return true;
  font_ = TTF_OpenFont(path.c_str(), px);
  px_ = px;
  return font_ != nullptr;
}

TTF_Font* SharedFont::At(int px) {
  if (!font_) return nullptr;
  if (px != px_) {
    // On failure px_ keeps the old size, so the next request tries again instead of handing out a
    // face of the wrong size.
    if (TTF_SetFontSize(font_, px) != 0) return nullptr;
    px_ = px;
  }
  return font_;
}

void SharedFont::Close() {
  if (font_) TTF_CloseFont(font_);
  font_ = nullptr;
  px_ = 0;
}

FontBucket::FontBucket(int px, SharedFont* font, std::vector<uint8_t>* scratch)
    : px_(px),
      font_(font),
      packer_(std::min(kFirstSide, MaxSide(px)), std::min(kFirstSide, MaxSide(px))),
      scratch_(scratch) {
  if (TTF_Font* f = font_->At(px_)) {
    ascent_ = TTF_FontAscent(f);
    lineSkip_ = static_cast<float>(TTF_FontLineSkip(f));
  }
  // NewTexture only makes the name and its filters; ClearAtlas gives it storage, sized from
  // packer_, which must therefore be built already.
  NewTexture();
  ClearAtlas();
}

void FontBucket::NewTexture() {
  glGenTextures(1, &tex_);
  glBindTexture(GL_TEXTURE_2D, tex_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Doubles the atlas with every glyph kept where it is: the old texture is copied
// into the corner of the new one, so cached boxes (and, through the hook, text
// already queued this frame) only need the new name and halved coordinates.
bool FontBucket::Grow() {
  const int side = packer_.width();
  if (side >= MaxSide(px_)) return false;
  const GLuint old = tex_;
  // The caller's read framebuffer is put back at the end, since growth can happen while a frame is
  // being drawn.
  GLint readFbo = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, old, 0);
  const bool readable = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  NewTexture();
  // The packer grows before ClearAtlas, which takes the texture size from it. ClearAtlas also
  // leaves the new texture bound, as the copy below needs.
  packer_.Grow(side * 2, side * 2);
  ClearAtlas();
  if (readable) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, side, side);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo));
  glDeleteFramebuffers(1, &fbo);
  glDeleteTextures(1, &old);
  // A box at pixel 64 had u = 64/256 = 0.25; in the doubled atlas it is 64/512 = 0.125.
  float scale = 0.5f;
  if (readable) {
    for (auto& [cp, box] : glyphs_) {
      box.uv.u0 *= scale;
      box.uv.v0 *= scale;
      box.uv.u1 *= scale;
      box.uv.v1 *= scale;
    }
  } else {
    // A driver that cannot read the atlas back: the glyphs are drawn again as asked
    // (text queued already this frame shows blank once).
    glyphs_.clear();
    packer_.Reset();
    scale = 1;
  }
  // The old texture is already deleted here, so its name serves only to find queued text that must
  // be switched over.
  if (onGrow_) onGrow_(old, tex_, scale);
  return true;
}

FontBucket::~FontBucket() { glDeleteTextures(1, &tex_); }

// Drops every cached box but keeps the atlas at the size it reached. Text still queued with the
// old boxes would draw the wrong pixels, hence the call between frames.
void FontBucket::RecoverIfFull() {
  if (!overflow_) return;
  overflow_ = false;
  glyphs_.clear();
  packer_.Reset();
  ClearAtlas();
}

// The returned reference survives later insertions, as map nodes do not move, but not a clearing
// of glyphs_.
const GlyphBox& FontBucket::Glyph(uint32_t cp) {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return it->second;
  GlyphBox box;
  if (!Rasterise(cp, &box)) return pending_;  // no room: not cached, retried after recovery
  return glyphs_.emplace(cp, box).first->second;
}

float FontBucket::Kerning(uint32_t prev, uint32_t cp) {
  return kerning_.Get(prev, cp, [&] {
    TTF_Font* f = font_->At(px_);
    return f ? static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f, prev, cp)) : 0.0f;
  });
}

void FontBucket::PrepareKerning(std::string_view text) {
  auto digit = [](uint32_t cp) { return cp >= '0' && cp <= '9'; };
  bool digitPairs = false;
  uint32_t prev = 0;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      ++i;
      // Neighbours across a line break are never drawn side by side, so no pair spans it.
      prev = 0;
      continue;
    }
    const uint32_t cp = NextCodepoint(text, i);
    if (cp < 0x20) continue;
    if (prev) {
      Kerning(prev, cp);
      // For "x5" this looks up x0 to x9, so the 5 can change in play without meeting a new pair.
      for (uint32_t d = '0'; d <= '9'; ++d) {
        if (digit(prev)) Kerning(d, cp);
        if (digit(cp)) Kerning(prev, d);
      }
      digitPairs = digitPairs || (digit(prev) && digit(cp));
    }
    prev = cp;
  }
  if (digitPairs)
    for (uint32_t a = '0'; a <= '9'; ++a)
      for (uint32_t b = '0'; b <= '9'; ++b) Kerning(a, b);
  if (!digitPairs && !std::any_of(text.begin(), text.end(), [&](char c) { return digit(static_cast<uint8_t>(c)); }))
    return;
  // A number composed in play ("Signal 87 m") meets the spaces and marks this
  // size shows anywhere, not only where a file text had it.
  uint32_t marks[32];
  // "Signal 87 m" yields one mark, the space, and so 20 lookups: each digit before it and after
  // it.
  size_t n = 0;
  for (size_t i = 0; i < text.size() && n < std::size(marks);) {
    const uint32_t cp = NextCodepoint(text, i);
    const bool letter = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    if (cp < 0x20 || cp >= 0x80 || letter || digit(cp) || std::find(marks, marks + n, cp) != marks + n) continue;
    marks[n++] = cp;
  }
  for (size_t k = 0; k < n; ++k)
    for (uint32_t d = '0'; d <= '9'; ++d) {
      Kerning(d, marks[k]);
      Kerning(marks[k], d);
    }
}

// Zeroed a band at a time: a whole atlas of zeros would keep megabytes of
// scratch alive for the rest of the run.
void FontBucket::ClearAtlas() {
  const int side = packer_.width();
  constexpr int kBand = 32;
  scratch_->assign(static_cast<size_t>(side) * kBand, 0);
  glBindTexture(GL_TEXTURE_2D, tex_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  for (int y = 0; y < side; y += kBand)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, side, std::min(kBand, side - y), GL_RED, GL_UNSIGNED_BYTE,
                    scratch_->data());
  scratch_->clear();
  scratch_->shrink_to_fit();
}

// False only when the atlas is full.
bool FontBucket::Rasterise(uint32_t cp, GlyphBox* box) {
  TTF_Font* font = font_->At(px_);
  if (!font) return true;  // nothing to show
  if (!TTF_GlyphIsProvided32(font, cp)) {
    const uint32_t fallback = TTF_GlyphIsProvided32(font, kReplacementChar) ? kReplacementChar : '?';
    if (cp == fallback) return true;  // nothing to show at all
    // This recursion goes one level deep, because the fallback itself returns above when the font
    // lacks it.
    const GlyphBox& f = Glyph(fallback);
    if (&f == &pending_) return false;
    *box = f;
    return true;
  }
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return true;
  box->advance = static_cast<float>(advance);
  SDL_Surface* s = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
  if (!s) return true;
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!conv) return true;
    s = conv;
  }
  SDL_LockSurface(s);
  auto alpha = [&](int x, int y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    return static_cast<uint8_t>(row[x] >> 24);
  };
  // Finds the tight box of inked pixels. A blank glyph such as a space leaves x1 at -1, takes no
  // atlas room and keeps just its advance.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (alpha(x, y)) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  bool fits = true;
  if (x1 >= 0) {
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    int ax = 0, ay = 0;
    // Each Grow doubles the side until MaxSide: at 16 px the atlas goes from 256 to 512, and after
    // that a miss sets overflow_.
    bool placed = packer_.Insert(w, h, &ax, &ay);
    while (!placed && Grow()) placed = packer_.Insert(w, h, &ax, &ay);
    if (!placed) {
      fits = false;
      overflow_ = true;
    } else {
      // Staged only after packing, because Grow clears the shared scratch buffer through
      // ClearAtlas.
      scratch_->resize(static_cast<size_t>(w) * h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) (*scratch_)[static_cast<size_t>(y) * w + x] = alpha(x0 + x, y0 + y);
      glBindTexture(GL_TEXTURE_2D, tex_);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, w, h, GL_RED, GL_UNSIGNED_BYTE, scratch_->data());
      // SDL_ttf puts the pen at x = max(0, -minx) and the baseline at the ascent row.
      const int originX = std::max(0, -minx);
      box->x0 = static_cast<float>(x0 - originX);
      box->x1 = static_cast<float>(x1 + 1 - originX);
      // Bitmap rows run down while box y runs up from the baseline: with ascent 20 and ink in rows
      // 5 to 19, y1 is 15 and y0 is 0.
      box->y1 = static_cast<float>(ascent_ - y0);
      box->y0 = static_cast<float>(ascent_ - y1 - 1);
      // Read after packing, since Grow may have changed the side. The v values are swapped to
      // match the upward y.
      const float side = static_cast<float>(packer_.width());
      box->uv = UvRect{ax / side, (ay + h) / side, (ax + w) / side, ay / side};
      box->visible = true;
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return fits;
}

}  // namespace detail

void Renderer::PrepareText(std::string_view utf8, float sizePx) {
  LeakScope quiet;
  Impl& d = *impl_;
  if (d.inFrame) return;  // a growing atlas would have to retarget queued text
  detail::FontBucket* font = d.Font(sizePx);
  if (!font) return;
  font->RecoverIfFull();
  bool digits = false;
  for (size_t i = 0; i < utf8.size();)
    if (const uint32_t cp = NextCodepoint(utf8, i); cp >= 0x20) {
      font->Glyph(cp);
      digits = digits || (cp >= '0' && cp <= '9');
    }
  // A number shown here may change to any other.
  if (digits)
    for (uint32_t d = '0'; d <= '9'; ++d) font->Glyph(d);
  font->PrepareKerning(utf8);
}

// Returns the first candidate that is a regular file, bold before plain; an empty result means
// neither exists.
std::string FindUiFont(std::string* err) {
  static const char* const kCandidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
  };
  for (const char* path : kCandidates) {
    struct stat st {};
    if (stat(path, &st) == 0 && S_ISREG(st.st_mode)) return path;
  }
  if (err)
    *err = std::string("no UI font: neither ") + kCandidates[0] + " nor " + kCandidates[1] +
           " exists (Debian package fonts-dejavu-core)";
  return {};
}

}  // namespace ts::render
