# The program's version, from project(VERSION): every file that states it is made from here.
#   VZ_VERSION_TEXT     the version as the program shows it: "1.00" for 1.0.0.0
#   VZ_VERSION_FIELDS   the four numbers of a Windows version record: 1,0,0,0
#   target vz_version   a header version.h with version::kText, for programs to include
if(PROJECT_VERSION_MINOR GREATER 99)
  message(FATAL_ERROR "The version is shown with a minor number of two digits: ${PROJECT_VERSION}")
endif()
set(_vz_minor "0${PROJECT_VERSION_MINOR}")
string(REGEX MATCH "..$" _vz_minor "${_vz_minor}")
set(VZ_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${_vz_minor}")
set(VZ_VERSION_FIELDS
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${PROJECT_VERSION_TWEAK}")

configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${CMAKE_BINARY_DIR}/version/version.h @ONLY)
add_library(vz_version INTERFACE)
target_include_directories(vz_version INTERFACE ${CMAKE_BINARY_DIR}/version)
