// The 2D overlay: rects, pictures and text gathered into runs, each drawn with
// the cheapest shader variant and blending only where a shape lets what is
// under it show. A shape may join an earlier run when nothing between overlaps
// it, so the pixels stay those of the call order.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/LeakScope.h"
#include "platform/render/RendererImpl.h"
#include "platform/render/TextLayout.h"
#include "platform/render/UiGeometry.h"

namespace ts::render {

using namespace detail;  // the renderer's own parts

// A shape joins the latest run that draws the same way, as long as nothing
// drawn after that run's end overlaps it: it then lands on the same pixels as it
// would in call order, and a HUD's pictures, plain pieces and texts go in a few
// calls instead of a few per widget.
void Renderer::Impl::BeginShape(GLuint tex, UiVariant variant, bool blend, bool sameGroup) {
  if (generalOverlayUntilWarm && !warmed && !warming) {
    // The rounded variant draws every kind by its vertices' mode; blending an
    // opaque shape gives the same pixels, and a blend state is a variant too.
    if (variant == kUiSolid) tex = 0;
    variant = kUiRounded;
    blend = true;
  }
  if (!sameGroup) ++uiGroup;
  uiOpen.tex = tex;
  uiOpen.variant = variant;
  uiOpen.blend = blend;
  uiOpen.first = static_cast<int>(ui.size());
}

namespace {
constexpr int kUiLookBack = 256;  // shapes a new one is checked against, at most
}  // namespace

void Renderer::Impl::EndShape() {
  const int first = uiOpen.first;
  uiOpen.first = -1;
  if (first < 0 || first >= static_cast<int>(ui.size())) return;
  const int count = static_cast<int>(ui.size()) - first;
  const UiShape shape{first, count, BoxOf(ui, first, count), uiGroup, -1};
  const GLuint tex = uiOpen.tex;
  const UiVariant variant = uiOpen.variant;
  auto joins = [&](const UiRun& run) {
    if (run.variant != variant || run.blend != uiOpen.blend) return false;
    return variant == kUiSolid || run.tex == tex || (variant == kUiRounded && (!tex || !run.tex));
  };
  // Whether a shape of `run`, drawn before this one in call order, shares pixels with it.
  // Past a few hundred shapes looked at it answers yes: a screen of many small
  // shapes costs a bounded look-back each, and gets more runs instead.
  int looked = 0;
  auto covers = [&](const UiRun& run) {
    if (!run.box.Overlaps(shape.box)) return false;
    for (int i = run.head; i >= 0; i = uiShapes[static_cast<size_t>(i)].next) {
      const UiShape& s = uiShapes[static_cast<size_t>(i)];
      if (++looked > kUiLookBack || (s.group != shape.group && s.box.Overlaps(shape.box))) return true;
    }
    return false;
  };
  const int index = static_cast<int>(uiShapes.size());
  uiShapes.push_back(shape);
  for (size_t j = uiRuns.size(); j-- > 0;) {
    UiRun& run = uiRuns[j];
    if (joins(run)) {
      if (tex) run.tex = tex;
      run.box.Add(shape.box);
      uiShapes[static_cast<size_t>(run.tail)].next = index;
      run.tail = index;
      return;
    }
    if (covers(run)) break;
  }
  uiRuns.push_back({tex, variant, uiOpen.blend, shape.box, index, index});
}

// Which variant draws a rect, and whether it needs blending.
void Renderer::Impl::BeginRect(TextureId id, GLuint tex, Color c, float cornerRadius) {
  if (cornerRadius > 0) return BeginShape(tex, kUiRounded, true);
  const bool opaque = c.a >= 1 && (!tex || pictures[id - 1].opaque);
  BeginShape(tex, tex ? kUiPicture : kUiSolid, !opaque);
}

// Opens a size lazily; callers hold a LeakScope.
FontBucket* Renderer::Impl::Font(float sizePx) {
  if (fontPath.empty() || !(sizePx > 0) || !std::isfinite(sizePx)) return nullptr;
  size_t k = 0;
  while (k + 1 < kFontSizes.size() && kFontSizes[k] < sizePx) ++k;
  if (!fonts[k]) {
    if (!font.Open(fontPath, kFontSizes[k]) || !font.At(kFontSizes[k])) {
      Fail("text: cannot open font " + fontPath + " at " + std::to_string(kFontSizes[k]) + "px (" + TTF_GetError() +
           ")");
      return nullptr;
    }
    fonts[k] = std::make_unique<FontBucket>(kFontSizes[k], &font, &glyphScratch);
    fonts[k]->SetGrowHook([this](GLuint from, GLuint to, float uvScale) { RetargetText(from, to, uvScale); });
  }
  return fonts[k].get();
}

// Text queued this frame from an atlas that has just grown: same glyphs, new
// texture, coordinates scaled to its size; the shape being added too.
void Renderer::Impl::RetargetText(GLuint from, GLuint to, float uvScale) {
  auto rescale = [&](size_t first, size_t end) {
    for (size_t v = first; v < end; ++v) {
      ui[v].u *= uvScale;
      ui[v].v *= uvScale;
    }
  };
  for (UiRun& run : uiRuns) {
    if (run.tex != from) continue;
    run.tex = to;
    for (int i = run.head; i >= 0; i = uiShapes[static_cast<size_t>(i)].next) {
      const UiShape& s = uiShapes[static_cast<size_t>(i)];
      rescale(static_cast<size_t>(s.first), static_cast<size_t>(s.first + s.count));
    }
  }
  if (uiOpen.first >= 0 && uiOpen.tex == from) {
    uiOpen.tex = to;
    rescale(static_cast<size_t>(uiOpen.first), ui.size());
  }
}

void Renderer::Impl::FlushUi() {
  if (ui.empty()) return;
  glViewport(0, 0, frameW, frameH);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao);
  // Each run's shapes side by side, so a run is one call.
  uiOrdered.clear();
  for (UiRun& run : uiRuns) {
    run.first = static_cast<int>(uiOrdered.size());
    for (int i = run.head; i >= 0; i = uiShapes[static_cast<size_t>(i)].next) {
      const UiShape& s = uiShapes[static_cast<size_t>(i)];
      uiOrdered.insert(uiOrdered.end(), ui.begin() + s.first, ui.begin() + s.first + s.count);
    }
    run.count = static_cast<int>(uiOrdered.size()) - run.first;
  }
  Stream(GL_ARRAY_BUFFER, uiVbo, &uiCap, uiOrdered.data(), uiOrdered.size() * sizeof(UiVertex));
  int bound = -1;
  bool blending = false;
  glDisable(GL_BLEND);
  for (const UiRun& run : uiRuns) {
    if (run.count <= 0) continue;
    if (bound != run.variant) {
      const UiProgram& p = uiProgs[run.variant];
      glUseProgram(p.id);
      glUniform2f(p.screen, static_cast<float>(frameW), static_cast<float>(frameH));
      if (p.tex >= 0) glUniform1i(p.tex, 0);
      bound = run.variant;
    }
    if (blending != run.blend) {
      if (run.blend) glEnable(GL_BLEND);
      else glDisable(GL_BLEND);
      blending = run.blend;
    }
    if (run.variant != kUiSolid) glBindTexture(GL_TEXTURE_2D, run.tex ? run.tex : whiteTex);
    glDrawArrays(GL_TRIANGLES, run.first, run.count);
    current.drawCalls += 1;
    current.triangles += run.count / 3;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

namespace {
// The GL name of an overlay picture; 0 (plain colour) and a logged failure when unknown.
template <class ImplT>
GLuint OverlayTexture(ImplT& d, TextureId tex, const char* call) {
  if (!tex) return 0;
  if (tex <= d.textures.size() && d.textures[tex - 1]) return d.textures[tex - 1];
  d.Fail(std::string(call) + ": no texture with id " + std::to_string(tex));
  return 0;
}
}  // namespace

void Renderer::DrawRect(Rect r, Color c, TextureId tex, float fillAmount, FillMethod method, float cornerRadius) {
  Impl& d = *impl_;
  GLuint gl = OverlayTexture(d, tex, "DrawRect");
  // A whole picture in parts: where its texels are all see-through nothing is
  // drawn, where they are one flat colour (a white icon, a button's face) that
  // colour is drawn plain, which reads no texels; only the rest samples it.
  const std::vector<PicturePiece>* pieces = gl && fillAmount >= 1 && !(cornerRadius > 0)
                                                ? d.splitMemo.Split(tex, r, d.pictures[tex - 1].cells, d.split)
                                                : nullptr;
  if (pieces) {
    // The pieces cover disjoint pixels: one group, in whichever runs suit them.
    const bool opaque = c.a >= 1 && d.pictures[tex - 1].opaque;
    bool open = false, grouped = false;
    for (const PicturePiece& p : *pieces) {
      if (p.flat) continue;
      if (!open) d.BeginShape(gl, kUiPicture, !opaque, grouped);
      open = grouped = true;
      AppendPart(d.ui, r, p.rect(), c, UvRect{}, UiMode::Picture);
    }
    if (open) d.EndShape();
    for (bool blend : {false, true}) {
      open = false;
      for (const PicturePiece& p : *pieces) {
        if (!p.flat) continue;
        auto channel = [&](int shift) { return static_cast<float>((p.color >> shift) & 255) / 255.0f; };
        const Color k{c.r * channel(0), c.g * channel(8), c.b * channel(16), c.a * channel(24)};
        if ((k.a < 1) != blend) continue;
        if (!open) d.BeginShape(0, kUiSolid, blend, grouped);
        open = grouped = true;
        AppendPart(d.ui, r, p.rect(), k, UvRect{}, UiMode::Solid);
      }
      if (open) d.EndShape();
    }
    return;
  }
  d.BeginRect(tex, gl, c, cornerRadius);
  AppendRect(d.ui, r, c, UvRect{}, fillAmount, method, cornerRadius, gl ? UiMode::Picture : UiMode::Solid);
  d.EndShape();
}

void Renderer::DrawRectRotated(Rect r, Color c, TextureId tex, float degrees, float pivotX, float pivotY,
                               float cornerRadius) {
  Impl& d = *impl_;
  GLuint gl = OverlayTexture(d, tex, "DrawRectRotated");
  d.BeginRect(tex, gl, c, cornerRadius);
  size_t first = d.ui.size();
  AppendRect(d.ui, r, c, UvRect{}, 1, FillMethod::Horizontal, cornerRadius, gl ? UiMode::Picture : UiMode::Solid);
  // Only the screen positions turn: the corner test works in the rect's own frame.
  float rad = degrees * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
  for (size_t i = first; i < d.ui.size(); ++i) {
    float x = d.ui[i].x - pivotX, y = d.ui[i].y - pivotY;
    d.ui[i].x = pivotX + x * cs - y * sn;
    d.ui[i].y = pivotY + x * sn + y * cs;
  }
  d.EndShape();
}

void Renderer::DrawText(const std::string& utf8, float x, float y, float sizePx, Color c, TextAlign align,
                        float atlasPx) {
  LeakScope quiet;
  Impl& d = *impl_;
  FontBucket* font = d.Font(std::max(sizePx, atlasPx));
  if (!font || utf8.empty()) return;
  d.BeginShape(font->texture(), kUiGlyph, true);
  const float scale = sizePx / static_cast<float>(font->px());
  LayoutText(utf8, x, y, scale, align, *font, [&](const GlyphBox& g, float x0, float y0, float x1, float y1) {
    AppendQuad(d.ui, x0, y0, x1, y1, g.uv, c, UiMode::Glyph);
  });
  d.EndShape();
}

float Renderer::MeasureText(const std::string& utf8, float sizePx) {
  LeakScope quiet;
  FontBucket* font = impl_->Font(sizePx);
  if (!font) return 0;
  return MeasureLines(utf8, *font) * sizePx / static_cast<float>(font->px());
}

}  // namespace ts::render
