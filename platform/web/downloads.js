// Files handed to the browser to download. Chromium drops some of the
// downloads a page starts in quick succession without a word (pictures asked
// for once a step, 70 a second), so they wait their turn here: one is
// started, and the next only after a pause.

const kPauseMs = 150;  // between two downloads started

export function newDownloads(onStarted) {
  return { waiting: [], busy: false, onStarted };
}

function startNext(downloads) {
  const next = downloads.waiting.shift();
  if (!next) {
    downloads.busy = false;
    return;
  }
  downloads.busy = true;
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([next.bytes], { type: next.type }));
  a.download = next.name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  downloads.onStarted(next.name);
  setTimeout(() => startNext(downloads), kPauseMs);
}

export function download(downloads, name, bytes, type) {
  downloads.waiting.push({ name, bytes, type });
  if (!downloads.busy) startNext(downloads);
}
