// The plan drawn on its canvas: the grid, the rooms with their walls and
// numbers, the start, the viewer where the view stands, the room or drag
// under way, and a refused edit's piece in red with its message.
//
// drawPlan(g, camera, scene): scene = { draft, corners (the draft's, or as a
// drag would leave them), grid, numbers, fault, gesture, viewer [x, y, heading],
// names (the core's: skins in their numbers' order, halfField) }.
import { toPlan, toWorld } from './plan_camera.js';
import { kGrab, loopOf } from './plan_picks.js';

const kSkinColours = { brick: '#c8703c', brickd: '#8a5a3a', weirdo: '#8e64c8' };
const kOtherSkin = '#aaa';
const kRed = '#f44';

export function drawPlan(g, camera, scene) {
  const pen = { g, camera };
  g.fillStyle = '#161616';
  g.fillRect(0, 0, camera.width, camera.height);
  drawGrid(pen, scene.grid);
  drawRooms(pen, scene);
  drawStart(pen, scene);
  drawViewer(pen, scene.viewer, scene.names.halfField);
  drawUnderway(pen, scene.gesture, !!scene.fault, scene.draft, scene.corners);
  drawFault(pen, scene);
}

function line({ g, camera }, a, b, colour, widthPx, dash = []) {
  g.strokeStyle = colour;
  g.lineWidth = widthPx;
  g.setLineDash(dash);
  g.beginPath();
  g.moveTo(...toPlan(camera, a));
  g.lineTo(...toPlan(camera, b));
  g.stroke();
  g.setLineDash([]);
}

function label({ g }, words, [x, y], colour) {
  g.fillStyle = colour;
  g.font = '11px ui-monospace, monospace';
  g.fillText(words, x, y);
}

function dot({ g }, [px, py], radius, colour) {
  g.fillStyle = colour;
  g.beginPath();
  g.arc(px, py, radius, 0, 2 * Math.PI);
  g.fill();
}

function fillLoop({ g, camera }, loop, colour) {
  g.fillStyle = colour;
  g.beginPath();
  loop.forEach((c, k) => (k ? g.lineTo(...toPlan(camera, c)) : g.moveTo(...toPlan(camera, c))));
  g.fill();
}

function drawGrid(pen, grid) {
  const { camera } = pen;
  let step = grid;
  while (step * camera.scale < 8) step *= 2;
  const [x0, y1] = toWorld(camera, 0, 0);
  const [x1, y0] = toWorld(camera, camera.width, camera.height);
  const shade = (at) => (at === 0 ? '#555' : Number.isInteger(at) ? '#2c2c2c' : '#222');
  for (let x = Math.ceil(x0 / step) * step; x <= x1; x += step) line(pen, [x, y0], [x, y1], shade(x), 1);
  for (let y = Math.ceil(y0 / step) * step; y <= y1; y += step) line(pen, [x0, y], [x1, y], shade(y), 1);
  label(pen, 'x →', [camera.width - 34, camera.height - 6], '#777');
  label(pen, 'y ↑', [4, 12], '#777');
}

function drawRooms(pen, { draft, corners, numbers, names }) {
  const { g, camera } = pen;
  draft.rooms.forEach((room, r) => {
    const loop = loopOf(room, corners);
    fillLoop(pen, loop, 'rgba(90, 110, 140, 0.25)');
    for (const [f, t, skin, into] of room) {
      if (into >= 0) line(pen, corners[f], corners[t], '#7cf', 2, [4, 3]);
      else line(pen, corners[f], corners[t], kSkinColours[names.skins[skin]] ?? kOtherSkin, 3);
    }
    if (numbers) {
      const mx = loop.reduce((s, c) => s + c[0], 0) / loop.length;
      const my = loop.reduce((s, c) => s + c[1], 0) / loop.length;
      const [x, y] = toPlan(camera, [mx, my]);
      label(pen, `room ${r}`, [x - 20, y + 4], '#9ab');
    }
  });
  corners.forEach((c, k) => {
    const [x, y] = toPlan(camera, c);
    g.fillStyle = '#ddd';
    g.fillRect(x - 2, y - 2, 5, 5);
    if (numbers) label(pen, String(k), [x + 4, y - 4], '#bbb');
  });
}

function arrow(pen, at, degrees, length, colour) {
  const a = (degrees * Math.PI) / 180;
  const tip = [at[0] + Math.cos(a) * length, at[1] + Math.sin(a) * length];
  line(pen, at, tip, colour, 2);
  return tip;
}

function drawStart(pen, { draft, gesture, numbers }) {
  if (!draft.rooms.length) return;
  const drag = gesture.drag;
  const [x, y, heading] = drag && drag.kind === 'start' ? drag.start : draft.start;
  const [px, py] = toPlan(pen.camera, [x, y]);
  dot(pen, [px, py], 5, '#5d5');
  arrow(pen, [x, y], heading, 18 / pen.camera.scale + 0.3, '#5d5');
  if (numbers) label(pen, 'start', [px + 6, py + 12], '#5d5');
}

// The viewer where the view stands, and its field of view.
function drawViewer(pen, [x, y, heading], halfField) {
  const reach = 120 / pen.camera.scale;
  for (const side of [-1, 1]) arrow(pen, [x, y], heading + (side * halfField * 180) / Math.PI, reach, '#fd4');
  dot(pen, toPlan(pen.camera, [x, y]), 4, '#fd4');
}

