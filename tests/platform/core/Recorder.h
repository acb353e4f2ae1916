/*
 * Test component that writes an entry for each lifecycle hook it receives, so a test can check
 * their order across several objects sharing one journal.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace tv::test {

// Records each hook as "<label>.<Hook>" into a shared journal.
class Recorder : public Component {
 public:
  // Not owned. While it is null, Note drops the entry, so a journal assigned after AddComponent
  // misses hooks that ran inside it.
  std::vector<std::string>* journal = nullptr;
  std::string label;
  bool noteUpdates = true;  // frame, late and physics hooks
  void Note(const char* hook) {
    if (journal) journal->push_back(label + "." + hook);
  }
  void OnCreate() override { Note("Create"); }
  void OnEnable() override { Note("Enable"); }
  void OnDisable() override { Note("Disable"); }
  void OnStart() override { Note("Start"); }
  void OnFrame() override {
    if (noteUpdates) Note("Frame");
  }
  void OnLateFrame() override {
    if (noteUpdates) Note("Late");
  }
  void OnPhysicsStep() override {
    if (noteUpdates) Note("Physics");
  }
  void OnDestroy() override { Note("Destroy"); }
};

}  // namespace tv::test
