# Who ships the program and where to reach them: the .deb's Maintainer and copyright, the
# AppStream data, and the Windows installer's publisher and links are all made from here.
#   VZ_PUBLISHER    the copyright holder and publisher
#   VZ_HOMEPAGE     the project's home page (cache setting)
#   VZ_MAINTAINER   name and address of whoever makes the packages (cache setting)
#   VZ_SCREENSHOTS_URL  where software centres fetch packaging/screenshots/ from
set(VZ_PUBLISHER "Vavize Rizi Vidivi contributors")
set(VZ_HOMEPAGE "https://github.com/vavize/vavize" CACHE STRING "The project's home page")
set(VZ_MAINTAINER "${VZ_PUBLISHER} <vavize@users.noreply.github.com>" CACHE STRING
    "Name and e-mail address of the packages' maintainer (the .deb's Maintainer field)")
set(VZ_SCREENSHOTS_URL
    "https://raw.githubusercontent.com/vavize/vavize/main/packaging/screenshots" CACHE STRING
    "Where the AppStream data's screenshots (packaging/screenshots/) are published")
