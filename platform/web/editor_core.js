// The draft as the core keeps it (editor_bridge.cpp): its state and text,
// the edits, undo and redo, opening a file into it and walking it. Every
// answer is the core's; nothing here decides anything.

const kOpenedFile = 'opened.world';  // any file opened into the editor, named as given in messages

export const draftText = (core) => core.ccall('WebEditorText', 'string', [], []);
export const draftState = (core) => JSON.parse(core.ccall('WebEditorState', 'string', [], []));

// An edit by its bridge function's name: tried (commit false) or made.
// null, or the fault { message, kind, index, wall }.
export function tryEdit(core, name, types, args, commit) {
  const answer = core.ccall(name, 'string', [...types, 'number'], [...args, commit ? 1 : 0]);
  return answer ? JSON.parse(answer) : null;
}

export const doorwayWidth = (core) => core._WebEditorDoorwayWidth();
// The room that holds the point [x, y], as the loader decides it, or -1.
export const roomAt = (core, [x, y]) => core._WebEditorRoomAt(x, y);
// The wall within `reach` units of the point [x, y], as the core picks it:
// { room, wall, into } (into: the room an opening leads to, or -1), or null.
export function wallAt(core, [x, y], reach) {
  const answer = core.ccall('WebEditorWallAt', 'string', ['number', 'number', 'number'], [x, y, reach]);
  return answer ? JSON.parse(answer) : null;
}
// The corner within `reach` units of the point [x, y], or -1.
export const cornerAt = (core, [x, y], reach) => core._WebEditorCornerAt(x, y, reach);
// The textures' names, and each one's picture as the walls show it (64 x 64 ImageData).
export const textureNames = (core) => JSON.parse(core.ccall('WebEditorTextureNames', 'string', [], []));
export function texturePicture(core, skin) {
  const side = core._WebEditorTextureSide();
  const at = core._WebEditorTexturePicture(skin);
  return new ImageData(new Uint8ClampedArray(core.HEAPU8.slice(at, at + side * side * 4).buffer), side, side);
}
// The drawn world's file names: { walked: the file the core reads, saved: the name it is saved by }.
export const names = (core) => JSON.parse(core.ccall('WebEditorNames', 'string', [], []));

export function newDraft(core) { core.ccall('WebEditorNew', null, [], []); }

// Undo (again false) or redo: true when there was something to take back.
export function history(core, again) {
  return core.ccall(again ? 'WebEditorRedo' : 'WebEditorUndo', 'number', [], []) === 1;
}

// A world file's bytes as the draft; with remember, as an edit that undo
// takes back. '' or the loader's line, the file named as `name`.
export function openDraft(core, name, bytes, remember) {
  core.FS.writeFile(kOpenedFile, new Uint8Array(bytes));
  const fault = core.ccall('WebEditorOpen', 'string', ['string', 'number'], [kOpenedFile, remember ? 1 : 0]);
  return fault.split(kOpenedFile).join(name);
}

// The draft walked; kept: the viewer stays where it is, as after F5. '' or why not.
export function walkDraft(core, kept) {
  return core.ccall('WebEditorWalk', 'string', ['number'], [kept ? 1 : 0]);
}

// The viewer as drawn [x, y, heading, sector], and the map's position line.
export function viewerPose(core) {
  const [numbers, words] = core.ccall('WebViewerPose', 'string', [], []).split('|');
  return { at: numbers.split(' ').map(Number), words };
}
