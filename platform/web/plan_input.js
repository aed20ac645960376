// The plan's input: the pointer's presses, drags and clicks and the plan's
// keys, turned into the editor's edits by the tool chosen. A drag tries its
// edit at each move (shown, not made) and makes it on release.
//
// state = { camera, gesture, settings, draft }: the plan's camera, the
// gesture under way (newGesture), the tool, grid and doorway width chosen,
// and the draft as the core last gave it.
// act = { edit(name, types, args, fromStart): made?, tryEdit(name, types, args), say(fault), notApplied(),
//   roomAt([x, y]): the room there, or -1; wallAt([x, y], reach): { room, wall, into } or null;
//   cornerAt([x, y], reach): the corner or -1 }: the last three the core's answers, reach in units.
import { dragged, panBy, pinched, snap, toPlan, toWorld, zoomAt } from './plan_camera.js';
import { kGrab, reachOf } from './plan_picks.js';

// drag: the press under way; pointer: the world point under the pointer,
// snapped; polygon: the corners clicked so far; tentative: the corners as a
// drag would leave them; fingers: the plan's pixel under each finger down;
// joining: the room a join was begun with, or -1.
export function newGesture() {
  return { drag: null, pointer: null, polygon: [], tentative: null, fingers: new Map(), joining: -1 };
}

// A finger is wider than a mouse's point: what it picks and how far it may
// slip in a tap.
const kSlip = { mouse: 4, touch: 10 };
const grabOf = (drag) => (drag && drag.touch ? 2 * kGrab : kGrab);

export const cornersShown = (state) => state.gesture.tentative || state.draft.corners;

export function wirePlanInput(plan, state, act) {
  const at = (event) => planPoint(plan, state.camera, event);
  const fingers = state.gesture.fingers;
  plan.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    plan.focus({ preventScroll: true });  // a tap never scrolls the page under the finger
    plan.setPointerCapture(event.pointerId);
    if (event.pointerType === 'touch') fingers.set(event.pointerId, at(event));
    if (fingers.size === 2) return pinch(state);
    if (fingers.size > 2) return;
    down(state, act, at(event), event.button === 1);
    if (state.gesture.drag) state.gesture.drag.touch = event.pointerType === 'touch';
  });
  plan.addEventListener('pointermove', (event) => {
    if (fingers.has(event.pointerId)) fingers.set(event.pointerId, at(event));
    if (state.gesture.drag?.kind === 'pinch') return pinchMoved(state);
    moved(state, act, at(event));
  });
  plan.addEventListener('pointerup', (event) => {
    fingers.delete(event.pointerId);
    if (pinchLetGo(state)) return;
    up(state, act, at(event));
  });
  plan.addEventListener('pointercancel', (event) => {
    fingers.delete(event.pointerId);
    if (pinchLetGo(state)) return;
    state.gesture.drag = null;
    state.gesture.tentative = null;
  });
  plan.addEventListener('pointerleave', () => { state.gesture.pointer = null; });
  plan.addEventListener('wheel', (event) => {
    event.preventDefault();
    zoomAt(state.camera, event.deltaY < 0 ? 1.15 : 1 / 1.15, at(event));
  }, { passive: false });
  plan.addEventListener('keydown', (event) => {
    if (planKey(state, act, event.key)) event.preventDefault();
  });
}

// The plan's pixel under a pointer event, whatever size the canvas is shown at.
function planPoint(plan, camera, event) {
  const box = plan.getBoundingClientRect();
  return [(event.clientX - box.left) * (camera.width / box.width),
    (event.clientY - box.top) * (camera.height / box.height)];
}

// Where a world point is on the page, in the window's terms.
export function clientOf(plan, camera, point) {
  const [px, py] = toPlan(camera, point);
  const box = plan.getBoundingClientRect();
  return [box.left + (px * box.width) / camera.width, box.top + (py * box.height) / camera.height];
}

// Two fingers down: whatever the first began is dropped (a pinch never adds
// a corner), and the plan follows the fingers.
function pinch(state) {
  const { camera, gesture } = state;
  const [a, b] = [...gesture.fingers.values()];
  gesture.tentative = null;
  gesture.drag = { kind: 'pinch', from: { ...camera }, mid: midpoint(a, b), apart: Math.hypot(a[0] - b[0], a[1] - b[1]) };
}

const midpoint = (a, b) => [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2];

function pinchMoved(state) {
  const { camera, gesture } = state;
  const d = gesture.drag;
  const [a, b] = [...gesture.fingers.values()];
  if (b) pinched(camera, d.from, d.mid, d.apart, midpoint(a, b), Math.hypot(a[0] - b[0], a[1] - b[1]));
}

// A finger of a pinch let go: true while the pinch holds the plan, until the
// last finger is up.
function pinchLetGo({ gesture }) {
  if (gesture.drag?.kind !== 'pinch') return false;
  if (gesture.fingers.size === 0) gesture.drag = null;
  return true;
}

