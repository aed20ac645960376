// Puts the core's last frame on the canvas. With WebGL 2 the frame goes up
// as it was composed, one byte a pixel, and the palette is applied by the
// GPU; without it the core converts the frame to RGBA for putImageData.
// The canvas is the frame's size, the core's screen.

// Each pixel's palette entry, fetched exactly: no filtering, no
// interpolation. The frame's row 0 is the top, the canvas's y 0 its bottom.
const kVertexShader = `#version 300 es
in vec2 corner;
void main() { gl_Position = vec4(corner, 0.0, 1.0); }`;
const kFragmentShader = `#version 300 es
precision highp float;
uniform highp usampler2D frame;
uniform highp sampler2D palette;
out vec4 colour;
void main() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  uint index = texelFetch(frame, ivec2(at.x, textureSize(frame, 0).y - 1 - at.y), 0).r;
  colour = texelFetch(palette, ivec2(int(index), 0), 0);
}`;

function compile(gl, type, source) {
  const shader = gl.createShader(type);
  gl.shaderSource(shader, source);
  gl.compileShader(shader);
  return shader;
}

function newTexture(gl, unit, internal, format, type, w, h) {
  const texture = gl.createTexture();
  gl.activeTexture(gl.TEXTURE0 + unit);
  gl.bindTexture(gl.TEXTURE_2D, texture);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
  gl.texStorage2D(gl.TEXTURE_2D, 1, internal, w, h);
  return (pixels) => {
    gl.activeTexture(gl.TEXTURE0 + unit);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, w, h, format, type, pixels);
  };
}

// The GPU's way, or null where WebGL 2 or the shaders are not to be had.
// The drawing buffer is kept between frames, so the canvas reads back as
// shown, as a 2D canvas does.
function webglPresenter(canvas, core) {
  const gl = canvas.getContext('webgl2', {
    alpha: false, antialias: false, depth: false, stencil: false, preserveDrawingBuffer: true });
  if (!gl) return null;
  const program = gl.createProgram();
  gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, kVertexShader));
  gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, kFragmentShader));
  gl.linkProgram(program);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return null;
  gl.useProgram(program);
  // One triangle over the whole canvas.
  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
  const corner = gl.getAttribLocation(program, 'corner');
  gl.enableVertexAttribArray(corner);
  gl.vertexAttribPointer(corner, 2, gl.FLOAT, false, 0, 0);
  gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
  const { width, height } = canvas;
  const putFrame = newTexture(gl, 0, gl.R8UI, gl.RED_INTEGER, gl.UNSIGNED_BYTE, width, height);
  const putPalette = newTexture(gl, 1, gl.RGBA8, gl.RGBA, gl.UNSIGNED_BYTE, 256, 1);
  gl.uniform1i(gl.getUniformLocation(program, 'frame'), 0);
  gl.uniform1i(gl.getUniformLocation(program, 'palette'), 1);
  gl.viewport(0, 0, width, height);
  return {
    kind: 'webgl2',
    show() {
      // Views made anew: the core's memory may have grown since.
      putPalette(new Uint8Array(core.HEAPU8.buffer, core._WebColours(), 256 * 4));
      putFrame(new Uint8Array(core.HEAPU8.buffer, core._WebIndices(), width * height));
      gl.drawArrays(gl.TRIANGLES, 0, 3);
    },
    lose() {
      const extension = gl.getExtension('WEBGL_lose_context');
      if (extension) extension.loseContext();
    },
  };
}

function canvas2dPresenter(canvas, core) {
  const context = canvas.getContext('2d', { alpha: false });
  const { width, height } = canvas;
  return {
    kind: '2d',
    show() {
      const pixels = new Uint8ClampedArray(core.HEAPU8.buffer, core._WebPixels(), width * height * 4);
      context.putImageData(new ImageData(pixels, width, height), 0, 0);
    },
  };
}

// A canvas takes one kind of context for good: WebGL is tried on a copy
// first, so a failure there still leaves the canvas free for 2D.
export function newPresenter(canvas, core, { webgl = true } = {}) {
  if (webgl) {
    const trial = webglPresenter(canvas.cloneNode(), core);
    if (trial) {
      trial.lose();
      const presenter = webglPresenter(canvas, core);
      if (presenter) return presenter;
    }
  }
  return canvas2dPresenter(canvas, core);
}
