// The page around the core: it feeds the keys to the frame function on a
// fixed step of 70 a second, shows each frame on the canvas, hands world
// files to the core's loader, keeps the user's worlds, and downloads the
// pictures and walks the core saves.

// The build joins these modules into one file with this one (the page's
// head asks for it and the core's code at once); the editor's modules are
// fetched after the first frame.
import createCore from './portalwalk.js';
import { newPacer, restartPacer, stepsDue } from './pacing.js';
import { newPresenter } from './present.js';
import { editingLayout } from './editing_layout.js';
import { keepChoice, keepOwnWorld, loadChoice, loadOwnWorlds } from './worlds.js';
import { asGiven, coreFileOf, linkFragment, readChosenFile, worldFromFragment } from './outside.js';
import { openStorage } from './storage.js';
import { download, newDownloads } from './downloads.js';
import { touchScreen, wireTouch } from './touch.js';
import { palettePng } from './png.js';

const kFolder = '/portalwalk';  // the run's working folder: the textures, the worlds walked, pictures
const kYours = 'yours:';  // the list's values for files the user opened
const kDrawn = 'drawn:';  // the list's value for the editor's drawn world
const kBuiltIn = 'the built-in world';
const kEnded = 1;  // WebFrame's answers
const kPictureSaved = 2;
const kRecording = 'walk.txt';
// Below this the status lines drawn in the view cannot be read: they are
// given as text under it too.
const kSmallestReadableScale = 0.75;

const $ = (id) => document.getElementById(id);
const view = $('view');
const stage = $('stage');
const worldList = $('world');
const yoursGroup = $('yours');
const listedGroup = $('listed');
const fileChooser = $('file');

// What the tests and anyone curious can read: counts and times of the run.
const stats = { firstFrameMs: null, steps: 0, shown: 0, composeMs: 0, world: '', sector: 0, downloads: [], presenter: '' };
window.portalwalk = stats;

let core = null;
let names = null;  // what the page and the core both name, the core's (WebNames)
let presenter = null;  // puts the core's frames on the view
let running = false;
const pacer = newPacer();
let lastFrame = null;
const gaps = [];  // recent display refresh intervals, for the status line's rate

// The world walked: its file name and bytes (null for the built-in world).
let walked = { name: null, bytes: null };
const store = openStorage(window);
let own = new Map();  // the user's worlds, the last good version of each
const named = new Map();  // names that are no plain file name, and the files they are written to
let editor = null;  // the editor's calls, once it is wired
let latestChoice = 0;  // each choice of a world counts up; only the latest is walked
let editing = false;  // whether the editor is open beside the view
let editorPlan = null;  // the editor's plan, sized by the page while it is open
let codePanel = null;  // the code beside the step, once first shown
let coding = false;  // whether it is shown
let mapping = false;  // whether the map beside the view is shown
let drawMapBeside = null;  // from map_beside.js, fetched when the map is first shown
const kEditingMargin = 8;  // CSS pixels about the stage while editing
const kSideBesideWidth = 1000;  // CSS pixels from which the map and the code stand beside the view
const kSideWidest = 640;
const kLeastMap = 160;  // the map's least size, as the core draws it
let updateCodePanel = null;  // from code_panel.js, fetched when the panel is first shown

function setStatus(text) { $('status').textContent = text; }

const largestWorldFile = () => core._WebLargestWorldFile();

function showFault(line, note) {
  $('fault').textContent = line;
  $('note').textContent = note;
  fit();
}

const goesOn = () => (walked.nothing ? 'Nothing is walked until a room is drawn or a world chosen.'
  : `The world that was running (${stats.world}) goes on.`);

function bitOf(key, code) {
  return core.ccall('WebKeyBit', 'number', ['string', 'string'], [key, code]);
}

// The key events go to the core as they come, which holds the keys and
// queues their presses as the desktop does.
const keyDown = (key, code, repeat) =>
  core.ccall('WebKeyDown', 'number', ['string', 'string', 'number'], [key, code, repeat ? 1 : 0]);
const keyUp = (code) => core.ccall('WebKeyUp', null, ['string'], [code]);

// The display's rate, as the status line gives it: 0 until measured.
function refreshRate() {
  if (gaps.length < 8) return 0;
  const sorted = [...gaps].sort((a, b) => a - b);
  return Math.round(1000 / sorted[sorted.length >> 1]);
}