function down(state, act, [px, py], panning) {
  const { camera, gesture, settings, draft } = state;
  const at = snap(toWorld(camera, px, py), settings.grid);
  const pan = { kind: 'pan', px, py, centre: [...camera.centre] };
  if (!panning) act.say(null);
  if (panning) {
    gesture.drag = pan;
  } else if (settings.tool === 'room') {
    const click = polygonCornerAt(camera, gesture.polygon, px, py, grabOf({ touch: gesture.fingers.size > 0 }));
    gesture.drag = click < 0 ? { kind: 'rectangle', from: at, to: at, px, py, moved: false }
      : { kind: 'click-corner', index: click, px, py, moved: false };
  } else if (settings.tool === 'start') {
    gesture.drag = { kind: 'start', px, py, start: [at[0], at[1], draft.start[2]] };
  } else if (settings.tool === 'move') {
    const grab = grabOf({ touch: state.gesture.fingers.size > 0 });
    const pointer = toWorld(camera, px, py);
    const corner = act.cornerAt(pointer, reachOf(camera, grab));
    const wall = corner < 0 ? act.wallAt(pointer, reachOf(camera, grab)) : null;
    if (corner >= 0) gesture.drag = { kind: 'corner', corner, from: at };
    else if (wall) gesture.drag = { kind: 'wall', ...wall, from: at, by: [0, 0] };
    else gesture.drag = pan;
  } else if (settings.tool === 'doorway' && solidWallAt(state, act, [px, py])) {
    // A press on a solid wall: a drag along it is the doorway's span; let go
    // where it was pressed, a click.
    gesture.drag = { kind: 'doorway', px, py, pointer: toWorld(camera, px, py), from: at, to: at, moved: false };
  } else {
    gesture.drag = { kind: 'click', px, py };
  }
}

function solidWallAt({ camera, gesture }, act, [px, py]) {
  const wall = act.wallAt(toWorld(camera, px, py), reachOf(camera, grabOf({ touch: gesture.fingers.size > 0 })));
  return wall && wall.into < 0;
}

const spanArgs = (d) => [['number', 'number', 'number', 'number', 'number', 'number'], [...d.pointer, ...d.from, ...d.to]];

function moved(state, act, [px, py]) {
  const { camera, gesture, draft } = state;
  gesture.pointer = snap(toWorld(camera, px, py), state.settings.grid);
  const d = gesture.drag;
  if (!d) return;
  if (d.kind === 'pan') {
    dragged(camera, d.centre, d.px, d.py, px, py);
  } else if (d.kind === 'rectangle') {
    d.to = gesture.pointer;
    d.moved = d.moved || Math.hypot(px - d.px, py - d.py) > kSlip[d.touch ? 'touch' : 'mouse'];
  } else if (d.kind === 'click-corner') {
    d.moved = d.moved || Math.hypot(px - d.px, py - d.py) > kSlip[d.touch ? 'touch' : 'mouse'];
    if (d.moved) gesture.polygon[d.index] = gesture.pointer;
  } else if (d.kind === 'doorway') {
    d.to = gesture.pointer;
    d.moved = d.moved || Math.hypot(px - d.px, py - d.py) > kSlip[d.touch ? 'touch' : 'mouse'];
    if (d.moved) act.tryEdit('WebEditorDoorwaySpan', ...spanArgs(d));
  } else if (d.kind === 'start') {
    if (Math.hypot(px - d.px, py - d.py) > 6) {
      d.start[2] = Math.round(((Math.atan2(d.py - py, px - d.px) * 180) / Math.PI + 360) % 360);
    }
  } else if (d.kind === 'corner') {
    gesture.tentative = draft.corners.map((c) => [...c]);
    gesture.tentative[d.corner] = gesture.pointer;
    act.tryEdit('WebEditorMoveCorner', ['number', 'number', 'number'], [d.corner, ...gesture.pointer]);
  } else if (d.kind === 'wall') {
    d.by = [gesture.pointer[0] - d.from[0], gesture.pointer[1] - d.from[1]];
    const [f, t] = draft.rooms[d.room][d.wall];
    gesture.tentative = draft.corners.map((c) => [...c]);
    for (const c of new Set([f, t])) gesture.tentative[c] = [gesture.tentative[c][0] + d.by[0], gesture.tentative[c][1] + d.by[1]];
    act.tryEdit('WebEditorMoveWall', ['number', 'number', 'number', 'number'], [d.room, d.wall, ...d.by]);
  }
}

