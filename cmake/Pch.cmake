# Precompiled headers: the JSON library and the heavy standard headers are parsed once per target
# instead of once per file (most files of every layer and of the tests reach json.hpp, and every
# test file gtest). Only external headers go in, so editing the game's own headers rebuilds no
# more than it did. TETHER_PCH=OFF builds without them, to see that each file includes what it
# uses.
option(TETHER_PCH "Precompile the heavy library headers" ON)

set(TETHER_PCH_HEADERS <nlohmann/json.hpp> <filesystem> <optional> <cmath> <string_view> <array>)

# Gives TARGET the shared set of precompiled headers, plus gtest and gmock when TESTS is given.
function(tether_precompile target)
  if(NOT TETHER_PCH)
    return()
  endif()
  set(headers ${TETHER_PCH_HEADERS})
  if("TESTS" IN_LIST ARGN)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
