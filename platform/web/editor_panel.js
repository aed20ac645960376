// The editor's panel on the page: the Editor button in the page's bar, the
// tools, the settings, undo and redo, the files' buttons, the plan's canvas,
// the fault line and the help line. Only elements and what they show here;
// what the buttons do is wired by editor.js.

export const kTools = [
  ['room', 'Room', 'drag a rectangle, or click corners and click the first again'],
  ['move', 'Move', 'drag a corner or a wall; drag elsewhere to pan'],
  ['doorway', 'Doorway', 'click a wall two rooms share, or drag along it for a doorway that long; click a doorway to remove it'],
  ['texture', 'Texture', 'pick a texture, then click a wall to give it that texture'],
  ['start', 'Start', 'press where the viewer starts, drag toward where it looks'],
  ['split', 'Split', 'click a wall to split it there'],
  ['delete', 'Delete', 'click a room to delete it with its doorways'],
  ['join', 'Join', 'click a room, then one beside it, to make the two one room'],
];

const kTextWidth = 230;  // CSS pixels of the text's pane at most
const kStyle = `
  #editor { display: flex; flex-direction: column; gap: 4px; color: #ddd; min-width: 0; }
  #editor[hidden] { display: none; }
  #stage:fullscreen #editor { display: none; }
  #editor .row { display: flex; flex-wrap: wrap; gap: 4px 8px; align-items: center; font-size: 14px; }
  #editor .tool.on { background: #357; color: #fff; }
  #editor .skin { padding: 2px; border: 2px solid transparent; background: none; line-height: 0; }
  #editor .skin.on { border-color: #6af; }
  #editor .skin canvas { width: 32px; height: 32px; image-rendering: pixelated; }
  #editor-skins[hidden] { display: none; }
  #editor label { display: flex; gap: 4px; align-items: center; min-width: 0; }
  #editor label.wide { flex: 1 1 12em; }
  #editor select { min-width: 0; max-width: 100%; flex: 1 1 auto; }
  #plan { display: block; background: #161616; cursor: crosshair; touch-action: none; }
  #plan:focus { outline: 2px solid #6af; }
  #editor-fault { color: #f88; font-family: ui-monospace, monospace; white-space: pre-wrap; overflow-wrap: anywhere; min-height: 1.4em; }
  #editor-help { color: #aaa; font-size: 14px; }
  #editor .sheet { display: flex; gap: 4px; align-items: stretch; }
  #editor-text { margin: 0; overflow: auto; background: #0c0c0c; color: #bbb; font: 12px/1.35 ui-monospace, monospace;
                 white-space: pre; flex: 1 1 auto; min-width: 0; }
  #editor-text[hidden] { display: none; }
  #editor-text .n { color: #666; user-select: none; }
  #editor-text .marked { background: #511; color: #fcc; }
`;

function button(label, title) {
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = label;
  b.title = title;
  return b;
}

function row(...children) {
  const r = document.createElement('div');
  r.className = 'row';
  r.append(...children);
  return r;
}

// A select in a label; the label is its parentNode.
function select(label, options) {
  const l = document.createElement('label');
  const s = document.createElement('select');
  for (const [value, words] of options) s.append(new Option(words, value));
  l.append(label + ' ', s);
  return s;
}

function tick(words) {
  const l = document.createElement('label');
  const box = document.createElement('input');
  box.type = 'checkbox';
  box.checked = true;
  l.append(box, words);
  return box;
}

// The panel's elements, put on the page: the toggle in `bar`, the panel in `stage`.
export function newPanel(bar, stage, planWidth, planHeight) {
  const style = document.createElement('style');
  style.textContent = kStyle;
  document.head.append(style);
  const p = {
    toggle: button('Editor', 'Draw a world of your own beside the view'),
    box: document.createElement('div'),
    tools: row(),
    grid: select('Grid', [['1', '1'], ['0.5', '0.5'], ['0.25', '0.25']]),
    width: select('Doorway', [['0.5', '0.5 wide'], ['1', '1 wide'], ['2', '2 wide'], ['3', '3 wide']]),
    numbers: tick(' numbers'),
    undo: button('Undo', 'Ctrl+Z'),
    redo: button('Redo', 'Ctrl+Shift+Z or Ctrl+Y'),
    fresh: button('New', 'An empty plan (undo takes it back)'),
    save: button('Save', 'Download the drawn world as a .world file'),
    share: button('Link', 'A link to the page that opens the drawn world'),
    doorways: button('Doorways', 'A doorway, as wide as chosen, in every wall two rooms share that have none '
      + 'between them; the whole of the part they share where it is narrower'),
    skins: row(),
    back: button('Bring back', 'The drawing last kept aside becomes the drawing; this one is kept aside'),
    listed: select('Open', []),
    editListed: button('Edit', 'Open this world into the editor'),
    ownFile: button('Edit a file…', 'Open a world file of yours into the editor'),
    chooser: document.createElement('input'),
    name: document.createElement('input'),
    textShown: button('Text', "The world's text beside the plan, as Save writes it; messages quote its lines"),
    text: document.createElement('pre'),
    plan: document.createElement('canvas'),
    fault: document.createElement('div'),
    help: document.createElement('div'),
  };
  p.toggle.id = 'editor-toggle';
  p.box.id = 'editor';
  p.box.hidden = true;
  for (const [name, label, help] of kTools) {
    const b = button(label, help);
    b.className = 'tool';
    b.dataset.tool = name;
    p.tools.append(b);
  }
  p.listed.parentNode.className = 'wide';
  p.skins.id = 'editor-skins';
  p.skins.hidden = true;
  p.doorways.id = 'editor-doorways';
  p.grid.id = 'editor-grid';
  p.width.id = 'editor-width';
  p.back.id = 'editor-back';
  p.back.hidden = true;
  p.chooser.type = 'file';
  p.chooser.accept = '.world,text/plain';
  p.chooser.hidden = true;
  p.name.id = 'editor-name';
  p.name.size = 14;
  p.name.title = 'The name Save gives the file';
  const naming = document.createElement('label');
  naming.append('Name ', p.name);
  p.text.id = 'editor-text';
  p.text.setAttribute('aria-label', "The world's text");
  p.textShown.id = 'editor-text-shown';
  p.plan.id = 'plan';
  p.plan.width = planWidth;
  p.plan.height = planHeight;
  p.plan.tabIndex = 0;
  p.plan.setAttribute('aria-label', 'The plan of the drawn world');
  p.fault.id = 'editor-fault';
  p.help.id = 'editor-help';
  const settings = row(p.grid.parentNode, p.width.parentNode, p.numbers.parentNode,
    p.doorways, p.undo, p.redo, p.fresh, p.save, p.share, p.textShown, p.back);
  const opening = row(p.listed.parentNode, p.editListed, p.ownFile, p.chooser, naming);
  const sheet = document.createElement('div');
  sheet.className = 'sheet';
  sheet.append(p.plan, p.text);
  p.box.append(p.tools, p.skins, settings, opening, sheet, p.fault, p.help);
  bar.append(p.toggle);
  stage.append(p.box);
  return p;
}

