// The 3D views: staging each camera's visible instances into runs, then
// drawing opaque runs nearest first, the sky behind them, blob shadows and the
// see-through runs back to front.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/render/LeakScope.h"
#include "platform/render/MeshBatch.h"
#include "platform/render/RendererImpl.h"

namespace ts::render {

using namespace detail;  // the renderer's own parts

namespace {

constexpr float kShadowStrength = 0.45f;
constexpr float kShadowLift = 0.03f;  // metres above the ground, against z-fighting

// Scales each camera's far plane, and with it how far the fog may reach: a 200 m view ends at 120
// m on Low and 160 m on Medium.
float DrawDistanceScale(Quality q) {
  switch (q) {
    case Quality::Low: return 0.6f;
    case Quality::Medium: return 0.8f;
    case Quality::High: return 1.0f;
  }
  return 1.0f;
}

Vec3 Translation(const detail::Instance& in) { return {in.m[12], in.m[13], in.m[14]}; }

}  // namespace

// Walks the touched meshes twice, opaque instances first, and copies those in view so that each
// run is one contiguous slice of staged. The queues stay untouched, because the next view reads
// them again.
void Renderer::Impl::StageView(const Frustum& frustum, Vec3 eye) {
  staged.clear();
  runs.clear();
  size_t firstSeeThrough = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const bool seeThrough = pass == 1;
    if (seeThrough) firstSeeThrough = runs.size();
    for (uint32_t idx : touched) {
      GpuMesh& mesh = meshes[idx];
      if (!mesh.alive) continue;
      const int first = static_cast<int>(staged.size());
      float farthest = 0, nearest = 3.4e38f;
      bool mirrored = false;
      for (const Instance& in : mesh.queued) {
        // Decided per instance, so one opaque mesh can give a run in both passes: a copy with tint
        // alpha 0.5 goes to the second, copies at alpha 1 stay in the first.
        const bool clear = mesh.translucent || in.tint[3] < 0.999f;
        if (clear != seeThrough) continue;
        Mat4 m;
        std::memcpy(m.m, in.m, sizeof m.m);
        const Vec3 c = m.TransformPoint(mesh.bounds.center);
        // The bounds are in mesh space, so centre and radius are carried into the world before the
        // sphere test.
        if (!frustum.SphereVisible(c, mesh.bounds.radius * MaxScale(m)) || !frustum.BoxVisible(mesh.bounds, m))
          continue;
        staged.push_back(in);
        // farthest is a squared distance to the centre, nearest a plain distance to the sphere's
        // surface: a centre 10 m away with radius 3 gives 100 and 7. Don't compare one with the
        // other.
        farthest = std::max(farthest, (c - eye).LengthSq());
        nearest = std::min(nearest, std::max((c - eye).Length() - mesh.bounds.radius * MaxScale(m), 0.0f));
        // A negative triple product of the axes means the matrix flips the winding: scale (-1, 1,
        // 1) gives -1. One such instance turns culling off for its whole run, which is a single
        // draw.
        mirrored = mirrored || Dot(Vec3{m.m[0], m.m[1], m.m[2]},
                                   Cross(Vec3{m.m[4], m.m[5], m.m[6]}, Vec3{m.m[8], m.m[9], m.m[10]})) < 0;
      }
      const int count = static_cast<int>(staged.size()) - first;
      if (count == 0) continue;
      if (seeThrough) {
        // Blending needs far before near. This run is the tail of staged at this point, so sorting
        // from first to the end leaves earlier runs alone.
        std::sort(staged.begin() + first, staged.end(), [&](const Instance& a, const Instance& b) {
          return (Translation(a) - eye).LengthSq() > (Translation(b) - eye).LengthSq();
        });
      }
      runs.push_back({idx, first, count, farthest, nearest, mirrored});
    }
  }
  seeThroughStart = firstSeeThrough;
  std::sort(runs.begin() + static_cast<std::ptrdiff_t>(firstSeeThrough), runs.end(),
            [](const Run& a, const Run& b) { return a.farthest > b.farthest; });
  // Nearest first: what they hide fails the depth test before it is shaded.
  std::sort(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(firstSeeThrough), [](const Run& a, const Run& b) {
    return a.nearest != b.nearest ? a.nearest < b.nearest : a.mesh < b.mesh;
  });
  if (!staged.empty())
    Stream(GL_ARRAY_BUFFER, instanceVbo, &instanceCap, staged.data(), staged.size() * sizeof(Instance));
}

