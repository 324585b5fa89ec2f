# Configure-check results of freetype-2.12.1+dfsg with emscripten 3.1.6, written by build-deps.sh (WOBBLE_WEB_RECORD=1).
set(HAVE_FCNTL_H "1" CACHE INTERNAL "")
set(HAVE_UNISTD_H "1" CACHE INTERNAL "")
