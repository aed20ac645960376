// The plan's picks: how near the pointer a corner or wall must be, in the
// plan's pixels and in world units; and a room's corners in loop order. What
// lies under the pointer is the core's answer (editor_core.js).

export const kGrab = 8;  // pixels within which a corner or wall is under the pointer

// The grab in world units, at the camera's scale.
export const reachOf = (camera, grab = kGrab) => grab / camera.scale;

// A room's corners in loop order (its walls may be listed in any order).
export function loopOf(room, corners) {
  const next = new Map(room.map((w) => [w[0], w[1]]));
  const loop = [];
  for (let c = room[0][0], n = 0; n < room.length; n++, c = next.get(c)) loop.push(corners[c]);
  return loop;
}
