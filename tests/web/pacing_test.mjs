// The page's fixed step, fed animation-frame times as displays of different
// rates give them: the same 70 steps a second on each, no jump after a gap.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { kMostStepsAtOnce, newPacer, restartPacer, stepsDue } from '../../platform/web/pacing.js';

// Steps over `seconds` of animation frames `rate` a second, starting at `start`.
function stepsOver(pacer, rate, seconds, start = 0) {
  let steps = 0;
  for (let i = 0; i <= rate * seconds; i++) steps += stepsDue(pacer, start + (i * 1000) / rate);
  return steps;
}

test('70 steps a second whatever the refresh rate', () => {
  for (const rate of [30, 50, 60, 75, 90, 120, 144, 165, 240]) {
    assert.equal(stepsOver(newPacer(), rate, 10), 700, `${rate} Hz`);
  }
});

test('never more than one step per frame on a display faster than 70 Hz', () => {
  for (const rate of [120, 144, 240]) {
    const pacer = newPacer();
    for (let i = 0; i <= rate; i++) assert.ok(stepsDue(pacer, (i * 1000) / rate) <= 1, `${rate} Hz`);
  }
});

test('uneven frames still average 70 a second', () => {
  const pacer = newPacer();
  let steps = 0;
  let now = 0;
  stepsDue(pacer, now);
  for (let i = 0; i < 600; i++) {
    now += [10, 20, 13, 24, 16][i % 5];  // 83 ms every five frames
    steps += stepsDue(pacer, now);
  }
  assert.ok(Math.abs(steps - (now * 70) / 1000) <= 1, `${steps} steps in ${now} ms`);
});

test('a long gap is not caught up', () => {
  for (const gap of [300, 5000, 3600 * 1000]) {
    const pacer = newPacer();
    stepsOver(pacer, 60, 1);
    assert.equal(stepsDue(pacer, 1000 + gap), 1, `gap of ${gap} ms`);
    assert.equal(stepsOver(pacer, 60, 1, 1000 + gap), 70, `the second after a gap of ${gap} ms`);
  }
});

test('a slow machine gets at most a few steps at once', () => {
  const pacer = newPacer();
  stepsDue(pacer, 0);
  assert.equal(stepsDue(pacer, 200), kMostStepsAtOnce);
  // What could not be done is dropped, not owed.
  assert.equal(stepsDue(pacer, 200 + 1000 / 70), 1);
});

test('a clock going back counts as one step', () => {
  const pacer = newPacer();
  stepsDue(pacer, 1000);
  assert.equal(stepsDue(pacer, 900), 1);
});

test('after a restart the first frame owes nothing', () => {
  const pacer = newPacer();
  stepsOver(pacer, 60, 1);
  restartPacer(pacer);
  assert.equal(stepsDue(pacer, 99999), 0);
  assert.equal(stepsDue(pacer, 99999 + 1000 / 70), 1);
});
