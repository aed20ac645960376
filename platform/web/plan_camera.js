// The plan's camera: which part of the world the plan shows, and at what
// size. World points have x to the right and y up, as a world file has
// them; the plan's pixels have y down.

export function newCamera(width, height) {
  return { width, height, centre: [4, 4], scale: 32 };  // scale: pixels a unit
}

export function toPlan(camera, [x, y]) {
  return [camera.width / 2 + (x - camera.centre[0]) * camera.scale,
    camera.height / 2 - (y - camera.centre[1]) * camera.scale];
}

export function toWorld(camera, px, py) {
  return [camera.centre[0] + (px - camera.width / 2) / camera.scale,
    camera.centre[1] - (py - camera.height / 2) / camera.scale];
}

export function snap([x, y], grid) {
  return [Math.round(x / grid) * grid, Math.round(y / grid) * grid];
}

// Larger by factor, the world point under (px, py) kept where it is.
export function zoomAt(camera, factor, [px, py] = [camera.width / 2, camera.height / 2]) {
  const before = toWorld(camera, px, py);
  camera.scale = Math.max(2, Math.min(400, camera.scale * factor));
  const after = toWorld(camera, px, py);
  camera.centre = [camera.centre[0] + before[0] - after[0], camera.centre[1] + before[1] - after[1]];
}

// The centre moved by a distance in world units.
export function panBy(camera, dx, dy) {
  camera.centre = [camera.centre[0] + dx, camera.centre[1] + dy];
}

// The centre as a drag of the plan from (fromX, fromY) to (px, py) leaves it,
// the drag having started with the centre at `from`.
export function dragged(camera, from, fromX, fromY, px, py) {
  camera.centre = [from[0] - (px - fromX) / camera.scale, from[1] + (py - fromY) / camera.scale];
}

// All the corners in view.
export function fitCorners(camera, corners) {
  if (!corners.length) return;
  const xs = corners.map((c) => c[0]);
  const ys = corners.map((c) => c[1]);
  const [x0, x1, y0, y1] = [Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)];
  camera.centre = [(x0 + x1) / 2, (y0 + y1) / 2];
  camera.scale = Math.max(2, Math.min(64,
    0.85 * Math.min(camera.width / (x1 - x0 || 1), camera.height / (y1 - y0 || 1))));
}

// Two fingers moved apart or together and along: the camera as at the
// pinch's start (`from`), zoomed by how far apart the fingers are now and
// panned so the world point under their first midpoint is under their
// midpoint now.
export function pinched(camera, from, [mx0, my0], apart0, [mx, my], apart) {
  const held = toWorld(from, mx0, my0);
  camera.scale = Math.max(2, Math.min(400, from.scale * (apart / Math.max(apart0, 1))));
  camera.centre = [held[0] - (mx - camera.width / 2) / camera.scale,
    held[1] + (my - camera.height / 2) / camera.scale];
}

// The plan's canvas resized, the world point at its top left kept there:
// what lies under the pointer stays put when lines below the plan come and go.
export function resize(camera, width, height) {
  const [x, y] = toWorld(camera, 0, 0);
  Object.assign(camera, { width, height });
  camera.centre = [x + width / 2 / camera.scale, y - height / 2 / camera.scale];
}
