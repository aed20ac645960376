// The editor's files: the draft kept in the browser across reloads, drafts
// put aside rather than lost, Save, the link and the project's listed
// worlds. The words said about them are the editor's (editor.js).
import { linkFragment } from './outside.js';
import { keepUnread, readJson, readText, removeKey, writeText } from './storage.js';

const kDraftKey = 'portalwalk.editor.draft';  // the draft's text, across reloads
const kOpenKey = 'portalwalk.editor.open';    // whether the editor was open
const kAsideKey = 'portalwalk.editor.aside';  // [text]: drafts put aside rather than lost, the newest last
const kAsideKept = 8;
const kNameKey = 'portalwalk.editor.name';    // the name Save gives the file

// stored: the draft's text as this tab last read or wrote it; aside: the
// drafts put aside as this tab last knew them (when storage keeps nothing).
export function newKeeping(store) {
  return { store, stored: null, aside: [] };
}

export const roomsIn = (words) => (words.match(/^sector\b/gm) || []).length;

// The draft stored (an empty one removed). A draft another tab stored
// meanwhile is returned, to be put aside first, never written over.
export function keepDraft(keeping, words, empty) {
  const now = readText(keeping.store, kDraftKey);
  const theirs = now !== null && now !== keeping.stored && now !== words ? now : null;
  if (empty) removeKey(keeping.store, kDraftKey);
  else writeText(keeping.store, kDraftKey, words);
  keeping.stored = empty ? null : words;
  return theirs;
}

// The draft of the last visit, as it was left, or null.
export function readKeptDraft(keeping) {
  keeping.stored = readText(keeping.store, kDraftKey);
  return keeping.stored || null;
}

// A stored draft that cannot be read, kept as it was under the unread key.
export function keepUnreadDraft(keeping, words) { keepUnread(keeping.store, kDraftKey, words); }

function storedAside(keeping) {
  const { value } = readJson(keeping.store, kAsideKey);
  return Array.isArray(value) ? value.filter((t) => typeof t === 'string') : [];
}

// As stored, or as this tab last knew them when storage keeps nothing.
function asideList(keeping) {
  const list = storedAside(keeping);
  return list.length ? list : keeping.aside;
}

function keepAside(keeping, list) {
  keeping.aside = list.slice(-kAsideKept);
  writeText(keeping.store, kAsideKey, JSON.stringify(keeping.aside));
}

export const asideCount = (keeping) => asideList(keeping).length;

export function putAside(keeping, words) {
  keepAside(keeping, [...storedAside(keeping).filter((t) => t !== words), words]);
}

// The newest draft put aside, taken out (mine, when given, put aside in its
// place), or undefined.
export function takeBack(keeping, mine) {
  const list = [...asideList(keeping)];
  const words = list.pop();
  if (words === undefined) return undefined;
  if (mine !== null) list.push(mine);
  keepAside(keeping, list);
  return words;
}

export const wasOpen = (store) => readText(store, kOpenKey) === '1';

// The name Save gives the file, as the user last gave or opened it.
export const keptName = (store, fallback) => readText(store, kNameKey) || fallback;
export function rememberName(store, name) { writeText(store, kNameKey, name); }

// A file name from what the user typed: no folders, ending in .world.
export function fileName(typed, fallback) {
  const name = typed.trim().replace(/[\\/:*?"<>|]/g, '_') || fallback;
  return name.endsWith('.world') ? name : `${name}.world`;
}
export function rememberOpen(store, open) { writeText(store, kOpenKey, open ? '1' : ''); }

// The world's text downloaded as a file of that name.
export function saveFile(words, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([words], { type: 'text/plain' }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// The page's world link, as "Link to this world" makes it: the world's file
// in the address's fragment, deflated.
export async function linkTo(words, name) {
  const fragment = await linkFragment(name, new TextEncoder().encode(words));
  return `${location.origin}${location.pathname}${fragment}`;
}

// A world of the project's list, its bytes; a fault as Error(message).
export async function fetchListed(file) {
  let response;
  try {
    response = await fetch(`worlds/${file}`);
    if (response.ok) return await response.arrayBuffer();
  } catch (err) {
    throw new Error(`worlds/${file}: ${err.message || err}`);
  }
  throw new Error(`worlds/${file}: ${response.status}`);
}
