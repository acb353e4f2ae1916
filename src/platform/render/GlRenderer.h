#pragma once
// The OpenGL 3.3 core or OpenGL ES 3.0 back end in an SDL2 window (libepoxy loads the functions).
// Both paths make the same calls and compile the same shader sources: only ES 3.0 calls are used.
//
// A frame (Render):
//   1. shadow map     depth from the directional light, when shadows are on (quality)
//   2. scene          every camera by depth into a multisampled target at the resolution scale
//                     (straight into the frame target when there is neither; skipped with no camera)
//   3. resolve        multisamples resolved and scaled up into the frame target (window size)
//   4. UI             canvases drawn on top at full resolution
//   5. present        the frame target copied to the window; it stays readable for screenshots
#include <SDL.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/GlResources.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiLayout.h"

namespace tv {

struct AssetFolder;
class Camera;
class Light;
class MeshRenderer;
struct Material;

struct WindowDef {
  std::string title = "Torqueville";
  int width = 1280, height = 720;
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;      // offscreen runs (screenshots, benchmarks)
  bool fullScreen = false;
  bool gles = false;        // an OpenGL ES 3.0 context (the phones' API) instead of 3.3 core
};

class GlRenderer final : public Renderer {
 public:
  // Opens the window and the GL context; null with `error` set when either fails. SDL's video
  // subsystem must be initialised by the caller (it also serves input).
  static std::unique_ptr<GlRenderer> Open(Engine& engine, const WindowDef& def, std::string& error);
  ~GlRenderer() override;

  glm::ivec2 ScreenSize() const override;
  float Dpi() const override;
  UiRect SafeArea() const override;
  void SetSafeInsets(const SafeInsets& insets) override { safeInsets_ = insets; }
  bool drawsFrames() const override { return true; }
  bool fullScreen() const override;
  void SetFullScreen(bool on) override;
  void SetResolution(int width, int height, bool fullScreen) override;
  FrameImage CaptureFrame() override;

  void Render() override;
  SDL_Window* window() const { return window_; }
  bool gles() const { return gles_; }
  // Colour of a frame with no camera (never black: the first frame shows before any asset).
  glm::vec4 emptyColor{0.10f, 0.12f, 0.16f, 1};

 private:
  explicit GlRenderer(Engine& engine);
  bool Init(const WindowDef& def, std::string& error);
  void EnsureTargets(glm::ivec2 frame, glm::ivec2 scene, int samples);
  void EnsureShadowMap(int size);
  // False (and nothing drawn) when no camera is enabled.
  bool DrawScene(glm::ivec2 sceneSize);

  // One lit program per shader variant, compiled on first use, with its uniform locations.
  struct LitProgram {
    GLuint id = 0;
    GLint viewProj = -1, lightViewProj = -1, toLight = -1, lightColor = -1, cameraPos = -1, shadowTexel = -1;
    GLint color = -1, emission = -1, smoothness = -1, uvScaleOffset = -1;
    uint64_t frameUniformsOf = 0;  // the camera pass whose uniforms it holds
  };
  LitProgram& Lit(int shadowMode, bool mainTexture, bool normalMap);

  // What a pass draws: a renderer's mesh and material with its model matrix and world bounds.
  struct DrawItem {
    MeshRenderer* renderer;
    const Material* material;
    const GpuMesh* mesh;
    GLuint mainTexture, normalMap;  // 0: none
    glm::mat4 model;
    glm::vec3 center, extent;  // world-space box
    float depth;               // distance from the camera, for front-to-back order
    bool mirrored = false;     // negative scale (the right-hand wheels' rims): winding turned over
  };
  struct Instance {
    glm::mat4 model;
    glm::mat3 normalMatrix;
  };
  void DrawShadowMap(const Light& light, const Camera& cam, glm::mat4& lightViewProj, const std::vector<DrawItem>& items);
  void BindInstances(GLuint buffer, const GpuMesh& mesh, size_t first);
  void DrawUi(glm::ivec2 size);
  std::filesystem::path ResolveAsset(const std::string& name) const;

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  SafeInsets safeInsets_;
  bool gles_ = false;
  std::unique_ptr<MeshCache> meshes_;
  std::unique_ptr<TextureCache> textures_;
  Font font_;

  std::array<LitProgram, 12> litPrograms_{};
  GLuint depthProgram_ = 0, uiProgram_ = 0;
  GLint depthViewProj_ = -1;
  // Per-instance matrices, one buffer per pass so the scene's upload never waits for shadow draws.
  GLuint shadowInstances_ = 0, sceneInstances_ = 0;
  std::vector<Instance> instances_;
  std::vector<DrawItem> items_, passItems_;
  uint64_t cameraPasses_ = 0;
  GLuint whiteTexture_ = 0, flatNormalTexture_ = 0, fontTexture_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0;

  // Targets: multisampled scene (colour + depth), single-sampled resolve, the frame (window size).
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  GLuint resolveFbo_ = 0, resolveColor_ = 0;
  GLuint frameFbo_ = 0, frameColor_ = 0;
  glm::ivec2 frameSize_{0, 0}, sceneSize_{0, 0};
  int samples_ = -1;
  GLuint shadowFbo_ = 0, shadowMap_ = 0;
  int shadowSize_ = 0;

  struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
  };
  std::vector<UiVertex> uiBatch_;
  GLuint uiBatchTexture_ = 0;
  UiRect uiBatchClip_;
  friend class GlUiPainter;
};

}  // namespace tv
