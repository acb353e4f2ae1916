// The UI pass of GlRenderer: every element of the layout in order, batched by texture and clip.
// Widgets without an Image of their own get a plain default look, so a scene built in code
// (no pictures yet) is still usable in a window.
#include <glm/gtc/constants.hpp>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/GlRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Toggle.h"

namespace tv {

// The painter keeps no batch of its own: vertices, texture, clip and program in use live in the
// renderer, and DrawUi resets them before it builds one. Drawing appends triangles until the
// texture or the clip changes, and only then goes to GL. Depth testing is off, so the order of the
// calls decides what lies on top.
class GlUiPainter {
 public:
  GlUiPainter(GlRenderer& r, glm::ivec2 size) : r_(r), size_(size) {}

  void Element(const UiElement& e);
  void Flush();

 private:
  // Every path that adds vertices calls this first. The flush comes before the new values are
  // stored, because Flush draws the waiting vertices with the stored texture and clip.
  void Use(GLuint texture, const UiRect& clip) {
    if (texture != r_.uiBatchTexture_ || !(clip == r_.uiBatchClip_)) {
      Flush();
      r_.uiBatchTexture_ = texture;
      r_.uiBatchClip_ = clip;
    }
  }
  void Vertex(float x, float y, float u, float v, glm::vec4 c) { r_.uiBatch_.push_back({x, y, u, v, c.r, c.g, c.b, c.a}); }
  // An empty or fully transparent quad leaves before Use, so it does not split a batch. Texture 0
  // means no picture and becomes the white texture; uv holds left, top, right, bottom.
  void Quad(const UiRect& q, glm::vec4 c, const UiRect& clip, GLuint tex = 0, glm::vec4 uv = {0, 0, 1, 1}) {
    if (q.w <= 0 || q.h <= 0 || c.a <= 0) return;
    Use(tex ? tex : r_.whiteTexture_, clip);
    float x0 = q.x, y0 = q.y, x1 = q.x + q.w, y1 = q.y + q.h;
    Vertex(x0, y0, uv.x, uv.y, c), Vertex(x1, y0, uv.z, uv.y, c), Vertex(x1, y1, uv.z, uv.w, c);
    Vertex(x0, y0, uv.x, uv.y, c), Vertex(x1, y1, uv.z, uv.w, c), Vertex(x0, y1, uv.x, uv.w, c);
  }
  void DrawImage(const Image& img, const UiElement& e, glm::vec4 tint);
  void DrawText(std::string_view text, const UiRect& rect, float px, glm::vec4 color, TextAnchor align, const UiRect& clip,
                bool bold = false);

  GlRenderer& r_;
  glm::ivec2 size_;
};

void GlUiPainter::Flush() {
  auto& batch = r_.uiBatch_;
  if (batch.empty()) return;
  const UiRect& c = r_.uiBatchClip_;
  // The layout counts y down from the top, the scissor up from the bottom. In a window 600 high, a
  // clip at y 100 with height 50 starts at 600 - 150 = 450.
  glScissor(GLint(std::floor(c.x)), GLint(std::floor(size_.y - (c.y + c.h))), GLsizei(std::ceil(c.w)), GLsizei(std::ceil(c.h)));
  // The white texture stands for no picture: those batches take the program that reads none.
  const GLuint program = r_.uiBatchTexture_ == r_.whiteTexture_ ? r_.uiSolidProgram_ : r_.uiProgram_;
  if (program != r_.uiBatchProgram_) glUseProgram(r_.uiBatchProgram_ = program);
  glBindTexture(GL_TEXTURE_2D, r_.uiBatchTexture_);
  glBindBuffer(GL_ARRAY_BUFFER, r_.uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.size() * sizeof(GlRenderer::UiVertex)), batch.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(batch.size()));
  // Without this the next flush would draw the same triangles again; clearing keeps the vector's
  // memory for the next batch.
  batch.clear();
}