function step() {
  const started = performance.now();
  const answer = core._WebFrame(refreshRate());
  stats.composeMs += performance.now() - started;
  stats.steps++;
  if (answer === kEnded) endRun();
  if (answer === kPictureSaved) downloadPicture();
}

function show() {
  presenter.show(core);
  stats.shown++;
  stats.sector = core._WebSector();
  if (stats.firstFrameMs === null) {
    stats.firstFrameMs = performance.now();
    performance.mark('first frame shown');
  }
  if (coding && codePanel) updateCodePanel(codePanel);
  if (mapping && drawMapBeside) drawMapBeside(core, $('mapBeside'));
  if (document.body.classList.contains('small')) {
    const lines = core.ccall('WebLines', 'string', [], []);
    if ($('lines').textContent !== lines) $('lines').textContent = lines;
  }
}

function noteRefresh(now) {
  if (lastFrame !== null && now - lastFrame < 250) {
    gaps.push(now - lastFrame);
    if (gaps.length > 32) gaps.shift();
  }
  lastFrame = now;
}

function frameLoop(now) {
  if (!running) return;
  requestAnimationFrame(frameLoop);
  noteRefresh(now);
  const steps = stepsDue(pacer, now);
  for (let i = 0; i < steps && running; i++) step();
  if (steps > 0) show();
}

function startRun() {
  running = true;
  restartPacer(pacer);
  step();  // the first frame at once, as the native program draws it
  show();
  requestAnimationFrame(frameLoop);
}

// The core has let every key go; the walk recorded, if any, is downloaded.
function endRun() {
  running = false;
  stopRecording();
  showFault('', 'The run has ended (Esc). Press Enter or click the view to walk again; Esc again leaves the view.');
}

function restart() {
  if (walked.nothing) return;
  core._WebRestart();
  showFault('', '');
  startRun();
  view.focus();
}

// Keys reach the core only while the view has the focus; those it knows do
// nothing else meanwhile (Tab would move the focus, arrows and Space scroll,
// F5 reload the page). After Esc the view keeps Tab too, so that Enter still
// starts the run again; a second Esc lets the focus go.
function onKeyDown(e) {
  if (!core || e.ctrlKey || e.metaKey) return;
  if (!running) {
    if (e.code === 'Enter' || e.code === 'NumpadEnter') restart();
    else if (e.code === 'Escape') view.blur();
    else if (e.code !== 'Tab') return;
    e.preventDefault();
    return;
  }
  if (e.code === 'Enter' && e.altKey) {
    e.preventDefault();
    if (!e.repeat) toggleFullScreen();
    return;
  }
  if (keyDown(e.key, e.code, e.repeat) >= 0 && e.code !== 'Escape') e.preventDefault();
}

function onKeyUp(e) { if (core) keyUp(e.code); }

// A key let go elsewhere would stay held for ever.
function releaseKeys() { if (core) core._WebReleaseKeys(); }

// A button that does what a key does, once, then gives the view the focus.
function pressKey(key, code) {
  if (!core || !running) return;
  core.ccall('WebPress', null, ['string', 'string'], [key, code]);
  view.focus();
}

function writeFile(path, bytes) { core.FS.writeFile(path, bytes); }

const downloads = newDownloads((name) => stats.downloads.push(name));
function downloadFile(name, bytes, type, onFault) { download(downloads, name, bytes, type, onFault); }

// The core has saved the picture as shown in its working folder, where the
// PCX stays to number the next; a PNG is made here from the same frame,
// copied before the next step draws over it, and downloaded in its turn.
function downloadPicture() {
  const name = core.ccall('WebPictureName', 'string', [], []);
  if (!name.endsWith('.png')) return downloadFile(name, core.FS.readFile(name), 'image/x-pcx');
  const { width, height } = names;
  const indices = core.HEAPU8.slice(core._WebIndices(), core._WebIndices() + width * height);
  const colours = core.HEAPU8.slice(core._WebColours(), core._WebColours() + 256 * 4);
  downloadFile(name, palettePng(width, height, indices, colours), 'image/png',
    (err) => showFault(`${name}: cannot be made (${err.message || err})`, ''));
}

function startRecording() {
  const fault = core.ccall('WebStartRecording', 'string', ['string'], [kRecording]);
  if (fault) return showFault(fault, '');
  $('record').textContent = 'Stop and download the walk';
  $('record').classList.add('on');
}

