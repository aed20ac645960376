// Puts the core's last frame on the canvas. With WebGL 2 the frame goes up
// as it was composed, one byte a pixel, and the palette is applied by the
// GPU; should its shaders not be had, the core converts the frame to RGBA,
// which is copied up and blitted; without WebGL 2 the RGBA goes to a 2D
// canvas. The canvas is the frame's size, the core's screen. A presenter
// needs no core until it shows a frame, so the page makes it while the
// core's code is still compiling.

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
  const put = (pixels) => {
    gl.activeTexture(gl.TEXTURE0 + unit);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, w, h, format, type, pixels);
  };
  return { texture, put };
}

// The GPU's way, or null where WebGL 2 is not to be had: the canvas is then
// still free for 2D (a canvas takes one kind of context for good, but only
// once one is made). The drawing buffer is kept between frames, so the
// canvas reads back as shown, as a 2D canvas does.
function webglPresenter(canvas, shaders) {
  const gl = canvas.getContext('webgl2', {
    alpha: false, antialias: false, depth: false, stencil: false, preserveDrawingBuffer: true });
  if (!gl) return null;
  gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
  return (shaders && paletteShader(gl, canvas)) || rgbaBlit(gl, canvas);
}

// The frame's bytes and the palette up, the palette applied by a shader;
// null when the shaders cannot be had.
function paletteShader(gl, canvas) {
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
  const { width, height } = canvas;
  const putFrame = newTexture(gl, 0, gl.R8UI, gl.RED_INTEGER, gl.UNSIGNED_BYTE, width, height).put;
  const putPalette = newTexture(gl, 1, gl.RGBA8, gl.RGBA, gl.UNSIGNED_BYTE, 256, 1).put;
  gl.uniform1i(gl.getUniformLocation(program, 'frame'), 0);
  gl.uniform1i(gl.getUniformLocation(program, 'palette'), 1);
  gl.viewport(0, 0, width, height);
  return {
    kind: 'webgl2',
    show(core) {
      // Views made anew: the core's memory may have grown since.
      putPalette(new Uint8Array(core.HEAPU8.buffer, core._WebColours(), 256 * 4));
      putFrame(new Uint8Array(core.HEAPU8.buffer, core._WebIndices(), width * height));
      gl.drawArrays(gl.TRIANGLES, 0, 3);
    },
  };
}

// The core's RGBA copied up and blitted, upside down: the frame's row 0 is
// the top, the canvas's y 0 its bottom.
function rgbaBlit(gl, canvas) {
  const { width, height } = canvas;
  const frame = newTexture(gl, 0, gl.RGBA8, gl.RGBA, gl.UNSIGNED_BYTE, width, height);
  gl.bindFramebuffer(gl.READ_FRAMEBUFFER, gl.createFramebuffer());
  gl.framebufferTexture2D(gl.READ_FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, frame.texture, 0);
  return {
    kind: 'webgl2-blit',
    show(core) {
      frame.put(new Uint8Array(core.HEAPU8.buffer, core._WebPixels(), width * height * 4));
      gl.blitFramebuffer(0, 0, width, height, 0, height, width, 0, gl.COLOR_BUFFER_BIT, gl.NEAREST);
    },
  };
}

function canvas2dPresenter(canvas) {
  const context = canvas.getContext('2d', { alpha: false });
  const { width, height } = canvas;
  return {
    kind: '2d',
    show(core) {
      const pixels = new Uint8ClampedArray(core.HEAPU8.buffer, core._WebPixels(), width * height * 4);
      context.putImageData(new ImageData(pixels, width, height), 0, 0);
    },
  };
}

// shaders false: WebGL 2 without the palette's shader, as where it fails.
// Its show(core) puts the core's last frame up.
export function newPresenter(canvas, { webgl = true, shaders = true } = {}) {
  return (webgl && webglPresenter(canvas, shaders)) || canvas2dPresenter(canvas);
}
