// The fixed step: the view advances 70 times a second of the page's clock,
// whatever the display's refresh, so walking covers the same ground a second
// as in the native program.
export const kStepMs = 1000 / 70;
// Past this many steps in one animation frame a slow machine loses time
// rather than falling further behind.
export const kMostStepsAtOnce = 4;
// A longer gap between animation frames (a tab in the background, a
// debugger) is not caught up: the view goes on from where it was.
export const kLongestGap = 250;

export function newPacer() {
  return { lastTime: null, owed: 0 };
}

// The steps due at the animation frame of time `now` (milliseconds).
export function stepsDue(pacer, now) {
  let gap = pacer.lastTime === null ? 0 : now - pacer.lastTime;
  pacer.lastTime = now;
  if (gap > kLongestGap || gap < 0) gap = kStepMs;
  pacer.owed += gap;
  // A small tolerance, so that 60 Hz frames of 16.666... ms, summed in
  // floating point, give exactly 70 steps a second.
  const due = Math.floor(pacer.owed / kStepMs + 1e-9);
  const steps = Math.min(due, kMostStepsAtOnce);
  pacer.owed = due > kMostStepsAtOnce ? 0 : Math.max(0, pacer.owed - steps * kStepMs);
  return steps;
}

// After a pause the next animation frame counts from itself.
export function restartPacer(pacer) {
  pacer.lastTime = null;
  pacer.owed = 0;
}
