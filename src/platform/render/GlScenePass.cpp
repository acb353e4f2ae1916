// The 3D passes of GlRenderer: the shadow map and the lit scene.
//
// Software GL pays for every draw call and every shaded fragment, so both passes:
//   - cull renderers whose world box lies outside the camera's (or the light's) frustum,
//   - draw all copies of one mesh with one look in a single instanced call (equal meshes share a
//     GPU copy, equal-looking materials a batch),
//   - draw only the light-facing faces of closed meshes into the shadow map,
//   - use a shader built for the material (no texture fetch or shadow filter it does not need),
//   - draw opaque copies and batches nearest first, so hidden fragments fail the depth test unshaded.
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <limits>
#include <tuple>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GlShaders.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace tv {

namespace {

// Rotation and position only: a scaled camera or light must not skew the view.
glm::mat4 PoseOf(Transform* t) {
  glm::mat4 m = glm::mat4_cast(t->rotation());
  m[3] = glm::vec4(t->position(), 1);
  return m;
}

// Our world looks along +Z with +X to the right; GL's view space looks along -Z.
glm::mat4 ViewOf(Transform* t) { return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(PoseOf(t)); }

const Material& MaterialOf(const MeshRenderer* r) {
  static const Material fallback = [] {
    Material m;
    m.name = "Default";
    m.color = glm::vec4(0.8f, 0.8f, 0.8f, 1);
    return m;
  }();
  auto m = r->sharedMaterial();
  return m ? *m : fallback;
}

// What a material's uniforms hold: materials that agree on it (a paint or a tyre made once per
// car) draw in one batch.
auto LookOf(const Material& m) {
  return std::make_tuple(m.color.r, m.color.g, m.color.b, m.color.a, m.emission.r, m.emission.g, m.emission.b, m.smoothness,
                         m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
}

// The six planes of a view-projection's clip volume, pointing inwards.
using Frustum = std::array<glm::vec4, 6>;
Frustum FrustumOf(const glm::mat4& m) {
  glm::vec4 row[4];
  for (int i = 0; i < 4; ++i) row[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
  return {row[3] + row[0], row[3] - row[0], row[3] + row[1], row[3] - row[1], row[3] + row[2], row[3] - row[2]};
}

bool Outside(const Frustum& f, glm::vec3 center, glm::vec3 extent) {
  for (const glm::vec4& p : f) {
    glm::vec3 n(p);
    if (glm::dot(n, center) + p.w < -glm::dot(glm::abs(n), extent)) return true;
  }
  return false;
}

// Opaque shadow casters only: see-through ones let the light pass.
template <class Item>
bool Casts(const Item& it) {
  return it.renderer->castShadows && it.material->color.a >= 1;
}

// The light's box over the light-grid texels [lo, hi): `axes` turn the world into the light's view.
glm::mat4 LightBox(const glm::mat4& axes, float texel, glm::ivec2 lo, glm::ivec2 hi, float nearS, float farS) {
  return glm::ortho(lo.x * texel, hi.x * texel, lo.y * texel, hi.y * texel, nearS, farS) * axes;
}

// The light-grid texels a world box covers, with a texel to spare on every side.
std::pair<glm::ivec2, glm::ivec2> GridBox(const glm::mat4& axes, float texel, glm::vec3 center, glm::vec3 extent) {
  const glm::mat3 a(axes);
  const glm::vec3 c = a * center;
  const glm::mat3 spread(glm::abs(a[0]), glm::abs(a[1]), glm::abs(a[2]));
  const glm::vec3 e = spread * extent;
  return {glm::ivec2(glm::floor((glm::vec2(c) - glm::vec2(e)) / texel)) - 1, glm::ivec2(glm::floor((glm::vec2(c) + glm::vec2(e)) / texel)) + 2};
}

bool Overlap(glm::ivec2 aLo, glm::ivec2 aHi, glm::ivec2 bLo, glm::ivec2 bHi) {
  return aLo.x < bHi.x && bLo.x < aHi.x && aLo.y < bHi.y && bLo.y < aHi.y;
}

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// Where grid texel (or tile) a lies in a wrapped texture of side b: in [0, b) for any a.
int Wrap(int a, int b) { return ((a % b) + b) % b; }
glm::ivec2 Wrap(glm::ivec2 a, int b) { return {Wrap(a.x, b), Wrap(a.y, b)}; }

// Splits the texels [lo, hi) where the wrapped layer of side `n` wraps: `f(pieceLo, pieceHi,
// base)` for each piece, which lies at pieceLo - base in the layer.
template <class F>
void ForEachPiece(glm::ivec2 lo, glm::ivec2 hi, int n, F&& f) {
  for (int y = lo.y; y < hi.y;) {
    const int baseY = FloorDiv(y, n) * n, endY = std::min(hi.y, baseY + n);
    for (int x = lo.x; x < hi.x;) {
      const int baseX = FloorDiv(x, n) * n, endX = std::min(hi.x, baseX + n);
      f(glm::ivec2(x, y), glm::ivec2(endX, endY), glm::ivec2(baseX, baseY));
      x = endX;
    }
    y = endY;
  }
}

}  // namespace

GlRenderer::LitProgram& GlRenderer::Lit(int shadowMode, bool mainTexture, bool normalMap, bool vertexLight, bool layered) {
  // Per-vertex light has neither shadows nor normal maps.
  vertexLight = vertexLight && shadowMode == 0 && !normalMap;
  layered = layered && shadowMode > 0;
  const int first = layered ? 16 + (shadowMode - 1) * 4 : vertexLight ? 12 : shadowMode * 4;
  LitProgram& p = litPrograms_[first + (mainTexture ? 2 : 0) + (normalMap ? 1 : 0)];
  if (p.id) return p;
  std::string vertex = shaders::LitVertexSource(vertexLight);
  std::string fragment = shaders::LitFragmentSource(shadowMode, mainTexture, normalMap, vertexLight, layered);
  p.id = CompileProgram(shaders::Prelude(gles_), vertex.c_str(), fragment.c_str(), engine_.log(), "lit");
  auto U = [&p](const char* n) { return glGetUniformLocation(p.id, n); };
  p.viewProj = U("uViewProj"), p.lightViewProj = U("uLightViewProj"), p.toLight = U("uToLight");
  p.lightColor = U("uLightColor"), p.cameraPos = U("uCameraPos"), p.shadowTexel = U("uShadowTexel");
  p.shadowBiasScale = U("uShadowBiasScale"), p.layerFrom = U("uLayerFrom"), p.mapFrom = U("uMapFrom");
  p.color = U("uColor"), p.emission = U("uEmission"), p.smoothness = U("uSmoothness"), p.uvScaleOffset = U("uUvScaleOffset");
  glUseProgram(p.id);
  glUniform1i(U("uMainTex"), 0);
  glUniform1i(U("uNormalTex"), 1);
  glUniform1i(U("uShadowMap"), 2);
  glUniform1i(U("uLayerMap"), 3);
  return p;
}

void GlRenderer::BindInstances(GLuint buffer, const GpuMesh& mesh, size_t first) {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = sizeof(Instance);
  const size_t base = first * sizeof(Instance);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + c * sizeof(glm::vec4)));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + sizeof(glm::mat4) + c * sizeof(glm::vec3)));
}

