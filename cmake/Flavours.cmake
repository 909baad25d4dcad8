# The two builds of the program and what sets them apart.
set(VZ_FLAVOURS wide narrow)

# Sets, in the caller's scope, what one build is called, how its text is held, and how its
# Windows program file describes itself:
#   VZ_TEXT_DEFINE                      the compile definition that picks the text type
#   VZ_PROGRAM_NAME, VZ_PROGRAM_SUFFIX  the program file's name
#   VZ_WINDOWS_SUBSYSTEM                the subsystem version in the Windows program's header
#   VZ_RC_CODEPAGE, VZ_RC_CODEPAGE_HEX  the code page of the version record's texts
#   VZ_RC_COMMENTS                      the version record's Comments
macro(vz_flavour_settings flavour)
  if("${flavour}" STREQUAL "narrow")
    set(VZ_TEXT_DEFINE VZ_NARROW_TEXT=1)
    if(WIN32)
      set(VZ_PROGRAM_NAME "VAVIZE16")
      set(VZ_PROGRAM_SUFFIX ".EXE")
    else()
      set(VZ_PROGRAM_NAME "vavize16")
      set(VZ_PROGRAM_SUFFIX "")
    endif()
    set(VZ_WINDOWS_SUBSYSTEM 3.10)
    set(VZ_RC_CODEPAGE 1252)
    set(VZ_RC_CODEPAGE_HEX 04E4)
    set(VZ_RC_COMMENTS "Texto de 8 bits (ANSI)")
  else()
    set(VZ_TEXT_DEFINE VZ_NARROW_TEXT=0)
    if(WIN32)
      set(VZ_PROGRAM_NAME "Vavize Rizi Vidivi")
      set(VZ_PROGRAM_SUFFIX ".exe")
    else()
      set(VZ_PROGRAM_NAME "vavize")
      set(VZ_PROGRAM_SUFFIX "")
    endif()
    set(VZ_WINDOWS_SUBSYSTEM 4.0)
    set(VZ_RC_CODEPAGE 1200)
    set(VZ_RC_CODEPAGE_HEX 04B0)
    set(VZ_RC_COMMENTS "Texto de 16 bits (Unicode)")
  endif()
  string(APPEND VZ_RC_COMMENTS "; programa PE de 32 bits, subsistema ${VZ_WINDOWS_SUBSYSTEM}")
endmacro()

# A GoogleTest program of one build, linked with the test main of the run time.
function(vz_add_test_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  set(target ${name}_${VZ_FLAVOUR})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} vz_test_main_${VZ_FLAVOUR})
  if(CMAKE_CROSSCOMPILING)
    # Under Wine every run starts a whole system: one test for the whole program.
    add_test(NAME ${VZ_FLAVOUR}.${name} COMMAND ${target})
    set_tests_properties(${VZ_FLAVOUR}.${name} PROPERTIES TIMEOUT 600)
  else()
    gtest_discover_tests(${target}
      TEST_PREFIX "${VZ_FLAVOUR}."
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
