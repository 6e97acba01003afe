# Debian's hardening flags, as dpkg-buildflags gives them with every hardening
# feature on: fortified libc calls, the stack protector, full RELRO with
# bind-now, and position-independent executables; with stack-clash protection
# where the compiler has it, which hardening-check looks for too. The release
# build carries them, as the package is made from it; the build type keeps its
# own optimisation and debug flags. Fortified calls need optimisation, so the
# debug and sanitizer builds go without; the browser build links no ELF files.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS OR EMSCRIPTEN OR NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  return()
endif()

function(debian_flags kind out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${DPKG_BUILDFLAGS} --get ${kind}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g|O.*|ffile-prefix-map=.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

debian_flags(CPPFLAGS preprocessor_flags)
debian_flags(CXXFLAGS compiler_flags)
debian_flags(LDFLAGS linker_flags)
include(CheckCXXCompilerFlag)
foreach(flag -fstack-clash-protection)
  string(MAKE_C_IDENTIFIER "has${flag}" known)
  check_cxx_compiler_flag(${flag} ${known})
  if(${known})
    list(APPEND compiler_flags ${flag})
  endif()
endforeach()
add_compile_options(${preprocessor_flags} ${compiler_flags})
add_link_options(${linker_flags})

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
