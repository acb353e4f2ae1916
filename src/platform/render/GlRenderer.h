#pragma once
// The OpenGL 3.3 core or OpenGL ES 3.0 back end in an SDL2 window (libepoxy loads the functions).
// Both paths make the same calls and compile the same shader sources: only ES 3.0 calls are used.
//
// A frame (Render):
//   1. shadow map     depth from the directional light, when shadows are on (quality)
//   2. scene          every camera by depth into a multisampled target at the resolution scale
//                     (straight into the frame target when there is neither; skipped with no camera)
//   3. resolve        multisamples resolved and scaled up into the frame target (window size), or
//                     on a software rasteriser the edge-smoothing pass (see edgeSmoothing)
//   4. UI             canvases drawn on top at full resolution
//   5. present        the frame target copied to the window, unless a pass above already wrote
//                     there; CaptureFrame draws the frame again into the frame target to read it
#include <SDL.h>

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/GlResources.h"
#include "platform/render/Renderer.h"
#include "platform/render/WindowBackend.h"
#include "platform/ui/UiLayout.h"

namespace tv {

struct AssetFolder;
class Camera;
class Light;
class MeshRenderer;
struct Material;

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
  // True when GL is a software rasteriser (Mesa's llvmpipe or softpipe, SwiftShader).
  bool softwareRasterizer() const { return software_; }
  // Antialiasing by a pass over the finished scene that blends along edges, in place of
  // multisampling: on a software rasteriser multisampling costs about as much as the whole rest of
  // the frame, the pass a small part of it. Set at start to softwareRasterizer(); tests set it to
  // reach either path. Levels without antialiasing draw neither.
  bool edgeSmoothing = false;
  bool edgeSmoothingActive() const { return edgeSmoothing && quality_.antiAliasing > 0; }
  // Colour of a frame with no camera (never black: the first frame shows before any asset).
  glm::vec4 emptyColor{0.10f, 0.12f, 0.16f, 1};

  // What the last frame's 3D passes drew: renderers, draw calls and triangles (the shadow pass
  // summed over cameras). The benchmarks print them beside their times.
  struct PassStats {
    int renderers = 0, draws = 0;
    long long triangles = 0;
  };
  // `shadow` is everything the shadows were drawn from; `shadowStatic` the part of it read from
  // the cached layer of unmoving casters, and `shadowStaticDraws` how often that layer was drawn anew
  // whole. `shadowStaticParts` counts the parts of it drawn anew: a strip where the layer moved
  // on with the camera, the patch a caster left when it moved, changed or went.
  struct FrameStats {
    PassStats shadow, scene;
    PassStats shadowStatic;
    int shadowStaticDraws = 0;
    int shadowStaticParts = 0;
    long long shadowCopiedTexels = 0;  // of the layer into the map this frame
  };
  const FrameStats& lastFrameStats() const { return stats_; }
  // Keep the depth of casters that have stopped moving in a map larger than the shadow map's box
  // and copy it in each frame, drawing only the moving casters over it: the city's buildings cost
  // their fill once instead of every frame. Tests switch it off to compare against a full redraw.
  bool shadowCache = true;
  // With the cache: copy the layer's part under this frame's box into the shadow map and draw the
  // moving casters over it, so the lit shader reads one map instead of both. Set at start where GL
  // copies between textures (4.3, ES 3.2 or the copy-image extensions); tests set it to reach either.
  bool shadowLayerCopy = false;
  bool canCopyImages() const { return canCopyImages_; }

 private:
  explicit GlRenderer(Engine& engine);
  bool Init(const WindowDef& def, std::string& error);
  void EnsureTargets(glm::ivec2 frame, glm::ivec2 scene, int samples, bool sceneTexture);
  void DrawEdgePass(GLuint target, glm::ivec2 frame, glm::ivec2 scene);
  // Everything but the swap; `forCapture` keeps the whole frame in the frame target.
  void DrawFrame(bool forCapture);
  void EnsureShadowMap(int size);
  // False (and nothing drawn) when no camera is enabled.
  bool DrawScene(glm::ivec2 sceneSize);

  // One lit program per shader variant, compiled on first use, with its uniform locations.
  struct LitProgram {
    GLuint id = 0;
    GLint viewProj = -1, lightViewProj = -1, toLight = -1, lightColor = -1, cameraPos = -1, shadowTexel = -1, shadowBiasScale = -1;
    GLint color = -1, emission = -1, smoothness = -1, uvScaleOffset = -1, layerFrom = -1, mapFrom = -1;
    uint64_t frameUniformsOf = 0;  // the camera pass whose uniforms it holds
  };
  LitProgram& Lit(int shadowMode, bool mainTexture, bool normalMap, bool vertexLight, bool layered);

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
  // `cached`: from the cached layer of unmoving casters plus the moving ones, else all drawn.
  void DrawShadowMap(const Light& light, const Camera& cam, glm::mat4& lightViewProj, const std::vector<DrawItem>& items,
                     bool cached);
  // Draws `casters` (reordered) as depth into the bound framebuffer, counting into `stats`.
  void DrawCasters(std::vector<DrawItem>& casters, const glm::mat4& lightViewProj, PassStats& stats);
  void EnsureStaticShadowMap(int size);
  // Draws the cached layer anew over the light-grid texels [lo, hi), which lie inside its window:
  // its own casters there, and with `adopt` the unmoving ones since `settled` that lie nowhere
  // else in the window, which join it.
  void RedrawStaticPart(glm::ivec2 lo, glm::ivec2 hi, const glm::mat4& axes, const std::vector<DrawItem>& items,
                        uint64_t settled, bool adopt);
  void BindInstances(GLuint buffer, const GpuMesh& mesh, size_t first);
  void DrawUi(glm::ivec2 size, const std::vector<UiElement>& layout);
  std::filesystem::path ResolveAsset(const std::string& name) const;

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  SafeInsets safeInsets_;
  bool gles_ = false;
  bool software_ = false;
  bool canCopyImages_ = false;
  std::unique_ptr<MeshCache> meshes_;
  std::unique_ptr<TextureCache> textures_;
  Font font_;

