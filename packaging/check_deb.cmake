# Makes the .deb from the build tree with cpack and checks its control data and file list.
#   cmake -D CPACK=... -D DPKG_DEB=... -D CONFIG=.../CPackConfig.cmake -D WORK_DIR=...
#         -D APP_ID=... -P check_deb.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${CPACK} -G DEB --config ${CONFIG} -B ${WORK_DIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${output}")
endif()
file(GLOB debs ${WORK_DIR}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .deb in ${WORK_DIR}, found: ${debs}")
endif()

execute_process(COMMAND ${DPKG_DEB} -I ${debs}
                RESULT_VARIABLE result OUTPUT_VARIABLE control ERROR_VARIABLE control)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -I failed:\n${control}")
endif()
execute_process(COMMAND ${DPKG_DEB} -c ${debs}
                RESULT_VARIABLE result OUTPUT_VARIABLE contents ERROR_VARIABLE contents)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c failed:\n${contents}")
endif()

set(problems "")
string(REGEX MATCH "\n Depends: [^\n]*" depends "${control}")
if(NOT control MATCHES "\n Package: vavize\n")
  string(APPEND problems "\n  package name is not vavize")
endif()
# From dpkg-shlibdeps: the C and C++ libraries and the Qt libraries the programs link.
foreach(package libc6 libstdc\\+\\+6 libqt6core6 libqt6gui6 libqt6widgets6
                qt6-qpa-plugins fonts-urw-base35)
  if(NOT depends MATCHES "[ ,]${package}( |,|$)")
    string(APPEND problems "\n  Depends lacks ${package}")
  endif()
endforeach()
if(NOT control MATCHES "\n Recommends: [^\n]*qt6-wayland")
  string(APPEND problems "\n  Recommends lacks qt6-wayland")
endif()
# The login entry is a file for users to copy; the package starts the program for nobody.
if(contents MATCHES " \\./etc/xdg/autostart/")
  string(APPEND problems "\n  the package puts an entry into /etc/xdg/autostart")
endif()
foreach(path ./usr/bin/vavize ./usr/bin/vavize16 ./usr/bin/vavize-start ./usr/bin/vavize-frases)
  if(NOT contents MATCHES "\n-rwxr-xr-x [^\n]* ${path}\n")
    string(APPEND problems "\n  file list lacks the program ${path}")
  endif()
endforeach()
foreach(path
    ./usr/share/icons/hicolor/16x16/apps/vavize.png
    ./usr/share/icons/hicolor/32x32/apps/vavize.png
    ./usr/share/applications/vavize.desktop
    ./usr/share/metainfo/${APP_ID}.metainfo.xml
    ./usr/share/vavize/vavize.txt
    ./usr/share/vavize/autostart/vavize.desktop
    ./usr/share/man/man1/vavize.1.gz
    ./usr/share/man/man1/vavize-frases.1.gz
    ./usr/share/bash-completion/completions/vavize-frases)
  string(REPLACE "." "\\." pattern "${path}")
  if(NOT contents MATCHES "\n-rw-r--r-- [^\n]* ${pattern}\n")
    string(APPEND problems "\n  file list lacks ${path}")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "${debs}:${problems}\n--- control\n${control}\n--- files\n${contents}")
endif()
message(STATUS "${debs}:${depends}")