// Ends a recording, if one is made, and downloads it.
function stopRecording() {
  if (!core || core._WebRecordedFrames() < 0) return;
  const fault = core.ccall('WebEndRecording', 'string', [], []);
  $('record').textContent = 'Record a walk';
  $('record').classList.remove('on');
  if (fault) return showFault(fault, '');
  downloadFile(kRecording, core.FS.readFile(kRecording), 'text/plain');
  core.FS.unlink(kRecording);
}

// The core loads the file (name null: the built-in world) or says why not;
// on a fault the world that was running goes on. The page writes the file
// anew before each load, so a listed world and one of the user's of the same
// name never take each other's place.
function openWorld(name, bytes) {
  stopRecording();  // a recording names one world
  const file = name === null ? null : coreFileOf(core, named, name, coreFiles());
  if (name !== null) writeFile(file, bytes);
  const fault = core.ccall('WebOpenWorld', 'string', ['string'], [file]);
  if (fault) {
    showFault(asGiven(fault, file, name), goesOn());
    worldList.value = listValue(walked);
  } else {
    walked = { name, bytes };
    view.classList.remove('nothing');
    stats.world = name ?? kBuiltIn;
    showFault('', '');
    setStatus(`Walking ${stats.world}`);
    if (!running) startRun();
  }
  view.focus();
  return !fault;
}

function listValue(world) {
  if (world.drawn || world.nothing) return kDrawn;
  if (world.name === null) return '';
  return world.own ? kYours + world.name : world.name;
}

// The world a value of the list stands for, its file fetched when listed.
async function worldOf(value) {
  if (value === '') return { name: null, bytes: null };
  if (value.startsWith(kYours)) {
    const name = value.slice(kYours.length);
    if (!own.has(name)) throw new Error(`${name} is no longer kept in this browser`);
    return { name, bytes: own.get(name), own: true };
  }
  const response = await fetch(`worlds/${value}`);
  if (!response.ok) throw new Error(`worlds/${value}: ${response.status} ${response.statusText}`);
  return { name: value, bytes: new Uint8Array(await response.arrayBuffer()) };
}

// A choice of the list; a later choice made while this one loads wins.
async function choose(value) {
  if (value === kDrawn) return editor?.walkDrawn();
  const mine = ++latestChoice;
  worldList.value = value;
  let world;
  try {
    world = await worldOf(value);
  } catch (err) {
    if (mine === latestChoice) showFault(err.message, goesOn());
    return;
  }
  if (mine !== latestChoice) return;
  if (openWorld(world.name, world.bytes)) {
    walked.own = world.own;
    keepChoice(store, value);
  }
}

// A file of the user's: walked, and kept (in the list and in the browser)
// as the last good version of that name; a faulty version keeps nothing.
async function openOwnWorld(name, bytes) {
  ++latestChoice;
  if (!openWorld(name, bytes)) return false;
  walked.own = true;
  own.set(name, bytes);
  keepOwnWorld(store, own, name, bytes);  // and the worlds another tab kept meanwhile into `own`
  for (const other of own.keys()) if (other !== name) listAsYours(other, false);
  listAsYours(name);
  keepChoice(store, kYours + name);
  return true;
}

// The worlds of the list that are not the user's own: the built-in world and
// the project's, as { value, label }.
function listedWorlds() {
  return [...worldList.options].filter((o) => o.parentNode !== yoursGroup && o.value !== kDrawn)
    .map((o) => ({ value: o.value, label: o.textContent }));
}

function listAsYours(name, chosen = true) {
  const value = kYours + name;
  if (![...yoursGroup.children].some((o) => o.value === value)) {
    const option = document.createElement('option');
    option.value = value;
    option.textContent = `${name} (yours)`;
    yoursGroup.append(option);
  }
  yoursGroup.hidden = false;
  if (chosen) worldList.value = value;
}

async function openChosenFile(file) {
  if (!core) return;
  const mine = ++latestChoice;
  const bytes = await readChosenFile(file, largestWorldFile()).catch((err) => {
    showFault(err.message, goesOn());
    return null;
  });
  if (!bytes) return;
  if (mine === latestChoice) openOwnWorld(file.name, bytes);
}

// A link that carries the world walked, in the address's fragment.
async function makeLink() {
  const link = $('link');
  if (walked.name === null) {
    link.value = location.href.split('#')[0];
  } else {
    link.value = location.href.split('#')[0] + await linkFragment(walked.name, walked.bytes);
  }
  link.hidden = false;
  link.select();
  navigator.clipboard?.writeText(link.value).then(
    () => setStatus(`Walking ${stats.world}; the link to it is copied`), () => {});
}