void Renderer::Impl::DrawRun(const Run& run) {
  const GpuMesh& mesh = meshes[run.mesh];
  // Closed meshes wind clockwise seen from outside: their back faces never show, and
  // skipping them halves the triangles the rasteriser sets up.
  if (run.mirrored) glDisable(GL_CULL_FACE);
  else glEnable(GL_CULL_FACE);
  // boundMesh remembers the program in use, so neighbouring runs of one kind skip the switch. Code
  // that binds another program must reset it, or the next run may draw with the wrong one.
  const MeshProgram* program = mesh.texture ? &meshTex : &this->mesh;
  if (boundMesh != program) {
    glUseProgram(program->id);
    boundMesh = program;
  }
  if (mesh.texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mesh.texture);
    glBindSampler(0, repeatSampler);
    glUniform1f(meshTex.texScale, mesh.texScale);
  }
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  // OpenGL ES 3.0 draws have no base instance, so the run's start goes into the attribute
  // pointers. Those are stored in the bound vertex array and refer to the bound array buffer, so
  // both binds must come first. The matrix columns sit 16 bytes apart.
  const size_t base = static_cast<size_t>(run.first) * sizeof(Instance);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<const void*>(base + c * 16));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<const void*>(base + offsetof(Instance, tint)));
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, mesh.indexType, nullptr, run.count);
  current.drawCalls += 1;
  current.triangles += mesh.indexCount / 3 * run.count;
}

// Builds the quads once, and later views draw the same buffer. While the flag is set new shadows
// are not picked up, so queue them before the first view that draws shadows.
void Renderer::Impl::UploadShadows() {
  if (shadowsUploaded) return;
  shadowsUploaded = true;
  shadowVerts.clear();
  for (size_t i = 0; i < shadowsQueued.size(); ++i) {
    const Vec3 p = shadowsQueued[i];
    const float r = shadowRadii[i], y = p.y + kShadowLift;
    const ShadowVertex a{p.x - r, y, p.z - r, -1, -1}, b{p.x + r, y, p.z - r, 1, -1}, c{p.x + r, y, p.z + r, 1, 1},
        d{p.x - r, y, p.z + r, -1, 1};
    for (const ShadowVertex& v : {a, b, c, a, c, d}) shadowVerts.push_back(v);
  }
  if (!shadowVerts.empty())
    Stream(GL_ARRAY_BUFFER, shadowVbo, &shadowCap, shadowVerts.data(), shadowVerts.size() * sizeof(ShadowVertex));
}