void GlUiPainter::DrawImage(const Image& img, const UiElement& e, glm::vec4 tint) {
  GLuint tex = img.sprite.empty() ? 0 : r_.textures_->Get(img.sprite, false).id;
  glm::vec4 c = img.color * tint;
  UiRect q = e.rect;
  float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
  // A full fill takes the plain quad whatever the method, so the radial code below works only with
  // fractions under 1.
  if (img.type != Image::Type::Filled || fill >= 1) return Quad(q, c, e.clip, tex);
  // The texture range is cut along with the width, so the picture is cropped and not squeezed: 200
  // wide at 0.25 gives 50 pixels showing u from 0 to 0.25.
  if (img.fillMethod == Image::FillMethod::Horizontal) return Quad({q.x, q.y, q.w * fill, q.h}, c, e.clip, tex, {0, 0, fill, 1});
  // With height 100 and fill 0.3 the quad starts 70 down and shows v from 0.7 to 1.
  if (img.fillMethod == Image::FillMethod::Vertical)  // fills from the bottom up
    return Quad({q.x, q.y + q.h * (1 - fill), q.w, q.h * fill}, c, e.clip, tex, {0, 1 - fill, 1, 1});
  // Radial: a fan clockwise from the top, as triangles from the centre.
  Use(tex ? tex : r_.whiteTexture_, e.clip);
  glm::vec2 ctr = q.center();
  // Detail follows the angle: a quarter gives 16 triangles. A tiny fill would round to none, hence
  // the minimum of 2.
  int steps = std::max(2, int(64 * fill));
  // Turns a fraction of a full turn into a point on the edge of the unit square, used both as
  // position within the rectangle and as texture coordinate. 0 gives (0.5, 0), the top middle;
  // 0.125 gives (1, 0), the top right corner.
  auto at = [&](float t) {
    float a = t * glm::two_pi<float>();
    glm::vec2 d(std::sin(a), -std::cos(a));
    float k = 0.5f / std::max(std::abs(d.x), std::abs(d.y));  // out to the rectangle's edge
    return glm::vec2(0.5f + d.x * k, 0.5f + d.y * k);
  };
  for (int i = 0; i < steps; ++i) {
    glm::vec2 a = at(fill * i / steps), b = at(fill * (i + 1) / steps);
    Vertex(ctr.x, ctr.y, 0.5f, 0.5f, c);
    Vertex(q.x + a.x * q.w, q.y + a.y * q.h, a.x, a.y, c);
    Vertex(q.x + b.x * q.w, q.y + b.y * q.h, b.x, b.y, c);
  }
}

// Splits the text at newlines, places the block vertically as a whole and each line horizontally
// by its own width, then sends all the glyphs in one batch.
void GlUiPainter::DrawText(std::string_view text, const UiRect& rect, float px, glm::vec4 color, TextAnchor align,
                           const UiRect& clip, bool bold) {
  const Font& f = r_.font_;
  if (!f.loaded() || text.empty() || px <= 0) return;
  std::vector<std::string_view> lines;
  for (size_t start = 0;;) {
    size_t nl = text.find('\n', start);
    // Empty lines are kept, so they take up height: "a\n\nb" makes three lines.
    lines.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  // This relies on TextAnchor running row by row from the upper left: 5 gives column 2 and row 1,
  // middle right.
  int a = int(align);
  int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float lineH = f.LineHeight(px), blockH = lineH * lines.size();
  float top = row == 0 ? rect.y : row == 1 ? rect.y + (rect.h - blockH) * 0.5f : rect.y + rect.h - blockH;
  std::vector<Font::Quad> quads;
  for (size_t i = 0; i < lines.size(); ++i) {
    float w = f.Measure(lines[i], px);
    float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.w - w) * 0.5f : rect.x + rect.w - w;
    // Layout is given the baseline, hence the ascent added to the line's top. Rounding starts each
    // line on a whole pixel.
    f.Layout(lines[i], px, std::round(x), std::round(top + lineH * i + f.Ascent(px)), quads);
  }
  Use(r_.fontTexture_, clip);
  // Bold without a second atlas: the glyphs again, a pixel or two to the right (about 1/24 of the
  // size), which thickens every vertical stroke.
  float shift = std::max(1.0f, std::round(px / 24));
  for (int pass = 0; pass < (bold ? 2 : 1); ++pass) {
    float dx = pass * shift;
    for (auto& q : quads) {
      float x0 = q.x0 + dx, x1 = q.x1 + dx;
      Vertex(x0, q.y0, q.s0, q.t0, color), Vertex(x1, q.y0, q.s1, q.t0, color), Vertex(x1, q.y1, q.s1, q.t1, color);
      Vertex(x0, q.y0, q.s0, q.t0, color), Vertex(x1, q.y1, q.s1, q.t1, color), Vertex(x0, q.y1, q.s0, q.t1, color);
    }
  }
}

