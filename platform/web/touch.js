// Touch controls for a screen without keys: each button stands for a key of
// the program and holds it while a finger is on it, as a key held down.
// A finger's tap lasts 60 to 160 ms, 4 to 11 of the program's steps, where a
// key's tap lasts one to four: so a walking button holds its key for one
// step at the touch, and from then on only once the finger has stayed longer
// than a tap. Turning buttons hold their key from the touch.

// [label, KeyboardEvent.key, KeyboardEvent.code, a step a tap]; what each
// does is said by the page from the core's table of keys (data-key, data-code).
const kPad = [
  ['⇤', '', 'KeyQ', true],
  ['▲', '', 'ArrowUp', true],
  ['⇥', '', 'KeyE', true],
  ['◀', '', 'ArrowLeft', false],
  ['▼', '', 'ArrowDown', true],
  ['▶', '', 'ArrowRight', false],
];
const kTapMs = 200;  // longer than a finger's tap
const kTeaching = [
  ['Map', 'Tab', 'Tab'],
  ['+', '+', 'Equal'],
  ['−', '-', 'Minus'],
  ['Tint', 'c', 'KeyC'],
  ['Freeze', 'f', 'KeyF'],
  ['Next', ' ', 'Space'],
  ['Back', 'Backspace', 'Backspace'],
  ['Column', 'i', 'KeyI'],
  ['◀', '[', 'BracketLeft'],
  ['▶', ']', 'BracketRight'],
  ['Claim', '.', 'Period'],
  ['Slow', 'm', 'KeyM'],
];

// Makes the buttons in `box`; keys.down(key, code) and keys.up(key, code) as
// from a keyboard, keys.step(key, code) for a key held for one step only.
export function wireTouch(box, keys) {
  const button = (label, key, code, stepping = false) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.dataset.key = key;
    b.dataset.code = code;
    let holding = null;  // the wait for the finger to outstay a tap
    b.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      b.setPointerCapture(e.pointerId);
      b.classList.add('held');
      if (!stepping) return keys.down(key, code);
      keys.step(key, code);
      holding = setTimeout(() => {
        holding = null;
        keys.down(key, code);
      }, kTapMs);
    });
    const release = () => {
      if (!b.classList.contains('held')) return;
      b.classList.remove('held');
      if (holding !== null) {
        clearTimeout(holding);
        holding = null;
        return;
      }
      keys.up(key, code);
    };
    b.addEventListener('pointerup', release);
    b.addEventListener('pointercancel', release);
    b.addEventListener('lostpointercapture', release);
    b.addEventListener('contextmenu', (e) => e.preventDefault());
    return b;
  };
  const pad = document.createElement('div');
  pad.className = 'pad';
  for (const [label, key, code, stepping] of kPad) pad.append(button(label, key, code, stepping));
  const teaching = document.createElement('div');
  teaching.className = 'teaching';
  for (const [label, key, code] of kTeaching) teaching.append(button(label, key, code));
  box.append(pad, teaching);
}

// Whether the page is on a touch screen.
export function touchScreen() {
  return navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches;
}
