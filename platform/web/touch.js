// Touch controls for a screen without keys: each button stands for a key of
// the program and holds it while a finger is on it, as a key held down.

// [label, what it does, KeyboardEvent.key, KeyboardEvent.code]
const kPad = [
  ['⇤', 'step left', '', 'KeyQ'],
  ['▲', 'walk', '', 'ArrowUp'],
  ['⇥', 'step right', '', 'KeyE'],
  ['◀', 'turn left', '', 'ArrowLeft'],
  ['▼', 'back', '', 'ArrowDown'],
  ['▶', 'turn right', '', 'ArrowRight'],
];
const kTeaching = [
  ['Map', 'Tab', 'Tab'],
  ['+', '+', 'Equal'],
  ['−', '-', 'Minus'],
  ['Tint', 'c', 'KeyC'],
  ['Freeze', 'f', 'KeyF'],
  ['Next', ' ', 'Space'],
  ['Back', 'Backspace', 'Backspace'],
];

// Makes the buttons in `box`; keys.down(key, code) and keys.up(key, code) as
// from a keyboard.
export function wireTouch(box, keys) {
  const button = (label, title, key, code) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.title = title;
    b.dataset.code = code;
    b.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      b.setPointerCapture(e.pointerId);
      b.classList.add('held');
      keys.down(key, code);
    });
    const release = () => {
      if (!b.classList.contains('held')) return;
      b.classList.remove('held');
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
  for (const [label, title, key, code] of kPad) pad.append(button(label, title, key, code));
  const teaching = document.createElement('div');
  teaching.className = 'teaching';
  for (const [label, key, code] of kTeaching) teaching.append(button(label, label, key, code));
  box.append(pad, teaching);
}

// Whether the page is on a touch screen.
export function touchScreen() {
  return navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches;
}
