// Emscripten's JavaScript helpers that the SDL2 built from Debian's sources calls from its
// browser code. Emscripten's own SDL port would pull them in; a library linked by path does not,
// so this declares them as dependencies of a function main() calls once.
mergeInto(LibraryManager.library, {
  wobble_keep_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  wobble_keep_sdl_helpers: function () {},
});
