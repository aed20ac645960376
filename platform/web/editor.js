// The editor beside the view: a plan of the world drawn from above (x to the
// right, y up, as a world file has it) on which rooms, doorways, textures
// and the start are drawn with the pointer. The edits are the core's
// (editor_bridge.cpp): each is checked by the world loader, and the view
// walks the drawn world at once. This file only draws and handles input.
// Nothing of it is on the page until the Editor button is pressed.
import { linkFragment, readChosenFile } from './outside.js';
import { keepUnread, readJson, readText, removeKey, unreadKey, writeText } from './storage.js';

const kPlanWidth = 640;
const kPlanHeight = 600;
const kDraftKey = 'portalwalk.editor.draft';  // the draft's text, across reloads
const kOpenKey = 'portalwalk.editor.open';    // whether the editor was open
const kAsideKey = 'portalwalk.editor.aside';  // [text]: drafts put aside rather than lost, the newest last
const kAsideKept = 8;
const kOpenedFile = 'opened.world';  // any file opened into the editor, named as given in messages
const kDrawnWorld = 'the drawn world';  // the page's name for the world walked
// The drawn world's file name, as Save downloads it and as a link made here
// names it: the page opens such a link into the editor.
const kSavedName = 'drawn.world';
const kOldLinkPrefix = '#drawn=';  // links of old: the world's text, base64url
const kHalfField = Math.atan(0.75);  // the view's columns span atan(+-0.75) around the heading
const kSkinColours = ['#c8703c', '#8a5a3a', '#8e64c8'];  // brick, brickd, weirdo
const kSkinNames = ['brick', 'brickd', 'weirdo'];
const kGrab = 8;  // pixels within which a corner or wall is under the pointer
const kTools = [
  ['room', 'Room', 'drag a rectangle, or click corners and click the first again'],
  ['move', 'Move', 'drag a corner or a wall; drag elsewhere to pan'],
  ['doorway', 'Doorway', 'click a wall two rooms share; click a doorway to remove it'],
  ['texture', 'Texture', 'click a wall to cycle brick, brickd, weirdo'],
  ['start', 'Start', 'press where the viewer starts, drag toward where it looks'],
  ['split', 'Split', 'click a wall to split it there'],
  ['delete', 'Delete', 'click a room to delete it with its doorways'],
];

const kStyle = `
  #editor { display: flex; flex-direction: column; gap: 4px; color: #ddd; margin-left: 8px; }
  #editor[hidden] { display: none; }
  #stage.editing { flex-wrap: wrap; align-items: flex-start; gap: 8px; }
  #stage:fullscreen #editor { display: none; }
  #editor .row { display: flex; flex-wrap: wrap; gap: 4px 8px; align-items: center; font-size: 14px; }
  #editor .tool.on { background: #357; color: #fff; }
  #plan { background: #161616; cursor: crosshair; touch-action: none; }
  #plan:focus { outline: 2px solid #6af; }
  #editor-fault { color: #f88; font-family: ui-monospace, monospace; white-space: pre-wrap; min-height: 1.4em; max-width: ${kPlanWidth}px; }
  #editor-help { color: #aaa; max-width: ${kPlanWidth}px; }
`;

