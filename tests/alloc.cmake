# Steady level frames allocate nothing: its own binary, since it replaces operator new.
add_executable(tetherline_alloc_tests ${CMAKE_CURRENT_SOURCE_DIR}/alloc/SteadyFrameTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/AllocationCounter.cpp)
target_link_libraries(tetherline_alloc_tests PRIVATE tether_core GTest::gtest GTest::gtest_main)
target_include_directories(tetherline_alloc_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(tetherline_alloc_tests PRIVATE TETHER_TEST_ASSETS="${PROJECT_SOURCE_DIR}/assets")
# Under ASan + UBSan a level plays several times slower, and cli_soak already plays every level
# there: the sanitizer build checks the first level of each swing mechanic and the last, the
# others every level.
if(CMAKE_BUILD_TYPE STREQUAL "Sanitize")
  set(tether_steady_default "level01 level07 level12 level17 level32")
else()
  set(tether_steady_default "")
endif()
set(TETHER_STEADY_FRAME_LEVELS "${tether_steady_default}" CACHE STRING
  "levels the steady-frame allocation test plays, separated by spaces (empty: every shipped level)")
if(TETHER_STEADY_FRAME_LEVELS)
  target_compile_definitions(tetherline_alloc_tests PRIVATE TETHER_STEADY_FRAME_LEVELS="${TETHER_STEADY_FRAME_LEVELS}")
endif()
gtest_discover_tests(tetherline_alloc_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
# Exported symbols name the functions in the call stacks it prints for an allocating frame.
set_target_properties(tetherline_alloc_tests PROPERTIES ENABLE_EXPORTS ON)
