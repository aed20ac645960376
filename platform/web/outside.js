// What comes into the page from outside: links that carry a world file
// itself in the address's fragment, deflated, and files chosen or dropped.
// Anyone can make a link or a file, so a link's world is inflated as a
// stream and given up past the largest world file, a file is measured
// before it is read, and a name is only a name: where the page writes the
// file is the page's business (coreFileOf).
import { fromBase64, toBase64 } from './worlds.js';

const kLinkField = 'world=';  // #world=NAME&data=DEFLATED-BASE64URL
// Links the editor made before it made the page's: #drawn=TEXT-BASE64URL,
// the drawn world's text as it was, under the name the editor saves it by.
const kOldLinkField = 'drawn=';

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

class TooLarge extends Error {}

// The bytes inflated, read a piece at a time and stopped past `largest`.
async function inflate(packed, largest) {
  const reader = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const pieces = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > largest) {
      reader.cancel().catch(() => {});
      throw new TooLarge();
    }
    pieces.push(value);
  }
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const piece of pieces) {
    bytes.set(piece, at);
    at += piece.length;
  }
  return bytes;
}

const tooLarge = (name, largest) => new Error(`the link's world file ${name} inflates to more than ` +
  `${largest} bytes, more than a world file may have: it is not opened`);
const damaged = (name) => new Error(`the link's world file ${name} is damaged (cut short when copied?)`);

function oldLinkWorld(data, largest, name) {
  let bytes;
  try {
    bytes = fromBase64(fromUrlAlphabet(data));
  } catch {
    throw damaged(name);
  }
  if (bytes.length > largest) throw tooLarge(name, largest);
  return { name, bytes };
}

// { name, bytes } from a fragment made by linkFragment, or by the editor of
// old (its world named `oldName`); null when the fragment carries no world;
// throws, saying why, when it carries a damaged one or one larger than
// `largest` bytes.
export async function worldFromFragment(fragment, largest, oldName) {
  const text = fragment.replace(/^#/, '');
  if (text.startsWith(kOldLinkField)) return oldLinkWorld(text.slice(kOldLinkField.length), largest, oldName);
  if (!text.startsWith(kLinkField)) return null;
  const fields = new URLSearchParams(text);
  const name = fields.get('world');
  const data = fields.get('data');
  if (!name || !data) throw new Error('the link carries no world file');
  try {
    return { name, bytes: await inflate(fromBase64(fromUrlAlphabet(data)), largest) };
  } catch (err) {
    throw err instanceof TooLarge ? tooLarge(name, largest) : damaged(name);
  }
}

// Where a world of the user's goes in the core's working folder: under its
// own name when that is a plain file name of no file of the core's or the
// page's (coreFiles: the textures, the drawn world's; the core's messages
// and F5 then name it as given); else in a folder aside, as a file of the
// page's naming, so that `.`, `..` or `brick.pcx` stay names.
const kPageFiles = ['kept.world', 'linked.world', 'opened.world', 'named'];  // the editor's, and this folder
const kPictures = /^portalwalk-\d+\.(pcx|png)$/;  // F12 numbers them by the files there
export function coreFileOf(core, names, name, coreFiles) {
  if (!/^[^/\\\0]+$/.test(name) || name === '.' || name === '..' || kPageFiles.includes(name) ||
    coreFiles.includes(name) || kPictures.test(name)) {
    if (!names.has(name)) names.set(name, `named/${names.size + 1}.world`);
    if (!core.FS.analyzePath('named').exists) core.FS.mkdir('named');
    return names.get(name);
  }
  return name;
}

// A message of the core's about a file, with the file named as given.
export function asGiven(message, file, name) {
  return file === name ? message : message.split(file).join(name);
}

// A file chosen or dropped, read whole unless it is larger than a world
// file may be; throws saying why it cannot be read (a folder, a file gone).
export async function readChosenFile(file, largest) {
  if (file.size > largest) {
    throw new Error(`${file.name}: ${file.size} bytes, more than the ${largest} a world file may have; ` +
      'it is not read');
  }
  try {
    return new Uint8Array(await file.arrayBuffer());
  } catch (err) {
    throw new Error(`${file.name}: cannot be read (${err.message || err}); is it a folder, or gone?`);
  }
}
