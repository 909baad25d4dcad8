# GoogleTest for a cross build: compiled with the cross compiler from the sources that
# Debian's googletest package installs, as the targets GTest::gtest and GTest::gmock.
set(VZ_GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest's sources")
if(NOT EXISTS ${VZ_GOOGLETEST_SOURCES}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's sources are not in ${VZ_GOOGLETEST_SOURCES} "
                      "(Debian: apt-get install googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${VZ_GOOGLETEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(library gtest gtest_main gmock gmock_main)
  if(TARGET ${library})
    set_property(TARGET ${library} PROPERTY COMPILE_OPTIONS "")  # its code, its warnings
    if(NOT TARGET GTest::${library})
      add_library(GTest::${library} ALIAS ${library})
    endif()
  endif()
endforeach()