void GlRenderer::DrawCasters(std::vector<DrawItem>& casters, const glm::mat4& lightViewProj, PassStats& stats) {
  if (casters.empty()) return;
  // Closed meshes (the city's boxes) draw only the faces turned to the light, which hold the
  // nearest depth anyway: half the fill. Open ones (signs, planes) cast from both sides.
  auto key = [](const DrawItem& it) { return std::make_tuple(it.mesh->closed, it.mesh->closed && it.mirrored, it.mesh); };
  std::sort(casters.begin(), casters.end(), [&](const DrawItem& a, const DrawItem& b) { return key(a) < key(b); });
  instances_.clear();
  for (const DrawItem& it : casters) instances_.push_back({it.model, glm::mat3(1)});
  glBindBuffer(GL_ARRAY_BUFFER, shadowInstances_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data(), GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, glm::value_ptr(lightViewProj));
  for (size_t i = 0; i < casters.size();) {
    size_t j = i + 1;
    while (j < casters.size() && key(casters[j]) == key(casters[i])) ++j;
    if (casters[i].mesh->closed) {
      glEnable(GL_CULL_FACE);
      // The light's view does not mirror, so front faces keep GL's winding; mirrored copies turn it over.
      glFrontFace(casters[i].mirrored ? GL_CW : GL_CCW);
    }
    BindInstances(shadowInstances_, *casters[i].mesh, i);
    glDrawElementsInstanced(GL_TRIANGLES, casters[i].mesh->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(j - i));
    stats.draws++;
    stats.renderers += int(j - i);
    stats.triangles += (long long)(j - i) * (casters[i].mesh->indexCount / 3);
    i = j;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
}

void GlRenderer::RedrawStaticPart(glm::ivec2 lo, glm::ivec2 hi, const glm::mat4& axes, const std::vector<DrawItem>& items,
                                  uint64_t settled, bool adopt) {
  StaticShadow& st = static_;
  const int n = st.size;
  const glm::ivec2 windowLo = st.origin, windowHi = st.origin + n;
  lo = glm::max(lo, windowLo);
  hi = glm::min(hi, windowHi);
  if (lo.x >= hi.x || lo.y >= hi.y) return;
  const uint64_t now = Transform::CurrentStamp();
  passItems_.clear();
  for (const DrawItem& it : items) {
    if (!Casts(it)) continue;
    if (auto found = st.casters.find(it.renderer); found != st.casters.end()) {
      if (Overlap(found->second.lo, found->second.hi, lo, hi)) passItems_.push_back(it);
      continue;
    }
    if (!adopt || it.renderer->transform()->WorldChangedSince(settled)) continue;
    // A newcomer joins only where the part holds all it covers of the window: elsewhere the layer
    // would lack its shadow while the moving casters' draw leaves it out.
    const auto [casterLo, casterHi] = GridBox(axes, st.texel, it.center, it.extent);
    const glm::ivec2 inLo = glm::max(casterLo, windowLo), inHi = glm::min(casterHi, windowHi);
    if (inLo.x >= inHi.x || inLo.y >= inHi.y) continue;
    if (inLo.x < lo.x || inLo.y < lo.y || inHi.x > hi.x || inHi.y > hi.y) continue;
    const float s = glm::dot(it.center, st.lightDir), reach = glm::dot(it.extent, glm::abs(st.lightDir));
    if (s - reach < st.nearS || s + reach > st.farS) continue;
    const long long triangles = it.mesh->indexCount / 3;
    st.casters[it.renderer] = {it.renderer->transform(), it.renderer->mesh.get(), it.renderer->mesh->revision, it.mesh, triangles,
                               now, casterLo, casterHi, st.frame};
    st.triangles += triangles;
    passItems_.push_back(it);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, st.fbo);
  glViewport(0, 0, n, n);
  glEnable(GL_SCISSOR_TEST);
  PassStats drawn;
  ForEachPiece(lo, hi, n, [&](glm::ivec2 pieceLo, glm::ivec2 pieceHi, glm::ivec2 base) {
    glScissor(pieceLo.x - base.x, pieceLo.y - base.y, pieceHi.x - pieceLo.x, pieceHi.y - pieceLo.y);
    glClear(GL_DEPTH_BUFFER_BIT);
    const Frustum box = FrustumOf(LightBox(axes, st.texel, pieceLo, pieceHi, st.nearS, st.farS));
    partItems_.clear();
    for (const DrawItem& it : passItems_)
      if (!Outside(box, it.center, it.extent)) partItems_.push_back(it);
    DrawCasters(partItems_, LightBox(axes, st.texel, base, base + n, st.nearS, st.farS), drawn);
  });
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawShadowMap(const Light& light, const Camera& cam, glm::mat4& lightViewProj, const std::vector<DrawItem>& items,
                               bool cached) {
  EnsureShadowMap(quality_.shadowResolution);
  glm::vec3 d = glm::normalize(light.transform()->forward());
  Transform* ct = cam.transform();
  float radius = quality_.shadowDistance * 0.5f;
  glm::vec3 center = ct->position() + ct->forward() * radius;
  glm::vec3 up = std::abs(d.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // The light's box in its own axes: whole texels on a grid fixed in the world, so shadow edges do
  // not crawl as the camera moves and the cached layer lines up with it texel for texel.
  const glm::mat4 axes = glm::lookAt(glm::vec3(0), d, up);
  const float texel = 2 * radius / shadowSize_;
  const glm::vec3 c = glm::vec3(axes * glm::vec4(center, 1));
  const glm::ivec2 corner = glm::ivec2(glm::ceil(glm::vec2(c) / texel)) - shadowSize_ / 2;
  const glm::ivec2 cornerHi = corner + shadowSize_;
  const float centerS = -c.z;  // the light looks along -Z of its axes

  if (!cached) {
    lightViewProj = LightBox(axes, texel, corner, cornerHi, centerS - 2 * radius + 0.1f, centerS + 2 * radius);
    shadowBiasScale_ = 1;
    shadowLayered_ = false;
    mapFrom_ = glm::vec2(0);
    mapWindow_.valid = false;
    Frustum box = FrustumOf(lightViewProj);
    passItems_.clear();
    for (const DrawItem& it : items)
      if (Casts(it) && !Outside(box, it.center, it.extent)) passItems_.push_back(it);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawCasters(passItems_, lightViewProj, stats_.shadow);
    return;
  }

  EnsureStaticShadowMap(shadowSize_ * kStaticScale);
  StaticShadow& st = static_;
  const int n = st.size;
  const int margin = (n - shadowSize_) / 2;
  ++st.frame;
  const uint64_t settled = frameStamps_.empty() ? Transform::CurrentStamp() : frameStamps_.front();

  // A caster that moved, changed mesh, stopped casting or went leaves its patch to be drawn anew.
  glm::ivec2 staleLo(std::numeric_limits<int>::max()), staleHi(std::numeric_limits<int>::min());
  auto drop = [&](auto found) {
    staleLo = glm::min(staleLo, found->second.lo);
    staleHi = glm::max(staleHi, found->second.hi);
    st.triangles -= found->second.triangles;
    return st.casters.erase(found);
  };
  auto unchanged = [](const DrawItem& it, const StaticCaster& s) {
    return s.transform == it.renderer->transform() && s.mesh == it.renderer->mesh.get() && s.revision == it.renderer->mesh->revision &&
           s.gpu == it.mesh && !it.renderer->transform()->WorldChangedSince(s.stamp);
  };
  if (st.valid) {
    size_t stillThere = 0;
    for (const DrawItem& it : items) {
      auto found = st.casters.find(it.renderer);
      if (found == st.casters.end()) continue;
      if (!Casts(it) || !unchanged(it, found->second)) {
        drop(found);
        continue;
      }
      found->second.seen = st.frame;
      ++stillThere;
    }
    if (stillThere != st.casters.size())
      for (auto i = st.casters.begin(); i != st.casters.end();) i = i->second.seen == st.frame ? std::next(i) : drop(i);
  }

  std::vector<std::pair<glm::ivec2, glm::ivec2>> redrawn;  // the layer's parts drawn anew this frame
  // Drawn anew whole when the light turned, the box left the layer (a jump) or its depth range.
  // Two texels to spare: the filter reads past the box's edge, where the layer must not wrap.
  const bool inWindow =
      glm::all(glm::greaterThanEqual(corner - 2, st.origin)) && glm::all(glm::lessThanEqual(cornerHi + 2, st.origin + n));
  const bool inDepth = centerS - 2 * radius >= st.nearS && centerS + 2 * radius <= st.farS;
  if (!st.valid || st.lightDir != d || st.texel != texel || !inWindow || !inDepth) {
    st.valid = true;
    st.lightDir = d;
    st.texel = texel;
    st.origin = corner - margin;
    st.casters.clear();
    st.triangles = 0;
    // Deep enough for every caster in the world and then some, so no drive leaves it; a world too
    // deep for the depth's precision gets the box's own range.
    float nearS = centerS - 3 * radius + 0.1f, farS = centerS + 3 * radius;
    for (const DrawItem& it : items)
      if (Casts(it)) {
        const float s = glm::dot(it.center, d), reach = glm::dot(it.extent, glm::abs(d));
        nearS = std::min(nearS, s - reach - 3 * radius);
        farS = std::max(farS, s + reach + 3 * radius);
      }
    if (farS - nearS > kMaxStaticDepth * radius) nearS = centerS - 3 * radius + 0.1f, farS = centerS + 3 * radius;
    st.nearS = nearS;
    st.farS = farS;
    RedrawStaticPart(st.origin, st.origin + n, axes, items, settled, true);
    stats_.shadowStaticDraws++;
    mapWindow_.valid = false;
  } else {
    if (staleLo.x < staleHi.x) {
      RedrawStaticPart(staleLo, staleHi, axes, items, settled, false);
      stats_.shadowStaticParts++;
      redrawn.push_back({staleLo, staleHi});
    }
    // Keep the box near the middle, one strip at a time: the strip that comes into the window is
    // the one that leaves it on the other side, at the same place in the map.
    const int strip = n / kStaticStrips;
    const glm::ivec2 shift = corner - margin - st.origin;
    if (std::abs(shift.x) >= strip || std::abs(shift.y) >= strip) {
      const int axis = std::abs(shift.x) >= std::abs(shift.y) ? 0 : 1;
      const int step = shift[axis] > 0 ? strip : -strip;
      glm::ivec2 lo = st.origin, hi = st.origin + n;
      if (step > 0) lo[axis] = hi[axis], hi[axis] += step;
      else hi[axis] = lo[axis], lo[axis] += step;
      st.origin[axis] += step;
      RedrawStaticPart(lo, hi, axes, items, settled, true);
      stats_.shadowStaticParts++;
      redrawn.push_back({lo, hi});
    }
  }

  // This frame's map: every caster in its box that the layer does not hold.
  lightViewProj = LightBox(axes, texel, corner, cornerHi, st.nearS, st.farS);
  // The bias was set for a range of six radii: the same distance in the world at any depth.
  shadowBiasScale_ = 6 * radius / (st.farS - st.nearS);
  // Both maps share the texel grid and the depth range, so the layer's depth under the box is
  // copied in and the moving casters drawn over it: the lit shader then reads one map. Without
  // the copy the map holds only the moving casters and the shader reads both.
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  shadowLayered_ = !shadowLayerCopy || !canCopyImages_;
  const int m = shadowSize_;  // whole tiles, and the layer twice as many (EnsureShadowMap)
  mapFrom_ = glm::vec2(0);
  if (shadowLayered_) {
    const glm::ivec2 from = Wrap(corner, n);
    layerFrom_ = glm::vec3(glm::vec2(from) / float(n), float(shadowSize_) / float(n));
    mapWindow_.valid = false;
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    MapWindow& w = mapWindow_;
    if (w.tiles != m / kMapTile) w = {false, glm::ivec2(0), m / kMapTile, std::vector<uint8_t>(size_t(m / kMapTile) * (m / kMapTile), 1)};
    const glm::ivec2 shift = corner - w.lo;
    if (!w.valid || std::abs(shift.x) >= m || std::abs(shift.y) >= m) {
      std::fill(w.stale.begin(), w.stale.end(), uint8_t(1));
    } else {
      // What the box moved onto holds the depth a map's side away.
      if (shift.x > 0) MarkMapStale(corner, {w.lo.x + m, corner.y}, cornerHi);
      if (shift.x < 0) MarkMapStale(corner, corner, {w.lo.x, cornerHi.y});
      if (shift.y > 0) MarkMapStale(corner, {corner.x, w.lo.y + m}, cornerHi);
      if (shift.y < 0) MarkMapStale(corner, corner, {cornerHi.x, w.lo.y});
      for (auto [lo, hi] : redrawn) MarkMapStale(corner, lo, hi);
    }
    w.valid = true;
    w.lo = corner;
    mapFrom_ = glm::vec2(Wrap(corner, m)) / float(m);
    // llvmpipe does not hold a copy back for every queued pass that draws into or reads either
    // texture: the layer's new strips, or the last frame's passes over the map, went on under it
    // (shadows came out wrong under load, even when no strip was drawn this frame). Wait for
    // everything before it instead, even in a frame with nothing to copy: skipping the wait then
    // left a band of the next scene pass undrawn (the edge-smoothing render test, every run).
    if (software_) {
      if (GLsync done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) {
        glClientWaitSync(done, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1'000'000'000));
        glDeleteSync(done);
      }
    }
    stats_.shadowCopiedTexels += CopyStaleTiles(corner, cornerHi);
  }
  stats_.shadowStatic.renderers += int(st.casters.size());
  stats_.shadowStatic.triangles += st.triangles;
  Frustum box = FrustumOf(lightViewProj);
  passItems_.clear();
  for (const DrawItem& it : items)
    if (Casts(it) && !st.casters.count(it.renderer) && !Outside(box, it.center, it.extent)) passItems_.push_back(it);
  stats_.shadow.renderers += int(st.casters.size());
  stats_.shadow.triangles += st.triangles;
  if (shadowLayered_) {
    DrawCasters(passItems_, lightViewProj, stats_.shadow);
    return;
  }
  // The moving casters where the box lies in the wrapped map (up to four pieces, like the layer's),
  // and their patches stale for the next frame, which copies the layer back over them.
  PassStats drawn;
  glEnable(GL_SCISSOR_TEST);
  ForEachPiece(corner, cornerHi, m, [&](glm::ivec2 pieceLo, glm::ivec2 pieceHi, glm::ivec2 base) {
    glScissor(pieceLo.x - base.x, pieceLo.y - base.y, pieceHi.x - pieceLo.x, pieceHi.y - pieceLo.y);
    const Frustum piece = FrustumOf(LightBox(axes, texel, pieceLo, pieceHi, st.nearS, st.farS));
    partItems_.clear();
    for (const DrawItem& it : passItems_)
      if (!Outside(piece, it.center, it.extent)) partItems_.push_back(it);
    DrawCasters(partItems_, LightBox(axes, texel, base, base + m, st.nearS, st.farS), drawn);
  });
  glDisable(GL_SCISSOR_TEST);
  for (const DrawItem& it : passItems_) {
    const auto [lo, hi] = GridBox(axes, texel, it.center, it.extent);
    MarkMapStale(corner, lo, hi);
  }
  stats_.shadow.renderers += int(passItems_.size());
  stats_.shadow.draws += drawn.draws;
  stats_.shadow.triangles += drawn.triangles;
}

void GlRenderer::MarkMapStale(glm::ivec2 boxLo, glm::ivec2 lo, glm::ivec2 hi) {
  MapWindow& w = mapWindow_;
  const int m = w.tiles * kMapTile;
  lo = glm::max(lo, boxLo);
  hi = glm::min(hi, boxLo + m);
  if (lo.x >= hi.x || lo.y >= hi.y) return;
  const glm::ivec2 tLo(FloorDiv(lo.x, kMapTile), FloorDiv(lo.y, kMapTile));
  const glm::ivec2 tHi(FloorDiv(hi.x - 1, kMapTile), FloorDiv(hi.y - 1, kMapTile));
  for (int ty = tLo.y; ty <= tHi.y; ++ty)
    for (int tx = tLo.x; tx <= tHi.x; ++tx)
      w.stale[size_t(Wrap(ty, w.tiles)) * w.tiles + Wrap(tx, w.tiles)] = 1;
}

long long GlRenderer::CopyStaleTiles(glm::ivec2 lo, glm::ivec2 hi) {
  MapWindow& w = mapWindow_;
  const int m = w.tiles * kMapTile, n = static_.size;
  long long copied = 0;
  // Each grid tile the box covers once (a tile position at the box's edge holds parts of two),
  // runs of stale ones along a row in one copy where neither texture's seam cuts them.
  const glm::ivec2 tLo(FloorDiv(lo.x, kMapTile), FloorDiv(lo.y, kMapTile));
  const glm::ivec2 tHi(FloorDiv(hi.x - 1, kMapTile), FloorDiv(hi.y - 1, kMapTile));
  auto copy = [&](int x0, int x1, int ty) {
    const int gx0 = std::max(x0 * kMapTile, lo.x), gx1 = std::min((x1 + 1) * kMapTile, hi.x);
    const int gy0 = std::max(ty * kMapTile, lo.y), gy1 = std::min((ty + 1) * kMapTile, hi.y);
    if (gx0 >= gx1 || gy0 >= gy1) return;
    glCopyImageSubData(static_.map, GL_TEXTURE_2D, 0, Wrap(gx0, n), Wrap(gy0, n), 0, shadowMap_, GL_TEXTURE_2D, 0, Wrap(gx0, m),
                       Wrap(gy0, m), 0, gx1 - gx0, gy1 - gy0, 1);
    copied += (long long)(gx1 - gx0) * (gy1 - gy0);
  };
  for (int ty = tLo.y; ty <= tHi.y; ++ty) {
    const size_t row = size_t(Wrap(ty, w.tiles)) * w.tiles;
    int run = 0;
    bool open = false;
    for (int tx = tLo.x; tx <= tHi.x; ++tx) {
      const bool stale = w.stale[row + Wrap(tx, w.tiles)];
      const bool seam = Wrap(tx * kMapTile, m) == 0 || Wrap(tx * kMapTile, n) == 0;
      if (open && (!stale || seam)) copy(run, tx - 1, ty), open = false;
      if (stale && !open) run = tx, open = true;
    }
    if (open) copy(run, tHi.x, ty);
  }
  // Both edge tiles of a position are copied above: only now is it up to date.
  std::fill(w.stale.begin(), w.stale.end(), uint8_t(0));
  return copied;
}

bool GlRenderer::DrawScene(glm::ivec2 size) {
  World& world = engine_.world();
  std::vector<Camera*> cameras;
  for (Camera* c : world.Registered<Camera>())
    if (c->isActiveAndEnabled()) cameras.push_back(c);
  if (cameras.empty()) return false;
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  const GLuint target = sceneFbo_ ? sceneFbo_ : frameFbo_;

  Light* light = nullptr;
  for (Light* l : world.Registered<Light>())
    if (l->isActiveAndEnabled()) {
      light = l;
      break;
    }

  // Everything drawable, in scene order, with its world box.
  items_.clear();
  for (MeshRenderer* r : world.Registered<MeshRenderer>()) {
    if (!r->isActiveAndEnabled() || !r->mesh || r->mesh->indices.empty()) continue;
    const GpuMesh& g = meshes_->Get(r->mesh);
    if (g.indexCount == 0) continue;
    const Material& m = MaterialOf(r);
    GLuint mainTex = m.mainTexture.empty() ? 0 : textures_->Get(m.mainTexture).id;
    GLuint normalTex = m.normalMap.empty() ? 0 : textures_->Get(m.normalMap).id;
    glm::mat4 model = r->transform()->localToWorldMatrix();
    glm::vec3 c = (g.boundsMin + g.boundsMax) * 0.5f, e = (g.boundsMax - g.boundsMin) * 0.5f;
    glm::mat3 abs3(glm::abs(glm::vec3(model[0])), glm::abs(glm::vec3(model[1])), glm::abs(glm::vec3(model[2])));
    items_.push_back({r, &m, &g, mainTex, normalTex, model, glm::vec3(model * glm::vec4(c, 1)), abs3 * e, 0,
                      glm::determinant(glm::mat3(model)) < 0});
  }
  // The shadow passes draw each renderer's stand-in where it has one.
  casterItems_ = items_;
  for (DrawItem& it : casterItems_)
    if (const auto& proxy = it.renderer->shadowMesh; proxy && !proxy->indices.empty())
      if (const GpuMesh& p = meshes_->Get(proxy); p.indexCount > 0) it.mesh = &p;

  // What has not moved since the oldest of these counts as unmoving for the shadow cache.
  frameStamps_.push_back(Transform::CurrentStamp());
  if (frameStamps_.size() > 60) frameStamps_.pop_front();

  const bool shadows = light && light->shadows && quality_.shadows;
  const int shadowMode = shadows ? (quality_.softShadows ? 2 : 1) : 0;
  for (size_t ci = 0; ci < cameras.size(); ++ci) {
    Camera* cam = cameras[ci];
    glm::mat4 lightViewProj(1);
    // One cached layer, for the first camera: a second one's box would push it back and forth. Past
    // the largest level's map the layer would cost more memory (and texture size) than it saves.
    const bool cached = shadowCache && ci == 0 && quality_.shadowResolution * kStaticScale <= 4096;
    if (shadows) {
      DrawShadowMap(*light, *cam, lightViewProj, casterItems_, cached);
      // A software rasteriser starts on the map now, while this camera's view is culled and sorted
      // below; left queued, it would start only when the scene pass binds its target.
      glFlush();
    }

    float aspect = float(size.x) / float(size.y);
    glm::mat4 proj = glm::perspective(glm::radians(std::clamp(cam->fieldOfView, 1.0f, 179.0f)), aspect,
                                      std::max(cam->nearClip, 0.001f), std::max(cam->farClip, cam->nearClip + 0.01f));
    glm::mat4 viewProj = proj * ViewOf(cam->transform());
    glm::vec3 camPos = cam->transform()->position();

    // Visible renderers. Opaque ones are batched by shader, material and mesh, nearest first;
    // see-through ones keep scene order and go last, drawn over the opaque ones.
    Frustum frustum = FrustumOf(viewProj);
    passItems_.clear();
    for (DrawItem it : items_) {
      if (Outside(frustum, it.center, it.extent)) continue;
      it.depth = glm::distance(camPos, it.center);
      const MeshRenderer::DetailLevel* level = nullptr;
      for (const auto& l : it.renderer->lods)
        if (l.mesh && !l.mesh->indices.empty() && l.distance > 0 && it.depth > l.distance && (!level || l.distance > level->distance))
          level = &l;
      if (level)
        if (const GpuMesh& g = meshes_->Get(level->mesh); g.indexCount > 0) it.mesh = &g;
      passItems_.push_back(it);
    }
    auto opaqueEnd = std::stable_partition(passItems_.begin(), passItems_.end(), [](const DrawItem& it) { return it.material->color.a >= 1; });
    auto key = [shadowMode](const DrawItem& it) {
      return std::make_tuple(it.renderer->receiveShadows ? shadowMode : 0, it.mainTexture, it.normalMap, LookOf(*it.material),
                             it.mesh, it.mirrored);
    };
    std::sort(passItems_.begin(), opaqueEnd, [&](const DrawItem& a, const DrawItem& b) {
      auto ka = key(a), kb = key(b);
      return ka != kb ? ka < kb : a.depth < b.depth;
    });
    instances_.clear();
    for (const DrawItem& it : passItems_)
      instances_.push_back({it.model, glm::transpose(glm::inverse(glm::mat3(it.model)))});
    glBindBuffer(GL_ARRAY_BUFFER, sceneInstances_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data(), GL_STREAM_DRAW);

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, size.x, size.y);
    // Cleared here, after the shadow pass, not at the frame's start: a clear queued before the
    // shadow pass would be drawn on its own, and the shadow pass would wait for it.
    if (ci == 0) {
      const glm::vec4 clear = cameras.front()->clearColor;
      glClearColor(clear.r, clear.g, clear.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view mirrors Z, which mirrors the winding too
    if (samples_ > 0 && !gles_) glEnable(GL_MULTISAMPLE);  // always on in ES
    if (shadows) {
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, shadowMap_);
      glActiveTexture(GL_TEXTURE3);
      glBindTexture(GL_TEXTURE_2D, shadowLayered_ ? static_.map : 0);
    }

    glm::vec3 toLight = light ? -glm::normalize(light->transform()->forward()) : glm::vec3(0, 1, 0);
    glm::vec3 lightColor = light ? light->color * light->intensity : glm::vec3(0);
    // Batches as ranges of passItems_: opaque ones by their nearest copy, then the see-through ones.
    const size_t opaqueCount = size_t(opaqueEnd - passItems_.begin());
    std::vector<std::pair<size_t, size_t>> batches;
    for (size_t i = 0; i < opaqueCount;) {
      size_t j = i + 1;
      while (j < opaqueCount && key(passItems_[j]) == key(passItems_[i])) ++j;
      batches.push_back({i, j});
      i = j;
    }
    std::stable_sort(batches.begin(), batches.end(),
                     [this](auto a, auto b) { return passItems_[a.first].depth < passItems_[b.first].depth; });
    for (size_t i = opaqueCount; i < passItems_.size(); ++i) batches.push_back({i, i + 1});

    const uint64_t pass = ++cameraPasses_;
    LitProgram* current = nullptr;
    const Material* material = nullptr;
    GLuint boundMain = 0, boundNormal = 0;
    bool blending = false;
    for (auto [first, end] : batches) {
      const DrawItem& it = passItems_[first];
      if (first >= opaqueCount && !blending) {
        blending = true;
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      }
      LitProgram& p = Lit(it.renderer->receiveShadows ? shadowMode : 0, it.mainTexture != 0, it.normalMap != 0, !quality_.pixelLighting,
                          shadows && shadowLayered_);
      if (&p != current) {
        current = &p;
        material = nullptr;
        glUseProgram(p.id);
        if (p.frameUniformsOf != pass) {
          p.frameUniformsOf = pass;
          glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
          glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
          glUniform3fv(p.toLight, 1, glm::value_ptr(toLight));
          glUniform3fv(p.lightColor, 1, glm::value_ptr(lightColor));
          glUniform3fv(p.cameraPos, 1, glm::value_ptr(camPos));
          glUniform1f(p.shadowTexel, shadowSize_ > 0 ? 1.0f / shadowSize_ : 0);
          glUniform1f(p.shadowBiasScale, shadowBiasScale_);
          glUniform3fv(p.layerFrom, 1, glm::value_ptr(layerFrom_));
          glUniform2fv(p.mapFrom, 1, glm::value_ptr(mapFrom_));
        }
      }
      if (!material || LookOf(*it.material) != LookOf(*material)) {
        material = it.material;
        const Material& m = *material;
        glUniform4fv(p.color, 1, glm::value_ptr(m.color));
        glUniform3fv(p.emission, 1, glm::value_ptr(m.emission));
        glUniform1f(p.smoothness, std::clamp(m.smoothness, 0.0f, 1.0f));
        glUniform4f(p.uvScaleOffset, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
      }
      // Pictures by their own change: materials of one look may still differ in them.
      if (it.mainTexture && it.mainTexture != boundMain) {
        boundMain = it.mainTexture;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, it.mainTexture);
      }
      if (it.normalMap && it.normalMap != boundNormal) {
        boundNormal = it.normalMap;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, it.normalMap);
      }
      // The view mirrors Z, which turns the winding over; a mirrored object turns it back.
      glFrontFace(it.mirrored ? GL_CCW : GL_CW);
      BindInstances(sceneInstances_, *it.mesh, first);
      glDrawElementsInstanced(GL_TRIANGLES, it.mesh->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(end - first));
      stats_.scene.draws++;
      stats_.scene.renderers += int(end - first);
      stats_.scene.triangles += (long long)(end - first) * (it.mesh->indexCount / 3);
    }
    if (blending) {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  // Unbound so that no later draw into the layer has it bound for reading too.
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  return true;
}

}  // namespace tv