function up(state, act, [px, py]) {
  const { camera, gesture } = state;
  const d = gesture.drag;
  gesture.drag = null;
  gesture.tentative = null;
  if (!d) return;
  const at = snap(toWorld(camera, px, py), state.settings.grid);
  if (d.kind === 'rectangle' && d.moved) {
    gesture.polygon = [];
    const [a, b] = [d.from, at];
    act.edit('WebEditorAddRoom', ['string'], [[a[0], a[1], b[0], a[1], b[0], b[1], a[0], b[1]].join(' ')]);
  } else if (d.kind === 'rectangle' || (d.kind === 'click-corner' && !d.moved)) {
    clickCorner(state, act, at, px, py, grabOf(d));
  } else if (d.kind === 'click-corner') {
    gesture.polygon[d.index] = at;  // a corner clicked, or kept from a refused room, moved
  } else if (d.kind === 'start') {
    act.edit('WebEditorSetStart', ['number', 'number', 'number'], d.start, true);  // the viewer put there
  } else if (d.kind === 'corner') {
    if (at[0] !== d.from[0] || at[1] !== d.from[1]) {
      act.edit('WebEditorMoveCorner', ['number', 'number', 'number'], [d.corner, ...at]);
    }
    act.notApplied();
  } else if (d.kind === 'wall') {
    const by = [at[0] - d.from[0], at[1] - d.from[1]];
    if (by[0] || by[1]) act.edit('WebEditorMoveWall', ['number', 'number', 'number', 'number'], [d.room, d.wall, ...by]);
    act.notApplied();
  } else if (d.kind === 'doorway' && d.moved) {
    d.to = at;
    act.edit('WebEditorDoorwaySpan', ...spanArgs(d));
    act.notApplied();
  } else if (d.kind === 'click' || d.kind === 'doorway') {
    click(state, act, at, px, py, grabOf(d));
  }
}

// A corner of the polygon being drawn; the first one again closes it.
function clickCorner(state, act, at, px, py, grab) {
  const { polygon } = state.gesture;
  const first = polygon[0];
  if (first && polygon.length >= 3) {
    const [fx, fy] = toPlan(state.camera, first);
    if (Math.hypot(px - fx, py - fy) <= grab) return closePolygon(state, act);
  }
  const last = polygon[polygon.length - 1];
  if (!last || last[0] !== at[0] || last[1] !== at[1]) polygon.push(at);
}

// The room the clicks make; refused, its clicks are kept, to be moved and
// the room closed again.
function closePolygon(state, act) {
  const clicks = state.gesture.polygon;
  state.gesture.polygon = [];
  if (!act.edit('WebEditorAddRoom', ['string'], [clicks.flat().join(' ')])) state.gesture.polygon = clicks;
}

// The click of the room under way at the plan's pixel, or -1.
function polygonCornerAt(camera, polygon, px, py, grab) {
  return polygon.findIndex((c) => {
    const [x, y] = toPlan(camera, c);
    return Math.hypot(px - x, py - y) <= grab;
  });
}

function click(state, act, at, px, py, grab) {
  const { camera, settings } = state;
  const wall = act.wallAt(toWorld(camera, px, py), reachOf(camera, grab));
  if (settings.tool === 'doorway') {
    if (wall && wall.into >= 0) act.edit('WebEditorRemoveDoorway', ['number', 'number'], [wall.room, wall.wall]);
    else {
      const pointer = toWorld(camera, px, py);  // picks the wall; the grid point places the doorway on it
      act.edit('WebEditorDoorway', ['number', 'number', 'number', 'number', 'number'],
        [...pointer, ...at, settings.width]);
    }
  } else if (settings.tool === 'texture' && wall) {
    act.edit('WebEditorSetTexture', ['number', 'number', 'number'], [wall.room, wall.wall, settings.skin]);
  } else if (settings.tool === 'split' && wall) {
    act.edit('WebEditorSplitWall', ['number', 'number', 'number', 'number'], [wall.room, wall.wall, ...at]);
  } else if (settings.tool === 'delete') {
    const room = act.roomAt(toWorld(camera, px, py));
    if (room >= 0) act.edit('WebEditorDeleteRoom', ['number'], [room]);
  } else if (settings.tool === 'join') {
    join(state, act, act.roomAt(toWorld(camera, px, py)));
  }
}

// The first room clicked is marked; the second is joined to it. A click
// beside every room, or on the first again, lets it go.
function join({ gesture }, act, room) {
  const first = gesture.joining;
  gesture.joining = first < 0 && room >= 0 ? room : -1;
  if (first >= 0 && room >= 0 && room !== first) act.edit('WebEditorJoin', ['number', 'number'], [first, room]);
}

// The plan's own keys: true when the key was the plan's.
function planKey(state, act, key) {
  const { camera, gesture } = state;
  const step = 40 / camera.scale;
  const moves = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, step], ArrowDown: [0, -step] };
  if (moves[key]) {
    panBy(camera, ...moves[key]);
  } else if (key === '+' || key === '=') {
    zoomAt(camera, 1.25);
  } else if (key === '-') {
    zoomAt(camera, 0.8);
  } else if (key === 'Enter' && gesture.polygon.length >= 3) {
    closePolygon(state, act);
  } else if (key === 'Escape') {
    gesture.polygon = [];
    gesture.joining = -1;
    act.say(null);
  } else {
    return false;
  }
  return true;
}
