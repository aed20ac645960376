// The page around the core: it feeds the keys to the frame function on a
// fixed step of 70 a second, shows each frame on the canvas, and hands world
// files to the core's loader.
import createCore from './portalwalk.js';
import { newPacer, restartPacer, stepsDue } from './pacing.js';
import { newPresenter } from './present.js';
import { wireEditor } from './editor.js';

const kWidth = 800;
const kHeight = 600;
const kFolder = '/portalwalk';  // the run's working folder: the textures and the worlds opened
const kTextures = ['weirdo.pcx', 'brick.pcx', 'brickd.pcx'];
const kYours = 'yours:';  // the list's values for files the user opened

const view = document.getElementById('view');
const stage = document.getElementById('stage');
const worldList = document.getElementById('world');
const fileChooser = document.getElementById('file');

// What the test and anyone curious can read: counts and times of the run.
const stats = { firstFrameMs: null, steps: 0, shown: 0, composeMs: 0, world: '', presenter: '' };
window.portalwalk = stats;

let core = null;
let presenter = null;  // puts the core's frames on the view
const keyBit = new Map();  // KeyboardEvent.code -> bit of the core's input, or -1
let held = 0;
let pressed = 0;
let running = false;
const pacer = newPacer();
let lastFrame = null;
const gaps = [];  // recent display refresh intervals, for the status line's rate

function setStatus(text) { document.getElementById('status').textContent = text; }

function showFault(line, note) {
  document.getElementById('fault').textContent = line;
  document.getElementById('note').textContent = note;
}

function bitOf(code) {
  if (!keyBit.has(code)) keyBit.set(code, core.ccall('WebKeyBit', 'number', ['string'], [code]));
  return keyBit.get(code);
}

// The display's rate, as the status line gives it: 0 until measured.
function refreshRate() {
  if (gaps.length < 8) return 0;
  const sorted = [...gaps].sort((a, b) => a - b);
  return Math.round(1000 / sorted[sorted.length >> 1]);
}

function step() {
  const started = performance.now();
  const ended = core._WebFrame(held, pressed, refreshRate());
  stats.composeMs += performance.now() - started;
  stats.steps++;
  pressed = 0;
  if (ended) endRun();
}

function show() {
  presenter.show();
  stats.shown++;
  if (stats.firstFrameMs === null) stats.firstFrameMs = performance.now();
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

function endRun() {
  running = false;
  held = 0;
  showFault('', 'The run has ended (Esc). Click the view or press Enter to walk again.');
}

function restart() {
  core._WebRestart();
  showFault('', '');
  startRun();
}

// Keys reach the core only while the view has the focus; those it knows do
// nothing else meanwhile (Tab would move the focus, arrows and Space scroll).
function onKeyDown(e) {
  if (!core || e.ctrlKey || e.metaKey) return;
  if (!running) {
    if (e.code === 'Enter') restart();
    return;
  }
  if (e.code === 'Enter' && e.altKey) {
    e.preventDefault();
    if (!e.repeat) toggleFullScreen();
    return;
  }
  const bit = bitOf(e.code);
  if (bit < 0) return;
  if (e.code !== 'Escape') e.preventDefault();
  held |= 1 << bit;
  if (!e.repeat) pressed |= 1 << bit;  // a held key's repeats are not presses
}

function onKeyUp(e) {
  if (!core) return;
  const bit = bitOf(e.code);
  if (bit >= 0) held &= ~(1 << bit);
}

// A key let go elsewhere would stay held for ever.
function releaseKeys() { held = 0; }

function writeFile(path, bytes) { core.FS.writeFile(path, new Uint8Array(bytes)); }

// The core loads the file (null: the built-in world) or says why not; on a
// fault the world that was running goes on.
function openWorld(name, path) {
  const fault = core.ccall('WebOpenWorld', 'string', ['string'], [path]);
  if (fault) {
    showFault(fault, `The world that was running (${stats.world}) goes on.`);
  } else {
    stats.world = name;
    showFault('', '');
    setStatus(`Walking ${name}`);
    if (!running) startRun();
  }
  view.focus();
  return !fault;
}

async function openListedWorld(file) {
  if (file.startsWith(kYours)) return openWorld(file.slice(kYours.length), file.slice(kYours.length));
  if (!file) return openWorld('the built-in world', null);
  const response = await fetch(`worlds/${file}`);
  if (!response.ok) return showFault(`worlds/${file}: ${response.status} ${response.statusText}`, '');
  writeFile(file, await response.arrayBuffer());
  return openWorld(file, file);
}

// A file of the user's, once opened, stays in the list to be walked again.
function listAsYours(name) {
  const value = kYours + name;
  let option = [...worldList.options].find((o) => o.value === value);
  if (!option) {
    option = document.createElement('option');
    option.value = value;
    option.textContent = `${name} (yours)`;
    worldList.append(option);
  }
  worldList.value = value;
}

async function openChosenFile(file) {
  if (!core) return;
  try {
    writeFile(file.name, await file.arrayBuffer());
  } catch (err) {
    return showFault(`${file.name}: cannot be read (${err.message || err})`,
      `The world that was running (${stats.world}) goes on.`);
  }
  if (openWorld(file.name, file.name)) listAsYours(file.name);
}

async function fillWorldList() {
  const response = await fetch('worlds/list.json');
  if (!response.ok) return;
  for (const { file, title } of await response.json()) {
    const option = document.createElement('option');
    option.value = file;
    option.textContent = title ? `${file}: ${title}` : file;
    worldList.append(option);
  }
}

function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else stage.requestFullscreen().then(() => view.focus(), () => {});
}

