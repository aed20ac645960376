// The map beside the view: the core draws the overhead map of the frame's
// walk into a picture of the canvas's size, in the run's palette, and it is
// put on the canvas as it comes.
export function drawMapBeside(core, canvas) {
  const { width: w, height: h } = canvas;
  const at = core._WebMapBeside(w, h);
  if (!at) return false;
  const indices = core.HEAPU8.subarray(at, at + w * h);
  const colours = new Uint32Array(core.HEAPU8.buffer, core._WebColours(), 256);
  const context = canvas.getContext('2d');
  const picture = context.createImageData(w, h);
  const pixels = new Uint32Array(picture.data.buffer);
  for (let i = 0; i < w * h; i++) pixels[i] = colours[indices[i]];
  context.putImageData(picture, 0, 0);
  return true;
}
