# Makes the .deb from the build tree with cpack and checks its control data and file list,
# then runs Debian's own checks on it when they are installed: lintian (no error, no
# warning) and hardening-check on every program it installs (in a hardened build).
#   cmake -D CPACK=... -D DPKG_DEB=... -D CONFIG=.../CPackConfig.cmake -D WORK_DIR=...
#         -D APP_ID=... [-D LINTIAN=...] [-D HARDENING_CHECK=...] [-D HARDENED=ON]
#         -P check_deb.cmake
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
foreach(size 16 32 48 64 128 256)
  list(APPEND files ./usr/share/icons/hicolor/${size}x${size}/apps/vavize.png)
endforeach()
foreach(path ${files}
    ./usr/share/doc/vavize/copyright
    ./usr/share/doc/vavize/changelog.gz
    ./usr/share/lintian/overrides/vavize
    ./usr/share/man/man1/vavize-start.1.gz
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

if(NOT contents MATCHES "\nlrwxrwxrwx [^\n]* \\./usr/share/man/man1/vavize16\\.1\\.gz -> vavize\\.1\\.gz\n")
  string(APPEND problems "\n  file list lacks the page vavize16.1.gz, a link to vavize.1.gz")
endif()

# lintian as Debian's archive runs it, with the informational tags shown too. The package's
# overrides (debian/lintian-overrides) say why each tag they silence does not apply.
if(LINTIAN)
  # Exit status 1 tells of errors, which the tags show; 2 and more, that lintian failed.
  execute_process(COMMAND ${LINTIAN} -I --tag-display-limit 0 ${debs}
                  RESULT_VARIABLE result OUTPUT_VARIABLE lintian ERROR_VARIABLE lintian_errors)
  message(STATUS "lintian:\n${lintian}")
  string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" faults "${lintian}")
  if(faults)
    string(APPEND problems "\n  lintian:${faults}")
  endif()
  if(NOT result MATCHES "^[01]$")
    string(APPEND problems "\n  lintian failed (${result}): ${lintian_errors}")
  endif()
endif()

# Every program as the package installs it: PIE, stack protector, fortified functions,
# read-only relocations and immediate binding. Control-flow protection is not asked for:
# Debian 12 builds without it (dpkg-buildflags does not give -fcf-protection) and its C
# library's start files lack the marks. The window programs are checked for fortified
# functions by the build's flags only (see debian/lintian-overrides for why).
set(root ${WORK_DIR}/root)
execute_process(COMMAND ${DPKG_DEB} -x ${debs} ${root} COMMAND_ERROR_IS_FATAL ANY)

# Each icon of the hicolor theme is a PNG of the size its folder names.
foreach(size 16 32 48 64 128 256)
  set(icon ${root}/usr/share/icons/hicolor/${size}x${size}/apps/vavize.png)
  if(EXISTS ${icon})
    file(READ ${icon} header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 32 8 width)
    string(SUBSTRING "${header}" 40 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT header MATCHES "^89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
      string(APPEND problems "\n  ${size}x${size}/apps/vavize.png is not a PNG of ${size}x${size}")
    endif()
  endif()
endforeach()

if(HARDENING_CHECK AND HARDENED)
  foreach(program vavize vavize16 vavize-frases)
    set(options --nocfprotection)
    if(NOT program STREQUAL "vavize-frases")
      list(APPEND options --nofortify)
    endif()
    execute_process(COMMAND ${HARDENING_CHECK} ${options} ${root}/usr/bin/${program}
                    RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
    message(STATUS "${report}")
    if(NOT result EQUAL 0)
      string(APPEND problems "\n  hardening-check failed on /usr/bin/${program}")
    endif()
    execute_process(COMMAND ${OBJDUMP} -h ${root}/usr/bin/${program} OUTPUT_VARIABLE sections)
    if(sections MATCHES " \\.comment ")
      string(APPEND problems "\n  /usr/bin/${program} has a .comment section")
    endif()
  endforeach()
endif()

if(problems)
  message(FATAL_ERROR "${debs}:${problems}\n--- control\n${control}\n--- files\n${contents}")
endif()
message(STATUS "${debs}:${depends}")
