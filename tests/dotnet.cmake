# Cross-check of the save-file reader against records written by a real .NET BinaryFormatter (Mono).
add_executable(check_game_data ${CMAKE_CURRENT_SOURCE_DIR}/dotnet/check_game_data.cpp)
target_link_libraries(check_game_data PRIVATE tether_core)
add_test(NAME dotnet_game_data
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/dotnet/run.sh ${CMAKE_CURRENT_BINARY_DIR}/dotnet
                 $<TARGET_FILE:check_game_data>)
set_tests_properties(dotnet_game_data PROPERTIES LABELS dotnet)
