// The renderer's store of meshes and textures: packing and uploading them,
// baking static batches, and freeing them again.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/render/LeakScope.h"
#include "platform/render/MeshBatch.h"
#include "platform/render/MipChain.h"
#include "platform/render/RendererImpl.h"

namespace ts::render {

using namespace detail;  // the renderer's own parts

// Deletes the GL objects before resetting the slot, since the reset loses their names. The slot
// itself stays in place, so the ids of other meshes remain valid.
void Renderer::Impl::Release(GpuMesh& m) {
  if (!m.alive) return;
  glDeleteVertexArrays(1, &m.vao);
  GLuint b[] = {m.vbo, m.ibo};
  glDeleteBuffers(2, b);
  m = GpuMesh{};
}

MeshId Renderer::CreateMesh(const MeshData& mesh) {
  LeakScope quiet;
  Impl& d = *impl_;
  // Must come first: the 16-bit index copy below relies on every index being below the vertex
  // count.
  if (std::string why = ValidateMesh(mesh); !why.empty()) {
    d.Fail("CreateMesh: " + why);
    return 0;
  }
  GpuMesh g;
  g.alive = true;
  g.queued.reserve(1);  // a chunk first seen mid-run is queued without allocating
  g.bounds = ComputeBounds(mesh);
  g.indexCount = static_cast<GLsizei>(mesh.indices.size());
  // One see-through vertex makes the whole mesh translucent. The 0.999 limit fits the 8-bit
  // packing, where an alpha of 0.999 already rounds to 255.
  g.translucent =
      std::any_of(mesh.vertices.begin(), mesh.vertices.end(), [](const Vertex& v) { return v.color.a < 0.999f; });
  // Packed for the GPU: half the memory and vertex fetch of the float layout.
  // Normals and colours are 8-bit normalised; the art is flat-shaded in 8-bit colours.
  struct Packed {
    // Position takes 12 bytes, normal and colour 4 each, making 20. The normal's fourth byte is
    // filler that keeps the colour on a 4-byte boundary.
    float pos[3];
    int8_t normal[4];
    uint8_t color[4];
  };
  static_assert(sizeof(Packed) == 20);
  // Clamping first keeps the rounded value within the type: -1 becomes -127, 0.5 becomes 64 and 1
  // becomes 127.
  auto snorm = [](float v) { return static_cast<int8_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 127.0f)); };
  auto unorm = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  std::vector<Packed> packed(mesh.vertices.size());
  for (size_t i = 0; i < packed.size(); ++i) {
    const Vertex& v = mesh.vertices[i];
    packed[i] = {{v.pos.x, v.pos.y, v.pos.z},
                 {snorm(v.normal.x), snorm(v.normal.y), snorm(v.normal.z), 0},
                 {unorm(v.color.r), unorm(v.color.g), unorm(v.color.b), unorm(v.color.a)}};
  }
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  // The vertex array records the attribute layout and the index buffer bound while it is current,
  // so it stays bound until both are set. The vertex buffer must be bound before the pointer
  // calls, which capture it.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(Packed)), packed.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Packed), reinterpret_cast<const void*>(offsetof(Packed, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_BYTE, GL_TRUE, sizeof(Packed),
                        reinterpret_cast<const void*>(offsetof(Packed, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Packed),
                        reinterpret_cast<const void*>(offsetof(Packed, color)));
  // Locations 3 to 7 advance once per instance instead of once per vertex. Their pointers are not
  // set here, so a draw has to supply them first.
  for (GLuint loc = 3; loc <= 7; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  size_t indexBytes = 0;
  // With at most 65535 vertices the highest index is 65534, which fits 16 bits and halves the
  // index memory. The other branch leaves indexType at the value GpuMesh starts with.
  if (mesh.vertices.size() <= 0xffff) {
    std::vector<uint16_t> small(mesh.indices.begin(), mesh.indices.end());
    indexBytes = small.size() * sizeof(uint16_t);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), small.data(), GL_STATIC_DRAW);
    g.indexType = GL_UNSIGNED_SHORT;
  } else {
    indexBytes = mesh.indices.size() * sizeof(uint32_t);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), mesh.indices.data(), GL_STATIC_DRAW);
  }
  g.bytes = packed.size() * sizeof(Packed) + indexBytes;
  // Unbound so that a later index buffer binding does not replace the one recorded in this mesh.
  glBindVertexArray(0);
  d.meshes.push_back(std::move(g));
  // The id is the slot's position plus one, which leaves 0 to mean failure.
  return static_cast<MeshId>(d.meshes.size());
}

void Renderer::DestroyMesh(MeshId id) {
  Impl& d = *impl_;
  // Unknown ids are ignored without a logged failure. Testing for 0 also keeps id - 1 from
  // wrapping.
  if (id == 0 || id > d.meshes.size()) return;
  Impl::Release(d.meshes[id - 1]);
}

// The error text, not the returned mesh, tells whether merging failed. An empty list of parts sets
// no error and is then refused by CreateMesh for having no vertices.
MeshId Renderer::CreateStaticBatch(const std::vector<std::pair<const MeshData*, Mat4>>& parts) {
  std::string err;
  MeshData merged = MergeParts(parts, &err);
  if (!err.empty()) {
    impl_->Fail("CreateStaticBatch: " + err);
    return 0;
  }
  return CreateMesh(merged);
}

