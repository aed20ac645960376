// The browser's storage, as the page keeps the user's worlds and drawing in
// it: storage may be refused (its getter throws), full, or hold values of any
// shape that another version or another tab left. Nothing here throws; a
// write that fails is said once, through store.onLost, so the page can tell
// the user how to keep the work (Save, Link).

const kUnreadKey = 'portalwalk.unread';  // [{ key, text }]: stored values the page could not read
const kUnreadKept = 8;

export function openStorage(win) {
  const store = { area: null, lostSaid: false, onLost: null };
  try {
    const area = win.localStorage;
    area.getItem(kUnreadKey);
    store.area = area;
  } catch { /* refused: every read finds nothing, every write is lost */ }
  return store;
}

export function readText(store, key) {
  try {
    return store.area ? store.area.getItem(key) : null;
  } catch {
    return null;
  }
}

// The value stored as JSON: { value } (value undefined when nothing is
// stored), or { damaged: text } when the text is not JSON.
export function readJson(store, key) {
  const text = readText(store, key);
  if (text === null) return { value: undefined };
  try {
    return { value: JSON.parse(text) };
  } catch {
    return { damaged: text };
  }
}

function lost(store) {
  if (store.lostSaid) return;
  store.lostSaid = true;
  store.onLost?.();
}

// False (and said once) when the browser keeps nothing.
export function writeText(store, key, text) {
  try {
    if (!store.area) throw new Error('storage refused');
    store.area.setItem(key, text);
    return true;
  } catch {
    lost(store);
    return false;
  }
}

export function removeKey(store, key) {
  try {
    store.area?.removeItem(key);
  } catch { /* nothing stored to lose */ }
}

// A stored value the page cannot read, kept beside the others rather than
// written over (the newest few, each once).
export function keepUnread(store, key, text) {
  const { value } = readJson(store, kUnreadKey);
  const kept = Array.isArray(value) ? value.filter((v) => v && v.text !== text) : [];
  kept.push({ key, text });
  writeText(store, kUnreadKey, JSON.stringify(kept.slice(-kUnreadKept)));
}

export const unreadKey = kUnreadKey;
