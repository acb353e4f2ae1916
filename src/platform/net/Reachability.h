#pragma once
// Whether the device has any network at all (the desktop's airplane mode: no interface up
// besides loopback). An engine service; without one the network counts as reachable.
namespace tv {

class Reachability {
 public:
  virtual ~Reachability() = default;
  virtual bool IsReachable() const;
};

// A fixed answer, for tests and the script driver.
class FixedReachability final : public Reachability {
 public:
  explicit FixedReachability(bool reachable) : reachable(reachable) {}
  bool IsReachable() const override { return reachable; }
  bool reachable;
};

}  // namespace tv
