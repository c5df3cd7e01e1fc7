# The real binary in a real window (Xvfb + Mesa): a click through the window system changes a
# widget, and the screenshot is a picture, not a blank frame.
#
# Each window test runs on an X server of its own (gui/own_display.sh), so they run side by side
# with each other and with the other tests: none finds another's window or takes its focus.
# Their windows are small, as Mesa renders in software; the sizes they check are their own.
set(TETHER_OWN_DISPLAY ${CMAKE_CURRENT_SOURCE_DIR}/gui/own_display.sh)
add_test(NAME gui_button_click
  COMMAND ${TETHER_OWN_DISPLAY} ${CMAKE_CURRENT_SOURCE_DIR}/gui/run_gui_test.sh $<TARGET_FILE:tetherline> ${CMAKE_CURRENT_SOURCE_DIR}/gui)
set_tests_properties(gui_button_click PROPERTIES LABELS gui TIMEOUT 300)

add_test(NAME gui_playback_matches_headless
  COMMAND ${TETHER_OWN_DISPLAY} ${CMAKE_CURRENT_SOURCE_DIR}/gui/run_playback_test.sh $<TARGET_FILE:tetherline>)
set_tests_properties(gui_playback_matches_headless PROPERTIES LABELS gui TIMEOUT 300)

# Touch and gamepad through the real SDL backend: finger events pushed into SDL's queue and a
# virtual game controller (SDL_JoystickAttachVirtual) play the shipped menu and levels 1 and 2.
add_executable(sdl_input_check ${CMAKE_CURRENT_LIST_DIR}/gui/sdl_input_check.cpp)
target_link_libraries(sdl_input_check PRIVATE tether_core)
target_compile_definitions(sdl_input_check PRIVATE TETHER_TEST_ASSETS="${PROJECT_SOURCE_DIR}/assets")
add_test(NAME gui_touch_and_gamepad COMMAND ${TETHER_OWN_DISPLAY} $<TARGET_FILE:sdl_input_check>)
set_tests_properties(gui_touch_and_gamepad PROPERTIES LABELS gui TIMEOUT 300)

add_test(NAME gui_window_state_remembered
  COMMAND ${TETHER_OWN_DISPLAY} ${CMAKE_CURRENT_SOURCE_DIR}/gui/run_window_state_test.sh $<TARGET_FILE:tetherline>)
set_tests_properties(gui_window_state_remembered PROPERTIES LABELS gui TIMEOUT 300)

# A player's path through the window: menu → levels → level 2 → pause → home → shop → settings,
# a screenshot of each (F12), the music slider dragged by the mouse lowers the rendered level.
add_test(NAME gui_menu_path
  COMMAND ${TETHER_OWN_DISPLAY} ${CMAKE_CURRENT_SOURCE_DIR}/gui/run_menu_path_test.sh $<TARGET_FILE:tetherline> ${CMAKE_CURRENT_SOURCE_DIR}/gui)
set_tests_properties(gui_menu_path PROPERTIES LABELS gui TIMEOUT 300)

# Losing the window's focus pauses a level with its panel; Esc resumes it.
add_test(NAME gui_focus_loss_pauses
  COMMAND ${TETHER_OWN_DISPLAY} ${CMAKE_CURRENT_SOURCE_DIR}/gui/run_focus_test.sh $<TARGET_FILE:tetherline>)
set_tests_properties(gui_focus_loss_pauses PROPERTIES LABELS gui TIMEOUT 300)

add_test(NAME gui_rewarded_video_panel
  COMMAND ${TETHER_OWN_DISPLAY} ${CMAKE_CURRENT_SOURCE_DIR}/gui/run_ad_panel_test.sh $<TARGET_FILE:tetherline> ${CMAKE_CURRENT_SOURCE_DIR}/gui)
set_tests_properties(gui_rewarded_video_panel PROPERTIES LABELS gui TIMEOUT 300)

# The windowed game's own sound: the real binary plays level 2 into OpenAL Soft's wave output;
# the music is there from the start and the hook sound follows the recorded press. It times the
# sound against the wall clock, so it runs alone (a few seconds).
add_test(NAME audio_windowed_game
  COMMAND ${TETHER_OWN_DISPLAY} ${CMAKE_CURRENT_SOURCE_DIR}/gui/run_window_audio_test.sh $<TARGET_FILE:tetherline> ${CMAKE_CURRENT_SOURCE_DIR}/gui)
set_tests_properties(audio_windowed_game PROPERTIES LABELS "gui;audio" TIMEOUT 300 RUN_SERIAL ON)

# A windowed start, with an empty cache and with the cache it filled, and with a bad first scene.
add_test(NAME gui_window_start
  COMMAND ${TETHER_OWN_DISPLAY} ${CMAKE_CURRENT_SOURCE_DIR}/gui/run_window_start_test.sh $<TARGET_FILE:tetherline>)
set_tests_properties(gui_window_start PROPERTIES LABELS gui TIMEOUT 300)

# The dash's ripple drawn by the shipped shader in a window: rings bend the picture, and once
# they are gone the pass rests and leaves no trace.
add_test(NAME gui_ripple
  COMMAND ${TETHER_OWN_DISPLAY} ${CMAKE_CURRENT_SOURCE_DIR}/gui/run_ripple_test.sh $<TARGET_FILE:tetherline> ${CMAKE_CURRENT_SOURCE_DIR}/gui)
set_tests_properties(gui_ripple PROPERTIES LABELS gui TIMEOUT 300)
