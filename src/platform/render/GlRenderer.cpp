#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <cstring>

#include "platform/io/AssetFolder.h"
#include "platform/render/GlShaders.h"

namespace tv {

namespace {
const char* kFontCandidates[] = {"fonts/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

GlRenderer::GlRenderer(Engine& engine) : engine_(engine) {}

std::unique_ptr<GlRenderer> GlRenderer::Open(Engine& engine, const WindowDef& def, std::string& error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer(engine));
  if (!r->Init(def, error)) return nullptr;
  return r;
}

bool GlRenderer::Init(const WindowDef& def, std::string& error) {
  gles_ = def.gles;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles_ ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // every pass draws into its own targets
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (def.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (def.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width, def.height, flags);
  if (!window_) {
    error = std::string("no window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string(gles_ ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_SetSwapInterval(def.vsync ? 1 : 0);

  // Something on screen at once: the first real frame may wait for its pictures.
  glViewport(0, 0, def.width, def.height);
  glClearColor(emptyColor.r, emptyColor.g, emptyColor.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window_);

  Log& log = engine_.log();
  depthProgram_ = CompileProgram(shaders::Prelude(gles_), shaders::kDepthVertex, shaders::kDepthFragment, log, "depth");
  depthViewProj_ = glGetUniformLocation(depthProgram_, "uViewProj");
  glGenBuffers(1, &shadowInstances_);
  glGenBuffers(1, &sceneInstances_);
  uiProgram_ = CompileProgram(shaders::Prelude(gles_), shaders::kUiVertex, shaders::kUiFragment, log, "ui");
  uiSolidProgram_ = CompileProgram(shaders::Prelude(gles_), shaders::kUiVertex, shaders::kUiSolidFragment, log, "ui solid");
  for (int sameSize = 0; sameSize < 2; ++sameSize) {
    EdgeProgram& e = edgePrograms_[sameSize];
    e.id = CompileProgram(shaders::Prelude(gles_), shaders::kFullScreenVertex, shaders::EdgeFragmentSource(sameSize).c_str(), log, "edge");
    e.texel = glGetUniformLocation(e.id, "uTexel");
    glUseProgram(e.id);
    glUniform1i(glGetUniformLocation(e.id, "uScene"), 0);
  }
  glUseProgram(0);
  glGenVertexArrays(1, &emptyVao_);  // core profiles draw nothing without a bound array
  {
    std::string name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
      if (name.find(soft) != std::string::npos) software_ = true;
    edgeSmoothing = software_;
  }
  canCopyImages_ = gles_ ? epoxy_gl_version() >= 32 || epoxy_has_gl_extension("GL_EXT_copy_image") ||
                               epoxy_has_gl_extension("GL_OES_copy_image")
                         : epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");
  shadowLayerCopy = canCopyImages_;
  meshes_ = std::make_unique<MeshCache>();
  textures_ = std::make_unique<TextureCache>([this](const std::string& n) { return ResolveAsset(n); }, log);

  const uint8_t white[4] = {255, 255, 255, 255}, flat[4] = {128, 128, 255, 255};
  whiteTexture_ = UploadTexture(1, 1, white, false, true);
  flatNormalTexture_ = UploadTexture(1, 1, flat, false, true);

  for (const char* candidate : kFontCandidates) {
    auto* assets = engine_.Get<AssetFolder>();
    std::filesystem::path p = candidate[0] == '/' || !assets ? std::filesystem::path(candidate) : (*assets) / candidate;
    if (font_.Load(p)) break;
  }
  if (font_.loaded()) {
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, font_.atlas().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The atlas is coverage only: sample it as white with that alpha (one channel at a time: ES
    // has no four-at-once swizzle).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    glGenerateMipmap(GL_TEXTURE_2D);
  } else {
    log.Warning("Renderer: no DejaVu font found; texts are not drawn");
  }

  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  const GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);

  log.Infof("Renderer: {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

GlRenderer::~GlRenderer() {
  if (context_) {
    meshes_.reset();
    textures_.reset();
    GLuint textures[] = {whiteTexture_, flatNormalTexture_, fontTexture_, shadowMap_, sceneTexture_, static_.map};
    glDeleteTextures(GLsizei(std::size(textures)), textures);
    GLuint buffers[] = {sceneColor_, resolveColor_, frameColor_, sceneDepth_};
    glDeleteRenderbuffers(GLsizei(std::size(buffers)), buffers);
    GLuint fbos[] = {sceneFbo_, resolveFbo_, frameFbo_, shadowFbo_, static_.fbo};
    glDeleteFramebuffers(GLsizei(std::size(fbos)), fbos);
    glDeleteBuffers(1, &uiVbo_);
    GLuint instanceBuffers[] = {shadowInstances_, sceneInstances_};
    glDeleteBuffers(2, instanceBuffers);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    for (LitProgram& p : litPrograms_)
      if (p.id) glDeleteProgram(p.id);
    for (GLuint p : {depthProgram_, uiProgram_, uiSolidProgram_, edgePrograms_[0].id, edgePrograms_[1].id}) glDeleteProgram(p);
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
}

std::filesystem::path GlRenderer::ResolveAsset(const std::string& name) const {
  std::filesystem::path p(name);
  // Content names textures inside the asset folder; a name that would leave it finds nothing.
  if (!StaysInsideFolder(name)) return {};
  auto* assets = engine_.Get<AssetFolder>();
  std::filesystem::path root = assets ? assets->root : std::filesystem::path(".");
  for (auto candidate : {root / p, root / (name + ".png"), root / "textures" / p, root / "textures" / (name + ".png")})
    if (std::filesystem::is_regular_file(candidate)) return candidate;
  return root / p;
}

glm::ivec2 GlRenderer::ScreenSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {std::max(w, 1), std::max(h, 1)};
}

float GlRenderer::Dpi() const {
  float ddpi = 0;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return 0;
  return ddpi;
}

UiRect GlRenderer::SafeArea() const {
  // SDL 2 reports no cutouts: desktop windows have none, and a phone's arrive as set insets.
  return safeInsets_.Apply(ScreenSize());
}

bool GlRenderer::fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void GlRenderer::SetFullScreen(bool on) {
  if (on != fullScreen()) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GlRenderer::SetResolution(int width, int height, bool full) {
  SetFullScreen(full);
  if (!full && width > 0 && height > 0) SDL_SetWindowSize(window_, width, height);
}

void GlRenderer::EnsureTargets(glm::ivec2 frame, glm::ivec2 scene, int samples, bool sceneTexture) {
  if (frame == frameSize_ && scene == sceneSize_ && samples == samples_ && sceneTexture == sceneIsTexture_) return;
  GLuint buffers[] = {sceneColor_, resolveColor_, frameColor_, sceneDepth_};
  glDeleteRenderbuffers(4, buffers);
  GLuint fbos[] = {sceneFbo_, resolveFbo_, frameFbo_};
  glDeleteFramebuffers(3, fbos);
  if (sceneTexture_) glDeleteTextures(1, &sceneTexture_);
  sceneColor_ = resolveColor_ = frameColor_ = sceneDepth_ = sceneFbo_ = resolveFbo_ = frameFbo_ = sceneTexture_ = 0;
  frameSize_ = frame, sceneSize_ = scene, samples_ = samples, sceneIsTexture_ = sceneTexture;

  auto colorTarget = [](GLuint& fbo, GLuint& rb, glm::ivec2 size, int samples) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
  };
  colorTarget(frameFbo_, frameColor_, frame, 0);
  // Without multisampling, scaling or edge smoothing the scene draws straight into the frame: no copy.
  bool direct = samples == 0 && scene == frame && !sceneTexture;
  if (sceneTexture) {
    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glGenTextures(1, &sceneTexture_);
    glBindTexture(GL_TEXTURE_2D, sceneTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, scene.x, scene.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTexture_, 0);
  } else if (!direct) {
    colorTarget(sceneFbo_, sceneColor_, scene, samples);
  }
  glGenRenderbuffers(1, &sceneDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, scene.x, scene.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  if (samples > 0 && scene != frame) colorTarget(resolveFbo_, resolveColor_, scene, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

namespace {

// A 16-bit depth texture read by filtered comparisons, with its framebuffer (depth only).
void MakeShadowTarget(GLuint& texture, GLuint& fbo, int size, GLint wrap) {
  if (texture) glDeleteTextures(1, &texture);
  if (fbo) glDeleteFramebuffers(1, &fbo);
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  const GLenum none = GL_NONE;  // glDrawBuffers: ES has no glDrawBuffer
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

void GlRenderer::EnsureShadowMap(int size) {
  // Whole tiles of the wrapped map (every level's size is; a custom one is rounded up).
  size = std::max(kMapTile, (size + kMapTile - 1) / kMapTile * kMapTile);
  if (size == shadowSize_) return;
  shadowSize_ = size;
  // 16 bits over the light's box (twice the shadow distance deep) are steps of 2 mm at High, far
  // finer than the shadow bias, for half the memory to clear and read each frame. It wraps: with the
  // cached layer it is a window on the light's grid that moves with the box (`mapWindow_`).
  MakeShadowTarget(shadowMap_, shadowFbo_, size, GL_REPEAT);
  mapWindow_.valid = false;
}

void GlRenderer::EnsureStaticShadowMap(int size) {
  if (size == static_.size) return;
  GLuint map = static_.map, fbo = static_.fbo;
  static_ = {};
  static_.size = size;
  // Read by the lit shader beside the shadow map, like it, and wrapping around as the layer does.
  MakeShadowTarget(map, fbo, size, GL_REPEAT);
  static_.map = map, static_.fbo = fbo;
}

void GlRenderer::Render() {
  DrawFrame(false);
  SDL_GL_SwapWindow(window_);
  meshes_->DropUnused();
  ++framesDrawn_;
}

void GlRenderer::DrawFrame(bool forCapture) {
  glm::ivec2 frame = ScreenSize();
  float scale = quality_.resolutionScale;
  glm::ivec2 scene = glm::max(glm::ivec2(glm::vec2(frame) * scale + 0.5f), glm::ivec2(1));
  const bool edge = edgeSmoothingActive();
  EnsureTargets(frame, scene, edge ? 0 : quality_.antiAliasing, edge);

  // Where the scene's last copy and the UI go: straight into the window when a pass copies the
  // scene anyway (the scale-up, edge smoothing) or there is no scene, which saves copying the whole
  // frame once more; the frame target when the scene drew there itself, or multisamples are
  // resolved (whose formats must match), or the frame is drawn for a capture.
  stats_ = {};
  const bool drawn = DrawScene(scene);
  // The scene goes to the rasteriser now, and the interface is laid out while it draws.
  glFlush();
  const std::vector<UiElement> layout = LayoutUi(engine_.world(), glm::vec2(frame));
  const bool copied = drawn && (edge || (sceneFbo_ && !resolveFbo_ && samples_ == 0));
  const GLuint out = forCapture || (drawn && !copied) ? frameFbo_ : 0;
  if (!drawn) {
    // No camera: the frame is the empty colour (the UI, a splash say, draws over it).
    glBindFramebuffer(GL_FRAMEBUFFER, out);
    glViewport(0, 0, frame.x, frame.y);
    glClearColor(emptyColor.r, emptyColor.g, emptyColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  } else if (edge) {
    DrawEdgePass(out, frame, scene);
  } else if (sceneFbo_) {
    // Resolve the scene: multisamples first, then the scale-up.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    if (resolveFbo_) {
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
      glBlitFramebuffer(0, 0, scene.x, scene.y, 0, 0, scene.x, scene.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, out);
    glBlitFramebuffer(0, 0, scene.x, scene.y, 0, 0, frame.x, frame.y, GL_COLOR_BUFFER_BIT, scene == frame ? GL_NEAREST : GL_LINEAR);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, out);
  DrawUi(frame, layout);

  if (out == frameFbo_ && !forCapture) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frame.x, frame.y, 0, 0, frame.x, frame.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::DrawEdgePass(GLuint target, glm::ivec2 frame, glm::ivec2 scene) {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, frame.x, frame.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  const EdgeProgram& e = edgePrograms_[scene == frame ? 1 : 0];
  glUseProgram(e.id);
  glUniform2f(e.texel, 1.0f / float(scene.x), 1.0f / float(scene.y));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneTexture_);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

FrameImage GlRenderer::CaptureFrame() {
  if (framesDrawn_ == 0) return {};
  // Frames usually end in the window, whose pixels are gone after the swap: draw the world as it
  // stands (as the last frame showed it, nothing has run since) into the frame target and read that.
  DrawFrame(true);
  FrameImage img{frameSize_.x, frameSize_.y, {}};
  // RGBA: the one read format ES promises for an RGBA8 target.
  std::vector<uint8_t> raw(size_t(img.width) * img.height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows run bottom to top; pictures top to bottom.
  img.rgb.resize(size_t(img.width) * img.height * 3);
  for (int y = 0; y < img.height; ++y) {
    const uint8_t* src = &raw[size_t(img.height - 1 - y) * img.width * 4];
    uint8_t* dst = &img.rgb[size_t(y) * img.width * 3];
    for (int x = 0; x < img.width; ++x, src += 4, dst += 3) dst[0] = src[0], dst[1] = src[1], dst[2] = src[2];
  }
  return img;
}

}  // namespace tv
