/*
 * Fixes each wait's end when the sequence suspends: WaitSeconds(0.5) at game time 10 becomes
 * ScaledUntil 10.5.
 */
#include "platform/core/Coroutine.h"

#include "platform/core/Time.h"

namespace tv {

WaitState NextFrame::State(const Time& t) const { return wait::NextFrame{t.frameCount()}; }
WaitState WaitSeconds::State(const Time& t) const { return wait::ScaledUntil{t.time() + seconds}; }
WaitState WaitRealSeconds::State(const Time& t) const { return wait::RealUntil{t.realtimeSinceStartup() + seconds}; }

}  // namespace tv
