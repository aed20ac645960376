// The code panel: the renderer's own source beside a held frame. The line
// that made the step shown is lit, with the walk's depth there and the tree
// of its visits, parent above child; choosing a visit shows the frame as
// that visit left it. The files are the ones the page was built from,
// fetched when the panel first needs them.

// Where a function's body lies in a file's lines: its definition starts a
// line with the type it returns and holds "Name(", the body ends at the
// first line that starts with "}". [first, last] line indices, or null.
export function functionLines(lines, name) {
  const first = lines.findIndex((l) => /^[A-Za-z]/.test(l) && l.includes(` ${name}(`) &&
    !(l.includes(';') && !l.includes('{')));
  if (first < 0) return null;
  const last = lines.findIndex((l, n) => n > first && l.startsWith('}'));
  return last < 0 ? null : [first, last];
}

// The index of the step's line inside its function, or -1.
export function litLine(lines, step) {
  const body = functionLines(lines, step.function);
  if (!body) return -1;
  for (let n = body[0] + 1; n < body[1]; n++) if (lines[n].includes(step.line)) return n;
  return -1;
}

export function newCodePanel(parts, core, fetchText) {
  const panel = { parts, core, fetchText, files: new Map(), answer: '', file: null, asked: 0 };
  parts.tree.addEventListener('click', (e) => {
    const chosen = e.target.closest('button[data-visit]');
    if (chosen) core._WebShowVisit(Number(chosen.dataset.visit));
  });
  return panel;
}

function fileLines(panel, file) {
  if (!panel.files.has(file)) {
    panel.files.set(file, panel.fetchText(`code/${file}`).then((text) => text.split('\n'))
      .catch(() => null));
  }
  return panel.files.get(file);
}

function showSource(panel, file, lines) {
  if (panel.file === file) return;
  panel.file = file;
  const text = panel.parts.text;
  text.replaceChildren(...(lines || [`(${file} could not be fetched)`]).map((line, n) => {
    const row = document.createElement('span');
    row.className = 'row';
    row.dataset.line = String(n + 1);
    row.textContent = `${String(n + 1).padStart(3)}  ${line}\n`;
    return row;
  }));
}

function light(panel, n) {
  const text = panel.parts.text;
  for (const lit of text.querySelectorAll('.lit')) lit.classList.remove('lit');
  const row = text.children[n];
  if (!row) return;
  row.classList.add('lit');
  // Scrolled within the panel only: the page and the view stay put.
  text.scrollTop = Math.max(0, row.offsetTop - text.offsetTop - text.clientHeight / 2);
}

// The tree of visits: each visit under the one it was seen from.
function showTree(panel, step) {
  const lists = new Map([[-1, document.createElement('ul')]]);
  step.visits.forEach(([sector, parent, depth, first, last], visit) => {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.visit = String(visit);
    button.textContent = `visit ${visit + 1}: sector ${sector}, columns ${first}-${last}`;
    button.title = `depth ${depth}: show the frame as this visit left it`;
    if (visit < step.steps) button.classList.add('shown');
    if (visit === step.visit) button.setAttribute('aria-current', 'step');
    item.append(button);
    const children = document.createElement('ul');
    item.append(children);
    lists.set(visit, children);
    (lists.get(parent) || lists.get(-1)).append(item);
  });
  for (const list of lists.values()) if (!list.children.length && list.parentNode) list.remove();
  panel.parts.tree.replaceChildren(lists.get(-1));
}

const kWalking = 'Walking. F holds the frame; then Space adds a visit and . a column\'s claim, ' +
  'and each step lights the line of the renderer that made it.';

// Brought up to the frame just shown; a no-op while nothing changed.
export async function updateCodePanel(panel) {
  const answer = panel.core.ccall('WebCodeStep', 'string', [], []);
  if (answer === panel.answer) return;
  panel.answer = answer;
  const asked = ++panel.asked;
  const step = JSON.parse(answer);
  const { where, tree } = panel.parts;
  if (!step.frozen) {
    delete panel.parts.section.dataset.step;
    where.textContent = kWalking;
    tree.replaceChildren();
    return;
  }
  const lines = await fileLines(panel, step.file);
  if (asked !== panel.asked) return;  // a later step came in meanwhile
  showSource(panel, step.file, lines);
  const n = lines ? litLine(lines, step) : -1;
  light(panel, n);
  const depth = step.visit >= 0 ? `; visit ${step.visit + 1}, depth ${step.depth}` : '';
  where.textContent = `${step.function} in ${step.file}` + (n >= 0 ? `, line ${n + 1}` : '') + depth;
  panel.parts.section.dataset.step = `${step.steps}.${step.claims}`;
  panel.parts.section.dataset.function = step.function;
  panel.parts.section.dataset.line = String(n + 1);
  showTree(panel, step);
}