async function openLinkedWorld() {
  let world;
  try {
    world = await worldFromFragment(location.hash, largestWorldFile(), drawnNames().saved);
  } catch (err) {
    showFault(err.message, goesOn());
    return false;
  }
  if (!world) return false;
  if (!editor?.openLinked(world.name, world.bytes)) await openOwnWorld(world.name, world.bytes);
  return true;
}

async function fillWorldList() {
  const response = await fetch('worlds/list.json');
  if (!response.ok) return;
  for (const { file, title } of await response.json()) {
    const option = document.createElement('option');
    option.value = file;
    option.textContent = title ? `${file}: ${title}` : file;
    listedGroup.append(option);
  }
}

function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  else stage.requestFullscreen().then(() => view.focus(), () => {});
}

// The view as large as the window allows, the lines under it (a fault's
// among them) in sight as well: by whole pixels when it grows, so that every
// pixel stays square, and to any size when it must shrink. Full screen, it
// fills the screen.
// What is above and below the view (and the editor's panel) grows and
// shrinks with its words.
const resized = new ResizeObserver(() => fit());

function fit() {
  const full = document.fullscreenElement === stage;
  if (editing && !full) return fitEditing();
  if ((coding || mapping) && !full) return fitSide();
  const room = full ? window.innerWidth : document.documentElement.clientWidth;
  // The lines under a small view (the inspector's numbers among them) are
  // given at most a third of the window: below that the page scrolls to
  // them, and the view stays as large as the width lets it be.
  const lines = $('lines').hidden ? 0 : Math.min($('lines').offsetHeight, window.innerHeight / 3);
  const below = $('messages').offsetHeight + lines;
  const height = full ? window.innerHeight : window.innerHeight - stage.offsetTop - below;
  let scale = Math.min(room / view.width, Math.max(height, 120) / view.height);
  if (!full && scale >= 1) scale = Math.floor(scale);
  const quarter = Math.floor((view.width * scale) / 4);  // 4:3 to the pixel
  view.style.width = full ? `${Math.floor(view.width * scale)}px` : `${4 * quarter}px`;
  view.style.height = full ? `${Math.floor(view.height * scale)}px` : `${3 * quarter}px`;
  const small = scale < kSmallestReadableScale;
  document.body.classList.toggle('small', small);
  if ($('lines').hidden === small) {
    $('lines').hidden = !small;
    fit();  // the lines take room of their own
  }
}

// The view and the plan both in sight, each whole, in the room under the bar.
function fitEditing() {
  const room = {
    width: document.documentElement.clientWidth - 2 * kEditingMargin,
    height: window.innerHeight - stage.offsetTop - $('messages').offsetHeight - kEditingMargin,
  };
  const touch = $('touch');
  const pad = touch.hidden ? null : [touch.offsetWidth, touch.offsetHeight];
  const { beside, view: [w, h], plan, columns } = editingLayout(room, pad, editorPlan.chromeAt);
  document.body.classList.toggle('beside', beside);
  stage.style.gridTemplateColumns = columns.map((c) => `${c}px`).join(' ');
  document.body.classList.remove('small');
  $('lines').hidden = true;
  view.style.width = `${w}px`;
  view.style.height = `${h}px`;
  editorPlan.sizePlan(...plan);
}

