# Command-line contract tests: deterministic dumps, exit statuses, bad data files.
add_test(NAME cli_contract
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/run_cli_tests.sh $<TARGET_FILE:tetherline> ${CMAKE_CURRENT_SOURCE_DIR}/data)
set_tests_properties(cli_contract PROPERTIES LABELS cli TIMEOUT 300)
