# Layer guards. A guard is a directory of headers that stand in for the ones a layer must not
# include, each stopping the compile with a message that says where the code belongs. A layer
# puts its guards in front of every other include path, so the stand-ins are found first.
#
#   box2d             <box2d/...>: only platform/box2d/ uses Box2D
#   media             SDL, OpenGL, epoxy, OpenAL, SDL_ttf, stb: only platform/sdl/ uses them
#   backend_box2d     "platform/box2d/...", backend_sdl "platform/sdl/...",
#   backend_headless  "platform/headless/...": the app picks backends through platform/system/Platform.h
#   game              the game's folders (src/<folder>/ but platform/ and app/): the runtime never sees them
#   app               "app/...": the wiring sees everything, nothing sees the wiring
#
# The guards are made at configure time from globs, so new headers and new game folders are
# covered without editing this file.

# Every .cpp under DIR (relative to the source tree), re-globbed when files come and go.
function(tether_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(TETHER_GUARD_ROOT ${CMAKE_BINARY_DIR}/layer_guards)

# Writes a stand-in for each header name (paths as they are written in #include lines).
function(tether_write_guard name message)
  set(dir ${TETHER_GUARD_ROOT}/${name})
  foreach(header ${ARGN})
    set(file ${dir}/${header})
    set(text "#error \"layer: ${header} is out of reach here: ${message}\"\n")
    if(EXISTS ${file})
      file(READ ${file} old)
      if(old STREQUAL text)
        continue()
      endif()
    endif()
    file(WRITE ${file} "${text}")
  endforeach()
endfunction()

# Header names of the files under src/DIR matching GLOB, as "DIR/name.h".
function(tether_project_headers out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/${dir}/*.h)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# External headers under a system include directory, as "prefix/name.h".
function(tether_external_headers out root prefix)
  file(GLOB found RELATIVE ${root} ${root}/${prefix}/*.h)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

find_path(TETHER_BOX2D_INCLUDE box2d/box2d.h)
find_path(TETHER_SDL_INCLUDE SDL2/SDL.h)
tether_external_headers(box2d_headers ${TETHER_BOX2D_INCLUDE} box2d)
list(APPEND box2d_headers box2d/box2d.h)
tether_write_guard(box2d "use the contract in platform/physics/ (Box2D lives in platform/box2d/)" ${box2d_headers})

tether_external_headers(sdl_headers ${TETHER_SDL_INCLUDE} SDL2)
set(media_headers ${sdl_headers} SDL2/SDL.h)
foreach(h ${sdl_headers})
  string(REPLACE "SDL2/" "" bare ${h})
  list(APPEND media_headers ${bare})  # SDL's own include directory makes <SDL.h> work too
endforeach()
list(APPEND media_headers AL/al.h AL/alc.h AL/alext.h epoxy/gl.h epoxy/egl.h epoxy/glx.h GL/gl.h GL/glext.h
  GLES2/gl2.h GLES3/gl3.h stb/stb_image_write.h stb/stb_image.h stb/stb_truetype.h stb/stb_rect_pack.h)
tether_write_guard(media "use platform/render/, platform/audio/ or platform/system/ (the SDL, OpenGL and OpenAL backends live in platform/sdl/)" ${media_headers})

tether_project_headers(h platform/box2d)
tether_write_guard(backend_box2d "the Box2D backend; use platform/physics/" ${h})
tether_project_headers(h platform/sdl)
tether_write_guard(backend_sdl "the SDL backend; the app picks it through platform/system/Platform.h" ${h})
tether_project_headers(h platform/headless)
tether_write_guard(backend_headless "the headless backend; the app picks it through platform/system/Platform.h" ${h})
file(GLOB game_headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/*/*.h
  ${PROJECT_SOURCE_DIR}/src/*/*/*.h)
list(FILTER game_headers EXCLUDE REGEX "^(platform|app)/")
tether_write_guard(game "game code; the runtime under it must not depend on it" ${game_headers})
tether_project_headers(h app)
tether_write_guard(app "the app's wiring; nothing below the app includes it" ${h})

# Puts the named guards in front of TARGET's include paths.
function(tether_layer_guards target)
  foreach(guard ${ARGN})
    if(NOT IS_DIRECTORY ${TETHER_GUARD_ROOT}/${guard})
      file(MAKE_DIRECTORY ${TETHER_GUARD_ROOT}/${guard})
    endif()
    target_include_directories(${target} BEFORE PRIVATE ${TETHER_GUARD_ROOT}/${guard})
  endforeach()
endfunction()

# The game's layer: the runtime and nothing of the backends, the app or the external libraries.
function(tether_game_layer target)
  target_link_libraries(${target} PUBLIC tether_runtime)
  tether_layer_guards(${target} box2d media backend_box2d backend_sdl backend_headless app)
endfunction()
