# The real binary in a real window (Xvfb + Mesa under scripts/test.sh): a click through the
# window system changes a widget, and the screenshot is a picture, not a blank frame.
add_test(NAME gui_button_click
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/gui/run_gui_test.sh $<TARGET_FILE:tetherline> ${CMAKE_CURRENT_SOURCE_DIR}/gui)
set_tests_properties(gui_button_click PROPERTIES LABELS gui TIMEOUT 300 RUN_SERIAL ON)

add_test(NAME gui_playback_matches_headless
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/gui/run_playback_test.sh $<TARGET_FILE:tetherline>)
set_tests_properties(gui_playback_matches_headless PROPERTIES LABELS gui TIMEOUT 300 RUN_SERIAL ON)
