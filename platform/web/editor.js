// The editor beside the view: a plan of the world drawn from above (x to the
// right, y up, as a world file has it) on which rooms, doorways, textures
// and the start are drawn with the pointer. The edits are the core's
// (editor_bridge.cpp): each is checked by the world loader, and the view
// walks the drawn world at once. Nothing of it is on the page until the
// Editor button is pressed.
//
// This file joins the editor's parts: the core's draft (editor_core.js), the
// plan's camera, drawing and input (plan_*.js), the panel (editor_panel.js)
// and the files (editor_files.js). The page and the editor meet only
// through `page` and the calls wireEditor returns:
//   page = { store, largest, noteKept(words), walked(name), walkingDrawn(), listedWorlds(),
//            shown(open, { chromeAt(width), sizePlan(width, height) }) }
//   returned: { openLinked(name, bytes) }
import { readChosenFile } from './outside.js';
import * as drafts from './editor_core.js';
import * as files from './editor_files.js';
import * as panels from './editor_panel.js';
import { fitCorners, newCamera, resize } from './plan_camera.js';
import { drawPlan } from './plan_drawing.js';
import { clientOf, cornersShown, newGesture, wirePlanInput } from './plan_input.js';
import { unreadKey } from './storage.js';
import { touchScreen } from './touch.js';

const kPlanWidth = 640;
const kPlanHeight = 600;
const kDrawnWorld = 'the drawn world';  // the page's name for the world walked
const kTextShownFrom = 480;  // CSS pixels of panel from which the world's text is shown at first

