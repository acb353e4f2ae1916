/*
 * Binds a handle to its target's shared control block and reports each copy to CloneContext; moves
 * skip that.
 */
#include "platform/core/Ref.h"

#include "platform/core/CloneContext.h"

namespace tv {

RefBase::RefBase(Object* o) {
  if (o) cb_ = o->cb_;
}

RefBase::RefBase(const RefBase& other) : cb_(other.cb_) { CloneContext::NoteCopiedRef(*this); }

RefBase& RefBase::operator=(const RefBase& other) {
  cb_ = other.cb_;
  CloneContext::NoteCopiedRef(*this);
  return *this;
}

}  // namespace tv