// The map and the code beside the view where the window is wide enough,
// else under it, the view as large as leaves them a fair share; the map as
// square as its room lets it be, above the code.
function fitSide() {
  const width = document.documentElement.clientWidth - 2 * kEditingMargin;
  const height = window.innerHeight - stage.offsetTop - $('messages').offsetHeight - kEditingMargin;
  const beside = width >= kSideBesideWidth;
  const sideWidth = beside ? Math.min(kSideWidest, Math.floor(width * 0.45)) : width;
  const room = beside ? [width - sideWidth - kEditingMargin, height] : [width, Math.floor(height * 0.55)];
  const quarter = Math.max(Math.floor(Math.min(room[0] / 4, room[1] / 3)), 30);
  document.body.classList.toggle('beside', beside);
  // A view too small to read keeps its lines as text, under the stage.
  const small = 4 * quarter < view.width * kSmallestReadableScale;
  document.body.classList.toggle('small', small);
  $('lines').hidden = !small;
  view.style.width = `${4 * quarter}px`;
  view.style.height = `${3 * quarter}px`;
  stage.style.gridTemplateColumns = beside ? `${4 * quarter}px ${sideWidth}px` : `${width}px`;
  const sideHeight = beside ? 3 * quarter : Math.max(height - 3 * quarter - kEditingMargin, 2 * kLeastMap);
  const mapHeight = !mapping ? 0 : Math.min(sideWidth, coding ? Math.floor(sideHeight / 2) : sideHeight);
  const map = $('mapBeside');
  map.hidden = !mapping || mapHeight < kLeastMap || sideWidth < kLeastMap;
  if (!map.hidden) {
    const mapWidth = Math.min(sideWidth, 2 * view.width);
    if (map.width !== mapWidth) map.width = mapWidth;
    if (map.height !== Math.min(mapHeight, 2 * view.height)) map.height = Math.min(mapHeight, 2 * view.height);
  }
  $('code').style.height = `${Math.max(sideHeight - (map.hidden ? 0 : map.height + kEditingMargin), kLeastMap)}px`;
}

// The map or the code shown beside the view, or neither.
function sideShown() {
  const open = coding || mapping;
  $('side').hidden = !open;
  $('code').hidden = !coding;
  $('mapBeside').hidden = !mapping;
  $('showCode').setAttribute('aria-pressed', String(coding));
  $('showMap').setAttribute('aria-pressed', String(mapping));
  document.body.classList.toggle('siding', open);
  if (!open) {
    stage.style.gridTemplateColumns = '';
    document.body.classList.remove('beside');
  }
  fit();
}

async function showMap(open) {
  if (open && !drawMapBeside) drawMapBeside = (await import('./map_beside.js')).drawMapBeside;
  mapping = open && !editing;
  sideShown();
  if (mapping) drawMapBeside(core, $('mapBeside'));
}

async function showCode(open) {
  if (open && !codePanel) {
    const panel = await import('./code_panel.js');
    updateCodePanel = panel.updateCodePanel;
    codePanel = panel.newCodePanel(
      { section: $('code'), where: $('codeWhere'), tree: $('codeTree'), text: $('codeText') }, core,
      (path) => fetch(path).then((r) => (r.ok ? r.text() : Promise.reject(new Error(r.statusText)))));
  }
  coding = open && !editing;
  sideShown();
  if (coding) updateCodePanel(codePanel);
}

// The editor opened or closed: the page laid out for it. The touch pad goes
// into the stage beside the view while the editor is open.
function editorShown(open, sizing) {
  if (open && coding) showCode(false);
  if (open && mapping) showMap(false);
  editing = open;
  editorPlan = sizing;
  if (open) resized.observe($('editor'));
  document.body.classList.toggle('editing', open);
  const touch = $('touch');
  if (open) stage.append(touch);
  else $('messages').after(touch);
  fit();
}

// The files of the core's folder that no world of the user's may take the
// place of: the core's, and the page's own.
const coreFiles = () => [...names.textures, drawnNames().walked, kRecording];

// The canvas the screen's size (index.html gives it that size already), and
// a presenter for that size.
function useNames() {
  if (view.width === names.width && view.height === names.height) return;
  view.width = names.width;
  view.height = names.height;
  presenter = newPresenter(view);
  fit();
}

// After the first frame: each button that stands for a key named by the
// key's row of the table of keys, and the key line.
function nameKeys() {
  for (const button of document.querySelectorAll('button[data-key]')) {
    button.title = keyTitle(button.dataset.key, button.dataset.code);
  }
  fillKeyLine();
}

const keyTitle = (key, code) => names.keyTitles[bitOf(key, code)] ?? '';

// The key line under the view: every key that works here, from the
// program's own table of keys.
function fillKeyLine() {
  const keys = $('keys');
  for (const line of core.ccall('WebKeyLines', 'string', [], []).split('\n')) {
    if (!line) continue;
    const [key, does] = line.split('\t');
    const kbd = document.createElement('kbd');
    kbd.textContent = key;
    keys.append(kbd, ` ${does}  `);
  }
}