export function wireEditor(core, page) {
  // The drawn world's file name, as Save downloads it and as a link made
  // here names it: the page opens such a link into the editor.
  const savedName = drafts.names(core).saved;
  const panel = panels.newPanel(document.getElementById('bar'), document.getElementById('stage'),
    kPlanWidth, kPlanHeight);
  // The editor's state; also the tests' and the curious' window on it.
  const e = {
    open: false,
    draft: null,
    fault: null,  // {message, kind, index, wall}: the edit refused, or the drag that would be
    camera: newCamera(kPlanWidth, kPlanHeight),
    gesture: newGesture(),
    settings: { tool: 'room', grid: 1, width: drafts.doorwayWidth(core), numbers: true, skin: 0 },
    keeping: files.newKeeping(page.store),
    savedText: null,  // what the last save wrote
    link: null,       // the last link made
    walkFault: '',    // why the draft's last walk was refused, or ''
  };
  window.portalwalk.editor = e;
  const g = panel.plan.getContext('2d');

  const text = () => drafts.draftText(core);
  const readState = () => { e.draft = drafts.draftState(core); };

  function say(fault, note = '') {
    const was = e.fault;
    e.fault = fault;
    panels.showFault(panel, fault ? fault.message + note : '');
    if (fault?.message !== was?.message) showText();
  }

  // The draft changed: stored, shown, and walked at once; fromStart: the
  // viewer put at the start, else kept where it stands, as after F5.
  function changed(fromStart = false) {
    e.gesture.joining = -1;  // the rooms may be numbered otherwise now
    readState();
    const words = text();
    const theirs = files.keepDraft(e.keeping, words, !e.draft.rooms.length);
    if (theirs !== null) putAside(theirs, 'Another tab changed the drawing too');
    walk(fromStart);
    panels.showHistory(panel, e.draft);
    showText();
  }

  // The draft walked; an empty one, when the drawn world was walked, leaves
  // nothing to walk. '' or why it cannot be walked.
  function walk(fromStart = false) {
    if (!e.draft.rooms.length) {
      const why = 'an empty plan has nothing to walk';
      if (page.walkingDrawn()) page.walkedNothing(`${why}; draw a room`);
      return why;
    }
    // Another world's pose means nothing here: the viewer starts at the start.
    const fault = drafts.walkDraft(core, !fromStart && page.walkingDrawn());
    e.walkFault = fault;
    if (fault) say({ message: fault, kind: 'none' });
    else page.walked(kDrawnWorld);
    return fault;
  }

  // An edit: tried while a drag goes on, made on release.
  const act = {
    edit(name, types, args, fromStart = false) {
      const fault = drafts.tryEdit(core, name, types, args, true);
      say(fault);
      if (!fault) changed(fromStart);
      return !fault;
    },
    tryEdit(name, types, args) {
      say(drafts.tryEdit(core, name, types, args, false), ' (not applied)');
    },
    say: (fault) => say(fault),
    roomAt: (point) => drafts.roomAt(core, point),
    wallAt: (point, reach) => drafts.wallAt(core, point, reach),
    cornerAt: (point, reach) => drafts.cornerAt(core, point, reach),
    // A drag's refusal, said as one that was not made.
    notApplied() {
      if (e.fault) say({ ...e.fault, message: `${e.fault.message} (not applied)` });
    },
  };

  function putAside(words, why) {
    files.putAside(e.keeping, words);
    const rooms = files.roomsIn(words);
    page.noteKept(`${why}: its drawing of ${rooms} room${rooms === 1 ? '' : 's'} is kept ` +
      'aside; "Bring back" in the editor returns it.');
    panels.showAside(panel, files.asideCount(e.keeping));
  }

  // The newest draft put aside becomes the draft, and the draft takes its place aside.
  function bringBack() {
    const words = files.takeBack(e.keeping, e.draft.rooms.length ? text() : null);
    if (words === undefined) return;
    if (!openText('kept.world', new TextEncoder().encode(words))) return;
    panels.showAside(panel, files.asideCount(e.keeping));
  }

  // A world file's bytes into the editor, walked from its start; its name
  // said in messages and, when it is the user's file, saved under.
  function openText(name, bytes, { remember = true, saveAs = null } = {}) {
    const fault = drafts.openDraft(core, name, bytes, remember);
    if (fault) {
      say({ message: fault, kind: 'none' }, ' (not opened)');
      return false;
    }
    say(null);
    if (saveAs) nameAs(saveAs);
    readState();
    fitCorners(e.camera, e.draft.corners);
    changed(true);
    return true;
  }

  function nameAs(name) {
    panel.name.value = name;
    files.rememberName(page.store, name);
  }

  async function openListed() {
    const file = panel.listed.value || 'demo.world';  // the built-in world, written out
    try {
      openText(file, await files.fetchListed(file), { saveAs: file });
    } catch (err) {
      say({ message: err.message, kind: 'none' });
    }
  }

  async function openOwnFile() {
    const file = panel.chooser.files[0];
    panel.chooser.value = '';
    if (!file) return;
    try {
      openText(file.name, await readChosenFile(file, page.largest), { saveAs: file.name });
    } catch (err) {
      say({ message: err.message, kind: 'none' }, ' (not opened)');
    }
  }

  // Only a draft that can be walked is saved: the file is what the view walks.
  function save() {
    const why = e.draft.rooms.length ? e.walkFault : 'an empty plan has nothing to walk';
    if (why) return say({ message: `${why}: not saved`, kind: 'none' });
    const name = files.fileName(panel.name.value, savedName);
    nameAs(name);
    e.savedText = text();
    files.saveFile(e.savedText, name);
    say(null);
    panels.showHelp(panel, `Saved as ${name}, in the folder where this browser puts its downloads.`);
  }



  async function share() {
    e.link = await files.linkTo(text(), savedName);
    navigator.clipboard?.writeText(e.link).catch(() => {});
    say(null);
    panels.showHelp(panel, `The link (copied): ${e.link.length > 90 ? e.link.slice(0, 90) + '…' : e.link}`);
  }

  function history(again) {
    if (drafts.history(core, again)) {
      say(null);
      changed();
    }
  }

  function chooseTool(name) {
    e.settings.tool = name;
    e.gesture.polygon = [];
    e.gesture.joining = -1;
    panels.showTool(panel, name, touchScreen());
    panels.showTextures(panel, name, e.settings.skin);
  }

  function chooseSkin(skin) {
    e.settings.skin = skin;
    panels.showTextures(panel, e.settings.tool, skin);
  }

  // A doorway in every wall two rooms share, and how many were made.
  function openSharedWalls() {
    const openings = () => e.draft.rooms.flat().filter((w) => w[3] >= 0).length;
    const before = openings();
    if (!act.edit('WebEditorSharedDoorways', ['number'], [e.settings.width])) return;
    const made = (openings() - before) / 2;
    panels.showHelp(panel, `${made} doorway${made === 1 ? '' : 's'} made, each in a wall two rooms share.`);
  }

  function draw() {
    if (!e.open) return;
    requestAnimationFrame(draw);
    // The camera's pixels are CSS pixels; the canvas may have more.
    const ratio = panel.plan.width / e.camera.width;
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    drawPlan(g, e.camera, {
      draft: e.draft, corners: cornersShown(e), grid: e.settings.grid, numbers: e.settings.numbers,
      fault: e.fault, gesture: e.gesture, viewer: drafts.viewerPose(core).at, names: page.names,
    });
  }

  // The plan sized by the page: the panel's height at a width, and the plan's size.
  const planSizing = {
    chromeAt: (width) => panels.chromeAt(panel, width),
    sizePlan(width, height) {
      const first = !e.camera.sized;
      if (first) panel.text.hidden = width < kTextShownFrom;
      e.room = [width, height];
      const plan = panels.sizePlan(panel, width, height, window.devicePixelRatio || 1);
      if (!plan) return;
      if (first) {
        Object.assign(e.camera, { width: plan[0], height: plan[1], sized: true });
        fitCorners(e.camera, e.draft.corners);
      } else {
        resize(e.camera, ...plan);
      }
    },
  };

  // A screen of another density (the window moved to another screen): the
  // plan's pixels made anew for it.
  function watchDensity() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      if (e.room) planSizing.sizePlan(...e.room);
      watchDensity();
    }, { once: true });
  }

  function toggleText() {
    panel.text.hidden = !panel.text.hidden;
    if (e.room) planSizing.sizePlan(...e.room);
    showText();
  }

  // The world's text as the draft has it, the line a message quotes marked.
  function showText() {
    const quoted = e.fault && /\(line (\d+) of the world's text\)/.exec(e.fault.message);
    panels.showText(panel, text(), quoted ? Number(quoted[1]) : 0);
  }

  function show(open) {
    e.open = open;
    panels.showOpen(panel, open);
    files.rememberOpen(page.store, open);
    page.shown(open, planSizing);
    if (!open) return;
    panels.listWorlds(panel, page.listedWorlds());
    readState();
    panels.showHistory(panel, e.draft);
    showText();
    walk();
    requestAnimationFrame(draw);
  }

  // Undo and redo wherever the focus is, while the editor is open.
  function onKey(event) {
    if (!e.open || !(event.ctrlKey || event.metaKey)) return;
    const key = event.key.toLowerCase();
    if (key !== 'z' && key !== 'y') return;
    event.preventDefault();
    history(key === 'y' || event.shiftKey);
  }

  function wire() {
    watchDensity();
    for (const b of panel.tools.children) b.addEventListener('click', () => chooseTool(b.dataset.tool));
    panel.grid.addEventListener('change', () => { e.settings.grid = Number(panel.grid.value); });
    panel.width.value = String(e.settings.width);
    panel.width.addEventListener('change', () => { e.settings.width = Number(panel.width.value); });
    panel.numbers.addEventListener('change', () => { e.settings.numbers = panel.numbers.checked; });
    panel.doorways.addEventListener('click', openSharedWalls);
    const names = drafts.textureNames(core);
    panels.putTextures(panel, names, names.map((_, k) => drafts.texturePicture(core, k)));
    for (const b of panel.skins.children) b.addEventListener('click', () => chooseSkin(Number(b.dataset.skin)));
    panel.toggle.addEventListener('click', () => show(!e.open));
    panel.undo.addEventListener('click', () => history(false));
    panel.redo.addEventListener('click', () => history(true));
    panel.fresh.addEventListener('click', () => {
      drafts.newDraft(core);
      say(null);
      changed();
    });
    panel.save.addEventListener('click', save);
    panel.share.addEventListener('click', share);
    panel.editListed.addEventListener('click', () => openListed());
    panel.ownFile.addEventListener('click', () => panel.chooser.click());
    panel.chooser.addEventListener('change', openOwnFile);
    panel.back.addEventListener('click', bringBack);
    panel.textShown.addEventListener('click', toggleText);
    document.addEventListener('keydown', onKey);
    wirePlanInput(panel.plan, e, act);
  }

  // The draft of the last visit, as it was left. One the loader refuses (of
  // another version, or damaged) is kept aside as it was, and said.
  function openKeptDraft() {
    const kept = files.readKeptDraft(e.keeping);
    if (!kept) return;
    const fault = drafts.openDraft(core, 'kept.world', new TextEncoder().encode(kept), false);
    if (!fault) return;
    files.keepUnreadDraft(e.keeping, kept);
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

  // The editor open again if it was.
  function openAsLeft() {
    if (files.wasOpen(page.store)) show(true);
  }

  // Chosen from the page's list: the drawn world walked from its start.
  function walkDrawn() {
    const why = walk(true);
    if (why) say({ message: why, kind: 'none' });
  }

  wire();
  nameAs(files.keptName(page.store, savedName));
  chooseTool('room');
  openKeptDraft();
  panels.showAside(panel, files.asideCount(e.keeping));
  readState();
  fitCorners(e.camera, e.draft.corners);
  e.text = text;
  e.pose = () => drafts.viewerPose(core).words;
  e.clientOf = (point) => clientOf(panel.plan, e.camera, point);
  openAsLeft();
  // A world link the page was opened with (or sent to): one made here opens
  // into the editor, and true; any other is the page's to walk.
  return {
    walkDrawn,
    openLinked(name, bytes) {
      if (name !== savedName) return false;
      show(true);
      openLinkedText(bytes);
      return true;
    },
  };
}