export function showOpen(p, open) {
  p.box.hidden = !open;
  p.toggle.textContent = open ? 'Close the editor' : 'Editor';
}

// The panel's height above and below the plan, the panel made this wide.
export function chromeAt(p, width) {
  p.box.style.width = `${width}px`;
  return p.box.offsetHeight - p.plan.offsetHeight;
}

// The plan's canvas at this size less the text's pane when shown: [width,
// height] of the plan in CSS pixels, or null when it already was. Its
// pixels are the screen's own (`ratio` of them a CSS pixel each way), so
// that the lines stay sharp on a dense screen.
export function sizePlan(p, width, height, ratio) {
  p.box.style.width = `${width}px`;
  p.text.style.height = `${height}px`;
  const planWidth = p.text.hidden ? width : width - Math.min(kTextWidth, Math.floor(0.45 * width)) - 4;
  const [pixelsWide, pixelsHigh] = [Math.round(planWidth * ratio), Math.round(height * ratio)];
  if (p.plan.width === pixelsWide && p.plan.height === pixelsHigh && p.plan.style.width === `${planWidth}px` &&
      p.plan.style.height === `${height}px`) return null;
  p.plan.width = pixelsWide;
  p.plan.height = pixelsHigh;
  p.plan.style.width = `${planWidth}px`;
  p.plan.style.height = `${height}px`;
  return [planWidth, height];
}

// The world's text, its lines numbered; `marked` (a line's number, or 0)
// the line a message quotes, scrolled into the pane's sight.
export function showText(p, words, marked) {
  const lines = words.replace(/\n$/, '').split('\n');
  const digits = String(lines.length).length;
  p.text.replaceChildren(...lines.map((line, k) => {
    const span = document.createElement('span');
    const number = document.createElement('span');
    number.className = 'n';
    number.textContent = `${String(k + 1).padStart(digits)} `;
    span.append(number, `${line}\n`);
    if (k + 1 === marked) span.className = 'marked';
    return span;
  }));
  const shown = p.text.querySelector('.marked');
  if (shown && !p.text.hidden) p.text.scrollTop = shown.offsetTop - p.text.offsetTop - p.text.clientHeight / 2;
}

// The tool chosen, and its help: for fingers on a touch screen, else for
// the mouse and keys.
export function showTool(p, name, touch) {
  for (const b of p.tools.children) b.classList.toggle('on', b.dataset.tool === name);
  p.help.textContent = kTools.find(([n]) => n === name)[2] + (touch
    ? '. Two fingers pan and zoom the plan.'
    : '. Wheel or +/- zoom, arrows pan; Ctrl+Z undo, Ctrl+Shift+Z or Ctrl+Y redo.');
}

// The textures to pick from, each a button with its picture: names, and
// pictures as 64 x 64 ImageData, in the textures' order.
export function putTextures(p, names, pictures) {
  p.skins.replaceChildren(...names.map((name, k) => {
    const b = button('', name);
    b.className = 'skin';
    b.dataset.skin = String(k);
    b.setAttribute('aria-label', name);
    const c = document.createElement('canvas');
    c.width = pictures[k].width;
    c.height = pictures[k].height;
    c.getContext('2d').putImageData(pictures[k], 0, 0);
    b.append(c);
    return b;
  }));
}

// The pictures shown with the Texture tool, the one chosen marked.
export function showTextures(p, tool, skin) {
  p.skins.hidden = tool !== 'texture';
  for (const b of p.skins.children) b.classList.toggle('on', Number(b.dataset.skin) === skin);
}

export function showHistory(p, draft) {
  p.undo.disabled = !draft.undo;
  p.redo.disabled = !draft.redo;
}

export function showFault(p, words) { p.fault.textContent = words; }
export function showHelp(p, words) { p.help.textContent = words; }

export function showAside(p, count) {
  p.back.hidden = count === 0;
  p.back.textContent = `Bring back (${count} kept aside)`;
}

// The worlds the editor can open: [{ value, label }]; the choice kept where it can be.
export function listWorlds(p, choices) {
  const chosen = p.listed.value;
  p.listed.replaceChildren(...choices.map(({ value, label }) => new Option(label, value)));
  p.listed.value = chosen;
  if (p.listed.selectedIndex < 0) p.listed.selectedIndex = 0;
}
