# Command-line contract tests: deterministic dumps, exit statuses, bad data files.
add_test(NAME cli_contract
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/run_cli_tests.sh $<TARGET_FILE:tetherline> ${CMAKE_CURRENT_SOURCE_DIR}/data)
set_tests_properties(cli_contract PROPERTIES LABELS cli TIMEOUT 300)

# The autopilot finishes levels 1 to 5 and the introduction levels 7, 12 and 17, and the progress is banked, saved and loaded again.
add_test(NAME cli_autopilot_levels COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/run_autopilot_tests.sh $<TARGET_FILE:tetherline>)
set_tests_properties(cli_autopilot_levels PROPERTIES LABELS cli TIMEOUT 600)

# The level flow through recorded input: coins banked once, taps under the pause panel, the exit.
add_test(NAME cli_level_flow
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/run_flow_tests.sh $<TARGET_FILE:tetherline> ${CMAKE_CURRENT_SOURCE_DIR}/cli/flow)
set_tests_properties(cli_level_flow PROPERTIES LABELS cli TIMEOUT 300)

# The shipped menu headless: the start scene, level buttons by "levelAt", the shop after a
# milestone and the power-up it sells, the autopilot's shield.
add_test(NAME cli_menu COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/run_menu_tests.sh $<TARGET_FILE:tetherline>
  ${PROJECT_SOURCE_DIR}/tools/dotnet/WriteGameData.cs)
set_tests_properties(cli_menu PROPERTIES LABELS cli TIMEOUT 300)

# Bad data files, damaged save files and preferences through the real binary: exit 3 with a message,
# or the file kept aside and the progress kept.
add_test(NAME cli_bad_inputs COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/run_bad_input_tests.sh $<TARGET_FILE:tetherline>)
set_tests_properties(cli_bad_inputs PROPERTIES LABELS cli TIMEOUT 600)

# The short soak: the autopilot through every shipped level and 45 consecutive loads of one, with no
# sanitizer report and flat memory (the Sanitize build runs it under ASan + UBSan). The long one
# (300 loads) runs with `scripts/test.sh --soak`.
add_test(NAME cli_soak COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/run_soak.sh $<TARGET_FILE:tetherline>)
# The longest test by far (under ASan + UBSan about 280 s of one core): started first, it runs
# beside all the others instead of after them (a fresh build has no timings for ctest to go by).
set_tests_properties(cli_soak PROPERTIES LABELS cli TIMEOUT 900 COST 300)

# Rewarded videos headless: a finished video on level 1's panel doubles the banked coins once,
# skipped and failed ones add nothing; in the menu a finished one adds 30 coins once.
add_test(NAME cli_rewarded_video COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/run_ad_tests.sh $<TARGET_FILE:tetherline>)
set_tests_properties(cli_rewarded_video PROPERTIES LABELS cli TIMEOUT 300)

# The scene-key reference is generated from the registrations: the committed copy must equal
# what the binary prints (regenerate with tetherline --list-components > docs/scene-keys.md).
add_test(NAME docs_scene_keys_current
  COMMAND sh -c "\"$1\" --list-components | diff -u \"$2\" - && echo 'docs/scene-keys.md is current'" _
    $<TARGET_FILE:tetherline> ${PROJECT_SOURCE_DIR}/docs/scene-keys.md)
set_tests_properties(docs_scene_keys_current PROPERTIES LABELS cli)

# The game from a fresh save with no --scene: the menu, then levels 1 to 3 by the menu's buttons,
# the save's coins the sum of what the levels bank, two runs alike; under the sanitizers too.
add_test(NAME cli_whole_game COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/run_whole_game.sh $<TARGET_FILE:tetherline>)
set_tests_properties(cli_whole_game PROPERTIES LABELS cli TIMEOUT 600)
# The whole game, menu to level 32 to the finish panel, twice (about a minute of one core each):
# in the optimised build only (label "whole", not "cli", which the sanitizer build runs), started
# early so that it runs beside the others.
add_test(NAME cli_whole_game_full COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/run_whole_game.sh $<TARGET_FILE:tetherline> --full)
set_tests_properties(cli_whole_game_full PROPERTIES LABELS whole TIMEOUT 1200 COST 200)

# Rumble through the real binary: death, dash and the big coin each ask for one (the dump lists
# them); with the "rumble" preference off, none.
add_test(NAME cli_rumble
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/run_rumble_test.sh $<TARGET_FILE:tetherline> ${PROJECT_SOURCE_DIR}/assets)
set_tests_properties(cli_rumble PROPERTIES LABELS cli TIMEOUT 120)

# The best-run ghost and "Show me" headless: a finish of level 1 keeps the run, later attempts
# show it on that path, the setting hides it, a changed level file drops it; three deaths on
# level 2 offer the demonstration, which plays to the finish keeping nothing, and a tap ends it.
add_test(NAME cli_best_run_and_demonstration
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/run_best_run_tests.sh $<TARGET_FILE:tetherline> ${PROJECT_SOURCE_DIR}/assets)
set_tests_properties(cli_best_run_and_demonstration PROPERTIES LABELS cli TIMEOUT 300)