function wireKeys() {
  view.addEventListener('keydown', onKeyDown);
  view.addEventListener('keyup', onKeyUp);
  view.addEventListener('blur', releaseKeys);
  view.addEventListener('click', (e) => {
    if (!running && core) return restart();
    // With the column inspector on, a click or a tap chooses its column.
    const box = view.getBoundingClientRect();
    if (core && box.width > 0) core._WebInspectColumn(Math.floor((e.clientX - box.left) * view.width / box.width));
  });
  document.addEventListener('visibilitychange', () => {
    restartPacer(pacer);
    lastFrame = null;
    releaseKeys();
  });
  if (touchScreen()) {
    $('touch').hidden = false;
    wireTouch($('touch'), {
      down: (key, code) => {
        if (!core) return;
        if (!running) return restart();
        keyDown(key, code, false);
      },
      up: (key, code) => core && keyUp(code),
      step: (key, code) => {
        if (!core) return;
        if (!running) return restart();
        core.ccall('WebKeyTap', null, ['string', 'string'], [key, code]);
      },
    });
  }
}

function wireWorlds() {
  worldList.addEventListener('change', () => core && choose(worldList.value));
  $('open').addEventListener('click', () => fileChooser.click());
  fileChooser.addEventListener('change', () => {
    if (fileChooser.files.length) openChosenFile(fileChooser.files[0]);
    fileChooser.value = '';
  });
  stage.addEventListener('dragover', (e) => {
    e.preventDefault();
    stage.classList.add('dropping');
  });
  stage.addEventListener('dragleave', () => stage.classList.remove('dropping'));
  stage.addEventListener('drop', (e) => {
    e.preventDefault();
    stage.classList.remove('dropping');
    if (e.dataTransfer.files.length) openChosenFile(e.dataTransfer.files[0]);
  });
  for (const name of own.keys()) listAsYours(name);
  worldList.value = '';
  $('share').addEventListener('click', () => core && makeLink());
  window.addEventListener('hashchange', () => core && openLinkedWorld());
}

function wireActions() {
  for (const button of document.querySelectorAll('#bar button[data-key], #actions button[data-key]')) {
    button.addEventListener('click', () => pressKey(button.dataset.key, button.dataset.code));
  }
  $('pcx').addEventListener('change', () => core && core._WebPictureFormat($('pcx').checked ? 0 : 1));
  $('showCode').addEventListener('click', () => core && showCode(!coding));
  $('showMap').addEventListener('click', () => core && showMap(!mapping));
  $('record').addEventListener('click', () => {
    if (!core) return;
    if (core._WebRecordedFrames() >= 0) stopRecording();
    else if (running) startRecording();
    view.focus();
  });
  const fullscreen = $('fullscreen');
  fullscreen.hidden = !document.fullscreenEnabled;
  fullscreen.addEventListener('click', toggleFullScreen);
  document.addEventListener('fullscreenchange', fit);
  window.addEventListener('resize', fit);
  for (const id of ['bar', 'messages']) resized.observe($(id));
  resized.observe(document.querySelector('header'));
}

// The drawn world's file names, the core's: { walked, saved }.
const drawnNames = () => JSON.parse(core.ccall('WebEditorNames', 'string', [], []));

// The editor's world, walked at once after each edit: the core has read it
// from the file the editor writes, which F5 reads again.
function walkedDrawn(name) {
  ++latestChoice;
  stopRecording();  // a recording names one world
  const { walked: file, saved } = drawnNames();
  core.ccall('WebWalkingFile', null, ['string'], [file]);
  walked = { name: saved, bytes: core.FS.readFile(file), drawn: true };
  stats.world = name;
  $('drawn').hidden = false;
  worldList.value = kDrawn;
  view.classList.remove('nothing');
  showFault('', '');
  setStatus(`Walking ${name}`);
  if (!running) startRun();
}

// The drawn world emptied while it was walked: the view walks nothing (it
// goes black, keys and Enter do nothing) until a room is drawn, and says why.
function walkedNothing(why) {
  ++latestChoice;
  stopRecording();
  running = false;
  core._WebStopKeys();
  walked = { name: null, bytes: null, nothing: true };
  stats.world = '';
  worldList.value = kDrawn;
  view.classList.add('nothing');
  showFault('', '');
  setStatus(`Nothing walked: ${why}`);
}

// The core, from the code the page's head began to compile (index.html),
// or else fetched and compiled here.
function newCore() {
  const compiled = async () => (await window.portalwalkCode) ?? WebAssembly.compile(await fetchBytes('portalwalk.wasm'));
  return new Promise((resolve, reject) => {
    createCore({
      instantiateWasm(imports, receive) {
        compiled().then((code) => WebAssembly.instantiate(code, imports)).then((instance) => receive(instance), reject);
        return {};
      },
    }).then(resolve, reject);
  });
}

