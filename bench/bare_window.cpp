// The baseline of the start-up benchmark: the least a game on this stack must do before its
// first picture. An SDL2 window with an OpenGL ES 3.0 context (desktop GL 3.3 core when ES is
// not offered, as the game does), one cleared frame presented, then exit.
#include <SDL.h>
#include <epoxy/gl.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {
SDL_GLContext Context(SDL_Window*& window, bool desktop) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, desktop ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desktop ? 3 : 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return nullptr;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    SDL_DestroyWindow(window);
    window = nullptr;
  }
  return context;
}
}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = nullptr;
  SDL_GLContext context = Context(window, false);
  if (!context) context = Context(window, true);
  if (!context) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(1);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  glClearColor(0.16f, 0.10f, 0.30f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  // The start-up benchmark times the first frame by this byte.
  if (const char* fd = std::getenv("TETHER_STARTUP_NOTIFY_FD"); fd && *fd) {
    [[maybe_unused]] const auto written = write(std::atoi(fd), "1", 1);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
