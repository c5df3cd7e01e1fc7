# The data files agree with their sources: the generator's output is what is committed, and
# every tag that code uses is declared in the project settings.
add_test(NAME assets_generated_equal_committed
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/assets/check_generated_assets.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(assets_generated_equal_committed PROPERTIES LABELS unit)
add_test(NAME assets_tags_declared
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/assets/check_tags.py ${PROJECT_SOURCE_DIR}/src
    ${PROJECT_SOURCE_DIR}/assets/project.json)
set_tests_properties(assets_tags_declared PROPERTIES LABELS unit)
add_test(NAME docs_readme_examples_match
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/assets/check_readme_examples.py ${PROJECT_SOURCE_DIR})
set_tests_properties(docs_readme_examples_match PROPERTIES LABELS unit)
add_test(NAME assets_level_ground_without_seams
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/assets/check_ground_seams.py ${PROJECT_SOURCE_DIR}/assets)
set_tests_properties(assets_level_ground_without_seams PROPERTIES LABELS unit)
