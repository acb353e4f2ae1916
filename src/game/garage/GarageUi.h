#pragma once
// Null-safe steps the garage screens repeat on their scene objects: show/hide, label text,
// restarting a label's tweens. A missing scene reference skips the step (the scene builder
// names every object; a half-built scene still runs).
#include <string>
#include <string_view>

#include "game/data/VehicleData.h"
#include "game/data/VehicleDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Text.h"

namespace tv::garage {

inline void Show(const Ref<GameObject>& o, bool on = true) {
  if (GameObject* g = o.get()) g->SetActive(on);
}
inline void Hide(const Ref<GameObject>& o) { Show(o, false); }
template <class C>
void ShowOwner(const Ref<C>& c, bool on = true) {
  if (C* p = c.get()) p->gameObject()->SetActive(on);
}

inline void SetText(const Ref<Text>& t, std::string text) {
  if (Text* p = t.get()) p->text = std::move(text);
}
// The text on a UI object or one of its children ("UI object with a text").
inline void SetTextOn(const Ref<GameObject>& o, std::string text) {
  if (GameObject* g = o.get())
    if (Text* t = g->GetComponentInChildren<Text>(true)) t->text = std::move(text);
}
template <class C>
void RestartTweens(const Ref<C>& c) {
  if (C* p = c.get()) TweenAnimation::RestartAll(*p->gameObject());
}
inline void RestartTweens(const Ref<GameObject>& o) {
  if (GameObject* g = o.get()) TweenAnimation::RestartAll(*g);
}

// Plays a source's own clip, or `clip` once on top of it, and says so in the log (scripted runs
// check the garage's sounds by that line). No source or no clip: nothing plays.
inline void PlaySound(const Ref<AudioSource>& source) {
  AudioSource* s = source.get();
  if (!s || !s->clip) return;
  s->Play();
  s->log().Infof("Sound: {} plays {}", s->gameObject()->name(), s->clip->name);
}
inline void PlaySoundOnce(const Ref<AudioSource>& source, const std::shared_ptr<AudioClip>& clip) {
  AudioSource* s = source.get();
  if (!s || !clip) return;
  s->PlayOneShot(clip);
  s->log().Infof("Sound: {} plays {}", s->gameObject()->name(), clip->name);
}

// The record of the car on show: the record of the most recently shown car's manager.
inline std::shared_ptr<VehicleData> CurrentRecord() {
  VehicleDataManager* m = VehicleDataManager::instance.get();
  return m ? m->data : nullptr;
}

}  // namespace tv::garage