// Draws one object's components back to front: button face, image, default slider or toggle, input
// field, text, toast. Each is checked for being active on its own, so a disabled one does not hide
// the others.
void GlUiPainter::Element(const UiElement& e) {
  GameObject* o = e.object;
  const UiRect& q = e.rect;
  auto* img = o->GetComponent<Image>();
  // A disabled image counts as none, which brings back the default looks below.
  if (img && !img->isActiveAndEnabled()) img = nullptr;
  auto* button = o->GetComponent<Button>();
  glm::vec4 tint(1);
  if (button && button->isActiveAndEnabled()) {
    tint = button->CurrentTint();
    if (!button->Graphic()) Quad(q, glm::vec4(0.20f, 0.40f, 0.72f, 1) * tint, e.clip);
  }
  // The button's tint goes to the image only when that image is the button's graphic; otherwise it
  // keeps its own colour.
  if (img) DrawImage(*img, e, button && button->Graphic() == img ? tint : glm::vec4(1));

  if (auto* s = o->GetComponent<Slider>(); s && s->isActiveAndEnabled() && !img && !s->fillImage) {
    // The bar takes the middle 30% of the height: 20 high gives a bar of 6, starting 7 down.
    float n = std::clamp(s->normalizedValue(), 0.0f, 1.0f), barH = q.h * 0.3f;
    UiRect bar{q.x, q.y + (q.h - barH) * 0.5f, q.w, barH};
    Quad(bar, {0.15f, 0.15f, 0.18f, 0.9f}, e.clip);
    Quad({bar.x, bar.y, bar.w * n, bar.h}, {0.25f, 0.6f, 0.95f, 1}, e.clip);
    float k = q.h;
    // The knob is a square centred on the value, so at either end half of it reaches past the
    // rectangle, as far as the clip lets it show.
    Quad({q.x + q.w * n - k * 0.5f, q.y, k, k}, s->interactable ? glm::vec4(0.95f, 0.95f, 0.95f, 1) : glm::vec4(0.6f), e.clip);
  }
  if (auto* t = o->GetComponent<Toggle>(); t && t->isActiveAndEnabled() && !img) {
    // The box is a square at the left edge, as large as the shorter side allows: 120 by 30 gives a
    // box of 30 with a mark of 18 inside.
    float k = std::min(q.w, q.h);
    UiRect box{q.x, q.y + (q.h - k) * 0.5f, k, k};
    Quad(box, {0.9f, 0.9f, 0.92f, 1}, e.clip);
    if (t->isOn()) Quad({box.x + k * 0.2f, box.y + k * 0.2f, k * 0.6f, k * 0.6f}, {0.2f, 0.55f, 0.25f, 1}, e.clip);
  }
  if (auto* f = o->GetComponent<InputField>(); f && f->isActiveAndEnabled()) {
    if (!img) Quad(q, f->isFocused() ? glm::vec4(1) : glm::vec4(0.92f, 0.92f, 0.94f, 1), e.clip);
    float px = f->fontSize * e.scale, pad = 10 * e.scale;
    UiRect inner{q.x + pad, q.y, q.w - 2 * pad, q.h};
    bool empty = f->text().empty();
    DrawText(empty ? f->placeholder : f->text(), inner, px, empty ? glm::vec4(0.5f, 0.5f, 0.5f, 1) : glm::vec4(0.1f, 0.1f, 0.1f, 1),
             TextAnchor::MiddleLeft, e.clip);
    // The caret blinks twice a second in real time, so it shows while the game is paused.
    if (f->isFocused() && std::fmod(r_.engine_.time().realtimeSinceStartup(), 1.0) < 0.5) {
      // Measured from the typed text and not from what is shown, so the placeholder does not push
      // the caret along.
      float x = inner.x + r_.font_.Measure(f->text(), px);
      Quad({std::round(x) + 1, q.y + (q.h - px * 1.2f) * 0.5f, std::max(1.0f, e.scale * 2), px * 1.2f}, {0.1f, 0.1f, 0.1f, 1}, e.clip);
    }
  }
  // Comes after the looks above, so a label on the same object as its button lies over the face.
  if (auto* text = o->GetComponent<Text>(); text && text->isActiveAndEnabled())
    DrawText(text->text, q, text->fontSize * e.scale, text->color, text->alignment, e.clip, text->bold);
  // A toast ignores its element's rectangle and clip: it is centred across the screen and clipped
  // only to it. At scale 1, 720 high and font size 20, the band runs from y 580 to 620.
  if (auto* toast = o->GetComponent<Toast>(); toast && toast->isActiveAndEnabled() && toast->visible()) {
    float px = toast->fontSize * e.scale, w = r_.font_.Measure(toast->message(), px) + px * 2, h = px * 2;
    UiRect band{(size_.x - w) * 0.5f, size_.y - 100 * e.scale - h, w, h};
    UiRect screen{0, 0, float(size_.x), float(size_.y)};
    Quad(band, {0.08f, 0.08f, 0.1f, 0.85f}, screen);
    DrawText(toast->message(), band, px, {1, 1, 1, 1}, TextAnchor::MiddleCenter, screen);
  }
}

// Sets up the GL state, paints the layout in order and switches scissor and blending off again.
// Depth test and face culling stay off, so a pass that needs them must enable them itself.
void GlRenderer::DrawUi(glm::ivec2 size, const std::vector<UiElement>& layout) {
  if (layout.empty()) return;
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: half-transparent over 1 gives
  // 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  // The textured program comes last on purpose: it must be the one in use when uTex is set below,
  // and uiBatchProgram_ then records it as current.
  for (GLuint p : {uiSolidProgram_, uiProgram_}) {
    glUseProgram(p);
    glUniform2f(glGetUniformLocation(p, "uScreen"), float(size.x), float(size.y));
  }
  glUniform1i(glGetUniformLocation(uiProgram_, "uTex"), 0);
  uiBatchProgram_ = uiProgram_;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao_);
  uiBatch_.clear();
  // No batch texture is 0, so the first Use stores its own texture and clip instead of carrying on
  // with the last frame's.
  uiBatchTexture_ = 0;
  GlUiPainter painter(*this, size);
  for (const UiElement& e : layout) painter.Element(e);
  // The last batch has no later change of texture or clip to push it out.
  painter.Flush();
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

}  // namespace tv