export function wireEditor(core, page) {
  const e = {
    open: false,
    draft: null,
    fault: null,       // {message, kind, index, wall}: the edit refused, or the drag that would be
    tentative: null,   // corners as a drag would leave them, drawn while dragging
    tool: 'room',
    grid: 1,
    numbers: true,
    centre: [4, 4],
    scale: 32,         // pixels a unit
    polygon: [],       // corners clicked so far
    drag: null,
    pointer: null,     // the world point under the pointer, snapped
    savedText: null,   // what the last save wrote
    stored: null,      // the draft's text as this tab last read or wrote it
  };
  const store = page.store;
  window.portalwalk.editor = e;

  // ---- the core -------------------------------------------------------
  const text = () => core.ccall('WebEditorText', 'string', [], []);
  const readState = () => { e.draft = JSON.parse(core.ccall('WebEditorState', 'string', [], [])); };
  function call(name, types, args, commit) {
    const answer = core.ccall(name, 'string', [...types, 'number'], [...args, commit ? 1 : 0]);
    return answer ? JSON.parse(answer) : null;
  }

  // The draft changed: stored, shown, and walked at once.
  function changed() {
    readState();
    keepDraft(text());
    walk();
    showButtons();
  }

  // The draft stored; a draft another tab stored meanwhile is put aside
  // first, never written over.
  function keepDraft(words) {
    const now = readText(store, kDraftKey);
    if (now !== null && now !== e.stored && now !== words) putAside(now, 'Another tab changed the drawing too');
    if (e.draft.rooms.length) writeText(store, kDraftKey, words);
    else removeKey(store, kDraftKey);
    e.stored = e.draft.rooms.length ? words : null;
  }

  // ---- drafts put aside ----------------------------------------------------
  const roomsOf = (words) => (words.match(/^sector\b/gm) || []).length;
  function asideList() {
    const { value } = readJson(store, kAsideKey);
    return Array.isArray(value) ? value.filter((t) => typeof t === 'string') : [];
  }
  function putAside(words, why) {
    const list = asideList().filter((t) => t !== words);
    list.push(words);
    writeText(store, kAsideKey, JSON.stringify(list.slice(-kAsideKept)));
    e.aside = list.slice(-kAsideKept);
    page.noteKept(`${why}: its drawing of ${roomsOf(words)} room${roomsOf(words) === 1 ? '' : 's'} is kept ` +
      'aside; "Bring back" in the editor returns it.');
    showAside();
  }
  // The newest draft put aside becomes the draft, and the draft takes its place aside.
  function bringBack() {
    const list = asideList().length ? asideList() : e.aside;
    const words = list.pop();
    if (words === undefined) return;
    const mine = text();
    if (e.draft.rooms.length) list.push(mine);
    writeText(store, kAsideKey, JSON.stringify(list));
    e.aside = list;
    if (!openText('kept.world', new TextEncoder().encode(words))) return;
    showAside();
  }
  function showAside() {
    const count = asideList().length || e.aside.length;
    back.hidden = count === 0;
    back.textContent = `Bring back (${count} kept aside)`;
  }

  function walk() {
    if (!e.draft.rooms.length) return;
    // Another world's pose means nothing here: the viewer starts at the start.
    const kept = window.portalwalk.world === kDrawnWorld ? 1 : 0;
    const fault = core.ccall('WebEditorWalk', 'string', ['number'], [kept]);
    if (fault) say({ message: fault, kind: 'none' });
    else page.walked(kDrawnWorld);
  }

  // An edit: tried (commit false) while a drag goes on, made on release.
  function edit(name, types, args, commit = true) {
    const fault = call(name, types, args, commit);
    say(fault);
    if (commit && !fault) changed();
    return !fault;
  }

  function say(fault, note = '') {
    e.fault = fault;
    faultLine.textContent = fault ? fault.message + note : '';
  }

  // ---- the page's pieces --------------------------------------------------
  const style = document.createElement('style');
  style.textContent = kStyle;
  document.head.append(style);
  const toggle = button('Editor', 'Draw a world of your own beside the view');
  toggle.id = 'editor-toggle';
  document.getElementById('bar').append(toggle);

  const panel = document.createElement('div');
  panel.id = 'editor';
  panel.hidden = true;
  const tools = row();
  for (const [name, label, help] of kTools) {
    const b = button(label, help);
    b.className = 'tool';
    b.dataset.tool = name;
    b.addEventListener('click', () => chooseTool(name));
    tools.append(b);
  }
  const settings = row();
  const grid = select('Grid', [['1', '1'], ['0.5', '0.5'], ['0.25', '0.25']]);
  grid.id = 'editor-grid';
  grid.addEventListener('change', () => { e.grid = Number(grid.value); });
  const width = select('Doorway', [['1', '1 wide'], ['2', '2 wide'], ['0.5', '0.5 wide'], ['3', '3 wide']]);
  width.id = 'editor-width';
  const numbers = document.createElement('label');
  const numbersBox = document.createElement('input');
  numbersBox.type = 'checkbox';
  numbersBox.checked = true;
  numbersBox.addEventListener('change', () => { e.numbers = numbersBox.checked; });
  numbers.append(numbersBox, ' numbers');
  settings.append(grid.parentNode, width.parentNode, numbers);
  const undo = button('Undo', 'Ctrl+Z');
  const redo = button('Redo', 'Ctrl+Shift+Z or Ctrl+Y');
  const fresh = button('New', 'An empty plan (undo takes it back)');
  const back = button('Bring back', 'The drawing last kept aside becomes the drawing; this one is kept aside');
  back.id = 'editor-back';
  back.hidden = true;
  e.aside = [];
  const save = button('Save', 'Download the drawn world as a .world file');
  const share = button('Link', 'A link to the page that opens the drawn world');
  const edited = select('Open', []);
  const editListed = button('Edit', 'Open this world into the editor');
  const ownFile = button('Edit a file…', 'Open a world file of yours into the editor');
  const chooser = document.createElement('input');
  chooser.type = 'file';
  chooser.accept = '.world,text/plain';
  chooser.hidden = true;
  settings.append(undo, redo, fresh, save, share, back);
  const opening = row();
  opening.append(edited.parentNode, editListed, ownFile, chooser);
  const plan = document.createElement('canvas');
  plan.id = 'plan';
  plan.width = kPlanWidth;
  plan.height = kPlanHeight;
  plan.tabIndex = 0;
  plan.setAttribute('aria-label', 'The plan of the drawn world');
  const faultLine = document.createElement('div');
  faultLine.id = 'editor-fault';
  const help = document.createElement('div');
  help.id = 'editor-help';
  panel.append(tools, settings, opening, plan, faultLine, help);
  document.getElementById('stage').append(panel);
  const g = plan.getContext('2d');

  function button(label, title) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.title = title;
    return b;
  }
  function row() {
    const r = document.createElement('div');
    r.className = 'row';
    return r;
  }
  function select(label, options) {
    const l = document.createElement('label');
    const s = document.createElement('select');
    for (const [value, words] of options) s.append(new Option(words, value));
    l.append(label + ' ', s);
    return s;
  }

  function chooseTool(name) {
    e.tool = name;
    e.polygon = [];
    for (const b of tools.children) b.classList.toggle('on', b.dataset.tool === name);
    help.textContent = kTools.find(([n]) => n === name)[2] +
      '. Wheel or +/- zoom, arrows pan; Ctrl+Z undo, Ctrl+Shift+Z or Ctrl+Y redo.';
  }

  function showButtons() {
    undo.disabled = !e.draft.undo;
    redo.disabled = !e.draft.redo;
  }

  // ---- the plan's geometry --------------------------------------------------
  const toPlan = ([x, y]) => [kPlanWidth / 2 + (x - e.centre[0]) * e.scale,
    kPlanHeight / 2 - (y - e.centre[1]) * e.scale];
  const toWorld = (px, py) => [e.centre[0] + (px - kPlanWidth / 2) / e.scale,
    e.centre[1] - (py - kPlanHeight / 2) / e.scale];
  const snap = ([x, y]) => [Math.round(x / e.grid) * e.grid, Math.round(y / e.grid) * e.grid];
  const corners = () => e.tentative || e.draft.corners;

  // A room's corners in loop order (its walls may be listed in any order).
  function loopOf(room) {
    const cs = corners();
    const next = new Map(room.map((w) => [w[0], w[1]]));
    const loop = [];
    for (let c = room[0][0], n = 0; n < room.length; n++, c = next.get(c)) loop.push(cs[c]);
    return loop;
  }

  function inside(room, [x, y]) {
    const cs = corners();
    return room.every(([f, t]) => {
      const [ax, ay] = cs[f];
      const [bx, by] = cs[t];
      return (bx - ax) * (y - ay) - (by - ay) * (x - ax) > 0;
    });
  }

  // The wall under the pointer: of walls in one place (a shared wall and its
  // twin), the one whose room is on the pointer's side.
  function wallAt(px, py) {
    const cs = corners();
    let best = null;
    e.draft.rooms.forEach((room, r) => room.forEach(([f, t, , into], w) => {
      const [ax, ay] = toPlan(cs[f]);
      const [bx, by] = toPlan(cs[t]);
      const length2 = (bx - ax) ** 2 + (by - ay) ** 2;
      const along = Math.max(0, Math.min(1, ((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / length2));
      const distance = Math.hypot(px - ax - along * (bx - ax), py - ay - along * (by - ay));
      // Screen y runs down, so the room's side is where this is negative.
      const side = (bx - ax) * (py - ay) - (by - ay) * (px - ax) < 0 ? 0 : 0.5;
      const score = distance + side;
      if (distance <= kGrab && (!best || score < best.score)) best = { room: r, wall: w, into, score };
    }));
    return best;
  }

  function cornerAt(px, py) {
    let best = -1;
    let nearest = kGrab;
    corners().forEach((c, k) => {
      const [x, y] = toPlan(c);
      const d = Math.hypot(px - x, py - y);
      if (d <= nearest) {
        nearest = d;
        best = k;
      }
    });
    return best;
  }

  function roomAt(point) { return e.draft.rooms.findIndex((room) => inside(room, point)); }

  // ---- drawing ------------------------------------------------------------------
  function draw() {
    if (!e.open) return;
    requestAnimationFrame(draw);
    g.fillStyle = '#161616';
    g.fillRect(0, 0, kPlanWidth, kPlanHeight);
    drawGrid();
    drawRooms();
    drawStart();
    drawViewer();
    drawUnderway();
    drawFault();
  }

  function line(a, b, colour, widthPx, dash = []) {
    g.strokeStyle = colour;
    g.lineWidth = widthPx;
    g.setLineDash(dash);
    g.beginPath();
    g.moveTo(...toPlan(a));
    g.lineTo(...toPlan(b));
    g.stroke();
    g.setLineDash([]);
  }

  function label(words, [x, y], colour) {
    g.fillStyle = colour;
    g.font = '11px ui-monospace, monospace';
    g.fillText(words, x, y);
  }

  function drawGrid() {
    let step = e.grid;
    while (step * e.scale < 8) step *= 2;
    const [x0, y1] = toWorld(0, 0);
    const [x1, y0] = toWorld(kPlanWidth, kPlanHeight);
    for (let x = Math.ceil(x0 / step) * step; x <= x1; x += step) {
      line([x, y0], [x, y1], x === 0 ? '#555' : Number.isInteger(x) ? '#2c2c2c' : '#222', 1);
    }
    for (let y = Math.ceil(y0 / step) * step; y <= y1; y += step) {
      line([x0, y], [x1, y], y === 0 ? '#555' : Number.isInteger(y) ? '#2c2c2c' : '#222', 1);
    }
    label('x →', [kPlanWidth - 34, kPlanHeight - 6], '#777');
    label('y ↑', [4, 12], '#777');
  }

  function drawRooms() {
    const cs = corners();
    e.draft.rooms.forEach((room, r) => {
      const loop = loopOf(room);
      g.fillStyle = 'rgba(90, 110, 140, 0.25)';
      g.beginPath();
      loop.forEach((c, k) => (k ? g.lineTo(...toPlan(c)) : g.moveTo(...toPlan(c))));
      g.fill();
      for (const [f, t, skin, into] of room) {
        if (into >= 0) line(cs[f], cs[t], '#7cf', 2, [4, 3]);
        else line(cs[f], cs[t], kSkinColours[skin], 3);
      }
      if (e.numbers) {
        const mx = loop.reduce((s, c) => s + c[0], 0) / loop.length;
        const my = loop.reduce((s, c) => s + c[1], 0) / loop.length;
        const [x, y] = toPlan([mx, my]);
        label(`room ${r}`, [x - 20, y + 4], '#9ab');
      }
    });
    cs.forEach((c, k) => {
      const [x, y] = toPlan(c);
      g.fillStyle = '#ddd';
      g.fillRect(x - 2, y - 2, 5, 5);
      if (e.numbers) label(String(k), [x + 4, y - 4], '#bbb');
    });
  }

  function arrow(at, degrees, length, colour) {
    const a = (degrees * Math.PI) / 180;
    const tip = [at[0] + Math.cos(a) * length, at[1] + Math.sin(a) * length];
    line(at, tip, colour, 2);
    return tip;
  }

  function drawStart() {
    if (!e.draft.rooms.length) return;
    const [x, y, heading] = e.drag && e.drag.kind === 'start' ? e.drag.start : e.draft.start;
    const [px, py] = toPlan([x, y]);
    g.fillStyle = '#5d5';
    g.beginPath();
    g.arc(px, py, 5, 0, 2 * Math.PI);
    g.fill();
    arrow([x, y], heading, 18 / e.scale + 0.3, '#5d5');
    if (e.numbers) label('start', [px + 6, py + 12], '#5d5');
  }

  // The viewer where the view stands, and its field of view, live.
  function drawViewer() {
    const pose = core.ccall('WebViewerPose', 'string', [], []).split('|')[0].split(' ').map(Number);
    const [x, y, heading] = pose;
    const reach = 120 / e.scale;
    for (const side of [-1, 1]) arrow([x, y], heading + (side * kHalfField * 180) / Math.PI, reach, '#fd4');
    const [px, py] = toPlan([x, y]);
    g.fillStyle = '#fd4';
    g.beginPath();
    g.arc(px, py, 4, 0, 2 * Math.PI);
    g.fill();
  }

  function drawUnderway() {
    const d = e.drag;
    if (e.polygon.length) {
      const points = e.pointer ? [...e.polygon, e.pointer] : e.polygon;
      for (let k = 1; k < points.length; k++) line(points[k - 1], points[k], '#fff', 1, [3, 3]);
      const [x, y] = toPlan(e.polygon[0]);
      g.strokeStyle = '#fff';
      g.strokeRect(x - kGrab / 2, y - kGrab / 2, kGrab, kGrab);
    }
    if (d && d.kind === 'rectangle' && d.moved) {
      const [a, b] = [d.from, d.to];
      const box = [a, [b[0], a[1]], b, [a[0], b[1]], a];
      for (let k = 1; k < box.length; k++) line(box[k - 1], box[k], '#fff', 1, [3, 3]);
    }
    if (e.pointer && !d) {
      const [x, y] = toPlan(e.pointer);
      g.strokeStyle = '#888';
      g.strokeRect(x - 3, y - 3, 6, 6);
      label(`${e.pointer[0]}, ${e.pointer[1]}`, [x + 6, y + 14], '#888');
    }
  }

  // The refused edit's piece in red, and its message over the plan.
  function drawFault() {
    if (!e.fault) return;
    const { kind, index, wall } = e.fault;
    const cs = corners();
    const red = '#f44';
    if (kind === 'corner' && cs[index]) {
      const [x, y] = toPlan(cs[index]);
      g.strokeStyle = red;
      g.lineWidth = 2;
      g.strokeRect(x - 6, y - 6, 12, 12);
    } else if (kind === 'wall' && e.draft.rooms[index] && e.draft.rooms[index][wall]) {
      const [f, t] = e.draft.rooms[index][wall];
      line(cs[f], cs[t], red, 5);
    } else if (kind === 'room' && e.draft.rooms[index]) {
      g.fillStyle = 'rgba(255, 60, 60, 0.35)';
      g.beginPath();
      loopOf(e.draft.rooms[index]).forEach((c, k) => (k ? g.lineTo(...toPlan(c)) : g.moveTo(...toPlan(c))));
      g.fill();
    } else if (kind === 'start') {
      const [px, py] = toPlan(e.draft.start);
      g.strokeStyle = red;
      g.lineWidth = 2;
      g.beginPath();
      g.arc(px, py, 9, 0, 2 * Math.PI);
      g.stroke();
    }
    g.font = '12px ui-monospace, monospace';
    const words = e.fault.message;
    g.fillStyle = 'rgba(60, 0, 0, 0.85)';
    g.fillRect(0, kPlanHeight - 22, Math.min(kPlanWidth, g.measureText(words).width + 12), 22);
    g.fillStyle = '#f88';
    g.fillText(words, 6, kPlanHeight - 7);
  }

  // ---- the pointer --------------------------------------------------------------
  function planPoint(event) {
    const box = plan.getBoundingClientRect();
    return [(event.clientX - box.left) * (kPlanWidth / box.width),
      (event.clientY - box.top) * (kPlanHeight / box.height)];
  }

  function onDown(event) {
    plan.focus();
    plan.setPointerCapture(event.pointerId);
    const [px, py] = planPoint(event);
    const at = snap(toWorld(px, py));
    const panning = event.button === 1;
    if (!panning) say(null);
    if (panning) {
      e.drag = { kind: 'pan', px, py, centre: [...e.centre] };
    } else if (e.tool === 'room') {
      e.drag = { kind: 'rectangle', from: at, to: at, px, py, moved: false };
    } else if (e.tool === 'start') {
      const [, , heading] = e.draft.start;
      e.drag = { kind: 'start', px, py, start: [at[0], at[1], heading] };
    } else if (e.tool === 'move') {
      const corner = cornerAt(px, py);
      const wall = corner < 0 ? wallAt(px, py) : null;
      if (corner >= 0) e.drag = { kind: 'corner', corner, from: at };
      else if (wall) e.drag = { kind: 'wall', ...wall, from: at, by: [0, 0] };
      else e.drag = { kind: 'pan', px, py, centre: [...e.centre] };
    } else {
      e.drag = { kind: 'click', px, py };
    }
  }

  function onMove(event) {
    const [px, py] = planPoint(event);
    e.pointer = snap(toWorld(px, py));
    const d = e.drag;
    if (!d) return;
    if (d.kind === 'pan') {
      e.centre = [d.centre[0] - (px - d.px) / e.scale, d.centre[1] + (py - d.py) / e.scale];
    } else if (d.kind === 'rectangle') {
      d.to = e.pointer;
      d.moved = d.moved || Math.hypot(px - d.px, py - d.py) > 4;
    } else if (d.kind === 'start') {
      if (Math.hypot(px - d.px, py - d.py) > 6) {
        d.start[2] = Math.round(((Math.atan2(d.py - py, px - d.px) * 180) / Math.PI + 360) % 360);
      }
    } else if (d.kind === 'corner') {
      e.tentative = e.draft.corners.map((c) => [...c]);
      e.tentative[d.corner] = e.pointer;
      say(call('WebEditorMoveCorner', ['number', 'number', 'number'], [d.corner, ...e.pointer], false),
        ' (not applied)');
    } else if (d.kind === 'wall') {
      d.by = [e.pointer[0] - d.from[0], e.pointer[1] - d.from[1]];
      const [f, t] = e.draft.rooms[d.room][d.wall];
      e.tentative = e.draft.corners.map((c) => [...c]);
      for (const c of new Set([f, t])) e.tentative[c] = [e.tentative[c][0] + d.by[0], e.tentative[c][1] + d.by[1]];
      say(call('WebEditorMoveWall', ['number', 'number', 'number', 'number'], [d.room, d.wall, ...d.by], false),
        ' (not applied)');
    }
  }

  function onUp(event) {
    const d = e.drag;
    e.drag = null;
    e.tentative = null;
    if (!d) return;
    const [px, py] = planPoint(event);
    const at = snap(toWorld(px, py));
    if (d.kind === 'rectangle' && d.moved) {
      e.polygon = [];
      const [a, b] = [d.from, at];
      edit('WebEditorAddRoom', ['string'], [[a[0], a[1], b[0], a[1], b[0], b[1], a[0], b[1]].join(' ')]);
    } else if (d.kind === 'rectangle') {
      clickCorner(at, px, py);
    } else if (d.kind === 'start') {
      edit('WebEditorSetStart', ['number', 'number', 'number'], d.start);
    } else if (d.kind === 'corner') {
      if (at[0] !== d.from[0] || at[1] !== d.from[1]) {
        edit('WebEditorMoveCorner', ['number', 'number', 'number'], [d.corner, ...at]);
      }
      if (e.fault) e.fault.message += ' (not applied)';
    } else if (d.kind === 'wall') {
      const by = [at[0] - d.from[0], at[1] - d.from[1]];
      if (by[0] || by[1]) edit('WebEditorMoveWall', ['number', 'number', 'number', 'number'], [d.room, d.wall, ...by]);
      if (e.fault) e.fault.message += ' (not applied)';
    } else if (d.kind === 'click') {
      click(at, px, py);
    }
    if (e.fault) faultLine.textContent = e.fault.message;
  }

  // A corner of the polygon being drawn; the first one again closes it.
  function clickCorner(at, px, py) {
    const first = e.polygon[0];
    if (first && e.polygon.length >= 3) {
      const [fx, fy] = toPlan(first);
      if (Math.hypot(px - fx, py - fy) <= kGrab) return closePolygon();
    }
    const last = e.polygon[e.polygon.length - 1];
    if (!last || last[0] !== at[0] || last[1] !== at[1]) e.polygon.push(at);
  }

  function closePolygon() {
    const points = e.polygon.flat().join(' ');
    e.polygon = [];
    edit('WebEditorAddRoom', ['string'], [points]);
  }

  function click(at, px, py) {
    const wall = wallAt(px, py);
    if (e.tool === 'doorway') {
      if (wall && wall.into >= 0) edit('WebEditorRemoveDoorway', ['number', 'number'], [wall.room, wall.wall]);
      else edit('WebEditorDoorway', ['number', 'number', 'number'], [...at, Number(width.value)]);
    } else if (e.tool === 'texture' && wall) {
      edit('WebEditorCycleTexture', ['number', 'number'], [wall.room, wall.wall]);
    } else if (e.tool === 'split' && wall) {
      edit('WebEditorSplitWall', ['number', 'number', 'number', 'number'], [wall.room, wall.wall, ...at]);
    } else if (e.tool === 'delete') {
      const room = roomAt(toWorld(px, py));
      if (room >= 0) edit('WebEditorDeleteRoom', ['number'], [room]);
    }
  }

  function zoom(factor, [px, py] = [kPlanWidth / 2, kPlanHeight / 2]) {
    const before = toWorld(px, py);
    e.scale = Math.max(2, Math.min(400, e.scale * factor));
    const after = toWorld(px, py);
    e.centre = [e.centre[0] + before[0] - after[0], e.centre[1] + before[1] - after[1]];
  }

  // The whole draft in view.
  function fitPlan() {
    const cs = e.draft.corners;
    if (!cs.length) return;
    const xs = cs.map((c) => c[0]);
    const ys = cs.map((c) => c[1]);
    const [x0, x1, y0, y1] = [Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)];
    e.centre = [(x0 + x1) / 2, (y0 + y1) / 2];
    e.scale = Math.max(2, Math.min(64, 0.85 * Math.min(kPlanWidth / (x1 - x0 || 1), kPlanHeight / (y1 - y0 || 1))));
  }

  function onPlanKey(event) {
    const pan = 40 / e.scale;
    const moves = { ArrowLeft: [-pan, 0], ArrowRight: [pan, 0], ArrowUp: [0, pan], ArrowDown: [0, -pan] };
    if (moves[event.key]) {
      e.centre = [e.centre[0] + moves[event.key][0], e.centre[1] + moves[event.key][1]];
    } else if (event.key === '+' || event.key === '=') {
      zoom(1.25);
    } else if (event.key === '-') {
      zoom(0.8);
    } else if (event.key === 'Enter' && e.polygon.length >= 3) {
      closePolygon();
    } else if (event.key === 'Escape') {
      e.polygon = [];
      say(null);
    } else {
      return;
    }
    event.preventDefault();
  }

  // Undo and redo wherever the focus is, while the editor is open.
  function onKey(event) {
    if (!e.open || !(event.ctrlKey || event.metaKey)) return;
    const key = event.key.toLowerCase();
    const again = key === 'y' || (key === 'z' && event.shiftKey);
    if (key !== 'z' && key !== 'y') return;
    event.preventDefault();
    history(again);
  }

  function history(again) {
    if (core.ccall(again ? 'WebEditorRedo' : 'WebEditorUndo', 'number', [], [])) {
      say(null);
      changed();
    }
  }

  // For tests and the curious: the draft's text, and where a point of the
  // world is on the page.
  e.text = text;
  e.pose = () => core.ccall('WebViewerPose', 'string', [], []).split('|')[1];
  e.clientOf = (point) => {
    const [px, py] = toPlan(point);
    const box = plan.getBoundingClientRect();
    return [box.left + (px * box.width) / kPlanWidth, box.top + (py * box.height) / kPlanHeight];
  };

  // ---- opening, saving, sharing ----------------------------------------------
  // A world file's bytes into the editor, its name only said in messages.
  function openText(name, bytes, remember = true) {
    core.FS.writeFile(kOpenedFile, new Uint8Array(bytes));
    const fault = core.ccall('WebEditorOpen', 'string', ['string', 'number'], [kOpenedFile, remember ? 1 : 0]);
    if (fault) {
      say({ message: fault.split(kOpenedFile).join(name), kind: 'none' }, ' (not opened)');
      return false;
    }
    say(null);
    readState();
    fitPlan();
    changed();
    return true;
  }

  async function openListed() {
    const file = edited.value || 'demo.world';  // the built-in world, written out
    try {
      const response = await fetch(`worlds/${file}`);
      if (!response.ok) return say({ message: `worlds/${file}: ${response.status}`, kind: 'none' });
      openText(file, await response.arrayBuffer());
    } catch (err) {
      say({ message: `worlds/${file}: ${err.message || err}`, kind: 'none' });
    }
  }

  function saveFile() {
    e.savedText = text();
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([e.savedText], { type: 'text/plain' }));
    link.download = kSavedName;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  // The page's world link, as "Link to this world" makes it: the world's
  // file in the address's fragment, deflated, named as Save names it.
  async function shareLink() {
    const fragment = await linkFragment(kSavedName, new TextEncoder().encode(text()));
    const link = `${location.origin}${location.pathname}${fragment}`;
    e.link = link;
    navigator.clipboard?.writeText(link).catch(() => {});
    say(null);
    faultLine.textContent = '';
    help.textContent = `The link (copied): ${link.length > 90 ? link.slice(0, 90) + '…' : link}`;
  }

  // The page's list of worlds, the user's own files aside (Edit a file… opens those).
  function listWorlds() {
    const chosen = edited.value;
    edited.replaceChildren(...[...document.getElementById('world').options]
      .filter((o) => !o.value.startsWith('yours:'))
      .map((o) => new Option(o.textContent, o.value)));
    edited.value = chosen;
    if (edited.selectedIndex < 0) edited.selectedIndex = 0;
  }

  // ---- open and close ------------------------------------------------------------
  function show(open) {
    e.open = open;
    panel.hidden = !open;
    document.getElementById('stage').classList.toggle('editing', open);
    toggle.textContent = open ? 'Close the editor' : 'Editor';
    writeText(store, kOpenKey, open ? '1' : '');
    if (!open) return;
    listWorlds();
    readState();
    showButtons();
    walk();
    requestAnimationFrame(draw);
  }

  toggle.addEventListener('click', () => show(!e.open));
  plan.addEventListener('pointerdown', onDown);
  plan.addEventListener('pointermove', onMove);
  plan.addEventListener('pointerup', onUp);
  plan.addEventListener('pointerleave', () => { e.pointer = null; });
  plan.addEventListener('wheel', (event) => {
    event.preventDefault();
    zoom(event.deltaY < 0 ? 1.15 : 1 / 1.15, planPoint(event));
  }, { passive: false });
  plan.addEventListener('keydown', onPlanKey);
  document.addEventListener('keydown', onKey);
  undo.addEventListener('click', () => history(false));
  redo.addEventListener('click', () => history(true));
  fresh.addEventListener('click', () => {
    core.ccall('WebEditorNew', null, [], []);
    say(null);
    changed();
  });
  save.addEventListener('click', saveFile);
  share.addEventListener('click', shareLink);
  editListed.addEventListener('click', () => openListed());
  // The page fills its list after the core has started: follow it.
  new MutationObserver(listWorlds).observe(document.getElementById('world'), { childList: true, subtree: true });
  ownFile.addEventListener('click', () => chooser.click());
  chooser.addEventListener('change', async () => {
    const file = chooser.files[0];
    chooser.value = '';
    if (!file) return;
    try {
      openText(file.name, await readChosenFile(file, page.largest));
    } catch (err) {
      say({ message: err.message, kind: 'none' }, ' (not opened)');
    }
  });
  back.addEventListener('click', bringBack);

  // The draft of the last visit, as it was left. One the loader refuses (of
  // another version, or damaged) is kept aside as it was, and said.
  function openKeptDraft() {
    const kept = readText(store, kDraftKey);
    e.stored = kept;
    if (!kept) return;
    core.FS.writeFile('kept.world', kept);
    const fault = core.ccall('WebEditorOpen', 'string', ['string', 'number'], ['kept.world', 0]);
    if (!fault) return;
    keepUnread(store, kDraftKey, kept);
    page.noteKept(`Your stored drawing could not be read (${fault}); it is kept aside as it was, ` +
      `under ${unreadKey} in this browser's storage, and the editor starts with an empty plan.`);
  }

  // A link's world into the editor: a drawing of the user's that it would
  // replace is put aside first.
  function openLinkedText(bytes) {
    const words = new TextDecoder().decode(bytes);
    if (e.draft.rooms.length && text() !== words) putAside(text(), 'The link opened over your drawing');
    openText('linked.world', bytes);
  }

  // The draft of the last visit, as it was left; the editor open again if it was.
  chooseTool('room');
  openKeptDraft();
  showAside();
  readState();
  fitPlan();
  if (location.hash.startsWith(kOldLinkPrefix)) {
    const coded = location.hash.slice(kOldLinkPrefix.length).replace(/-/g, '+').replace(/_/g, '/');
    try {
      const bytes = Uint8Array.from(atob(coded), (c) => c.charCodeAt(0));
      show(true);
      openLinkedText(bytes);
    } catch {
      show(true);
      say({ message: 'the link does not carry a world', kind: 'none' });
    }
  } else if (readText(store, kOpenKey) === '1') {
    show(true);
  }
  // A world link the page was opened with (or sent to): one made here opens
  // into the editor, and true; any other is the page's to walk.
  return {
    openLinked(name, bytes) {
      if (name !== kSavedName) return false;
      show(true);
      openLinkedText(bytes);
      return true;
    },
  };
}