void Renderer::SetMeshTexture(MeshId id, TextureId tex, float repeatsPerMetre) {
  Impl& d = *impl_;
  if (id == 0 || id > d.meshes.size() || !d.meshes[id - 1].alive) {
    d.Fail("SetMeshTexture: no mesh with id " + std::to_string(id));
    return;
  }
  GpuMesh& m = d.meshes[id - 1];
  // Texture 0 takes the texture off, and the repeat value is not looked at.
  if (tex == 0) {
    m.texture = 0;
    m.texScale = 0;
    return;
  }
  if (tex > d.textures.size() || !d.textures[tex - 1]) {
    d.Fail("SetMeshTexture: no texture with id " + std::to_string(tex));
    return;
  }
  // Written as a negated comparison so that NaN, for which every ordering is false, is refused
  // too.
  if (!(repeatsPerMetre > 0) || !std::isfinite(repeatsPerMetre)) {
    d.Fail("SetMeshTexture: repeats per metre must be above 0, not " + std::to_string(repeatsPerMetre));
    return;
  }
  // The mesh keeps the GL name, not the id, which is why DestroyTexture has to search the meshes
  // for it.
  m.texture = d.textures[tex - 1];
  m.texScale = repeatsPerMetre;
}

TextureId Renderer::CreateTexture(int w, int h, const uint8_t* rgba) {
  LeakScope quiet;
  Impl& d = *impl_;
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide || !rgba) {
    d.Fail("CreateTexture: " + std::to_string(w) + "x" + std::to_string(h) +
           (rgba ? " is outside 1.." + std::to_string(maxSide) : std::string(" has no pixels")));
    return 0;
  }
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Rows are tightly packed. Under the default alignment of 4, a one-byte-per-texel row 3 wide
  // would be read as 4 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Most sprites are white shapes told apart by their alpha alone: those keep one
  // byte a texel and read back as white with that alpha, the same values from a
  // quarter of the memory (and of the bytes each sample fetches).
  const size_t texels = static_cast<size_t>(w) * static_cast<size_t>(h);
  bool white = true;
  // Stops at the first texel that is not white. The answer holds for the smaller levels too, since
  // averaging four 255s gives (1020 + 2) / 4 = 255.
  for (size_t i = 0; i < texels * 4 && white; i += 4) white = rgba[i] == 255 && rgba[i + 1] == 255 && rgba[i + 2] == 255;
  std::vector<uint8_t> alpha;
  // Sends one level in the format chosen above. Every level has to use the same one, or the
  // texture would be incomplete.
  auto upload = [&](GLint level, int lw, int lh, const uint8_t* px) {
    if (!white) {
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
      return;
    }
    alpha.resize(static_cast<size_t>(lw) * static_cast<size_t>(lh));
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = px[i * 4 + 3];
    glTexImage2D(GL_TEXTURE_2D, level, GL_R8, lw, lh, 0, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
  };
  upload(0, w, h, rgba);
  // The smaller levels are made here rather than by glGenerateMipmap (see MipChain.h).
  {
    // Two buffers take turns, so a level is never written over the one it is read from.
    std::vector<uint8_t> a, b;
    const uint8_t* src = rgba;
    int lw = w, lh = h;
    // Runs down to 1x1, as the mipmapped filter set below needs a full chain: 8x2 gives 4x1, 2x1
    // and 1x1.
    for (GLint level = 1; lw > 1 || lh > 1; ++level) {
      std::vector<uint8_t>& dst = level % 2 ? a : b;
      HalvePicture(src, lw, lh, dst, &lw, &lh);
      upload(level, lw, lh, dst.data());
      src = dst.data();
    }
  }
  if (white) {
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // textures, pictures and textureSizes grow together, so id - 1 indexes all three.
  d.textures.push_back(t);
  PictureInfo info{w, h, true, ClassifyPicture(w, h, rgba)};
  // Starts at byte 3, the first alpha, and stops at the first texel that is not fully opaque.
  for (size_t i = 3, n = static_cast<size_t>(w) * h * 4; i < n && info.opaque; i += 4) info.opaque = rgba[i] == 255;
  d.pictures.push_back(std::move(info));
  // Each level has about a quarter of the texels of the one above, so the chain sums to about 4/3:
  // 256x256 in RGBA counts as 349525 bytes.
  d.textureSizes.push_back(texels * (white ? 1 : 4) * 4 / 3);  // with its smaller levels
  return static_cast<TextureId>(d.textures.size());
}

void Renderer::DestroyTexture(TextureId id) {
  Impl& d = *impl_;
  if (id == 0 || id > d.textures.size() || !d.textures[id - 1]) return;
  // Meshes wearing it go back to their plain colours rather than keep a dead name.
  for (GpuMesh& m : d.meshes)
    if (m.texture == d.textures[id - 1]) m.texture = 0, m.texScale = 0;
  // Done after the meshes are cleared, because that search compares against this name. The zero
  // left behind marks the id as dead, and the slot is kept so later ids do not shift.
  glDeleteTextures(1, &d.textures[id - 1]);
  d.textures[id - 1] = 0;
  d.textureSizes[id - 1] = 0;
}

size_t Renderer::meshBytes() const {
  size_t total = 0;
  for (const GpuMesh& m : impl_->meshes)
    if (m.alive) total += m.bytes;
  return total;
}

size_t Renderer::textureBytes() const {
  size_t total = 0;
  for (size_t bytes : impl_->textureSizes) total += bytes;
  // Font slots are filled on first use of a size, so some may be null.
  for (const auto& font : impl_->fonts)
    if (font) total += font->bytes();
  return total;
}

}  // namespace ts::render
