# What a Windows user gets: the program with its icon and version information, beside the Qt and
# compiler run-time libraries it needs and Qt's Windows platform plugin. `cmake --install` lays out
# the portable folder that the zip and the installer are made from.
enable_language(RC)
set(QUIZ_ICON ${PROJECT_SOURCE_DIR}/data/icons/ru.shkola.testirovanie1.ico)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/testirovanie1.rc.in ${PROJECT_BINARY_DIR}/testirovanie1.rc @ONLY)
target_sources(quiz PRIVATE ${PROJECT_BINARY_DIR}/testirovanie1.rc)
set_source_files_properties(${PROJECT_BINARY_DIR}/testirovanie1.rc PROPERTIES OBJECT_DEPENDS ${QUIZ_ICON})
set_target_properties(quiz PROPERTIES WIN32_EXECUTABLE ON)

install(TARGETS quiz RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
foreach(library libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}")
        find_file(path ${library} PATH_SUFFIXES lib bin REQUIRED NO_CACHE)
    endif()
    install(FILES ${path} DESTINATION .)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/pictures/CREDITS DESTINATION . RENAME CREDITS.txt)
