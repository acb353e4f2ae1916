/*
 * Fills one struct with the garage's clips, each fetched by name.
 */
#include "content/GarageSounds.h"

#include "content/SoundFiles.h"

namespace tv::content {

GarageSounds LoadGarageSounds(Engine& engine) {
  // The clip pointers start null, so a new field needs its own load here.
  GarageSounds g;
  g.click = SoundFile(engine, "click");
  g.clickBack = SoundFile(engine, "click_back");
  g.notEnoughCash = SoundFile(engine, "not_enough_cash");
  g.save = SoundFile(engine, "save");
  g.upgrade = SoundFile(engine, "upgrade");
  g.doorOpen = SoundFile(engine, "door_open");
  g.doorClose = SoundFile(engine, "door_close");
  return g;
}

}  // namespace tv::content
