# Installs the program and its desktop integration in the standard places of a free desktop.
include(GNUInstallDirs)

set(QUIZ_APP_ID ru.shkola.testirovanie1)
set(quiz_data ${PROJECT_SOURCE_DIR}/data)

install(TARGETS quiz RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${quiz_data}/${QUIZ_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${quiz_data}/${QUIZ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Every size the icon generator wrote, each in its own hicolor folder.
install(DIRECTORY ${quiz_data}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        FILES_MATCHING PATTERN "${QUIZ_APP_ID}.png" PATTERN "${QUIZ_APP_ID}.svg")
install(FILES ${quiz_data}/man/testirovanie1.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${quiz_data}/man/ru/testirovanie1.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)
