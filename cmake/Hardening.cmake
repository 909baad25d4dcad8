# The programs are hardened as Debian builds its packages (dpkg-buildflags with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all), in every build type, so that the .deb of any build
# passes lintian and hardening-check; the Windows programs get ASLR and DEP.
#   Linux:   -D_FORTIFY_SOURCE=2, -fstack-protector-strong, format checks, PIE,
#            -Wl,-z,relro,-z,now
#   Windows: --dynamicbase and --nxcompat, with the relocation table that lets the loader
#            move the program
# A sanitized build (the sanitizer suite, the fuzz targets) is not hardened: the checking
# functions of _FORTIFY_SOURCE would hide the calls that the sanitizers watch.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  set(_vz_hardening_default OFF)
else()
  set(_vz_hardening_default ON)
endif()
option(VZ_HARDENING "Harden the programs as Debian's packages are" ${_vz_hardening_default})

if(VZ_HARDENING AND WIN32)
  add_link_options(-Wl,--dynamicbase -Wl,--nxcompat -Wl,--enable-reloc-section)
elseif(VZ_HARDENING)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  add_compile_definitions(_FORTIFY_SOURCE=2)
  # _FORTIFY_SOURCE works only with the optimiser; -Og is the level meant for debugging.
  add_compile_options($<$<CONFIG:Debug>:-Og>)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
