#pragma once
// While a template hierarchy is copied (Instantiate), every Ref copied along with the components
// is noted; afterwards Refs that pointed inside the template are pointed at the matching copies,
// so a copied car's fields refer to its own wheels, not the template's.
#include <unordered_map>
#include <vector>

namespace tv {

class Object;
class RefBase;

class CloneContext {
 public:
  CloneContext();
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  void Map(const Object* from, Object* to) { map_[from] = to; }
  // Points every noted Ref whose target was mapped at the copy.
  void Remap();

  static void NoteCopiedRef(RefBase& ref);

 private:
  std::unordered_map<const Object*, Object*> map_;
  std::vector<RefBase*> copied_;
  CloneContext* outer_;
};

}  // namespace tv
