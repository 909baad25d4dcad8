# Makes the ZIP with cpack and checks what it holds: the folder vavize with both window
# programs, vavize-frases.exe, the sample phrase file, LICENSE.txt and LEEME.txt.
#   cmake -D CPACK=... -D CONFIG=.../CPackConfig.cmake -D WORK_DIR=... -P check_zip.cmake
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CPACK} -G ZIP --config ${CONFIG} -B ${WORK_DIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB zips ${WORK_DIR}/*.zip)
list(LENGTH zips count)
if(NOT result EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made no ZIP:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zips} OUTPUT_VARIABLE listing)
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" listing "${listing}")
list(FILTER listing EXCLUDE REGEX "/$")
list(SORT listing)
set(expected vavize/LEEME.txt vavize/LICENSE.txt vavize/VAVIZE16.EXE
             "vavize/Vavize Rizi Vidivi.exe" vavize/vavize-frases.exe vavize/vavize.txt)
list(SORT expected)
if(NOT listing STREQUAL expected)
  message(FATAL_ERROR "${zips} holds:\n  ${listing}\nexpected:\n  ${expected}")
endif()
message(STATUS "${zips}: ${listing}")