void Renderer::Impl::RenderView(const CameraView& view) {
  if (!inFrame) {
    Fail("RenderView called outside BeginFrame/EndFrame");
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, viewTarget);
  // Rounds both edges, not the width, so views that share an edge meet exactly: with viewW 1281 a
  // split at 0.5 lands on pixel 641 for both, without gap or overlap.
  const int x0 = static_cast<int>(std::lround(std::clamp(view.vx, 0.0f, 1.0f) * viewW));
  const int y0 = static_cast<int>(std::lround(std::clamp(view.vy, 0.0f, 1.0f) * viewH));
  const int x1 = static_cast<int>(std::lround(std::clamp(view.vx + view.vw, 0.0f, 1.0f) * viewW));
  const int y1 = static_cast<int>(std::lround(std::clamp(view.vy + view.vh, 0.0f, 1.0f) * viewH));
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return;
  glViewport(x0, y0, w, h);
  glScissor(x0, y0, w, h);
  // glClear ignores the viewport, so the scissor is what keeps one view's clears off its
  // neighbours.
  glEnable(GL_SCISSOR_TEST);

  const float nearZ = std::max(view.nearZ, 1e-3f);
  const float farZ = std::max(view.farZ * DrawDistanceScale(quality), nearZ * 2);
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  const Mat4 proj = Mat4::Perspective(std::clamp(view.fovY, 1.0f, 179.0f), aspect, nearZ, farZ);
  const Quat rot = view.rotation.Normalized();
  const Mat4 viewProj = proj * Mat4::View(view.position, rot);

  // glClear leaves depth alone while depth writes are off.
  glDepthMask(GL_TRUE);
  if (view.clear) {
    // Where rays point at or below the horizon the sky is its horizon colour:
    // the clear paints those pixels, and the sky is drawn only above them.
    glClearColor(sky.horizon.r, sky.horizon.g, sky.horizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  // Fog never reaches past the draw distance, so far things fade, not pop.
  const float fogEnd = std::min(fog.end, farZ);
  const float fogStart = std::min(fog.start, fogEnd);
  // The shaders compute (distance - start) * scale: for fog from 80 to 120 m the scale is 0.025,
  // and 100 m is half fogged. With no span left, the huge scale gives a hard step instead of a
  // division by zero.
  const float fogScale = fogEnd > fogStart ? 1.0f / (fogEnd - fogStart) : 1e6f;

  StageView(Frustum::FromMatrix(viewProj), view.position);
  const Vec3 toLight = -light.direction.Normalized();
  // The plain mesh program must come last: it is then the one in use after the loop, as boundMesh
  // records. In the other order DrawRun would skip a switch it needs.
  for (const MeshProgram* mp : {&meshTex, &mesh}) {
    glUseProgram(mp->id);
    glUniformMatrix4fv(mp->viewProj, 1, GL_FALSE, viewProj.m);
    glUniform3f(mp->camPos, view.position.x, view.position.y, view.position.z);
    glUniform3f(mp->toLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(mp->lightColor, light.color.r, light.color.g, light.color.b);
    glUniform3f(mp->ambient, light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform2f(mp->fog, fogStart, fogScale);
    glUniform3f(mp->fogColor, fog.color.r, fog.color.g, fog.color.b);
    if (mp->tex >= 0) glUniform1i(mp->tex, 0);
  }
  boundMesh = &mesh;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  size_t r = 0;
  for (; r < seeThroughStart; ++r) DrawRun(runs[r]);

  const Mat4 skyInverse = (proj * Mat4::View(Vec3{}, rot)).Inverse();
  // A view that did not clear gets no sky, which would paint over the picture it keeps.
  const PixelBox rising = view.clear ? RisingRays(skyInverse, {x0, y0, x1, y1}) : PixelBox{};
  if (!rising.empty()) {
    // Only where the depth is still clear: the far plane, so LEQUAL.
    const SkyProgram& sp = quality == Quality::Low ? skyFlat : skySmooth;
    glScissor(rising.x0, rising.y0, rising.x1 - rising.x0, rising.y1 - rising.y0);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(sp.id);
    glUniformMatrix4fv(sp.invViewProj, 1, GL_FALSE, skyInverse.m);
    glUniform3f(sp.top, sky.top.r, sky.top.g, sky.top.b);
    glUniform3f(sp.horizon, sky.horizon.r, sky.horizon.g, sky.horizon.b);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    current.drawCalls += 1;
    current.triangles += 1;
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glScissor(x0, y0, w, h);
    boundMesh = nullptr;
  }

  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 over an opaque target leaves 1, where
  // the colour factors would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (quality != Quality::Low && !shadowsQueued.empty()) {
    UploadShadows();
    glUseProgram(shadowProg.id);
    glUniformMatrix4fv(shadowProg.viewProj, 1, GL_FALSE, viewProj.m);
    glUniform3f(shadowProg.camPos, view.position.x, view.position.y, view.position.z);
    glUniform2f(shadowProg.fog, fogStart, fogScale);
    glUniform1f(shadowProg.strength, kShadowStrength);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    glBindVertexArray(shadowVao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(shadowVerts.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    current.drawCalls += 1;
    current.triangles += static_cast<int>(shadowVerts.size() / 3);
    boundMesh = nullptr;
  }
  // See-through runs lay down their depth first, so only the nearest
  // surface of each blends (no culling, so back faces would double up).
  for (; r < runs.size(); ++r) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    DrawRun(runs[r]);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    // The second draw has to pass at exactly the depth the first one wrote, hence LEQUAL. Each
    // see-through run therefore counts as two draw calls and twice its triangles.
    glDepthFunc(GL_LEQUAL);
    DrawRun(runs[r]);
  }
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  // A bound sampler overrides the texture's own filtering and wrapping, so it would affect
  // whatever uses unit 0 next.
  glBindSampler(0, 0);
  glBindVertexArray(0);
}

void Renderer::DrawMesh(MeshId id, const Mat4& model, Color tint) {
  Impl& d = *impl_;
  // Ids start at 1 and index meshes one lower: id 3 is meshes[2].
  if (id == 0 || id > d.meshes.size() || !d.meshes[id - 1].alive) {
    d.Fail("DrawMesh: no mesh with id " + std::to_string(id));
    return;
  }
  GpuMesh& m = d.meshes[id - 1];
  // Listed only with its first queued instance, so StageView does not meet the same mesh twice in
  // a pass.
  if (m.queued.empty()) d.touched.push_back(id - 1);
  Instance& in = m.queued.emplace_back();
  std::memcpy(in.m, model.m, sizeof in.m);
  in.tint[0] = tint.r;
  in.tint[1] = tint.g;
  in.tint[2] = tint.b;
  in.tint[3] = tint.a;
}

void Renderer::DrawBlobShadow(Vec3 groundPos, float radius) {
  if (!(radius > 0)) return;
  // The two vectors must grow in step, as UploadShadows reads both with one index.
  impl_->shadowsQueued.push_back(groundPos);
  impl_->shadowRadii.push_back(radius);
}

void Renderer::RenderView(const CameraView& view) {
  LeakScope quiet;
  impl_->RenderView(view);
}

}  // namespace ts::render
