// Worlds that stay: the user's own world files kept in the browser's storage
// across reloads, the last choice of the list, and links that carry a world
// file itself in the page address's fragment, deflated.

const kOwnKey = 'portalwalk.worlds';    // [{ name, data }]: data is the file in base64
const kChoiceKey = 'portalwalk.choice';  // the list's value last chosen
const kLinkField = 'world=';             // #world=NAME&data=DEFLATED-BASE64URL

function toBase64(bytes) {
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(s);
}

function fromBase64(text) {
  return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
}

// Storage can be off, full or refused (a private window): worlds then last
// as long as the page, and the caller says so.
function readStored(key, fallback) {
  try {
    const text = localStorage.getItem(key);
    return text === null ? fallback : JSON.parse(text);
  } catch {
    return fallback;
  }
}

// The user's worlds, by name: the last good version of each.
export function loadOwnWorlds() {
  const own = new Map();
  const stored = readStored(kOwnKey, []);
  if (!Array.isArray(stored)) return own;
  for (const { name, data } of stored) {
    try {
      if (typeof name === 'string' && name) own.set(name, fromBase64(data));
    } catch { /* a damaged entry is dropped */ }
  }
  return own;
}

// Writes them all; false when the browser keeps nothing.
export function keepOwnWorlds(own) {
  const list = [...own].map(([name, bytes]) => ({ name, data: toBase64(bytes) }));
  try {
    localStorage.setItem(kOwnKey, JSON.stringify(list));
    return true;
  } catch {
    return false;
  }
}

export function loadChoice() {
  const choice = readStored(kChoiceKey, null);
  return typeof choice === 'string' ? choice : null;
}

export function keepChoice(value) {
  try {
    localStorage.setItem(kChoiceKey, JSON.stringify(value));
  } catch { /* the choice lasts as long as the page */ }
}

async function throughStream(bytes, stream) {
  const out = new Response(new Blob([bytes]).stream().pipeThrough(stream));
  return new Uint8Array(await out.arrayBuffer());
}

const toUrlAlphabet = (b64) => b64.replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
const fromUrlAlphabet = (text) => text.replace(/-/g, '+').replace(/_/g, '/');

// The fragment that carries the world file: its name and its bytes, deflated.
export async function linkFragment(name, bytes) {
  const packed = await throughStream(bytes, new CompressionStream('deflate-raw'));
  return `#${kLinkField}${encodeURIComponent(name)}&data=${toUrlAlphabet(toBase64(packed))}`;
}

// { name, bytes } from a fragment made by linkFragment; null when the
// fragment carries no world; throws when it carries a damaged one.
export async function worldFromFragment(fragment) {
  const text = fragment.replace(/^#/, '');
  if (!text.startsWith(kLinkField)) return null;
  const fields = new URLSearchParams(text);
  const name = fields.get('world');
  const data = fields.get('data');
  if (!name || !data) throw new Error('the link carries no world file');
  let bytes;
  try {
    bytes = await throughStream(fromBase64(fromUrlAlphabet(data)), new DecompressionStream('deflate-raw'));
  } catch {
    throw new Error(`the link's world file ${name} is damaged (cut short when copied?)`);
  }
  return { name: name.replace(/[/\\]/g, '_'), bytes };
}
