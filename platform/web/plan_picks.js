// What lies under a point of the plan: a corner, a wall; and a room's
// corners in loop order (the room under a point is the core's answer). `corners` are the draft's, or those a drag
// would leave; `rooms` are the draft's rooms, each a list of walls
// [from, to, texture, into].
import { toPlan } from './plan_camera.js';

export const kGrab = 8;  // pixels within which a corner or wall is under the pointer

// A room's corners in loop order (its walls may be listed in any order).
export function loopOf(room, corners) {
  const next = new Map(room.map((w) => [w[0], w[1]]));
  const loop = [];
  for (let c = room[0][0], n = 0; n < room.length; n++, c = next.get(c)) loop.push(corners[c]);
  return loop;
}

// The wall under the plan's pixel (px, py): of walls in one place (a shared
// wall and its twin), the one whose room is on the pointer's side.
// { room, wall, into } or null. grab: pixels within which it is under the point.
export function wallAt(camera, rooms, corners, px, py, grab = kGrab) {
  let best = null;
  rooms.forEach((room, r) => room.forEach(([f, t, , into], w) => {
    const [ax, ay] = toPlan(camera, corners[f]);
    const [bx, by] = toPlan(camera, corners[t]);
    const length2 = (bx - ax) ** 2 + (by - ay) ** 2;
    const along = Math.max(0, Math.min(1, ((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / length2));
    const distance = Math.hypot(px - ax - along * (bx - ax), py - ay - along * (by - ay));
    // Screen y runs down, so the room's side is where this is negative.
    const side = (bx - ax) * (py - ay) - (by - ay) * (px - ax) < 0 ? 0 : 0.5;
    const score = distance + side;
    if (distance <= grab && (!best || score < best.score)) best = { room: r, wall: w, into, score };
  }));
  return best;
}

// The corner under the plan's pixel (px, py), or -1.
export function cornerAt(camera, corners, px, py, grab = kGrab) {
  let best = -1;
  let nearest = grab;
  corners.forEach((c, k) => {
    const [x, y] = toPlan(camera, c);
    const d = Math.hypot(px - x, py - y);
    if (d <= nearest) {
      nearest = d;
      best = k;
    }
  });
  return best;
}
