# Precompiled headers: the standard library, nlohmann/json, gtest/gmock and the kit headers most
# included across the tree (counted from the build's dependency lists). Every library shares the one
# made for kit_foundation and every test program the one made for tillora_test_main: the flags match,
# so each is compiled once. Angle brackets keep the generated header free of the checkout's path,
# which the compiler cache needs to serve other clones.
set(TILLORA_PCH_LIBRARY
  <algorithm> <cmath> <cstdint> <cstdlib> <filesystem> <fstream> <functional> <map> <memory>
  <mutex> <optional> <set> <string> <string_view> <thread> <utility> <vector>
  <nlohmann/json.hpp>
  <kit/foundation/RunLoop.h> <kit/foundation/Value.h> <kit/foundation/Error.h>
  <kit/foundation/Observable.h>)
set(TILLORA_PCH_TESTS ${TILLORA_PCH_LIBRARY}
  <gtest/gtest.h> <gmock/gmock.h>
  <kit/graphics/Geometry.h> <kit/graphics/Color.h> <kit/graphics/Image.h>
  <kit/ui/View.h> <kit/ui/Window.h>)

# target [DONOR]: the library header set on target, made by it or reused from the donor.
function(tillora_library_pch target)
  if(ARGN)
    target_precompile_headers(${target} REUSE_FROM ${ARGN})
  else()
    target_precompile_headers(${target} PRIVATE ${TILLORA_PCH_LIBRARY})
  endif()
endfunction()
