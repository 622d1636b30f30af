# The picture loaders, the picture box and our metafile writer, shared by the program, its tests
# and the picture tool.
find_package(Qt6 6.4 REQUIRED COMPONENTS Gui Widgets)
find_package(JPEG REQUIRED)

add_library(quizpictures STATIC
    ${CMAKE_CURRENT_LIST_DIR}/picture.cpp ${CMAKE_CURRENT_LIST_DIR}/picture.h
    ${CMAKE_CURRENT_LIST_DIR}/jpegpicture.cpp ${CMAKE_CURRENT_LIST_DIR}/jpegpicture.h
    ${CMAKE_CURRENT_LIST_DIR}/metafilepicture.cpp ${CMAKE_CURRENT_LIST_DIR}/metafilepicture.h
    ${CMAKE_CURRENT_LIST_DIR}/metafileformat.h
    ${CMAKE_CURRENT_LIST_DIR}/metafilewriter.cpp ${CMAKE_CURRENT_LIST_DIR}/metafilewriter.h
    ${CMAKE_CURRENT_LIST_DIR}/picturebox.cpp ${CMAKE_CURRENT_LIST_DIR}/picturebox.h
)
set_target_properties(quizpictures PROPERTIES AUTOMOC ON)
target_include_directories(quizpictures PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quizpictures PUBLIC Qt6::Gui Qt6::Widgets PRIVATE JPEG::JPEG)
