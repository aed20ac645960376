// Files handed to the browser to download. Chromium drops some of the
// downloads a page starts in quick succession without a word (pictures asked
// for once a step, 70 a second), so they wait their turn here: one is
// started, and the next only after a pause. A file still being made (a
// picture being encoded) holds its place from when it was asked for, so the
// files download in the order they were asked for, however long each takes.

const kPauseMs = 150;  // between two downloads started

export function newDownloads(onStarted) {
  return { waiting: [], busy: false, onStarted };
}

function save(name, bytes, type) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([bytes], { type }));
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 60000);
}

async function startNext(downloads) {
  const next = downloads.waiting.shift();
  if (!next) {
    downloads.busy = false;
    return;
  }
  downloads.busy = true;
  const { bytes, fault } = await next.made;
  if (fault) {
    next.onFault(fault);
    startNext(downloads);
    return;
  }
  save(next.name, bytes, next.type);
  downloads.onStarted(next.name);
  setTimeout(() => startNext(downloads), kPauseMs);
}

// bytes: the file's bytes, or a promise of them; onFault(err) is told when
// the promise fails, and that file is left out.
export function download(downloads, name, bytes, type, onFault = () => {}) {
  const made = Promise.resolve(bytes).then((b) => ({ bytes: b }), (err) => ({ fault: err }));
  downloads.waiting.push({ name, made, type, onFault });
  if (!downloads.busy) startNext(downloads);
}