  std::array<LitProgram, 24> litPrograms_{};  // 12 lit per pixel, 4 per vertex, 8 reading the cached layer
  GLuint depthProgram_ = 0, uiProgram_ = 0, uiSolidProgram_ = 0, emptyVao_ = 0;
  // The edge pass when it scales the scene up, and when the scene has the frame's size.
  struct EdgeProgram {
    GLuint id = 0;
    GLint texel = -1;
  };
  std::array<EdgeProgram, 2> edgePrograms_{};
  GLint depthViewProj_ = -1;
  // Per-instance matrices, one buffer per pass so the scene's upload never waits for shadow draws.
  GLuint shadowInstances_ = 0, sceneInstances_ = 0;
  std::vector<Instance> instances_;
  std::vector<DrawItem> items_, casterItems_, passItems_, partItems_;  // casterItems_: items_ with their shadow meshes
  float shadowBiasScale_ = 1;  // this camera's, for its shadow map's depth range
  bool shadowLayered_ = false;  // this camera's map holds only the moving casters: read the layer too
  glm::vec3 layerFrom_{0};      // where the map lies in the layer (see the lit shader's uLayerFrom)
  uint64_t cameraPasses_ = 0;
  FrameStats stats_;
  GLuint whiteTexture_ = 0, flatNormalTexture_ = 0, fontTexture_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0;

  // Targets: multisampled scene (colour + depth), single-sampled resolve, the frame (window size).
  // With edge smoothing the scene's colour is a texture (sceneTexture_) the pass reads instead.
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0, sceneTexture_ = 0;
  bool sceneIsTexture_ = false;
  GLuint resolveFbo_ = 0, resolveColor_ = 0;
  GLuint frameFbo_ = 0, frameColor_ = 0;
  glm::ivec2 frameSize_{0, 0}, sceneSize_{0, 0};
  int samples_ = -1;
  GLuint shadowFbo_ = 0, shadowMap_ = 0;
  int shadowSize_ = 0;

  // With the layer copied in, the map wraps like the layer (grid texel g at g modulo its side), so a
  // frame copies only what went stale: the strips the box moved onto, where the layer was drawn
  // anew and where the last frame's moving casters stood. Tracked in tiles of kMapTile texels on
  // the grid, which never straddle the map's or the layer's seam.
  static constexpr int kMapTile = 64;
  struct MapWindow {
    bool valid = false;           // holds the layer's depth over `lo`'s box (else all of it is stale)
    glm::ivec2 lo{0};             // the box's lowest grid texel when it was last brought up to date
    int tiles = 0;                // tiles along a side of the map
    std::vector<uint8_t> stale;   // by the map's tile position
  } mapWindow_;
  glm::vec2 mapFrom_{0};        // where the box's corner lies in the wrapped map (see uMapFrom)
  // Marks the grid texels [lo, hi) of the box at `boxLo` stale in the wrapped map.
  void MarkMapStale(glm::ivec2 boxLo, glm::ivec2 lo, glm::ivec2 hi);
  // Copies the stale tiles of the box [lo, hi) from the layer; returns the texels copied.
  long long CopyStaleTiles(glm::ivec2 lo, glm::ivec2 hi);

  // The cached layer of unmoving casters: a depth map on the light's texel grid, `kStaticScale`
  // times the shadow map's side, so the camera can move and turn a while before it must be drawn
  // again. It wraps around: grid texel g lies at g modulo its side, so when the camera has moved a
  // strip's width it moves on by drawing that one strip, never all of it at once. Its depth range
  // spans every caster in the world (up to kMaxStaticDepth shadow radii), so driving
  // about does not leave it either.
  static constexpr int kStaticScale = 2;
  static constexpr int kStaticStrips = 16;      // strips across the layer: a strip is drawn per move
  static constexpr float kMaxStaticDepth = 32;  // shadow radii: 16-bit depth steps stay under 1.5 cm at High
  struct StaticCaster {
    const Transform* transform;  // a renderer made where a dropped one was is not taken for it
    const Mesh* mesh;
    uint64_t revision;
    const GpuMesh* gpu;
    long long triangles;
    uint64_t stamp;           // Transform::CurrentStamp() when it was drawn into the layer
    glm::ivec2 lo{0}, hi{0};  // the light-grid texels its box covers
    uint64_t seen = 0;        // the last frame that found it among the drawables
  };
  struct StaticShadow {
    GLuint fbo = 0, map = 0;
    int size = 0;
    bool valid = false;
    glm::vec3 lightDir{0};
    float texel = 0;
    glm::ivec2 origin{0};        // the lowest light-grid texel it holds (its window is size wide)
    float nearS = 0, farS = 0;   // depth range, metres along the light
    uint64_t frame = 0;          // frames it has served
    std::unordered_map<const MeshRenderer*, StaticCaster> casters;
    long long triangles = 0;     // of its casters
  } static_;
  // Transform::CurrentStamp() at the last frames' starts: what has not moved since the oldest
  // counts as unmoving.
  std::deque<uint64_t> frameStamps_;

  struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
  };
  std::vector<UiVertex> uiBatch_;
  GLuint uiBatchTexture_ = 0, uiBatchProgram_ = 0;
  UiRect uiBatchClip_;
  friend class GlUiPainter;
};

}  // namespace tv
