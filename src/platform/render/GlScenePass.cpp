// The 3D passes of GlRenderer: the shadow map and the lit scene.
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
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

std::vector<MeshRenderer*> Drawable(World& world) {
  std::vector<MeshRenderer*> out;
  for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>())
    if (r->isActiveAndEnabled() && r->mesh && !r->mesh->indices.empty()) out.push_back(r);
  return out;
}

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

}  // namespace

void GlRenderer::DrawShadowMap(const Light& light, const Camera& cam, glm::mat4& lightViewProj) {
  EnsureShadowMap(quality_.shadowResolution);
  glm::vec3 d = glm::normalize(light.transform()->forward());
  Transform* ct = cam.transform();
  float radius = quality_.shadowDistance * 0.5f;
  glm::vec3 center = ct->position() + ct->forward() * radius;
  glm::vec3 up = std::abs(d.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 view = glm::lookAt(center - d * radius * 2.0f, center, up);
  // Snap the box to whole texels so shadow edges do not crawl as the camera moves.
  float texel = 2 * radius / shadowSize_;
  glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
  glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
  view = glm::translate(glm::mat4(1), glm::vec3(snapped - glm::vec2(origin), 0)) * view;
  lightViewProj = glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 4.0f) * view;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // thin and open meshes cast from both sides
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(glGetUniformLocation(depthProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  GLint uModel = glGetUniformLocation(depthProgram_, "uModel");
  for (MeshRenderer* r : Drawable(engine_.world())) {
    if (!r->castShadows || MaterialOf(r).color.a < 1) continue;
    const GpuMesh& g = meshes_->Get(r->mesh);
    glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(r->transform()->localToWorldMatrix()));
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::DrawScene(glm::ivec2 size) {
  World& world = engine_.world();
  std::vector<Camera*> cameras;
  for (Camera* c : world.FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glViewport(0, 0, size.x, size.y);
  glm::vec4 clear = cameras.empty() ? emptyColor : cameras.front()->clearColor;
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (cameras.empty()) return;

  Light* light = nullptr;
  for (Light* l : world.FindObjectsOfType<Light>())
    if (l->isActiveAndEnabled()) {
      light = l;
      break;
    }
  auto renderers = Drawable(world);
  // Opaque first, then see-through materials on top without depth writes.
  std::stable_partition(renderers.begin(), renderers.end(), [](MeshRenderer* r) { return MaterialOf(r).color.a >= 1; });

  for (size_t ci = 0; ci < cameras.size(); ++ci) {
    Camera* cam = cameras[ci];
    glm::mat4 lightViewProj(1);
    bool shadows = light && light->shadows && quality_.shadows;
    if (shadows) DrawShadowMap(*light, *cam, lightViewProj);

    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, size.x, size.y);
    if (ci > 0) glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view mirrors Z, which mirrors the winding too
    if (samples_ > 0) glEnable(GL_MULTISAMPLE);

    float aspect = float(size.x) / float(size.y);
    glm::mat4 proj = glm::perspective(glm::radians(std::clamp(cam->fieldOfView, 1.0f, 179.0f)), aspect,
                                      std::max(cam->nearClip, 0.001f), std::max(cam->farClip, cam->nearClip + 0.01f));
    glm::mat4 viewProj = proj * ViewOf(cam->transform());

    GLuint p = litProgram_;
    glUseProgram(p);
    auto U = [p](const char* n) { return glGetUniformLocation(p, n); };
    glUniformMatrix4fv(U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glm::vec3 toLight = light ? -glm::normalize(light->transform()->forward()) : glm::vec3(0, 1, 0);
    glm::vec3 lightColor = light ? light->color * light->intensity : glm::vec3(0);
    glUniform3fv(U("uToLight"), 1, glm::value_ptr(toLight));
    glUniform3fv(U("uLightColor"), 1, glm::value_ptr(lightColor));
    glm::vec3 camPos = cam->transform()->position();
    glUniform3fv(U("uCameraPos"), 1, glm::value_ptr(camPos));
    glUniform1i(U("uMainTex"), 0);
    glUniform1i(U("uNormalTex"), 1);
    glUniform1i(U("uShadowMap"), 2);
    glUniform1f(U("uShadowTexel"), shadowSize_ > 0 ? 1.0f / shadowSize_ : 0);
    // The shadow sampler always needs a depth texture bound, even when shadows are off.
    if (!shadowMap_) {
      EnsureShadowMap(16);
      glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    }
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    GLint uModel = U("uModel"), uNormal = U("uNormalMatrix"), uColor = U("uColor"), uEmission = U("uEmission"),
          uSmooth = U("uSmoothness"), uUv = U("uUvScaleOffset"), uHasNormal = U("uHasNormalMap"), uShadowMode = U("uShadowMode");
    int shadowMode = shadows ? (quality_.softShadows ? 2 : 1) : 0;

    bool blending = false;
    for (MeshRenderer* r : renderers) {
      const Material& m = MaterialOf(r);
      if (m.color.a < 1 && !blending) {
        blending = true;
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      }
      glm::mat4 model = r->transform()->localToWorldMatrix();
      glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
      // A mirrored object (negative scale, like the right-hand wheels' rims) turns its winding over.
      glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
      glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(model));
      glUniformMatrix3fv(uNormal, 1, GL_FALSE, glm::value_ptr(normalMatrix));
      glUniform4fv(uColor, 1, glm::value_ptr(m.color));
      glUniform3fv(uEmission, 1, glm::value_ptr(m.emission));
      glUniform1f(uSmooth, std::clamp(m.smoothness, 0.0f, 1.0f));
      glUniform4f(uUv, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
      glUniform1i(uShadowMode, r->receiveShadows ? shadowMode : 0);
      GLuint mainTex = m.mainTexture.empty() ? 0 : textures_->Get(m.mainTexture).id;
      GLuint normalTex = m.normalMap.empty() ? 0 : textures_->Get(m.normalMap).id;
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, mainTex ? mainTex : whiteTexture_);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, normalTex ? normalTex : flatNormalTexture_);
      glUniform1i(uHasNormal, normalTex ? 1 : 0);
      const GpuMesh& g = meshes_->Get(r->mesh);
      glBindVertexArray(g.vao);
      glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    if (blending) {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace tv