// Integer scaling where the window allows it, so every pixel stays square.
function fit() {
  const full = document.fullscreenElement === stage;
  const room = full ? window.innerWidth : document.documentElement.clientWidth;
  let scale = Math.min(room / kWidth, (full ? window.innerHeight : Infinity) / kHeight);
  if (!full && scale >= 1) scale = Math.max(1, Math.floor(Math.min(scale, (window.innerHeight - 160) / kHeight)));
  view.style.width = `${Math.floor(kWidth * scale)}px`;
  view.style.height = `${Math.floor(kHeight * scale)}px`;
}

// The key line under the view: every key that works here, from the
// program's own table of keys.
function fillKeyLine() {
  const keys = document.getElementById('keys');
  for (const line of core.ccall('WebKeyLines', 'string', [], []).split('\n')) {
    if (!line) continue;
    const [key, does] = line.split('\t');
    const kbd = document.createElement('kbd');
    kbd.textContent = key;
    keys.append(kbd, ` ${does}  `);
  }
}

function wirePage() {
  view.addEventListener('keydown', onKeyDown);
  view.addEventListener('keyup', onKeyUp);
  view.addEventListener('blur', releaseKeys);
  view.addEventListener('click', () => { if (!running && core) restart(); });
  document.addEventListener('visibilitychange', () => {
    restartPacer(pacer);
    lastFrame = null;
    releaseKeys();
  });

  worldList.addEventListener('change', () => core && openListedWorld(worldList.value));
  document.getElementById('open').addEventListener('click', () => fileChooser.click());
  fileChooser.addEventListener('change', () => {
    if (fileChooser.files.length) openChosenFile(fileChooser.files[0]);
    fileChooser.value = '';
  });
  stage.addEventListener('dragover', (e) => { e.preventDefault(); stage.classList.add('dropping'); });
  stage.addEventListener('dragleave', () => stage.classList.remove('dropping'));
  stage.addEventListener('drop', (e) => {
    e.preventDefault();
    stage.classList.remove('dropping');
    if (e.dataTransfer.files.length) openChosenFile(e.dataTransfer.files[0]);
  });

  const fullscreen = document.getElementById('fullscreen');
  fullscreen.hidden = !document.fullscreenEnabled;
  fullscreen.addEventListener('click', toggleFullScreen);
  document.addEventListener('fullscreenchange', fit);
  window.addEventListener('resize', fit);
  fit();
}

// The editor's world, walked at once after each edit.
function walkedDrawn(name) {
  stats.world = name;
  showFault('', '');
  setStatus(`Walking ${name}`);
  if (!running) startRun();
}

async function fetchBytes(path) {
  const response = await fetch(path);
  if (!response.ok) throw new Error(`${path}: ${response.status} ${response.statusText}`);
  return response.arrayBuffer();
}

async function start() {
  wirePage();
  setStatus('Loading…');
  try {
    const [module, ...textures] = await Promise.all([
      createCore(), ...kTextures.map((name) => fetchBytes(`textures/${name}`))]);
    core = module;
    fillKeyLine();
    core.FS.mkdir(kFolder);
    kTextures.forEach((name, i) => writeFile(`${kFolder}/${name}`, textures[i]));
    const fault = core.ccall('WebStart', 'string', ['string'], [kFolder]);
    if (fault) throw new Error(fault);
    presenter = newPresenter(view, core);
    stats.presenter = presenter.kind;
  } catch (err) {
    setStatus('');
    showFault(`portalwalk cannot start: ${err.message || err}`, '');
    return;
  }
  stats.world = 'the built-in world';
  setStatus('Walking the built-in world');
  startRun();
  view.focus();
  fillWorldList().catch(() => {});
  wireEditor(core, { walked: walkedDrawn });
}

start();
