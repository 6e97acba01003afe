# The heavy library headers (CLI11, nlohmann-json, GoogleTest) and the
# standard ones parsed once per kind of target rather than once per source: a
# small anchor target makes each precompiled header and the others reuse it.
# Libraries are position-independent code and executables position-independent
# executables, which a precompiled header must match, so each has its own.
# Included at the end of the top-level list, once every target is known.
set(osdemo_standard_headers <algorithm> <filesystem> <functional> <map> <memory> <optional>
                            <set> <sstream> <string> <string_view> <vector>)

# Anchor "$1", a library or an executable as "$2" says, precompiles the
# headers after it; every target named in REUSERS that exists reuses them.
function(osdemo_shared_headers anchor kind)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LIBRARIES;HEADERS;REUSERS")
  set(source ${CMAKE_BINARY_DIR}/${anchor}.cpp)
  set(content "// The anchor of the ${anchor} precompiled header.\n")
  if(kind STREQUAL "library")
    add_library(${anchor} STATIC EXCLUDE_FROM_ALL ${source})
  else()
    string(APPEND content "int main() { return 0; }\n")
    add_executable(${anchor} EXCLUDE_FROM_ALL ${source})
  endif()
  file(CONFIGURE OUTPUT ${source} CONTENT "${content}")
  target_link_libraries(${anchor} PRIVATE ${arg_LIBRARIES})
  target_precompile_headers(${anchor} PRIVATE ${arg_HEADERS})
  foreach(reuser ${arg_REUSERS})
    if(TARGET ${reuser})
      target_precompile_headers(${reuser} REUSE_FROM ${anchor})
    endif()
  endforeach()
endfunction()

if(TARGET nlohmann_json::nlohmann_json)
  osdemo_shared_headers(
    osdemo_library_headers library LIBRARIES nlohmann_json::nlohmann_json
    HEADERS <nlohmann/json.hpp> ${osdemo_standard_headers}
    REUSERS study_engines study_policies study_inputs study_render study_explain study_mapped_read
            study_compare study_compare_files casework grading practice_core)
endif()
if(TARGET nlohmann_json::nlohmann_json AND TARGET CLI11::CLI11)
  osdemo_shared_headers(
    osdemo_tool_headers executable LIBRARIES nlohmann_json::nlohmann_json CLI11::CLI11
    HEADERS <CLI/CLI.hpp> <nlohmann/json.hpp> ${osdemo_standard_headers}
    REUSERS osdemo-compare osdemo-practice osdemo-cases osdemo-grade osdemo-explain)
endif()
if(TARGET GTest::gtest)
  get_property(unit_tests DIRECTORY ${PROJECT_SOURCE_DIR}/tests PROPERTY BUILDSYSTEM_TARGETS)
  osdemo_shared_headers(osdemo_test_headers executable LIBRARIES GTest::gtest
                        HEADERS <gtest/gtest.h> ${osdemo_standard_headers} REUSERS ${unit_tests})
endif()
