# The build enforces the layers: each file in layers/ is compiled as code of one layer (game
# unless it says "// layer: runtime") and must fail with the guard's message it names on its
# first line, or compile when it says "expect: compiles". The targets are outside "all"; each
# test builds its own.
file(GLOB TETHER_LAYER_CASES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/layers/*.cpp)
foreach(case ${TETHER_LAYER_CASES})
  get_filename_component(name ${case} NAME_WE)
  file(STRINGS ${case} expect LIMIT_COUNT 1 REGEX "^// expect: ")
  string(REPLACE "// expect: " "" expect "${expect}")
  file(STRINGS ${case} layer REGEX "^// layer: ")
  add_library(layer_check_${name} OBJECT EXCLUDE_FROM_ALL ${case})
  if(layer STREQUAL "// layer: runtime")
    target_include_directories(layer_check_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(layer_check_${name} PRIVATE nlohmann_json::nlohmann_json)
    tether_layer_guards(layer_check_${name} box2d media backend_box2d backend_sdl backend_headless game app)
  else()
    tether_game_layer(layer_check_${name})
  endif()
  add_test(NAME layer_${name}
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layer_check_${name})
  if(expect STREQUAL "compiles")
    set_tests_properties(layer_${name} PROPERTIES LABELS unit RESOURCE_LOCK layer_checks)
  else()
    set_tests_properties(layer_${name} PROPERTIES LABELS unit RESOURCE_LOCK layer_checks
      PASS_REGULAR_EXPRESSION "${expect}")
  endif()
endforeach()

add_test(NAME layer_game_folder_includes
  COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/src -P ${CMAKE_CURRENT_SOURCE_DIR}/layers/check_game_includes.cmake)
set_tests_properties(layer_game_folder_includes PROPERTIES LABELS unit)