// A texture's bytes, as the page's head asked for them (index.html), or
// else fetched now.
async function textureBytes(name) {
  const early = await window.portalwalkTextures?.[name];
  return early ? new Uint8Array(early) : fetchBytes(`textures/${name}`);
}

async function fetchBytes(path) {
  const response = await fetch(path);
  if (!response.ok) throw new Error(`${path}: ${response.status} ${response.statusText}`);
  return new Uint8Array(await response.arrayBuffer());
}

// The world to walk after the first frame: one a link carries, else the
// last one chosen (the first frame is always the built-in world's start).
async function reopenWorld() {
  if (await openLinkedWorld()) return;
  const choice = loadChoice(store);
  if (choice && latestChoice === 0 && [...worldList.options].some((o) => o.value === choice)) {
    await choose(choice);
  }
}

// A line about what the browser keeps, beside any said before.
function noteKept(text) {
  const kept = $('kept');
  if (!kept.textContent.includes(text)) kept.textContent = kept.textContent ? `${kept.textContent} ${text}` : text;
  fit();
}

// Said once, the first time the browser does not keep what the page writes.
store.onLost = () => noteKept('This browser does not keep what you make here (its storage is full or ' +
  'refused): your worlds and drawing last until the page is closed. To keep them, Save downloads the ' +
  'drawing as a file and Link makes a link that carries it.');

// The user's worlds of earlier visits, before anything is listed.
function loadStoredWorlds() {
  const stored = loadOwnWorlds(store);
  own = stored.own;
  if (stored.unread) {
    noteKept(`${stored.unread === 1 ? 'One stored world' : `${stored.unread} stored worlds`} of yours could ` +
      'not be read; left as they were in this browser\'s storage, they are not listed.');
  }
}

async function start() {
  performance.mark('page code run');
  const coreMade = newCore();  // while the page is wired
  coreMade.catch(() => {});  // its fault is said below
  loadStoredWorlds();
  wireKeys();
  wireWorlds();
  wireActions();
  fit();
  setStatus('Loading…');
  try {
    // WebGL's start-up while the core's code still compiles.
    presenter = newPresenter(view);
    performance.mark('presenter made');
    core = await coreMade;
    names = JSON.parse(core.ccall('WebNames', 'string', [], []));
    stats.names = names;
    const textures = await Promise.all(names.textures.map(textureBytes));
    performance.mark('core compiled, textures in');
    useNames();
    stats.presenter = presenter.kind;
    core.FS.mkdir(kFolder);
    names.textures.forEach((name, i) => writeFile(`${kFolder}/${name}`, textures[i]));
    const fault = core.ccall('WebStart', 'string', ['string'], [kFolder]);
    if (fault) throw new Error(fault);
    performance.mark('core started');
  } catch (err) {
    setStatus('');
    showFault(`portalwalk cannot start: ${err.message || err}`, kTryAgain);
    return;
  }
  stats.world = kBuiltIn;
  stats.lines = () => core.ccall('WebLines', 'string', [], []);
  stats.pose = () => core.ccall('WebViewerPose', 'string', [], []).split('|')[0].split(' ').map(Number);
  stats.coreFile = (name) => core.FS.readFile(`${kFolder}/${name}`);  // for tests: a file of the run's folder
  setStatus(`Walking ${kBuiltIn}`);
  document.body.classList.add('ready');
  startRun();
  view.focus();
  // The view walks whatever fails from here on.
  try {
    await fillWorldList().catch(() => {});
    nameKeys();
    // The editor's code is fetched only now: the first frame does not wait for it.
    const { wireEditor } = await import('./editor.js');
    editor = wireEditor(core, {
      walked: walkedDrawn, walkedNothing, walkingDrawn: () => walked.drawn === true, listedWorlds, shown: editorShown,
      store, noteKept, largest: largestWorldFile(), names,
    });
    await reopenWorld();
  } catch (err) {
    showFault(`The page could not finish starting: ${err.message || err}`,
      `${goesOn()} Reload the page to try again.`);
  }
}

const kTryAgain = 'Reload the page to try again; should it fail again, this browser may not run WebAssembly, ' +
  'or the server may not send every file of the page.';

start().catch((err) => showFault(`portalwalk cannot start: ${err.message || err}`, kTryAgain));
