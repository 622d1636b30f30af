# A Debian package of the installed files: `cpack` in the build folder writes quiz_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME testirovanie1)
set(CPACK_PACKAGE_VENDOR "The quiz developers")
# Whoever builds a package for others sets a real address here.
set(QUIZ_PACKAGE_MAINTAINER "The quiz developers <quiz@example.org>" CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${QUIZ_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Тестирование №1: a ten-question quiz for school pupils, in Russian")
# CPack puts the summary on the first line and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "One window with ten question pages on tabs. On each page the pupil answers
with option buttons, an entry box or tick boxes and confirms the answer; the
page is scored and locked and the next one comes to the front. After the tenth
page the program shows the scoring rules and the verdict. Every picture has a
Russian accessible name for screen readers.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries come from dpkg-shlibdeps; the fonts are found through fontconfig at run time, which
# no library dependency tells.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
