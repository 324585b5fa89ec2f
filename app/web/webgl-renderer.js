// The browser's name for its WebGL renderer, before the game makes its context: what the window
// chooses its quality tier and multisampling by (a canvas keeps the attributes of its first
// context, so the choice cannot wait for the game's own).
mergeInto(LibraryManager.library, {
  // Writes the name into `buffer` (at most `size` bytes); 0 when the browser does not tell.
  wobble_webgl_renderer: function (buffer, size) {
    try {
      const gl = document.createElement('canvas').getContext('webgl2');
      if (!gl) return 0;
      // The plain RENDERER is masked ("WebKit WebGL"); the debug extension gives the real one,
      // e.g. "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) ...))".
      const info = gl.getExtension('WEBGL_debug_renderer_info');
      const name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || '');
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      stringToUTF8(name, buffer, size);
      return name.length > 0 ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },
});