// The room under way: its clicks, each a handle; refused, it is drawn
// closed in red, its clicks kept to be moved. The room a join began with,
// marked.
function drawUnderway(pen, { drag, polygon, pointer, joining }, refused, draft, corners) {
  const { g, camera } = pen;
  if (joining >= 0 && draft.rooms[joining]) fillLoop(pen, loopOf(draft.rooms[joining], corners), 'rgba(100, 170, 255, 0.35)');
  if (polygon.length) {
    const kept = refused && polygon.length >= 3;
    if (kept) fillLoop(pen, polygon, 'rgba(255, 60, 60, 0.2)');
    const points = kept ? [...polygon, polygon[0]] : pointer ? [...polygon, pointer] : polygon;
    for (let k = 1; k < points.length; k++) line(pen, points[k - 1], points[k], kept ? kRed : '#fff', 1, [3, 3]);
    polygon.forEach((c, k) => {
      const [x, y] = toPlan(camera, c);
      const size = k === 0 ? kGrab : kGrab / 2;
      g.strokeStyle = '#fff';
      g.lineWidth = 1;
      g.strokeRect(x - size / 2, y - size / 2, size, size);
    });
  }
  if (drag && drag.kind === 'doorway' && drag.moved) line(pen, drag.from, drag.to, '#7cf', 3, [4, 3]);
  if (drag && drag.kind === 'rectangle' && drag.moved) {
    const [a, b] = [drag.from, drag.to];
    const box = [a, [b[0], a[1]], b, [a[0], b[1]], a];
    for (let k = 1; k < box.length; k++) line(pen, box[k - 1], box[k], '#fff', 1, [3, 3]);
  }
  if (pointer && !drag) {
    const [x, y] = toPlan(camera, pointer);
    g.strokeStyle = '#888';
    g.strokeRect(x - 3, y - 3, 6, 6);
    label(pen, `${pointer[0]}, ${pointer[1]}`, [x + 6, y + 14], '#888');
  }
}

// The refused edit's piece in red, and its message over the plan.
function drawFault(pen, { fault, corners, draft }) {
  if (!fault) return;
  const { g, camera } = pen;
  const { kind, index, wall } = fault;
  const named = namedPoint(fault.message) || (kind === 'corner' && corners[index]);
  if (named) {
    const [x, y] = toPlan(camera, named);
    g.strokeStyle = kRed;
    g.lineWidth = 2;
    g.strokeRect(x - 6, y - 6, 12, 12);
  }
  if (kind === 'wall' && draft.rooms[index] && draft.rooms[index][wall]) {
    const [f, t] = draft.rooms[index][wall];
    line(pen, corners[f], corners[t], kRed, 5);
  } else if (kind === 'room' && draft.rooms[index]) {
    fillLoop(pen, loopOf(draft.rooms[index], corners), 'rgba(255, 60, 60, 0.35)');
  } else if (kind === 'rooms') {
    for (const r of [index, wall]) if (draft.rooms[r]) fillLoop(pen, loopOf(draft.rooms[r], corners), 'rgba(255, 60, 60, 0.35)');
  } else if (kind === 'start') {
    const [px, py] = toPlan(camera, draft.start);
    g.strokeStyle = kRed;
    g.lineWidth = 2;
    g.beginPath();
    g.arc(px, py, 9, 0, 2 * Math.PI);
    g.stroke();
  }
  drawBanner(pen, fault.message);
}

// The corner a message names by its place, "corner 5 (5.00, 2.00)": a
// refused room's corners are not the draft's, so its number alone cannot
// find it.
function namedPoint(message) {
  const m = /corner \d+ \((-?[\d.]+), (-?[\d.]+)\)/.exec(message);
  return m ? [Number(m[1]), Number(m[2])] : null;
}

// The message over the plan's foot, wrapped to the plan's width, never cut.
function drawBanner({ g, camera }, message) {
  const kLine = 16;
  g.font = '12px ui-monospace, monospace';
  const lines = wrapped(g, message, camera.width - 12);
  const widest = Math.max(...lines.map((l) => g.measureText(l).width));
  const top = camera.height - lines.length * kLine - 6;
  g.fillStyle = 'rgba(60, 0, 0, 0.85)';
  g.fillRect(0, top, Math.min(camera.width, widest + 12), camera.height - top);
  g.fillStyle = '#f88';
  lines.forEach((l, k) => g.fillText(l, 6, top + (k + 1) * kLine - 3));
}

// Words in lines no wider than `width` (a word wider alone is cut into pieces).
function wrapped(g, words, width) {
  const lines = [];
  let now = '';
  for (const word of words.split(' ')) {
    const next = now ? `${now} ${word}` : word;
    if (g.measureText(next).width <= width || !now) now = next;
    else {
      lines.push(now);
      now = word;
    }
    while (g.measureText(now).width > width && now.length > 1) {
      let cut = now.length - 1;
      while (cut > 1 && g.measureText(now.slice(0, cut)).width > width) cut--;
      lines.push(now.slice(0, cut));
      now = now.slice(cut);
    }
  }
  if (now) lines.push(now);
  return lines;
}
