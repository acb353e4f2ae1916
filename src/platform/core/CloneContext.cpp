/*
 * Keeps a per-thread chain of clone contexts: the innermost collects copied Refs, and Remap then
 * switches them to the mapped copies' control blocks.
 */
#include "platform/core/CloneContext.h"

#include "platform/core/Ref.h"

namespace tv {

namespace {
thread_local CloneContext* g_active = nullptr;
}

// Contexts nest, so they must end in reverse order of creation.
CloneContext::CloneContext() : outer_(g_active) { g_active = this; }
CloneContext::~CloneContext() { g_active = outer_; }

void CloneContext::NoteCopiedRef(RefBase& ref) {
  if (g_active && ref.cb_) g_active->copied_.push_back(&ref);
}

void CloneContext::Remap() {
  // Stop noting first: assignments below must not be recorded again.
  CloneContext* saved = g_active;
  g_active = nullptr;
  for (RefBase* r : copied_) {
    if (!r->cb_) continue;
    auto it = map_.find(r->cb_->object);
    // Targets outside the map stay as they are.
    if (it != map_.end()) r->cb_ = it->second->cb_;
  }
  copied_.clear();
  g_active = saved;
}

}  // namespace tv
