# The two builds of the program and what sets them apart.
set(VZ_FLAVOURS wide narrow)

# Sets, in the caller's scope, what one build is called and how its text is held.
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
  else()
    set(VZ_TEXT_DEFINE VZ_NARROW_TEXT=0)
    if(WIN32)
      set(VZ_PROGRAM_NAME "Vavize Rizi Vidivi")
      set(VZ_PROGRAM_SUFFIX ".exe")
    else()
      set(VZ_PROGRAM_NAME "vavize")
      set(VZ_PROGRAM_SUFFIX "")
    endif()
  endif()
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
