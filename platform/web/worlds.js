// Worlds that stay: the user's own world files kept in the browser's storage
// across reloads, and the last choice of the list. Every stored value is
// read as if anything could be there, and the worlds are read again before
// each write, so that what another tab kept is kept too.
import { keepUnread, readJson, readText, writeText } from './storage.js';

const kOwnKey = 'portalwalk.worlds';    // [{ name, data }]: data is the file in base64
const kChoiceKey = 'portalwalk.choice';  // the list's value last chosen

export function toBase64(bytes) {
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(s);
}

export function fromBase64(text) {
  return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
}

// A stored entry's world, or null when the entry is not one.
function entryWorld(entry) {
  if (entry === null || typeof entry !== 'object') return null;
  const { name, data } = entry;
  if (typeof name !== 'string' || !name || typeof data !== 'string') return null;
  try {
    return { name, bytes: fromBase64(data) };
  } catch {
    return null;
  }
}

// The stored list as it is, [] when nothing or something else is stored.
function storedList(store) {
  const { value } = readJson(store, kOwnKey);
  return Array.isArray(value) ? value : [];
}

// The user's worlds, by name (the last good version of each), and how many
// stored entries could not be read: those stay in the list as they are,
// and a list that is no list at all is kept aside before it is written over.
export function loadOwnWorlds(store) {
  const own = new Map();
  const { value, damaged } = readJson(store, kOwnKey);
  if (value === undefined && damaged === undefined) return { own, unread: 0 };
  if (!Array.isArray(value)) {
    keepUnread(store, kOwnKey, damaged ?? readText(store, kOwnKey));
    return { own, unread: 1 };
  }
  let unread = 0;
  for (const entry of value) {
    const world = entryWorld(entry);
    if (world) own.set(world.name, world.bytes);
    else unread++;
  }
  return { own, unread };
}

// One world kept (or replaced) in the list as stored now, the others (another
// tab's among them) left as they are; every world stored is put in `own`.
// False when the browser keeps nothing.
export function keepOwnWorld(store, own, name, bytes) {
  const list = storedList(store).filter((entry) => entryWorld(entry)?.name !== name);
  for (const entry of list) {
    const world = entryWorld(entry);
    if (world && !own.has(world.name)) own.set(world.name, world.bytes);
  }
  list.push({ name, data: toBase64(bytes) });
  return writeText(store, kOwnKey, JSON.stringify(list));
}

export function loadChoice(store) {
  const { value } = readJson(store, kChoiceKey);
  return typeof value === 'string' ? value : null;
}

export function keepChoice(store, value) {
  writeText(store, kChoiceKey, JSON.stringify(value));
}
