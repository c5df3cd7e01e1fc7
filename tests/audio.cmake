# The OpenAL backend played into OpenAL Soft's "wave" output (a file instead of a sound card):
# audible clips, pitch 1 and 0.07, panning, pause and loops, clips streamed from a file (whose
# refills allocate nothing: the allocation counter replaces operator new here). Real time, ~10 s.
add_executable(openal_render_check ${CMAKE_CURRENT_LIST_DIR}/audio/openal_render_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/AllocationCounter.cpp)
target_link_libraries(openal_render_check PRIVATE tether_core)
target_include_directories(openal_render_check PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(openal_render_check PRIVATE TETHER_TEST_ASSETS="${PROJECT_SOURCE_DIR}/assets")
add_test(NAME openal_render_check COMMAND openal_render_check)
set_tests_properties(openal_render_check PROPERTIES LABELS audio TIMEOUT 60)

# Scenes played through AudioSource and the world's OpenAL device into the same "wave" output:
# playOnAwake from scene data, pitch 0.07, SetPitch on a live loop, the loop ending with its scene.
add_executable(scene_audio_check ${CMAKE_CURRENT_LIST_DIR}/audio/scene_audio_check.cpp)
target_link_libraries(scene_audio_check PRIVATE tether_core)
target_compile_definitions(scene_audio_check PRIVATE TETHER_TEST_ASSETS="${PROJECT_SOURCE_DIR}/assets")
add_test(NAME scene_audio_check COMMAND scene_audio_check)
set_tests_properties(scene_audio_check PROPERTIES LABELS audio TIMEOUT 60)

# The real binary in a window through the same "wave" output: the music's pitch drops during the
# slow motion of level 1's finish and comes back (real time, about 15 s; needs a display).
# Its own X server (see gui.cmake); the pitch is read from the recording, whatever the pace.
add_test(NAME gui_level_finish_music
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/gui/own_display.sh ${CMAKE_CURRENT_LIST_DIR}/audio/run_finish_music_test.sh $<TARGET_FILE:tetherline>)
set_tests_properties(gui_level_finish_music PROPERTIES LABELS "gui;audio" TIMEOUT 600)
